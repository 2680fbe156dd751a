/*
 * Shows a cached list of complaint rows one page at a time in a FlexGrid, under a header holding
 * the title, four page images and a 第 x 页 共 y 页 label. reload stores the rows, measures the widest
 * texts, fits the column widths and works out the page size; fill then writes one page into the
 * grid with redraw off. The page size follows the grid's height, so a resize re-fits the columns
 * and may re-page the cache, keeping the page that holds the first row shown. Grid clicks pass on
 * as clicked. A click on the last (action) column, or a double click on a data row, makes that row
 * current and emits opened with its grid row. recordAt maps a grid row back to its cached record.
 */
#include "controls/pagedlist.h"

#include "controls/flexgrid.h"
#include "controls/paging.h"
#include "controls/panelwidgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

#include <cmath>

namespace controls {

namespace {

// The colour of the action word in the last column, set by fill.
const QColor kActionColour(0, 0, 255);

// The page images: a bar and a triangle (first, last) or one triangle (previous, next).
QPixmap pageImage(int which) {
    QPixmap image(18, 18);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 160));
    // Images 0 and 1 point left and images 2 and 3 point right. Images 0 and 3 add the bar at the
    // pointed end, beyond the triangle's tip.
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

PagedList::PagedList(const PagedListSpec& spec, QWidget* parent) : QFrame(parent), m_spec(spec) {
    setObjectName(spec.panelName);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    m_header = new QWidget(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(6, 2, 6, 2);
    m_title = new QLabel(spec.title, m_header);
    if (!spec.titleName.isEmpty())
        m_title->setObjectName(spec.titleName);
    QFont f = m_title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    m_title->setFont(f);
    row->addWidget(m_title);
    row->addStretch();
    // Indexed like m_images: first, previous, next, last.
    static const char* const tips[] = {"第一页", "上一页", "下一页", "最后一页"};
    m_pageLabel = new QLabel(QStringLiteral("第 1 页 共 1 页"), m_header);
    m_pageLabel->setObjectName(spec.pageLabelName);
    for (int i = 0; i < 4; ++i) {
        m_images[i] = new PressLabel(m_header);
        m_images[i]->setObjectName(QStringLiteral("Image1(%1)").arg(spec.firstImage + i));
        m_images[i]->setPixmap(pageImage(i));
        m_images[i]->setFixedSize(22, 22);
        m_images[i]->setAlignment(Qt::AlignCenter);
        m_images[i]->setCursor(Qt::PointingHandCursor);
        m_images[i]->setToolTip(QString::fromUtf8(tips[i]));
        // The page label sits between the previous and next images.
        if (i == 2)
            row->addWidget(m_pageLabel);
        row->addWidget(m_images[i]);
    }
    connect(m_images[0], &PressLabel::clicked, this, &PagedList::firstPage);
    connect(m_images[1], &PressLabel::clicked, this, &PagedList::previousPage);
    connect(m_images[2], &PressLabel::clicked, this, &PagedList::nextPage);
    connect(m_images[3], &PressLabel::clicked, this, &PagedList::lastPage);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(spec.gridName);
    m_grid->setFormatString(spec.format);
    m_grid->setRows(1);
    // A page is what the grid shows: it never scrolls up and down.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The layout string's widths as they were set; its captions centred without the blanks
    // that padded them to those widths.
    const QFontMetricsF captions(m_grid->horizontalHeader()->font(), m_grid);
    // A caption's minimum width is its text plus the style's header margin on both sides and 6
    // more pixels.
    const int headerMargin =
        2 * m_grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_grid) + 6;
    m_grid->setHeaderAlignment(Qt::AlignCenter);
    for (int c = 0; c < m_grid->cols(); ++c) {
        // Recorded in pixels before any fitting. fitColumns starts from these widths on every
        // pass.
        m_layoutWidths << m_grid->columnWidth(c);
        const QString caption = m_grid->textMatrix(0, c).trimmed();
        m_grid->setTextMatrix(0, c, caption);
        // The narrowest a column may become when it gives way: its trimmed caption plus the header
        // margin.
        m_minimumWidths << int(std::ceil(captions.horizontalAdvance(caption))) + headerMargin;
        // Both widths stay 0 until measureWholeColumns runs, which happens just below.
        m_wholeWidths << 0;
        m_textWidths << 0;
    }
    connect(m_grid, &FlexGrid::gridClick, this, &PagedList::onClick);
    connect(m_grid, &FlexGrid::gridDoubleClick, this, &PagedList::onDoubleClick);
    // With the cache still empty, the widths come from the captions, the number column's "99" and
    // the action word.
    measureWholeColumns();
}

int PagedList::actionColumn() const {
    return m_grid->cols() - 1;
}

// Width of a text in the grid's font, character by character: never less than the text
// laid out, and quick enough for every row of a long list.
qreal PagedList::measure(const QString& text) const {
    qreal width = 0;
    for (const QChar ch : text) {
        auto it = m_advances.constFind(ch.unicode());
        if (it == m_advances.constEnd())
            it = m_advances.insert(ch.unicode(),
                                   QFontMetricsF(m_grid->font(), m_grid).horizontalAdvance(ch));
        width += it.value();
    }
    return width;
}

void PagedList::measureWholeColumns() {
    const int cols = m_grid->cols();
    const int action = actionColumn();
    QList<qreal> widest(cols, 0);
    // The number column is sized for the larger of 99 and the row count. For example, 5 rows
    // measure "99" and 1234 rows measure "1234".
    widest[0] = measure(QString::number(qMax(99, int(m_cache.size()))));
    widest[action] = measure(m_spec.actionWord);
    QList<int> whole = m_spec.wholeColumns;
    // Column 1, the spec's wholeColumns, and later column 0 and the action column are whole: they
    // never shrink below their text.
    whole << 1;
    for (const desk::ComplaintListRow& row : m_cache) {
        const QStringList cells = m_spec.cells(row);
        // A row's cells fill columns 1 up to the action column. Cells beyond that are not
        // measured.
        for (int c = 1; c < action && c - 1 < cells.size(); ++c)
            widest[c] = qMax(widest[c], measure(cells.at(c - 1)));
    }
    const int textMargin =
        2 * (m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 1) + 6;
    whole << 0 << action;
    for (int c = 0; c < cols; ++c) {
        // Example: a widest text of 57.3 px gives 58 plus the text margin (12 when the focus-frame
        // margin is 2). The caption's minimum wins if it is wider. Columns that are not whole get
        // m_wholeWidths 0 and keep the value only in m_textWidths.
        const int text = qMax(m_minimumWidths.at(c), int(std::ceil(widest.at(c))) + textMargin);
        m_wholeWidths[c] = whole.contains(c) ? text : 0;
        m_textWidths[c] = text;
    }
}

// The layout string's widths where the grid has room for them, the whole columns at least
// as wide as their texts. Too little room: the other yielding columns give up the room their
// texts do not use, then the content column gives way down to its caption, then the whole
// columns' room beyond their texts, then the yielding columns in their order down to their
// captions; more room than the layout asks: the content column takes it.
void PagedList::fitColumns() {
    // Example: widths 40, 100, 80, 60 with content column 1 and room for 300, so column 1 grows to
    // 120. With room for 250 instead, the excess is 30. Yielding column 2, whose text needs 70,
    // gives 10. The content column, whose caption needs 50, gives the other 20 and ends at 80.
    const int cols = m_grid->cols();
    if (cols < 2)
        return;
    QList<int> widths(cols);
    int total = 0;
    for (int c = 0; c < cols; ++c) {
        widths[c] = qMax(m_layoutWidths.at(c), m_wholeWidths.at(c));
        total += widths[c];
    }
    // The frame on both sides plus 2 more pixels. It is clamped at 0 for a grid not yet laid out.
    const int available = qMax(0, m_grid->width() - 2 * m_grid->frameWidth() - 2);
    // The first yielding column is the content column. With no yielding columns, extra room stays
    // unused.
    const int content = m_spec.yieldingColumns.value(0, -1);
    if (total < available) {
        if (content >= 0)
            widths[content] += available - total;
    } else {
        int excess = total - available;
        auto giveWay = [&](int c, int floor) {
            const int cut = qMin(excess, qMax(0, widths[c] - floor));
            widths[c] -= cut;
            excess -= cut;
        };
        // Room no text of a free column uses goes first, then the content column's.
        for (int c : m_spec.yieldingColumns)
            if (excess > 0 && c != content)
                giveWay(c, m_textWidths.at(c));
        if (content >= 0)
            giveWay(content, m_minimumWidths.at(content));
        // A whole column's width is the larger of its layout width and its text width, so here it
        // gives up only what lies beyond its text.
        for (int c = 0; c < cols && excess > 0; ++c)
            if (m_wholeWidths.at(c) > 0)
                giveWay(c, m_wholeWidths.at(c));
        for (int c : m_spec.yieldingColumns)
            if (excess > 0 && c != content)
                giveWay(c, m_minimumWidths.at(c));
        // Last, any other column except 0 gives way down to its caption. Whatever excess is still
        // left makes the grid scroll sideways, which updatePageSize accounts for.
        for (int c = 1; c < cols && excess > 0; ++c)
            if (m_wholeWidths.at(c) == 0)
                giveWay(c, m_minimumWidths.at(c));
    }
    // A content still cut takes the room the other free texts do not use.
    for (int c : m_spec.yieldingColumns) {
        // This stops as soon as the content column holds its whole text. The other columns give
        // only what their own texts leave unused.
        if (content < 0 || widths[content] >= m_textWidths.at(content))
            break;
        if (c == content)
            continue;
        const int take = qMin(qMax(0, widths[c] - m_textWidths.at(c)),
                              m_textWidths.at(content) - widths[content]);
        widths[c] -= take;
        widths[content] += take;
    }
    // Only widths that changed are set again.
    for (int c = 0; c < cols; ++c)
        if (m_grid->columnWidth(c) != widths.at(c))
            m_grid->setColumnWidth(c, widths.at(c));
}

void PagedList::updatePageSize() {
    int columns = 0;
    for (int c = 0; c < m_grid->cols(); ++c)
        columns += m_grid->columnWidth(c);
    // When the columns are wider than the view, a horizontal scroll bar appears and takes its
    // height from the rows' room.
    const bool scrollsSideways = columns > m_grid->width() - 2 * m_grid->frameWidth();
    int visible = m_grid->height() - 2 * m_grid->frameWidth() -
                  m_grid->horizontalHeader()->sizeHint().height();
    if (scrollsSideways)
        visible -= m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                m_grid->horizontalScrollBar());
    // Rows are assumed to keep the vertical header's default height.
    const int size = pageSizeForHeight(visible, m_grid->verticalHeader()->defaultSectionSize(), 0);
    if (size == m_pageSize)
        return;
    // A new page size re-pages the cache: the page holding the first row shown is shown.
    const int firstShown = firstCacheRow(m_currentPage, m_pageSize);
    m_pageSize = size;
    m_pageCount = controls::pageCount(int(m_cache.size()), m_pageSize);
    if (!m_cache.isEmpty())
        fill(pageOfCacheRow(qMin(firstShown, int(m_cache.size())), m_pageSize));
}

