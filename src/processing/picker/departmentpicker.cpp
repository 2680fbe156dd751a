/*
 * Builds a department tree from a forest of entries and drives the picker. Clicking a department
 * fills the department box, loads its positions into the list and shows the list in place of the
 * tree; clicking a position fills the position box. Widgets are held through QPointer, so a
 * handler returns quietly once a widget it needs is destroyed.
 */
#include "departmentpicker.h"

#include "data/connection.h"
#include "platform/platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTreeWidget>

namespace picker {

void fillDepartmentTree(QTreeWidget* tree, const QVector<TreeEntry>& forest) {
    tree->clear();
    const QIcon folder = tree->style()->standardIcon(QStyle::SP_DirIcon);
    QHash<QString, QTreeWidgetItem*> nodes;
    for (const TreeEntry& e : forest) {
        // A parent must come earlier in the forest; an unknown or later parent code yields null,
        // and the entry becomes a top-level node.
        QTreeWidgetItem* under = e.parentCode.isEmpty() ? nullptr : nodes.value(e.parentCode);
        auto* node = under ? new QTreeWidgetItem(under) : new QTreeWidgetItem(tree);
        node->setText(0, e.department.code + QLatin1Char(' ') + e.department.name);
        // The key carries a leading "$", so findDepartmentNode prefixes the code the same way; a
        // duplicate code replaces the earlier node in the hash.
        node->setData(0, Qt::UserRole, QString(QLatin1Char('$') + e.department.code));
        node->setIcon(0, folder);
        nodes.insert(e.department.code, node);
    }
}

QTreeWidgetItem* findDepartmentNode(QTreeWidget* tree, const QString& code) {
    const QString key = QLatin1Char('$') + code;
    // Walks every node depth-first and returns the first match.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

DepartmentPicker::DepartmentPicker(QTreeWidget* tree, QListWidget* list, QLineEdit* departmentBox,
                                   QLineEdit* positionBox, QAbstractButton* treeToggle,
                                   QAbstractButton* listToggle, QObject* parent)
    : QObject(parent), m_tree(tree), m_list(list), m_departmentBox(departmentBox),
      m_positionBox(positionBox) {
    connect(tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node, int) { chooseDepartment(node); });
    connect(list, &QListWidget::itemClicked, this, &DepartmentPicker::choosePosition);
    if (treeToggle)
        connect(treeToggle, &QAbstractButton::clicked, this, &DepartmentPicker::toggleTree);
    if (listToggle)
        connect(listToggle, &QAbstractButton::clicked, this, &DepartmentPicker::toggleList);
}

void DepartmentPicker::buildTree() {
    fillDepartmentTree(m_tree, departmentForest(m_store.departments()));
}

void DepartmentPicker::chooseDepartment(QTreeWidgetItem* node) {
    if (!m_tree || !m_list || !m_departmentBox || !m_positionBox)
        return;
    // Cleared before the text check, so a click on a node with empty text still empties the list
    // and position box.
    m_list->clear();
    m_positionBox->clear();
    const QString text = node ? node->text(0) : QString();
    if (text.isEmpty())
        return;
    m_departmentBox->setText(text);
    QVector<Position> positions;
    try {
        // The code is the text before the first space, e.g. "0102 Sales" gives "0102".
        positions = m_store.positions(text.section(QLatin1Char(' '), 0, 0));
    } catch (const desk::DbError& e) {
        Platform::showTrappedError(m_list->window(), e.number, e.description);
        return;
    }
    for (const Position& p : positions)
        m_list->addItem(p.line());
    m_list->show();
    m_tree->hide();
    m_list->raise();
    emit departmentChosen(text);
}

void DepartmentPicker::choosePosition(QListWidgetItem* line) {
    if (!line || !m_list || !m_positionBox)
        return;
    m_positionBox->setText(line->text());
    m_list->hide();
    emit positionChosen(line->text());
}

void DepartmentPicker::toggleTree() {
    if (!m_tree)
        return;
    // Each click flips the tree's visibility; the list is hidden either way.
    m_tree->setVisible(m_tree->isHidden());
    m_tree->raise();
    if (m_list)
        m_list->hide();
}

void DepartmentPicker::toggleList() {
    if (!m_list)
        return;
    m_list->setVisible(m_list->isHidden());
    m_list->raise();
}

} // namespace picker
