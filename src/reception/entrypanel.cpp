/*
 * Builds the draggable complaint entry form and moves data between it and the reception types. The
 * setters fill the category, channel and receiver combos; clearForNew() or showListed() then set
 * the form for a new or a listed complaint, takeOccupant() copies in an occupant picked elsewhere,
 * and draft() collects the form into a ComplaintDraft with a time and office code that the caller
 * supplies. m_ownerId is the state these share: showListed() and takeOccupant() set it,
 * clearForNew() clears it and draft() reads it. Buttons and the close icon only forward signals or
 * hide the panel.
 */
#include "reception/entrypanel.h"

#include "controls/flexgrid.h"
#include "controls/textlimit.h"
#include "controls/twips.h"
#include "reception/store/receptionrules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using controls::commandButton;
using controls::fieldLabel;
using controls::PressLabel;

namespace reception {

namespace {

QLineEdit* lineBox(const QString& objectName, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(objectName);
    return box;
}

QComboBox* comboBox(const QString& objectName, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    return combo;
}

// Chooses the item of a name; with none, no item is chosen and the combo shows the name.
void chooseByName(QComboBox* combo, const QString& name) {
    // An empty name skips the search, leaving no item chosen and an empty placeholder. Example: a
    // stored category missing from the list leaves the index at -1 with its text as the
    // placeholder, and chosenName() then gives no value.
    for (int i = 0; i < combo->count() && !name.isEmpty(); ++i) {
        if (itemName(combo->itemText(i)) == name) {
            combo->setCurrentIndex(i);
            combo->setPlaceholderText(QString());
            return;
        }
    }
    combo->setCurrentIndex(-1);
    combo->setPlaceholderText(name);
}

// No value when no item is chosen; otherwise the name part of the chosen item, as itemName() reads
// it.
std::optional<QString> chosenName(const QComboBox* combo) {
    if (combo->currentIndex() < 0)
        return std::nullopt;
    return itemName(combo->currentText());
}

} // namespace

EntryPanel::EntryPanel(QWidget* parent) : FloatingPanel(parent) {
    setObjectName(QStringLiteral("Picture1"));
    setDraggable(true);
    resize(controls::twipsToPixelsX(9600), controls::twipsToPixelsY(7800));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 8);
    outer->setSpacing(6);
    m_closeIcon = PressLabel::closeIcon(this, QStringLiteral("Image2"));
    outer->addWidget(controls::titleStrip(QStringLiteral("投诉信息"), m_closeIcon, this));

    auto* form = new QGridLayout;
    form->setContentsMargins(10, 2, 10, 0);
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(6);
    outer->addLayout(form, 1);

    m_timeBox = lineBox(QStringLiteral("Text1(0)"), this);
    // The placeholder shows the expected minute format.
    m_timeBox->setPlaceholderText(QStringLiteral("yyyy-mm-dd hh:mm"));
    m_complainantBox = lineBox(QStringLiteral("Text1(1)"), this);
    m_addressBox = lineBox(QStringLiteral("Text1(2)"), this);
    m_telephoneBox = lineBox(QStringLiteral("Text1(3)"), this);
    m_contentBox = new QPlainTextEdit(this);
    m_contentBox->setObjectName(QStringLiteral("Text1(4)"));
    // Tab moves focus on instead of typing a tab into the content.
    m_contentBox->setTabChangesFocus(true);
    m_numberBox = lineBox(QStringLiteral("Text1(5)"), this);
    m_numberBox->setReadOnly(true);
    // Read only: the clerk's Tab goes past it.
    m_numberBox->setFocusPolicy(Qt::ClickFocus);
    m_officeBox = lineBox(QStringLiteral("Text1(6)"), this);

