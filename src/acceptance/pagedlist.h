#pragma once
// One of the acceptance window's paged complaint lists (Picture2(i)): a title, the page
// label, the four page images and the grid, over a one-based cache of list rows shown a
// page at a time.

#include "data/complaintlistrow.h"

#include <QFrame>
#include <QStringList>
#include <functional>

class QLabel;

namespace controls {
class FlexGrid;
class PressLabel;
} // namespace controls

namespace acceptance {

class PagedList : public QFrame {
    Q_OBJECT
public:
    // What one cache row shows in the columns between the running number and the action word.
    using Cells = std::function<QStringList(const desk::ComplaintListRow&)>;

    // `index` is the list's number (0, 1, 2): it names the panel, grid, page label and
    // images. `reservedRows` is taken off the rows the grid's height would give a page.
    PagedList(int index, const QString& title, const QString& formatString,
              const QString& actionWord, int reservedRows, Cells cells, QWidget* parent);

    controls::FlexGrid* grid() const { return m_grid; }
    QLabel* pageLabel() const { return m_pageLabel; }

    // Reload: the cache becomes `rows`, the page count follows and page 1 is shown.
    void reload(QVector<desk::ComplaintListRow> rows);
    // Fills the grid with page `page` of the cache (page label included).
    void fill(int page);

    const QVector<desk::ComplaintListRow>& cache() const { return m_cache; }
    int pageSize() const { return m_pageSize; }
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_currentPage; }
    // The cache row (one-based) behind grid row `gridRow`; 0 when there is none.
    int cacheRowOf(int gridRow) const;
    // The record behind the grid's current row; nullptr when there is none.
    const desk::ComplaintListRow* currentRecord() const;
    // The first cache row (one-based) with this complaint number; 0 when none.
    int findNumber(const QString& number) const;
    // Shows the page holding cache row `row` and makes that row current and selected.
    void showCacheRow(int row);

    // The page images: first, previous, next and last page.
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();

    // Lays out the grid, widens the content column and sets the page size.
    void layoutGrid();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    controls::FlexGrid* m_grid = nullptr;
    QLabel* m_pageLabel = nullptr;
    QWidget* m_header = nullptr;
    controls::PressLabel* m_images[4] = {};
    QString m_actionWord;
    int m_reservedRows = 0;
    Cells m_cells;

    QVector<desk::ComplaintListRow> m_cache;
    int m_pageSize = 1;
    int m_pageCount = 0;
    int m_currentPage = 1;
};

} // namespace acceptance
