/*
 * Builds the list-and-boxes panel and the LineChooser that filters its list's selection signals,
 * so the window hears only the operator's choices. Each button's clicked and the chooser's
 * lineChosen are forwarded as the panel's own signals. Every line carries its row's id, code and
 * name in item data roles beside its display text, so lineItem returns the row as last read
 * without parsing the text. Changes made by the program (setItems, removeLine, selectLine) run
 * through the chooser's quietly or selectQuietly and raise no lineChosen.
 */
#include "codelistpanel.h"

#include "controls/panelwidgets.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings {

namespace {
// The roles hold the stored row's fields; the display text is only derived from code and name.
constexpr int IdRole = Qt::UserRole;
constexpr int CodeRole = Qt::UserRole + 1;
constexpr int NameRole = Qt::UserRole + 2;

// Text and roles are written together so a line's text and its data never disagree; setLineItem
// reuses this.
void setItemData(QListWidgetItem* line, const CodeItem& item) {
    line->setText(item.line());
    line->setData(IdRole, item.id);
    line->setData(CodeRole, item.code);
    line->setData(NameRole, item.name);
}
} // namespace

CodeListPanel::CodeListPanel(const QString& nameCaption, const QString& note, QWidget* parent)
    : QWidget(parent) {
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List9"));
    m_codeBox = new QLineEdit(this);
    m_codeBox->setObjectName(QStringLiteral("Text7(0)"));
    m_nameBox = new QLineEdit(this);
    m_nameBox->setObjectName(QStringLiteral("Text7(1)"));
    // The columns' lengths: codes 20, names 50 characters.
    m_codeBox->setMaxLength(20);
    m_nameBox->setMaxLength(50);
    auto* noteLabel = new QLabel(note, this);
    noteLabel->setObjectName(QStringLiteral("Label5(2)"));
    noteLabel->setStyleSheet(QStringLiteral("color: #0000C0;"));
    m_newButton =
        controls::commandButton(QStringLiteral("Command3D16"), QStringLiteral("新增"), this);
    m_saveButton =
        controls::commandButton(QStringLiteral("SSCommand2"), QStringLiteral("确定"), this);
    m_deleteButton =
        controls::commandButton(QStringLiteral("Command3D18"), QStringLiteral("删除"), this);
    m_exitButton =
        controls::commandButton(QStringLiteral("Command1"), QStringLiteral("退出"), this);

    auto* boxes = new QGridLayout;
    boxes->addWidget(controls::fieldLabel(QStringLiteral("编号"), this), 0, 0);
    boxes->addWidget(m_codeBox, 0, 1);
    boxes->addWidget(controls::fieldLabel(nameCaption, this), 1, 0);
    boxes->addWidget(m_nameBox, 1, 1);
    boxes->addWidget(noteLabel, 2, 1);
    boxes->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_newButton, m_saveButton, m_deleteButton, m_exitButton})
        buttons->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addLayout(boxes);
    right->addStretch(1);
    right->addLayout(buttons);
    // Kept so setExtra can reach the stretch, item 1 of this layout (boxes 0, stretch 1, buttons
    // 2).
    m_right = right;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // List and right-hand side share the width 2:3; setExtra changes this to 1:3.
    layout->addWidget(m_list, 2);
    layout->addLayout(right, 3);
    setTabOrder(m_list, m_codeBox);
    setTabOrder(m_codeBox, m_nameBox);
    setTabOrder(m_nameBox, m_newButton);
    setTabOrder(m_newButton, m_saveButton);
    setTabOrder(m_saveButton, m_deleteButton);
    setTabOrder(m_deleteButton, m_exitButton);

    // The chooser's parent is the list, so it is deleted with it.
    m_chooser = new LineChooser(m_list);
    connect(m_chooser, &LineChooser::lineChosen, this, &CodeListPanel::lineChosen);
    connect(m_newButton, &QPushButton::clicked, this, &CodeListPanel::newClicked);
    connect(m_saveButton, &QPushButton::clicked, this, &CodeListPanel::saveClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &CodeListPanel::deleteClicked);
    connect(m_exitButton, &QPushButton::clicked, this, &CodeListPanel::exitClicked);
}

// The viewport filter records the current row before a press can change it; itemClicked compares
// against that record.
LineChooser::LineChooser(QListWidget* list) : QObject(list), m_list(list) {
    m_list->viewport()->installEventFilter(this);
    // The selection, not the current row: it is complete when this fires.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        const int row = selectedRow();
        if (!m_quiet && row >= 0)
            emit lineChosen(row);
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        if (!m_quiet && row >= 0 && row == m_rowAtPress)
            emit lineChosen(row);
    });
}