    m_chooseTimeButton = commandButton(QStringLiteral("Command9"), QStringLiteral("选择"), this);
    m_chooseTimeButton->setToolTip(QStringLiteral("选择投诉日期及时间"));
    m_ownerButton = commandButton(QStringLiteral("Command1"), QStringLiteral("业户"), this);
    m_ownerButton->setToolTip(QStringLiteral("从管理项目的业户列表中选择投诉人"));
    m_categoryCombo = comboBox(QStringLiteral("Combo4"), this);
    m_channelCombo = comboBox(QStringLiteral("Combo5"), this);
    m_receiverCombo = comboBox(QStringLiteral("Combo2"), this);
    // Editable so any name can be typed; NoInsert keeps typed names out of the item list.
    m_receiverCombo->setEditable(true);
    m_receiverCombo->setInsertPolicy(QComboBox::NoInsert);
    // Typing stops at the column's length; a longer looked-up address is refused on saving.
    controls::limitTyping(m_complainantBox, 50);
    controls::limitTyping(m_addressBox, 200);
    controls::limitTyping(m_telephoneBox, 50);
    controls::limitTyping(m_receiverCombo->lineEdit(), 50);

    // Six columns: labels in 0 and 3, boxes in 1 and 4 (the stretched ones), buttons in 2 and 5.
    int r = 0;
    form->addWidget(fieldLabel(QStringLiteral("编号"), this), r, 0);
    form->addWidget(m_numberBox, r, 1, 1, 2);
    form->addWidget(fieldLabel(QStringLiteral("投诉时间"), this), r, 3);
    form->addWidget(m_timeBox, r, 4);
    form->addWidget(m_chooseTimeButton, r, 5);
    ++r;
    form->addWidget(fieldLabel(QStringLiteral("投诉人"), this), r, 0);
    form->addWidget(m_complainantBox, r, 1);
    form->addWidget(m_ownerButton, r, 2);
    form->addWidget(fieldLabel(QStringLiteral("联系电话"), this), r, 3);
    form->addWidget(m_telephoneBox, r, 4, 1, 2);
    ++r;
    form->addWidget(fieldLabel(QStringLiteral("地址"), this), r, 0);
    form->addWidget(m_addressBox, r, 1, 1, 5);
    ++r;
    form->addWidget(fieldLabel(QStringLiteral("投诉类别"), this), r, 0);
    form->addWidget(m_categoryCombo, r, 1, 1, 2);
    form->addWidget(fieldLabel(QStringLiteral("投诉方式"), this), r, 3);
    form->addWidget(m_channelCombo, r, 4, 1, 2);
    ++r;
    form->addWidget(fieldLabel(QStringLiteral("接待人"), this), r, 0);
    form->addWidget(m_receiverCombo, r, 1, 1, 2);
    form->addWidget(fieldLabel(QStringLiteral("对应项目"), this), r, 3);
    form->addWidget(m_officeBox, r, 4, 1, 2);
    ++r;
    auto* contentLabel = fieldLabel(QStringLiteral("投诉内容"), this);
    contentLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    form->addWidget(contentLabel, r, 0);
    form->addWidget(m_contentBox, r, 1, 1, 5);
    // The content and files rows share spare height 3 to 2, while the other rows keep their
    // natural height.
    form->setRowStretch(r, 3);
    ++r;
    auto* filesLabel = fieldLabel(QStringLiteral("投诉资料"), this);
    filesLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    form->addWidget(filesLabel, r, 0);
    m_filesGrid = new controls::FlexGrid(this);
    m_filesGrid->setObjectName(QStringLiteral("MSFlexGrid2"));
    form->addWidget(m_filesGrid, r, 1, 1, 4);
    auto* fileButtons = new QVBoxLayout;
    m_addFileButton =
        commandButton(QStringLiteral("Command10(0)"), QStringLiteral("添加资料"), this);
    m_deleteFileButton =
        commandButton(QStringLiteral("Command10(1)"), QStringLiteral("删除资料"), this);
    fileButtons->addWidget(m_addFileButton);
    fileButtons->addWidget(m_deleteFileButton);
    fileButtons->addStretch();
    form->addLayout(fileButtons, r, 5);
    form->setRowStretch(r, 2);
    ++r;
    m_originLabel = new QLabel(this);
    m_originLabel->setObjectName(QStringLiteral("Label1(18)"));
    QPalette op = m_originLabel->palette();
    op.setColor(QPalette::WindowText, QColor(192, 0, 0));
    m_originLabel->setPalette(op);
    // The dark red origin label spans columns 0 to 3 of the last row, and the void and OK commands
    // take columns 4 and 5.
    form->addWidget(m_originLabel, r, 0, 1, 4);
    auto* actions = new QHBoxLayout;
    m_voidButton = commandButton(QStringLiteral("Command13"), QStringLiteral("投诉作废"), this);
    m_okButton = commandButton(QStringLiteral("Command4"), QStringLiteral("确定"), this);
    actions->addStretch();
    actions->addWidget(m_voidButton);
    actions->addWidget(m_okButton);
    form->addLayout(actions, r, 4, 1, 2);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(4, 1);