// The columns are fitted before the page size, because whether they overflow decides whether a
// scroll bar eats into the rows' height.
void PagedList::layoutGrid() {
    const int margin = 2;
    const int top = m_header->sizeHint().height();
    m_header->setGeometry(0, 0, width(), top);
    m_grid->setGeometry(margin, top, qMax(0, width() - 2 * margin),
                        qMax(0, height() - top - margin));
    fitColumns();
    updatePageSize();
}

void PagedList::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    layoutGrid();
}

// updatePageSize returns early when the size has not changed, so the page count for the new cache
// is computed here again before page 1 is filled.
void PagedList::reload(QVector<desk::ComplaintListRow> rows) {
    m_cache = std::move(rows);
    measureWholeColumns();
    fitColumns();
    m_currentPage = 1;
    updatePageSize();
    m_pageCount = controls::pageCount(int(m_cache.size()), m_pageSize);
    fill(1);
}

void PagedList::fill(int page) {
    // Clamped to the pages that exist. With no pages it is clamped to 1, which leaves only the
    // header.
    page = qBound(1, page, qMax(1, m_pageCount));
    m_currentPage = page;
    // Redraw stays off while the rows are rebuilt, so the page is painted once.
    m_grid->setRedraw(false);
    m_grid->setRows(1);
    const int first = firstCacheRow(page, m_pageSize);
    const int last = qMin(int(m_cache.size()), first + m_pageSize - 1);
    const int action = actionColumn();
    for (int j = first; j <= last; ++j) {
        const int r = m_grid->addRow();
        // Column 0 shows the row's position in the whole cache, not its row on the page.
        m_grid->setTextMatrix(r, 0, QString::number(j));
        const QStringList cells = m_spec.cells(m_cache.at(j - 1));
        // Cells beyond the column before the action column are dropped.
        for (int c = 0; c < cells.size() && c + 1 < action; ++c)
            m_grid->setTextMatrix(r, c + 1, cells.at(c));
        m_grid->setTextMatrix(r, action, m_spec.actionWord);
        m_grid->setCellForeColor(r, action, kActionColour);
    }
    m_grid->setRedraw(true);
    m_pageLabel->setText(QStringLiteral("第 %1 页 共 %2 页").arg(page).arg(m_pageCount));
}

