#pragma once
// Driving a window through its controls as the desk does: finding a control by its design
// name, clicking grid cells, labels, tree and list items.

#include "controls/flexgrid.h"

#include <QListWidget>
#include <QTreeWidget>
#include <QtTest>

namespace drive {

// A control by its design name; the test stops when it is missing.
template <class T> T* ctl(QObject* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// The centre of a grid cell (design numbering: row 1 is the first data row).
inline QPoint cellCentre(controls::FlexGrid* grid, int row, int col) {
    return grid->visualRect(grid->model()->index(row - 1, col)).center();
}
inline void clickCell(controls::FlexGrid* grid, int row, int col) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, col));
}
// As the desktop delivers it: a click, then the double click.
inline void doubleClickCell(controls::FlexGrid* grid, int row, int col) {
    clickCell(grid, row, col);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, col));
}
inline void clickLabel(QWidget* label) {
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
}
// Clicks the tree's item of that exact text; false when there is none.
inline bool clickTreeItem(QTreeWidget* tree, const QString& text) {
    QTreeWidgetItem* item = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    if (!item)
        return false;
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    return true;
}
// Clicks the list's item of that exact text; false when there is none.
inline bool clickListItem(QListWidget* list, const QString& text) {
    QListWidgetItem* item = list->findItems(text, Qt::MatchExactly).value(0);
    if (!item)
        return false;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return true;
}
// The texts of one column of a grid's data rows.
inline QStringList column(controls::FlexGrid* grid, int col) {
    QStringList out;
    for (int r = 1; r < grid->rows(); ++r)
        out << grid->textMatrix(r, col);
    return out;
}

} // namespace drive