    // Tab follows the layout row by row.
    const QList<QWidget*> order = {
        m_timeBox,       m_chooseTimeButton, m_complainantBox, m_ownerButton,
        m_telephoneBox,  m_addressBox,       m_categoryCombo,  m_channelCombo,
        m_receiverCombo, m_officeBox,        m_contentBox,     m_filesGrid,
        m_addFileButton, m_deleteFileButton, m_voidButton,     m_okButton};
    // Chains each widget to the next; the read-only number box is left out, matching its
    // click-only focus.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // The file buttons start disabled; showListed() enables them for an open complaint.
    setFilesEnabled(false, false);

    connect(m_closeIcon, &PressLabel::clicked, this, &QWidget::hide);
    connect(m_okButton, &QPushButton::clicked, this, &EntryPanel::okClicked);
    connect(m_voidButton, &QPushButton::clicked, this, &EntryPanel::voidClicked);
    connect(m_chooseTimeButton, &QPushButton::clicked, this, &EntryPanel::chooseTimeClicked);
    connect(m_ownerButton, &QPushButton::clicked, this, &EntryPanel::ownerClicked);
}

void EntryPanel::setCategories(const QStringList& items) {
    // Clears and refills with no item chosen, so category() gives no value until an item is picked
    // or shown.
    m_categoryCombo->clear();
    m_categoryCombo->addItems(items);
    m_categoryCombo->setCurrentIndex(-1);
}

void EntryPanel::setChannels(const QStringList& items) {
    m_channelCombo->clear();
    m_channelCombo->addItems(items);
    m_channelCombo->setCurrentIndex(-1);
}

void EntryPanel::setReceivers(const QStringList& names, const QString& operatorName) {
    // Appends without clearing. The operator's entry is chosen by comparing trimmed texts, first
    // match; with none, the index stays -1. Example: operator " X " chooses item "X".
    m_receiverCombo->addItems(names);
    m_receiverCombo->setCurrentIndex(-1);
    for (int i = 0; i < m_receiverCombo->count(); ++i) {
        if (m_receiverCombo->itemText(i).trimmed() == operatorName.trimmed()) {
            m_receiverCombo->setCurrentIndex(i);
            break;
        }
    }
}

void EntryPanel::clearForNew(const QDateTime& now) {
    for (QLineEdit* box : {m_complainantBox, m_addressBox, m_telephoneBox, m_officeBox})
        box->clear();
    m_contentBox->clear();
    // The time box starts at now, as minuteText() formats it.
    m_timeBox->setText(minuteText(now));
    // The number box holds this text until a listed complaint replaces it, and number() and
    // draft() return it as it is.
    m_numberBox->setText(QStringLiteral("<保存时自动生成>"));
    m_originLabel->clear();
    // The category and channel stay as last chosen; a stored text shown last is gone.
    m_categoryCombo->setPlaceholderText(QString());
    m_channelCombo->setPlaceholderText(QString());
    setFilesEnabled(false, false);
    // A new complaint gets OK and void enabled, the file buttons disabled and a files grid cut
    // back to its header row.
    setWritable(true);
    m_filesGrid->setRows(1);
    // A new complaint stands for no occupant until one is picked for it.
    m_ownerId.clear();
}

