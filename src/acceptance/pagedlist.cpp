/*
 * Shows one complaint list in a frame: a header with a bold title, a page label and four page
 * images, and a FlexGrid below. reload replaces a one-based cache of rows, and fill writes one
 * page of that cache into the grid. Each row shows the cache row number in column 0, the Cells
 * callback's strings after it and the action word in blue in the last column. The page size is not
 * fixed: layoutGrid, run on every resize, derives it from the grid's height and re-pages the
 * cache. Grid row 0 never maps to a record.
 */
#include "pagedlist.h"

#include "controls/flexgrid.h"
#include "controls/paging.h"
#include "controls/panelwidgets.h"
#include "controls/twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace acceptance {

namespace {

// The grid column that layoutGrid widens to take the width the other columns leave.
constexpr int kContentColumn = 8;
constexpr int kContentMinimum = 2800; // twips
const QColor kActionColour(0, 0, 255);

// The page images: a bar and a triangle (first, last) or one triangle (previous, next).
QPixmap pageImage(int which) {
    QPixmap image(18, 18);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 160));
    // Images 0 and 1 point left and 2 and 3 point right; 0 and 3 add a bar on the outer side of
    // the triangle's tip.
    const bool left = which < 2;
    const bool bar = which == 0 || which == 3;
    QPolygonF triangle;
    if (left)
        triangle << QPointF(13, 3) << QPointF(13, 15) << QPointF(5, 9);
    else
        triangle << QPointF(5, 3) << QPointF(5, 15) << QPointF(13, 9);
    p.drawPolygon(triangle);
    if (bar)
        p.drawRect(left ? QRectF(2, 3, 2, 12) : QRectF(14, 3, 2, 12));
    return image;
}

} // namespace

