#pragma once
// A paged complaint list (a list panel Picture2(i) of the acceptance and processing
// windows): its title, the page label and the four page images (first, previous, next,
// last) on one line, and the grid under them, over a one-based cache of list rows shown a
// page at a time. What differs between lists is what the window passes in: the names of
// the controls, the layout string, the cells of a row and the action word.
//
// The columns show their texts: the running number, the complaint number, the times, the
// statuses and the action word ("whole" columns) are never narrower than their longest text
// in the list. When the grid is too narrow for the layout string's widths, the complaint
// content gives way first, then the other free texts, down to their captions; a cut text
// shows whole in its tooltip. A page is as many rows as the grid shows above its horizontal
// scroll bar.

#include "data/complaintlistrow.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVector>
#include <functional>

class QLabel;

namespace controls {

class FlexGrid;
class PressLabel;

struct PagedListSpec {
    QString panelName;     // Picture2(i)
    QString title;         // the list's title
    QString titleName;     // the title label's design name (may be empty)
    QString gridName;      // MSFlexGrid…
    QString pageLabelName; // the page label's design name
    int firstImage = 0;    // the page images are Image1(firstImage) to Image1(firstImage + 3)
    QString format;        // the grid's layout string; its last column holds the action word
    QString actionWord;
    // What a cache row shows in the columns between the running number and the action word.
    std::function<QStringList(const desk::ComplaintListRow&)> cells;
    // Columns whose texts are read whole besides the running number, the complaint number
    // (column 1) and the action column: times, statuses.
    QList<int> wholeColumns;
    // Columns that give way, in order, when the grid is too narrow: the first is the
    // complaint content; it takes the room left over when the grid is wide.
    QList<int> yieldingColumns;
};

class PagedList : public QFrame {
    Q_OBJECT
public:
    PagedList(const PagedListSpec& spec, QWidget* parent);

    FlexGrid* grid() const { return m_grid; }
    QLabel* pageLabel() const { return m_pageLabel; }
    int actionColumn() const;

    // The cache becomes `rows`, the columns fit its texts, the page count follows and page 1
    // is shown.
    void reload(QVector<desk::ComplaintListRow> rows);
    // Fills the grid with page `page` of the cache (pages past the last show the last one).
    void fill(int page);

    const QVector<desk::ComplaintListRow>& cache() const { return m_cache; }
    int pageSize() const { return m_pageSize; }
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_currentPage; }
    // The cache row (one-based) behind grid row `gridRow`; 0 when there is none.
    int cacheRowOf(int gridRow) const;
    // The record behind a grid row, or behind the grid's current row; nullptr when none.
    const desk::ComplaintListRow* recordAt(int gridRow) const;
    const desk::ComplaintListRow* currentRecord() const;
    // The first cache row (one-based) with this complaint number; 0 when none.
    int findNumber(const QString& number) const;
    // Shows the page holding cache row `row` and makes that row current and selected.
    void showCacheRow(int row);

    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();

    // Lays out the title line and the grid, fits the columns and sets the page size.
    void layoutGrid();

signals:
    // Any click on the grid (row 0: the header), before the list acts on it.
    void clicked(int row, int col);
    // A data row opened: a double click, or a click on the action column. The row is the
    // grid's current row by then.
    void opened(int gridRow);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onClick(int row, int col);
    void onDoubleClick(int row, int col);
    qreal measure(const QString& text) const;
    void measureWholeColumns();
    void fitColumns();
    void updatePageSize();

    PagedListSpec m_spec;
    FlexGrid* m_grid = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_pageLabel = nullptr;
    QWidget* m_header = nullptr;
    PressLabel* m_images[4] = {};
    QList<int> m_layoutWidths;  // pixels, from the layout string
    QList<int> m_minimumWidths; // pixels: the caption of a yielding column
    QList<int> m_wholeWidths;   // pixels: the longest text of a whole column, 0 for others
    QList<int> m_textWidths;    // pixels: the longest text of every other column but the first
    mutable QHash<char16_t, qreal> m_advances;

    QVector<desk::ComplaintListRow> m_cache;
    int m_pageSize = 1;
    int m_pageCount = 0;
    int m_currentPage = 1;
};

} // namespace controls