// Returns 0 for the header, for rows not in the grid, and for rows past the end of the cache.
int PagedList::cacheRowOf(int gridRow) const {
    if (gridRow < 1 || gridRow >= m_grid->rows())
        return 0;
    const int row = cacheRow(m_currentPage, m_pageSize, gridRow);
    return row <= m_cache.size() ? row : 0;
}

const desk::ComplaintListRow* PagedList::recordAt(int gridRow) const {
    const int row = cacheRowOf(gridRow);
    return row > 0 ? &m_cache.at(row - 1) : nullptr;
}

const desk::ComplaintListRow* PagedList::currentRecord() const {
    // Returns null while no data row is current, because row() is then 0.
    return recordAt(m_grid->row());
}

// Returns the first match as a 1-based cache row, or 0 when there is none.
int PagedList::findNumber(const QString& number) const {
    for (int i = 0; i < m_cache.size(); ++i)
        if (m_cache.at(i).number == number)
            return i + 1;
    return 0;
}

void PagedList::showCacheRow(int row) {
    if (row < 1 || row > m_cache.size())
        return;
    // Shows the page holding the row, then makes that row current and selected on the grid.
    const int page = pageOfCacheRow(row, m_pageSize);
    fill(page);
    const int gridRow = row - firstCacheRow(page, m_pageSize) + 1;
    m_grid->setRow(gridRow);
    m_grid->setCol(0);
    m_grid->selectRow(gridRow);
}

void PagedList::firstPage() {
    // An empty list has no pages, so nothing is filled.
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

void PagedList::onClick(int row, int col) {
    // Emitted before the checks, so header clicks with row 0 reach listeners too.
    emit clicked(row, col);
    if (m_grid->rows() <= 1 || row < 1 || row >= m_grid->rows())
        return;
    // Only the action column opens a row on a single click.
    if (col == actionColumn()) {
        m_grid->setRow(row);
        emit opened(row);
    }
    if (row < m_grid->rows()) {
        // Any click on a data row moves the current column to 0 and selects the whole row.
        m_grid->setCol(0);
        m_grid->selectRow(row);
    }
}

void PagedList::onDoubleClick(int row, int) {
    // A double click on any column of a data row opens it. The header is ignored.
    if (m_grid->rows() <= 1 || row < 1 || row >= m_grid->rows())
        return;
    m_grid->setRow(row);
    emit opened(row);
}

} // namespace controls