PagedList::PagedList(int index, const QString& title, const QString& formatString,
                     const QString& actionWord, int reservedRows, Cells cells, QWidget* parent)
    : QFrame(parent), m_actionWord(actionWord), m_reservedRows(reservedRows),
      m_cells(std::move(cells)) {
    setObjectName(QStringLiteral("Picture2(%1)").arg(index));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    m_header = new QWidget(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(6, 2, 6, 2);
    auto* caption = new QLabel(title, m_header);
    QFont f = caption->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    caption->setFont(f);
    row->addWidget(caption);
    row->addStretch();
    static const char* const tips[] = {"第一页", "上一页", "下一页", "最后一页"};
    m_pageLabel = new QLabel(QStringLiteral("第 1 页 共 1 页"), m_header);
    m_pageLabel->setObjectName(QStringLiteral("Label1(%1)").arg(12 + index));
    for (int i = 0; i < 4; ++i) {
        m_images[i] = new controls::PressLabel(m_header);
        m_images[i]->setObjectName(QStringLiteral("Image1(%1)").arg(4 * index + i));
        m_images[i]->setPixmap(pageImage(i));
        m_images[i]->setFixedSize(22, 22);
        m_images[i]->setAlignment(Qt::AlignCenter);
        m_images[i]->setCursor(Qt::PointingHandCursor);
        m_images[i]->setToolTip(QString::fromUtf8(tips[i]));
        // The page label goes in before image 2, so the row reads first, previous, label, next,
        // last.
        if (i == 2)
            row->addWidget(m_pageLabel);
        row->addWidget(m_images[i]);
    }
    connect(m_images[0], &controls::PressLabel::clicked, this, &PagedList::firstPage);
    connect(m_images[1], &controls::PressLabel::clicked, this, &PagedList::previousPage);
    connect(m_images[2], &controls::PressLabel::clicked, this, &PagedList::nextPage);
    connect(m_images[3], &controls::PressLabel::clicked, this, &PagedList::lastPage);

    m_grid = new controls::FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid%1").arg(index + 1));
    m_grid->setFormatString(formatString);
    m_grid->setRows(1);
    // The running number and the complaint number are read whole.
    m_grid->setColWidth(0, qMax(m_grid->colWidth(0), m_grid->textWidth(QStringLiteral("99999")) + 120));
    m_grid->setColWidth(1, qMax(m_grid->colWidth(1), m_grid->textWidth(QStringLiteral("00000000")) + 120));
}

void PagedList::reload(QVector<desk::ComplaintListRow> rows) {
    m_cache = std::move(rows);
    // The page count follows the cache size at the current page size. Page 1 is filled even for an
    // empty cache, which leaves the grid with row 0 alone.
    m_pageCount = controls::pageCount(int(m_cache.size()), m_pageSize);
    fill(1);
}

void PagedList::fill(int page) {
    // Pages below 1 become 1; a page past the end is not clamped and adds no rows.
    if (page < 1)
        page = 1;
    m_currentPage = page;
    m_grid->setRedraw(false);
    m_grid->setRows(1);
    const int first = controls::firstCacheRow(page, m_pageSize);
    // Worked: if first is 21, the page size is 10 and the cache holds 25 rows, last is min(25, 30)
    // = 25, so five rows are shown.
    const int last = qMin(int(m_cache.size()), first + m_pageSize - 1);
    const int lastCol = m_grid->cols() - 1;
    for (int j = first; j <= last; ++j) {
        const int r = m_grid->addRow();
        m_grid->setTextMatrix(r, 0, QString::number(j));
        const QStringList cells = m_cells(m_cache.at(j - 1));
        // Cell c lands in column c + 1 and stops before the last column, which is kept for the
        // action word: with 10 columns, at most 8 cells show.
        for (int c = 0; c < cells.size() && c + 1 < lastCol; ++c)
            m_grid->setTextMatrix(r, c + 1, cells.at(c));
        m_grid->setTextMatrix(r, lastCol, m_actionWord);
        m_grid->setCellForeColor(r, lastCol, kActionColour);
    }
    m_grid->setRedraw(true);
    m_pageLabel->setText(QStringLiteral("第 %1 页 共 %2 页").arg(page).arg(m_pageCount));
}

int PagedList::cacheRowOf(int gridRow) const {
    if (gridRow < 1)
        return 0;
    // Rows past the cache's end, as on a short last page, give 0.
    const int row = controls::cacheRow(m_currentPage, m_pageSize, gridRow);
    return row <= m_cache.size() ? row : 0;
}

const desk::ComplaintListRow* PagedList::currentRecord() const {
    const int row = cacheRowOf(m_grid->row());
    // The pointer is into the cache, so a reload replaces what it points at.
    return row > 0 ? &m_cache.at(row - 1) : nullptr;
}

// A linear search; with duplicate numbers the first one wins.
int PagedList::findNumber(const QString& number) const {
    for (int i = 0; i < m_cache.size(); ++i)
        if (m_cache.at(i).number == number)
            return i + 1;
    return 0;
}

void PagedList::showCacheRow(int row) {
    if (row < 1 || row > m_cache.size())
        return;
    const int page = controls::pageOfCacheRow(row, m_pageSize);
    fill(page);
    // Worked: with a page size of 10 and the page starting at cache row 21, row 23 becomes grid
    // row 23 - 21 + 1 = 3.
    const int gridRow = row - controls::firstCacheRow(page, m_pageSize) + 1;
    m_grid->setRow(gridRow);
    m_grid->setCol(0);
    m_grid->selectRow(gridRow);
    m_grid->setTopRow(gridRow);
}

void PagedList::firstPage() {
    // With a page count of 0 the first and last images do nothing; previous and next stop at the
    // ends.
    if (m_pageCount > 0)
        fill(1);
}

void PagedList::previousPage() {
    if (m_currentPage > 1)
        fill(m_currentPage - 1);
}

void PagedList::nextPage() {
    if (m_currentPage < m_pageCount)
        fill(m_currentPage + 1);
}

void PagedList::lastPage() {
    if (m_pageCount > 0)
        fill(m_pageCount);
}

void PagedList::layoutGrid() {
    // The grid fills the panel below its title line, 30 twips from the edges.
    const int margin = controls::twipsToPixelsX(30, this);
    const int top = m_header->sizeHint().height() + 2;
    m_header->setGeometry(0, 0, width(), top);
    m_grid->setGeometry(margin, top, qMax(0, width() - 2 * margin),
                        qMax(0, height() - top - margin));
    int others = 0;
    for (int c = 0; c < m_grid->cols(); ++c)
        if (c != kContentColumn)
            others += m_grid->colWidth(c);
    // The other columns plus 300 twips are taken off the grid's width. A 12000-twip grid with 7000
    // twips of other columns gives 4700; with 9500 twips of others the result is 2200, so the
    // minimum of 2800 is used.
    const int wide = controls::pixelsToTwipsX(m_grid->width(), this) - others - 300;
    m_grid->setColWidth(kContentColumn, wide > kContentMinimum ? wide : kContentMinimum);
    // Rows of the grid's height, the header row's height each, less the reserved rows.
    const int height = controls::pixelsToTwipsY(m_grid->height(), this);
    const int size = controls::pageSizeForHeight(height, m_grid->rowHeight(0), m_reservedRows);
    // Returning here keeps the current page and selection through resizes that leave the page size
    // as it was.
    if (size == m_pageSize)
        return;
    // A new page size re-pages the cache: the page holding the first row shown is shown.
    const int firstShown = controls::firstCacheRow(m_currentPage, m_pageSize);
    m_pageSize = size;
    m_pageCount = controls::pageCount(int(m_cache.size()), m_pageSize);
    // With an empty cache nothing is refilled and the page label keeps its old text.
    if (!m_cache.isEmpty())
        fill(controls::pageOfCacheRow(qMin(firstShown, int(m_cache.size())), m_pageSize));
}

void PagedList::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    layoutGrid();
}

} // namespace acceptance
