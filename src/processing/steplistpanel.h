#pragma once
// One list panel of the processing window (Picture2(0) pending, Picture2(1) completed): its
// title, the grid, the page label and the four page images (first, previous, next, last),
// with the cache of rows the last reload read and the page shown.

#include "data/complaintlistrow.h"

#include <QFrame>
#include <QVector>

class QLabel;

namespace controls {
class FlexGrid;
class PressLabel;
} // namespace controls

namespace processing {

class StepListPanel : public QFrame {
    Q_OBJECT
public:
    enum class Kind { Pending, Completed };
    StepListPanel(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    controls::FlexGrid* grid() const { return m_grid; }
    QLabel* pageLabel() const { return m_pageLabel; }
    // The column of the action word ("处理" or "查看").
    int actionColumn() const;

    // A reload: the rows become the cache, the page count and label are set, page 1 shown.
    void setRows(const QVector<desk::ComplaintListRow>& rows);
    // Fills the grid with one page of the cache (pages beyond the last show the last one).
    void showPage(int page);
    int currentPage() const { return m_currentPage; }
    int pageSize() const { return m_pageSize; }
    int pageCount() const { return m_pageCount; }
    const QVector<desk::ComplaintListRow>& rows() const { return m_rows; }
    // The one-based cache row shown in a grid row, 0 when there is none.
    int cacheIndex(int gridRow) const;
    // The cached row behind a grid row; nullptr when there is none.
    const desk::ComplaintListRow* rowAt(int gridRow) const;

signals:
    // A data row was opened (double click, or click on the action column).
    void rowOpened(int gridRow);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutGrid();
    void fillRow(int gridRow, int cacheRow);
    void updatePageLabel();
    void onClick(int row, int col);
    void onDoubleClick(int row, int col);

    Kind m_kind;
    QLabel* m_title = nullptr;
    controls::FlexGrid* m_grid = nullptr;
    QLabel* m_pageLabel = nullptr;
    controls::PressLabel* m_pageImages[4] = {};
    QVector<desk::ComplaintListRow> m_rows;
    int m_pageSize = 1;
    int m_pageCount = 0;
    int m_currentPage = 1;
};

} // namespace processing
