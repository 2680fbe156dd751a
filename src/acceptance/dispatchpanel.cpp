/*
 * Builds the draggable dispatch panel: a reason box, read-only department and position boxes each
 * with a ▼ toggle, and OK and Cancel. A DepartmentPicker is handed the tree, the position list,
 * both boxes and both toggles and does the choosing. The panel itself only places the two hidden
 * drop-downs and hides them once a department is chosen. OK leaves as confirmClicked, and the
 * receiver reads the choice through draft, which packs the current texts with the caller's
 * complaint number and investigation.
 */
#include "dispatchpanel.h"

#include "controls/twips.h"
#include "processing/picker/departmentpicker.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace acceptance {

using controls::commandButton;
using controls::twipsToPixelsX;
using controls::twipsToPixelsY;

DispatchPanel::DispatchPanel(QWidget* parent) : controls::FloatingPanel(parent) {
    setObjectName(QStringLiteral("Picture6"));
    setDraggable(true);
    resize(twipsToPixelsX(7200), twipsToPixelsY(6000));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 8);
    auto* close = controls::PressLabel::closeIcon(this, QStringLiteral("Image2(3)"));
    outer->addWidget(controls::titleStrip(QStringLiteral("转呈其他领导阅处处理"), close, this));
    connect(close, &controls::PressLabel::clicked, this, &QWidget::hide);

    auto* body = new QGridLayout;
    body->setContentsMargins(10, 6, 10, 0);
    body->setVerticalSpacing(6);
    outer->addLayout(body, 1);
    body->addWidget(new QLabel(QStringLiteral("我的处理意见（内部意见）或转呈原因"), this), 0, 0, 1, 3);
    m_reason = new QPlainTextEdit(this);
    m_reason->setObjectName(QStringLiteral("Text2(1)"));
    body->addWidget(m_reason, 1, 0, 1, 3);
    body->setRowStretch(1, 1);

    m_department = new QLineEdit(this);
    m_department->setObjectName(QStringLiteral("Text2(2)"));
    m_department->setReadOnly(true);
    m_treeToggle = commandButton(QStringLiteral("Command3(0)"), QStringLiteral("▼"), this);
    m_position = new QLineEdit(this);
    m_position->setObjectName(QStringLiteral("Text2(3)"));
    m_position->setReadOnly(true);
    m_listToggle = commandButton(QStringLiteral("Command3(1)"), QStringLiteral("▼"), this);
    // Both toggles get one fixed width; the tree toggle's right edge also sets the drop-downs'
    // width in placeDropDowns.
    for (QPushButton* b : {m_treeToggle, m_listToggle})
        b->setFixedWidth(twipsToPixelsX(400));
    body->addWidget(controls::fieldLabel(QStringLiteral("部门"), this), 2, 0);
    body->addWidget(m_department, 2, 1);
    body->addWidget(m_treeToggle, 2, 2);
    body->addWidget(controls::fieldLabel(QStringLiteral("岗位"), this), 3, 0);
    body->addWidget(m_position, 3, 1);
    body->addWidget(m_listToggle, 3, 2);

    auto* ok = commandButton(QStringLiteral("Command12(0)"), QStringLiteral("确定"), this);
    auto* cancel = commandButton(QStringLiteral("Command12(1)"), QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    body->addLayout(buttons, 4, 0, 1, 3);
    connect(ok, &QPushButton::clicked, this, &DispatchPanel::confirmClicked);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);

    // The tree and the list drop down over the panel, below their boxes.
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    // The tree and the list are kept out of the layout and placed by hand; created after the other
    // children, they stack above them.
    m_tree->hide();
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->hide();
    // The picker is handed both drop-downs, both boxes and both toggles.
    m_picker = new picker::DepartmentPicker(m_tree, m_list, m_department, m_position,
                                            m_treeToggle, m_listToggle, this);
    // Here a department's positions wait, hidden, until the list button is pressed; the
    // tree closes once a department is chosen.
    for (QPushButton* b : {m_treeToggle, m_listToggle})
        connect(b, &QPushButton::pressed, this, &DispatchPanel::placeDropDowns);
    // Placement runs on pressed, which a button emits before clicked, so the drop-downs match the
    // current layout before the click is handled; a chosen department hides both drop-downs.
    connect(m_picker, &picker::DepartmentPicker::departmentChosen, this, [this] {
        m_list->hide();
        m_tree->hide();
    });
}

// An error from the picker's read skips expandAll; otherwise every level of the tree is opened.
void DispatchPanel::buildTree() {
    m_picker->buildTree();
    m_tree->expandAll();
}

void DispatchPanel::clearChoice() {
    m_reason->clear();
    m_department->clear();
    m_position->clear();
    m_tree->hide();
    m_list->hide();
}

// Braced in the order of DispatchDraft's members; the reason, department and position are taken as
// their boxes read now.
DispatchDraft DispatchPanel::draft(const QString& number, const QString& investigation) const {
    return {number, m_reason->toPlainText(), m_department->text(), m_position->text(),
            investigation};
}

// The drop-downs are re-placed on every resize, since the layout moves the boxes they hang from.
void DispatchPanel::resizeEvent(QResizeEvent* event) {
    controls::FloatingPanel::resizeEvent(event);
    placeDropDowns();
}

void DispatchPanel::placeDropDowns() {
    // The tree and the list open upwards from their boxes, over the reason box.
    const int top = m_reason->geometry().top();
    const QRect dept = m_department->geometry();
    const QRect pos = m_position->geometry();
    const int width = m_treeToggle->geometry().right() - dept.left() + 1;
    // Worked: with the reason top at 30, the department box at left 60 and top 200, and the tree
    // toggle's right edge at 259, the tree is 200 wide and 169 high (200 - 30 - 1) and ends just
    // above its box. When a box sits at most 41 pixels below the reason top, the height stays 40.
    m_tree->setGeometry(dept.left(), top, width, qMax(40, dept.top() - top - 1));
    // The list has the tree's width and starts at the position box's left edge.
    m_list->setGeometry(pos.left(), top, width, qMax(40, pos.top() - top - 1));
}

} // namespace acceptance
