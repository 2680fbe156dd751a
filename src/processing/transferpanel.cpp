/*
 * Assembles the draggable transfer panel: a title strip with a close icon, the reason box,
 * read-only department and position boxes with their toggle buttons, one area shared by the
 * department tree and the position list, and OK and Cancel. The DepartmentPicker gets the tree,
 * the list, both boxes and both toggles and does the choosing; the panel only reads the boxes
 * back. The close icon and Cancel both emit cancelClicked, and OK emits confirmClicked, with no
 * checks made here.
 */
#include "transferpanel.h"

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

using controls::commandButton;
using controls::PressLabel;
using controls::twipsToPixelsX;
using controls::twipsToPixelsY;

namespace processing {

TransferPanel::TransferPanel(QWidget* parent) : FloatingPanel(parent) {
    setObjectName(QStringLiteral("Picture6"));
    setDraggable(true);
    // Sizes are given in twips and converted to pixels, here 7800 by 7800.
    resize(twipsToPixelsX(7800), twipsToPixelsY(7800));

    auto* close = PressLabel::closeIcon(this, QStringLiteral("Image2(3)"));
    QWidget* strip = controls::titleStrip(QStringLiteral("转呈其他领导阅处处理"), close, this);
    // The strip's first QLabel child is taken as its title; when there is none, the renaming is
    // skipped.
    if (auto* title = strip->findChild<QLabel*>())
        title->setObjectName(QStringLiteral("Label1(13)"));

    auto* reasonLabel = new QLabel(QStringLiteral("我的处理意见（内部意见）或转呈原因"), this);
    reasonLabel->setObjectName(QStringLiteral("Label1(12)"));
    m_reason = new QPlainTextEdit(this);
    m_reason->setObjectName(QStringLiteral("Text2(1)"));

    // The boxes are filled by the picker only: a typed entry would name no real department.
    m_department = new QLineEdit(this);
    m_department->setObjectName(QStringLiteral("Text2(2)"));
    m_department->setReadOnly(true);
    m_position = new QLineEdit(this);
    m_position->setObjectName(QStringLiteral("Text2(3)"));
    m_position->setReadOnly(true);
    auto* treeToggle = commandButton(QStringLiteral("Command3(0)"), QStringLiteral("…"), this);
    auto* listToggle = commandButton(QStringLiteral("Command3(2)"), QStringLiteral("…"), this);
    // Both toggles are fixed at 360 twips wide; column 1, which holds the boxes, takes the spare
    // width.
    treeToggle->setFixedWidth(twipsToPixelsX(360));
    listToggle->setFixedWidth(twipsToPixelsX(360));

    auto* choice = new QGridLayout;
    auto* deptLabel = controls::fieldLabel(QStringLiteral("部门"), this);
    deptLabel->setObjectName(QStringLiteral("Label1(28)"));
    auto* posLabel = controls::fieldLabel(QStringLiteral("岗位"), this);
    posLabel->setObjectName(QStringLiteral("Label1(29)"));
    choice->addWidget(deptLabel, 0, 0);
    choice->addWidget(m_department, 0, 1);
    choice->addWidget(treeToggle, 0, 2);
    choice->addWidget(posLabel, 1, 0);
    choice->addWidget(m_position, 1, 1);
    choice->addWidget(listToggle, 1, 2);
    choice->setColumnStretch(1, 1);

    m_ok = commandButton(QStringLiteral("Command12(0)"), QStringLiteral("确定"), this);
    m_cancel = commandButton(QStringLiteral("Command12(1)"), QStringLiteral("取消"), this);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(m_ok);
    commands->addWidget(m_cancel);

    // The tree and the list appear in one area below the boxes, each filling it.
    auto* pickerArea = new QWidget(this);
    pickerArea->setMinimumHeight(twipsToPixelsY(2000));
    m_tree = new QTreeWidget(pickerArea);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->hide();
    m_list = new QListWidget(pickerArea);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->hide();
    auto* areaLayout = new QGridLayout(pickerArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addWidget(m_tree, 0, 0);
    // Tree and list share cell (0, 0), so whichever one is shown covers the area; both start
    // hidden.
    areaLayout->addWidget(m_list, 0, 0);

    // The reason box has a fixed height, so extra panel height goes to the picker area, the only
    // stretched item.
    m_reason->setFixedHeight(twipsToPixelsY(1300));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 8);
    outer->addWidget(strip);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(10, 2, 10, 0);
    inner->addWidget(reasonLabel);
    inner->addWidget(m_reason);
    inner->addLayout(choice);
    inner->addWidget(pickerArea, 1);
    inner->addLayout(commands);
    outer->addLayout(inner, 1);

    // Created last, once every widget it drives exists, and parented to the panel.
    m_picker = new picker::DepartmentPicker(m_tree, m_list, m_department, m_position, treeToggle,
                                            listToggle, this);

    connect(close, &PressLabel::clicked, this, &TransferPanel::cancelClicked);
    connect(m_ok, &QPushButton::clicked, this, &TransferPanel::confirmClicked);
    connect(m_cancel, &QPushButton::clicked, this, &TransferPanel::cancelClicked);
}

void TransferPanel::buildTree() {
    m_picker->buildTree();
    // Expands every level after the picker fills the tree, so all departments are visible at once.
    m_tree->expandAll();
}

void TransferPanel::prepare(const QString& reason) {
    m_reason->setPlainText(reason);
    m_department->clear();
    m_position->clear();
    // Both picker views are hidden, so a new transfer starts with the area empty.
    m_tree->hide();
    m_list->hide();
}

QString TransferPanel::reason() const {
    return m_reason->toPlainText();
}

// The box text as the picker wrote it; empty after prepare() until a department is chosen.
QString TransferPanel::departmentItem() const {
    return m_department->text();
}

QString TransferPanel::positionItem() const {
    return m_position->text();
}

} // namespace processing