void EntryPanel::focusComplainant() {
    m_complainantBox->setFocus();
}

void EntryPanel::showListed(const ListedComplaint& c) {
    // The origin note is cleared first and rewritten only when the complaint carries one.
    m_originLabel->clear();
    m_timeBox->setText(c.time);
    m_complainantBox->setText(c.complainant);
    m_addressBox->setText(c.address);
    m_telephoneBox->setText(c.telephone);
    m_contentBox->setPlainText(c.content);
    m_numberBox->setText(c.number);
    m_officeBox->setText(c.office);
    // The complainant stands for the occupant stored with the complaint.
    m_ownerId = c.ownerId;
    chooseByName(m_categoryCombo, c.category);
    chooseByName(m_channelCombo, c.channel);
    // On the editable combo this shows the stored receiver even when no item has that text.
    m_receiverCombo->setCurrentText(c.receiver);
    // A closed complaint disables OK and void, and both file buttons below.
    setWritable(c.open);
    setFilesEnabled(c.open, c.open);
    if (!c.origin.isEmpty())
        m_originLabel->setText(c.origin);
}

QString EntryPanel::number() const {
    return m_numberBox->text();
}

QString EntryPanel::timeText() const {
    return m_timeBox->text();
}

void EntryPanel::setTimeText(const QString& text) {
    m_timeBox->setText(text);
}

QString EntryPanel::complainant() const {
    return m_complainantBox->text();
}

QString EntryPanel::content() const {
    return m_contentBox->toPlainText();
}

QString EntryPanel::officeItem() const {
    return m_officeBox->text();
}

std::optional<QString> EntryPanel::category() const {
    return chosenName(m_categoryCombo);
}

std::optional<QString> EntryPanel::channel() const {
    return chosenName(m_channelCombo);
}

QString EntryPanel::receiver() const {
    // The edit text of the editable combo, whether typed or chosen.
    return m_receiverCombo->currentText();
}

void EntryPanel::takeOccupant(const Occupant& occupant, const QString& officeItem) {
    // The occupant's id, name, address and telephone overwrite the form's, together with the
    // office item, and focus then moves to the content box.
    m_ownerId = occupant.ownerId;
    m_complainantBox->setText(occupant.name);
    m_addressBox->setText(occupant.address);
    m_telephoneBox->setText(occupant.telephone);
    m_officeBox->setText(officeItem);
    m_contentBox->setFocus();
}

ComplaintDraft EntryPanel::draft(const QDateTime& time, const QString& officeCode) const {
    // Time and office code come from the caller rather than from the time and office boxes;
    // everything else is read from the form. m_ownerId changes only through takeOccupant(),
    // showListed() and clearForNew(), so typing in the complainant box keeps the id last set.
    ComplaintDraft d;
    d.number = number();
    d.category = category();
    d.channel = channel();
    d.officeCode = officeCode;
    d.ownerId = m_ownerId;
    d.complainant = complainant();
    d.address = m_addressBox->text();
    d.telephone = m_telephoneBox->text();
    d.content = content();
    d.time = time;
    d.receiver = receiver();
    return d;
}

void EntryPanel::setFilesEnabled(bool add, bool remove) {
    m_addFileButton->setEnabled(add);
    m_deleteFileButton->setEnabled(remove);
}

void EntryPanel::setWritable(bool on) {
    // Only the two commands change; the fields stay editable either way.
    m_okButton->setEnabled(on);
    m_voidButton->setEnabled(on);
}

} // namespace reception