bool LineChooser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress)
        m_rowAtPress = m_list->currentRow();
    // The filter never consumes the event.
    return QObject::eventFilter(watched, event);
}

void LineChooser::selectQuietly(int row) {
    // quietly restores the previous m_quiet afterwards, so quiet calls can nest.
    quietly([&] {
        m_list->setCurrentRow(row);
        // clearSelection makes -1 mean no line selected as well as none current.
        if (row < 0)
            m_list->clearSelection();
    });
}

int LineChooser::selectedRow() const {
    const QListWidgetItem* item = m_list->currentItem();
    // A current line that is not selected, as after clearSelection, counts as none.
    return item && item->isSelected() ? m_list->row(item) : -1;
}

void CodeListPanel::setItems(const QVector<CodeItem>& items) {
    // The list's own selection changes during clear and refill raise no lineChosen.
    m_chooser->quietly([&] {
        m_list->clear();
        for (const CodeItem& item : items)
            setItemData(new QListWidgetItem(m_list), item);
    });
    m_chooser->selectQuietly(-1);
}

void CodeListPanel::appendItem(const CodeItem& item) {
    setItemData(new QListWidgetItem(m_list), item);
}

void CodeListPanel::setExtra(QWidget* extra) {
    // the stretch between the boxes and the buttons gives way to the widget
    delete m_right->takeAt(1);
    m_right->insertWidget(1, extra, 1);
    // the wider right-hand side for it
    if (auto* row = qobject_cast<QHBoxLayout*>(layout())) {
        row->setStretch(0, 1);
        row->setStretch(1, 3);
    }
}

int CodeListPanel::count() const {
    return m_list->count();
}
QString CodeListPanel::lineText(int row) const {
    const QListWidgetItem* item = m_list->item(row);
    return item ? item->text() : QString();
}
qint64 CodeListPanel::lineId(int row) const {
    const QListWidgetItem* item = m_list->item(row);
    // 0 for a row out of range, the same as a CodeItem's default id.
    return item ? item->data(IdRole).toLongLong() : 0;
}
CodeItem CodeListPanel::lineItem(int row) const {
    const QListWidgetItem* item = m_list->item(row);
    if (!item)
        return {};
    return {item->data(IdRole).toLongLong(), item->data(CodeRole).toString(),
            item->data(NameRole).toString()};
}
void CodeListPanel::setLineItem(int row, const CodeItem& item) {
    if (QListWidgetItem* line = m_list->item(row))
        setItemData(line, item);
}
int CodeListPanel::rowOfId(qint64 id) const {
    // A linear scan; the first line with the id wins.
    for (int r = 0; r < m_list->count(); ++r)
        if (lineId(r) == id)
            return r;
    return -1;
}
bool CodeListPanel::selectId(qint64 id) {
    const int row = rowOfId(id);
    if (row >= 0)
        selectLine(row);
    return row >= 0;
}
void CodeListPanel::removeLine(int row) {
    // takeItem hands the line over, so deleting it here frees it.
    m_chooser->quietly([&] { delete m_list->takeItem(row); });
    m_chooser->selectQuietly(-1);
}
int CodeListPanel::selectedRow() const {
    return m_chooser->selectedRow();
}
void CodeListPanel::selectLine(int row) {
    m_chooser->selectQuietly(row);
}

QString CodeListPanel::code() const {
    return m_codeBox->text();
}
QString CodeListPanel::name() const {
    return m_nameBox->text();
}
void CodeListPanel::setBoxes(const QString& code, const QString& name) {
    m_codeBox->setText(code);
    m_nameBox->setText(name);
}
void CodeListPanel::focusCode() {
    m_codeBox->setFocus();
}
void CodeListPanel::setCodeReadOnly(bool readOnly) {
    m_codeBox->setReadOnly(readOnly);
}
bool CodeListPanel::isCodeReadOnly() const {
    return m_codeBox->isReadOnly();
}

bool CodeListPanel::isNewMode() const {
    // The mode lives only in the caption, so setNewMode is the one way to change it.
    return m_newButton->text() == QStringLiteral("取消");
}
void CodeListPanel::setNewMode(bool on) {
    m_newButton->setText(on ? QStringLiteral("取消") : QStringLiteral("新增"));
}

} // namespace settings
