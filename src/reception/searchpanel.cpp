/*
 * Collects the conditions that narrow the complaint list: two multi-choice lists (category and
 * channel) picked in drop-downs, five free-text fields, and status and satisfaction combos.
 * setChoices fills the lists and combos and puts every choice field on "全部". A drop-down's 确定
 * copies the picked names into its read-only field and into m_categories or m_channels, and narrow
 * copies every field into a ListFilter. The panel's 确定 only emits confirmed; cancel hides the
 * panel alone, while the close icon also hides both drop-downs.
 */
#include "reception/searchpanel.h"

#include "controls/twips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using controls::commandButton;
using controls::fieldLabel;
using controls::FloatingPanel;
using controls::PressLabel;
using controls::twipsToPixelsX;
using controls::twipsToPixelsY;

namespace reception {

namespace {

// Read once at static initialisation; the lists' first item and the fields' "nothing picked" text
// are both this value, and narrow compares against it.
const QString All = allChoice();

// "全部" and the names exclude each other: choosing "全部" clears the names, choosing a
// name clears "全部".
void clickFilterItem(QListWidget* list, QListWidgetItem* item) {
    // An empty list has no row 0 to select, so a click on it changes nothing.
    if (!item || list->count() == 0)
        return;
    // With MultiSelection a click on row 0 toggles it, so it is selected again here and cannot be
    // unticked by clicking it twice. Example: names at rows 2 and 3 picked, click row 0: both are
    // cleared and only row 0 stays selected.
    if (list->row(item) == 0) {
        for (int i = 1; i < list->count(); ++i)
            list->item(i)->setSelected(false);
        list->item(0)->setSelected(true);
    } else {
        // The clicked name keeps its own toggle; unticking the last name leaves nothing selected,
        // which confirmDropDown turns back into "全部".
        list->item(0)->setSelected(false);
    }
}

} // namespace

// Builds one hidden drop-down as a child panel: a multi-selection list over its own 确定 button,
// 2600 by 3000 twips. The list and button come back through the out-parameters so the constructor
// can connect the button.
FloatingPanel* SearchPanel::buildDropDown(const QString& objectName, QListWidget** list,
                                          const QString& listName, const QString& okName,
                                          QPushButton** ok) {
    auto* drop = new FloatingPanel(this);
    drop->setObjectName(objectName);
    auto* box = new QVBoxLayout(drop);
    box->setContentsMargins(3, 3, 3, 3);
    box->setSpacing(3);
    *list = new QListWidget(drop);
    (*list)->setObjectName(listName);
    (*list)->setSelectionMode(QAbstractItemView::MultiSelection);
    box->addWidget(*list, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    *ok = commandButton(okName, QStringLiteral("确定"), drop);
    row->addWidget(*ok);
    box->addLayout(row);
    drop->resize(twipsToPixelsX(2600, this), twipsToPixelsY(3000, this));
    QListWidget* l = *list;
    connect(l, &QListWidget::itemClicked, this,
            [l](QListWidgetItem* item) { clickFilterItem(l, item); });
    return drop;
}

SearchPanel::SearchPanel(QWidget* parent) : FloatingPanel(parent) {
    setObjectName(QStringLiteral("Picture5"));
    setDraggable(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 8);
    outer->setSpacing(6);
    m_closeIcon = PressLabel::closeIcon(this, QStringLiteral("Image3"));
    outer->addWidget(controls::titleStrip(QStringLiteral("筛选条件"), m_closeIcon, this));

    auto* form = new QGridLayout;
    form->setContentsMargins(12, 4, 12, 0);
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(7);
    outer->addLayout(form);

    // Rows 0 to 6 in this order; each box's object name follows its row, Text4 to Text10.
    const QPair<QLineEdit**, const char*> fields[] = {
        {&m_categoryBox, "投诉类别"},  {&m_channelBox, "投诉方式"}, {&m_complainantBox, "投 诉 人"},
        {&m_telephoneBox, "联系电话"}, {&m_addressBox, "投诉地址"}, {&m_contentBox, "投诉内容"},
        {&m_receiverBox, "接 待 人"}};
    int row = 0;
    for (const auto& [box, label] : fields) {
        *box = new QLineEdit(this);
        (*box)->setObjectName(QStringLiteral("Text%1").arg(row + 4));
        form->addWidget(fieldLabel(QString::fromUtf8(label), this), row, 0);
        form->addWidget(*box, row, 1);
        ++row;
    }
    // The two lists are chosen in their drop-downs only.
    m_categoryBox->setReadOnly(true);
    m_channelBox->setReadOnly(true);
    // The drop buttons sit in column 2 of rows 0 and 1, beside the category and channel fields;
    // width equal to height makes them square.
    m_categoryDropButton = commandButton(QStringLiteral("Command14"), QStringLiteral("▼"), this);
    m_channelDropButton = commandButton(QStringLiteral("Command16"), QStringLiteral("▼"), this);
    for (QPushButton* b : {m_categoryDropButton, m_channelDropButton})
        b->setFixedWidth(b->sizeHint().height());
    m_categoryDropButton->setToolTip(QStringLiteral("选择投诉类别"));
    m_channelDropButton->setToolTip(QStringLiteral("选择投诉方式"));
    form->addWidget(m_categoryDropButton, 0, 2);
    form->addWidget(m_channelDropButton, 1, 2);

    m_statusCombo = new QComboBox(this);
    m_statusCombo->setObjectName(QStringLiteral("Combo1"));
    m_satisfactionCombo = new QComboBox(this);
    m_satisfactionCombo->setObjectName(QStringLiteral("Combo6"));
    // Rows 7 and 8 follow the seven text rows.
    form->addWidget(fieldLabel(QStringLiteral("处理状态"), this), 7, 0);
    form->addWidget(m_statusCombo, 7, 1);
    form->addWidget(fieldLabel(QStringLiteral("处理结果"), this), 8, 0);
    form->addWidget(m_satisfactionCombo, 8, 1);
    form->setColumnStretch(1, 1);

    outer->addSpacing(6);
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(12, 0, 12, 0);
    actions->addStretch();
    auto* ok = commandButton(QStringLiteral("Command18"), QStringLiteral("确定"), this);
    auto* cancel = commandButton(QStringLiteral("Command19"), QStringLiteral("取消"), this);
    actions->addWidget(ok);
    actions->addWidget(cancel);
    outer->addLayout(actions);

    // Comes after every row is added, so the layout's size hint counts them all; the width stays
    // 5400 twips.
    resize(twipsToPixelsX(5400, this), sizeHint().height());

    // The drop-downs' 确定 buttons are kept only through the connections below.
    QPushButton* categoryOk = nullptr;
    QPushButton* channelOk = nullptr;
    m_categoryDrop =
        buildDropDown(QStringLiteral("Picture11"), &m_categoryList, QStringLiteral("List1"),
                      QStringLiteral("Command15"), &categoryOk);
    m_channelDrop = buildDropDown(QStringLiteral("Picture6"), &m_channelList,
                                  QStringLiteral("List2"), QStringLiteral("Command17"), &channelOk);

    connect(ok, &QPushButton::clicked, this, &SearchPanel::confirmed);
    // Unlike close, cancel leaves the drop-downs' own shown state, so one open when cancelled
    // shows again with the panel.
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_closeIcon, &PressLabel::clicked, this, &SearchPanel::close);
    connect(m_categoryDropButton, &QPushButton::clicked, this, &SearchPanel::toggleCategoryDrop);
    connect(m_channelDropButton, &QPushButton::clicked, this, &SearchPanel::toggleChannelDrop);
    connect(categoryOk, &QPushButton::clicked, this, &SearchPanel::confirmCategoryDrop);
    connect(channelOk, &QPushButton::clicked, this, &SearchPanel::confirmChannelDrop);
}

// Rebuilds both lists with "全部" at row 0 and selected, so their fields, the picked names and the
// combos all restart at "全部".
void SearchPanel::setChoices(const QStringList& categories, const QStringList& channels) {
    auto fill = [](QListWidget* list, QLineEdit* field, const QStringList& names) {
        list->clear();
        list->addItem(All);
        list->addItems(names);
        list->clearSelection();
        list->item(0)->setSelected(true);
        field->setText(All);
    };
    fill(m_categoryList, m_categoryBox, categories);
    fill(m_channelList, m_channelBox, channels);
    m_categories.clear();
    m_channels.clear();

    m_statusCombo->clear();
    m_statusCombo->addItems({All, QStringLiteral("尚未受理"), QStringLiteral("已受理"),
                             QStringLiteral("等待处理"), QStringLiteral("处理完成")});
    m_statusCombo->setCurrentIndex(0);
    m_satisfactionCombo->clear();
    m_satisfactionCombo->addItems({All, QStringLiteral("满意"), QStringLiteral("不满意")});
    m_satisfactionCombo->setCurrentIndex(0);
}

void SearchPanel::narrow(ListFilter* filter) const {
    // A field that shows a choice but has no list behind it narrows nothing: an empty In
    // list is no condition the database takes.
    filter->categories = m_categoryBox->text() != All ? m_categories : QStringList();
    filter->channels = m_channelBox->text() != All ? m_channels : QStringList();
    // The free-text fields and combos are copied unchanged: an empty box gives an empty string, a
    // combo left on "全部" gives that text.
    filter->complainant = m_complainantBox->text();
    filter->telephone = m_telephoneBox->text();
    filter->address = m_addressBox->text();
    filter->content = m_contentBox->text();
    filter->receiver = m_receiverBox->text();
    filter->status = m_statusCombo->currentText();
    filter->satisfaction = m_satisfactionCombo->currentText();
}

void SearchPanel::close() {
    hide();
    m_categoryDrop->hide();
    m_channelDrop->hide();
}

// A second press on the drop button hides the drop-down again.
void SearchPanel::toggleDropDown(QWidget* drop, QLineEdit* field) {
    if (drop->isVisible()) {
        drop->hide();
        return;
    }
    // Activating the layout gives the field its real geometry even before the panel has been
    // shown.
    if (QLayout* layout = this->layout())
        layout->activate();
    // Right below the field, right edges in line.
    const QPoint fieldTopLeft = field->mapTo(this, QPoint(0, 0));
    // Example: field at x 80 and 200 px wide, drop 173 px wide: the drop goes to x 107, so both
    // right edges end at 280; its top is 15 twips under the field.
    drop->move(fieldTopLeft.x() + field->width() - drop->width(),
               fieldTopLeft.y() + field->height() + twipsToPixelsY(15, this));
    drop->show();
    // Raised so it draws above the form rows it overlaps.
    drop->raise();
}

void SearchPanel::toggleCategoryDrop() {
    toggleDropDown(m_categoryDrop, m_categoryBox);
}

void SearchPanel::toggleChannelDrop() {
    toggleDropDown(m_channelDrop, m_channelBox);
}

// Hides the drop-down and rebuilds the field and the picked names from the list's selection; a
// selected "全部" wins over any names.
void SearchPanel::confirmDropDown(QWidget* drop, QListWidget* list, QLineEdit* field,
                                  QStringList* chosen) {
    drop->hide();
    field->clear();
    chosen->clear();
    QStringList names;
    const bool all = list->count() > 0 && list->item(0)->isSelected();
    if (!all) {
        for (int i = 1; i < list->count(); ++i) {
            if (!list->item(i)->isSelected())
                continue;
            names << list->item(i)->text();
        }
    }
    // Example: nothing selected (the last name was unticked) gives field "全部", row 0 selected
    // again and no picked names.
    if (names.isEmpty()) {
        // Nothing chosen narrows nothing: the field says so, and so does the list.
        field->setText(All);
        if (list->count() > 0)
            list->item(0)->setSelected(true);
        return;
    }
    // Example: items 全部, A, B, C with A and C selected give field "A，C" and picked names A and C.
    // The full-width comma is for display only; narrow reads the picked names, not the field.
    field->setText(names.join(QStringLiteral("，")));
    *chosen = names;
}

void SearchPanel::confirmCategoryDrop() {
    confirmDropDown(m_categoryDrop, m_categoryList, m_categoryBox, &m_categories);
}

void SearchPanel::confirmChannelDrop() {
    confirmDropDown(m_channelDrop, m_channelList, m_channelBox, &m_channels);
}

} // namespace reception
