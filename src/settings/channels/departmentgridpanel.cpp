/*
 * Lays out the receiving-department grid, a small pick button that sits inside the department cell
 * of the current row, and a department tree that drops down from that button. The panel only
 * arranges and shows these widgets and passes grid clicks and tree clicks on as signals. The owner
 * fills rows with appendRow after resetGrid and chooses the row that gets the button. Grid row 0
 * is the header, so grid row r is model row r - 1. ColId holds the stored row's id as text, in a
 * column of zero width.
 */
#include "departmentgridpanel.h"

#include "controls/flexgrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace settings {

namespace {
const char* const kLayout = "^序  |<接待处理部门                              |^操作  |";
}

DepartmentGridPanel::DepartmentGridPanel(QWidget* parent) : QWidget(parent) {
    auto* caption = new QLabel(QStringLiteral("接待处理部门"), this);
    m_grid = new controls::FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_grid->setFormatString(QString::fromUtf8(kLayout));
    m_grid->setHeaderAlignment(Qt::AlignCenter);
    // The id column is kept in the grid but has zero width, so it stays out of sight.
    m_grid->setColWidth(ColId, 0);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    // the department column takes the width the others leave
    m_grid->horizontalHeader()->setSectionResizeMode(ColDepartment, QHeaderView::Stretch);
    auto* rule = new QLabel(QStringLiteral("不设置接待处理部门表示任何部门都可以受理"), this);
    rule->setStyleSheet(QStringLiteral("color: #C00000;"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(m_grid, 1);
    layout->addWidget(rule);

    // As a child of the viewport, the button takes viewport coordinates, the same ones visualRect
    // returns.
    m_pickButton = new QToolButton(m_grid->viewport());
    m_pickButton->setObjectName(QStringLiteral("Command2"));
    m_pickButton->setText(QStringLiteral("…"));
    m_pickButton->setToolTip(QStringLiteral("选择部门"));
    m_pickButton->setFocusPolicy(Qt::NoFocus);
    m_pickButton->hide();

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setFrameShape(QFrame::Box);
    m_tree->hide();

    connect(m_grid, &controls::FlexGrid::gridClick, this, &DepartmentGridPanel::gridClicked);
    // the button follows its cell when the columns or rows change size
    const auto follow = [this] {
        // The button follows only while it is shown and a data row is current.
        if (!m_pickButton->isHidden() && m_grid->row() >= 1)
            placePickButton(m_grid->row());
    };
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, follow);
    connect(m_grid->verticalHeader(), &QHeaderView::sectionResized, this, follow);
    connect(m_pickButton, &QToolButton::clicked, this, &DepartmentGridPanel::toggleTree);
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node, int) { emit nodeClicked(node); });
    resetGrid();
}

void DepartmentGridPanel::resetGrid() {
    // One row remains: the header.
    m_grid->setRows(1);
    hidePicker();
}

void DepartmentGridPanel::appendRow(const QString& department, const QString& id) {
    const int row = m_grid->addRow();
    // The empty row a new department is picked into is no stored row: it has no number.
    if (!id.isEmpty())
        m_grid->setTextMatrix(row, ColNo, QString::number(row));
    m_grid->setTextMatrix(row, ColDepartment, department);
    if (!id.isEmpty()) {
        m_grid->setTextMatrix(row, ColAction, QStringLiteral("删除"));
        m_grid->setCellForeColor(row, ColAction, QColor(255, 0, 0));
    }
    // The empty row gets an empty id; the window tests this cell to tell the pick row from stored
    // rows.
    m_grid->setTextMatrix(row, ColId, id);
}

void DepartmentGridPanel::placePickButton(int row) {
    // This also makes row the grid's current row, which the resize handler and the window's pick
    // read back.
    m_grid->setRow(row);
    m_grid->setCol(ColDepartment);
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row - 1, ColDepartment));
    // The button sits square at the cell's right edge, at least 16 wide. Example: a row 22 high
    // gives a 22-wide button starting 21 pixels left of cell.right().
    const int side = qMax(cell.height(), 16);
    m_pickButton->setGeometry(cell.right() + 1 - side, cell.top(), side, cell.height());
    m_pickButton->show();
    m_pickButton->raise();
}

void DepartmentGridPanel::hidePicker() {
    m_pickButton->hide();
    m_tree->hide();
}

void DepartmentGridPanel::toggleTree() {
    if (m_tree->isHidden()) {
        placeTree();
        m_tree->show();
    } else {
        m_tree->hide();
    }
    // The tree is raised even when hidden, so it is on top the next time it shows.
    m_tree->raise();
}

// Under the current department cell, as wide as the cell, down to the grid's bottom; over
// the grid's rows when too little room is left below the cell.
void DepartmentGridPanel::placeTree() {
    const QRect gridBox = m_grid->geometry();
    // qMax maps the header row or no current row (-1) to the first data row.
    const int row = qMax(1, m_grid->row());
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row - 1, ColDepartment));
    const QPoint below = m_grid->viewport()->mapTo(this, cell.bottomLeft() + QPoint(0, 1));
    int top = below.y();
    // Example: if fewer than 160 pixels remain below the cell, the tree starts at the viewport's
    // top and covers the rows.
    if (gridBox.bottom() - top < 160)
        top = m_grid->viewport()->mapTo(this, QPoint(0, 0)).y();
    // The tree is at least 220 wide, but never reaches past the grid's right edge.
    const int width = qMax(cell.width(), 220);
    m_tree->setGeometry(below.x(), top, qMin(width, gridBox.right() - below.x()),
                        gridBox.bottom() - top);
}

} // namespace settings
