/*
 * Builds the draggable forwarding panel. A reason box has a department tree and a position list
 * stacked over it in one grid cell. Below it are read-only department and position boxes, each
 * with a toggle button, and confirm and cancel buttons. A DepartmentPicker wires the tree, list,
 * boxes and toggles; the panel lays them out, resets them in prepare() and exposes their texts.
 * The host calls buildTree and reads reason, department and position after confirmClicked.
 */
#include "processing/picker/pickerpanel.h"

#include "controls/twips.h"
#include "processing/picker/departmentpicker.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace picker {

using controls::commandButton;
using controls::PressLabel;
using controls::twipsToPixelsX;
using controls::twipsToPixelsY;

PickerPanel::PickerPanel(const QString& listToggleName, QWidget* parent)
    : controls::FloatingPanel(parent) {
    setObjectName(QStringLiteral("Picture6"));
    setDraggable(true);

    auto* close = PressLabel::closeIcon(this, QStringLiteral("Image2(3)"));
    QWidget* strip = controls::titleStrip(QStringLiteral("转呈其他领导阅处处理"), close, this);
    // The first QLabel found under the strip; nameLabels gives it its object name later.
    m_labels[0] = strip->findChild<QLabel*>();

    auto* reasonLabel = new QLabel(QStringLiteral("我的处理意见（内部意见）或转呈原因"), this);
    m_labels[1] = reasonLabel;
    // The reason box, and over it, when opened, the tree or the list.
    auto* place = new QWidget(this);
    // All three share cell 0,0 of one grid, so the tree or list, when shown, covers the reason
    // box; the picker raises whichever it shows.
    m_reason = new QPlainTextEdit(place);
    m_reason->setObjectName(QStringLiteral("Text2(1)"));
    m_tree = new QTreeWidget(place);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->hide();
    m_list = new QListWidget(place);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->hide();
    auto* stack = new QGridLayout(place);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_reason, 0, 0);
    stack->addWidget(m_tree, 0, 0);
    stack->addWidget(m_list, 0, 0);
    place->setMinimumHeight(twipsToPixelsY(1500, this));

    // The boxes are filled by the picker only: a typed entry would name no real department.
    m_department = new QLineEdit(this);
    m_department->setObjectName(QStringLiteral("Text2(2)"));
    m_department->setReadOnly(true);
    m_position = new QLineEdit(this);
    m_position->setObjectName(QStringLiteral("Text2(3)"));
    m_position->setReadOnly(true);
    auto* treeToggle = commandButton(QStringLiteral("Command3(0)"), QStringLiteral("▼"), this);
    // The list toggle's object name comes from the caller, while the tree toggle's is fixed.
    auto* listToggle = commandButton(listToggleName, QStringLiteral("▼"), this);
    treeToggle->setToolTip(QStringLiteral("选择部门"));
    listToggle->setToolTip(QStringLiteral("选择岗位"));
    for (QPushButton* b : {treeToggle, listToggle})
        b->setFixedWidth(twipsToPixelsX(400, this));

    auto* choice = new QGridLayout;
    auto* deptLabel = controls::fieldLabel(QStringLiteral("部门"), this);
    m_labels[2] = deptLabel;
    auto* posLabel = controls::fieldLabel(QStringLiteral("岗位"), this);
    m_labels[3] = posLabel;
    choice->addWidget(deptLabel, 0, 0);
    choice->addWidget(m_department, 0, 1);
    choice->addWidget(treeToggle, 0, 2);
    choice->addWidget(posLabel, 1, 0);
    choice->addWidget(m_position, 1, 1);
    choice->addWidget(listToggle, 1, 2);
    choice->setColumnStretch(1, 1);

    auto* ok = commandButton(QStringLiteral("Command12(0)"), QStringLiteral("确定"), this);
    auto* cancel = commandButton(QStringLiteral("Command12(1)"), QStringLiteral("取消"), this);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(ok);
    commands->addWidget(cancel);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 8);
    outer->addWidget(strip);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(10, 2, 10, 0);
    inner->addWidget(reasonLabel);
    inner->addWidget(place, 1);
    inner->addLayout(choice);
    inner->addLayout(commands);
    outer->addLayout(inner, 1);
    setDesignSize(QSize(twipsToPixelsX(7200, this), twipsToPixelsY(5400, this)));

    m_picker = new DepartmentPicker(m_tree, m_list, m_department, m_position, treeToggle,
                                    listToggle, this);
    // With m_positionsWait set, the position list the picker has just shown is hidden again right
    // after a department is chosen.
    connect(m_picker, &DepartmentPicker::departmentChosen, this, [this] {
        if (m_positionsWait)
            m_list->hide();
    });
    // Close and cancel only hide the panel; the texts stay until the next prepare().
    connect(close, &PressLabel::clicked, this, &QWidget::hide);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(ok, &QPushButton::clicked, this, &PickerPanel::confirmClicked);
}

void PickerPanel::nameLabels() {
    // Names follow m_labels order: title, reason, department, position; a null slot is skipped.
    static const char* const names[] = {"Label1(13)", "Label1(12)", "Label1(28)", "Label1(29)"};
    for (int i = 0; i < 4; ++i)
        if (m_labels[i])
            m_labels[i]->setObjectName(QString::fromLatin1(names[i]));
}

void PickerPanel::buildTree() {
    m_picker->buildTree();
    // Every node is expanded after filling, so the whole department hierarchy shows at once.
    m_tree->expandAll();
}

// Sets the given reason, clears both choices and closes the tree and list, ready for a new
// forward.
void PickerPanel::prepare(const QString& reason) {
    m_reason->setPlainText(reason);
    m_department->clear();
    m_position->clear();
    m_tree->hide();
    m_list->hide();
}

QString PickerPanel::reason() const {
    return m_reason->toPlainText();
}

QString PickerPanel::departmentItem() const {
    return m_department->text();
}

QString PickerPanel::positionItem() const {
    return m_position->text();
}

} // namespace picker
