#pragma once
// The receiving departments of a channel: the grid `MSFlexGrid1` (序, 接待处理部门, 操作 and
// the hidden row ID), the small button `Command2` that sits at the right end of the current
// department cell and opens the department tree `TreeView1` over the grid.

#include <QWidget>

class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace controls {
class FlexGrid;
}

namespace settings {

class DepartmentGridPanel : public QWidget {
    Q_OBJECT
public:
    enum Column { ColNo = 0, ColDepartment = 1, ColAction = 2, ColId = 3 };

    explicit DepartmentGridPanel(QWidget* parent = nullptr);

    // Back to the header row alone, the button and the tree hidden.
    void resetGrid();
    // Appends a row: its number, the department text, "删除" in red, the row's ID (empty for
    // the empty last row, which gets no "删除").
    void appendRow(const QString& department, const QString& id);
    // Makes the department cell of `row` current and puts the button at its right end.
    void placePickButton(int row);
    void hidePicker(); // the button and the tree
    void toggleTree();

    controls::FlexGrid* grid() const { return m_grid; }
    QTreeWidget* tree() const { return m_tree; }
    QToolButton* pickButton() const { return m_pickButton; }

signals:
    void gridClicked(int row, int col);
    void nodeClicked(QTreeWidgetItem* node);

private:
    void placeTree();

    controls::FlexGrid* m_grid;
    QToolButton* m_pickButton;
    QTreeWidget* m_tree;
};

} // namespace settings
