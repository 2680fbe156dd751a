/*
 * A paged list of complaint rows in a grid, of a pending or a completed kind fixed at
 * construction. setRows() keeps the whole reload as a cache and shows page 1; showPage() rebuilds
 * the grid from one page of that cache, and cacheIndex() and rowAt() map a grid row back through
 * the current page and page size. Every resize runs layoutGrid(), which places the widgets, widens
 * the content column and derives the page size, re-showing the page that holds the first row shown
 * when that size changes. The page images and grid clicks drive showPage() and rowOpened.
 */
#include "steplistpanel.h"

#include "controls/flexgrid.h"
#include "controls/paging.h"
#include "controls/panelwidgets.h"
#include "controls/twips.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace processing {

namespace {

// Twelve columns with the operation word last, in column 11; the completed format has thirteen,
// ending with 查看 in column 12, which actionColumn() must match. Column 8, 投诉内容, is kContentColumn
// in both.
const QString kPendingFormat = QStringLiteral(
    "<序 |<编号                |<投诉类别         |<投诉方式     |<投诉时间                "
    "|<投诉人    |<地址                                         |<联系电话          |<投诉内容     "
    "       |<对应项目                      |<接待人   |^操作 ");
const QString kCompletedFormat = QStringLiteral(
    "<序 |<编号                |<投诉类别         |<投诉方式     |<投诉时间                "
    "|<投诉人  |<地址                                         |<联系电话          |<投诉内容       "
    "     |<对应项目                      |<受理时间       |<处理完成时间  |^查看");
constexpr int kContentColumn = 8;
const QColor kActionColour(0, 0, 255);

// A page image: a small triangle (and a bar for first and last) pointing left or right.
QPixmap pageImage(int which) {
    QPixmap pixmap(18, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 96, 0));
    // which runs 0 to 3 as first, previous, next and last: 0 and 1 point left, and 0 and 3 also
    // get the bar.
    const bool left = which < 2;
    const bool bar = which == 0 || which == 3;
    const qreal tip = left ? 4 : 14, base = left ? 13 : 5;
    p.drawPolygon(QPolygonF({QPointF(tip, 8), QPointF(base, 2), QPointF(base, 14)}));
    if (bar)
        p.drawRect(left ? QRectF(2, 2, 2, 12) : QRectF(14, 2, 2, 12));
    return pixmap;
}

} // namespace

StepListPanel::StepListPanel(Kind kind, QWidget* parent) : QFrame(parent), m_kind(kind) {
    const bool pending = kind == Kind::Pending;
    setObjectName(pending ? QStringLiteral("Picture2(0)") : QStringLiteral("Picture2(1)"));
    setFrameShape(QFrame::StyledPanel);

    m_title =
        new QLabel(pending ? QStringLiteral("待处理投诉") : QStringLiteral("已处理投诉"), this);
    m_title->setObjectName(pending ? QStringLiteral("Label1(7)") : QStringLiteral("Label1(4)"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);

    m_grid = new controls::FlexGrid(this);
    m_grid->setObjectName(pending ? QStringLiteral("MSFlexGrid1") : QStringLiteral("MSFlexGrid2"));
    m_grid->setFormatString(pending ? kPendingFormat : kCompletedFormat);
    m_grid->setHeaderAlignment(Qt::AlignCenter);
    m_grid->setRows(1);
    // Captions padded with blanks come out narrower in a proportional face than the texts
    // their columns hold; the date-time columns are at least as wide as one.
    const int timeWidth = m_grid->textWidth(QStringLiteral("2024-05-01 09:30:00")) + 240;
    // The sample string only sets a width; a column is widened to it plus 240, never narrowed.
    m_grid->setColWidth(4, qMax(m_grid->colWidth(4), timeWidth));
    if (!pending) {
        m_grid->setColWidth(10, qMax(m_grid->colWidth(10), timeWidth));
        m_grid->setColWidth(11, qMax(m_grid->colWidth(11), timeWidth));
    }

    m_pageLabel = new QLabel(QStringLiteral("第 1 页 共 1 页"), this);
    m_pageLabel->setObjectName(pending ? QStringLiteral("Label1(5)") : QStringLiteral("Label1(3)"));
    // Pending images are named Image1(0) to Image1(3), completed ones Image1(4) to Image1(7).
    const int firstImage = pending ? 0 : 4;
    const char* tips[] = {"第一页", "上一页", "下一页", "最后一页"};
    for (int i = 0; i < 4; ++i) {
        auto* image = new controls::PressLabel(this);
        image->setObjectName(QStringLiteral("Image1(%1)").arg(firstImage + i));
        image->setPixmap(pageImage(i));
        image->setFixedSize(22, 20);
        image->setAlignment(Qt::AlignCenter);
        image->setCursor(Qt::PointingHandCursor);
        image->setToolTip(QString::fromUtf8(tips[i]));
        m_pageImages[i] = image;
    }
    connect(m_pageImages[0], &controls::PressLabel::clicked, this, [this] { showPage(1); });
    connect(m_pageImages[1], &controls::PressLabel::clicked, this,
            [this] { showPage(qMax(1, m_currentPage - 1)); });
    // qMax(1, m_pageCount) keeps an empty list, whose page count is 0, on page 1.
    connect(m_pageImages[2], &controls::PressLabel::clicked, this,
            [this] { showPage(qMin(qMax(1, m_pageCount), m_currentPage + 1)); });
    connect(m_pageImages[3], &controls::PressLabel::clicked, this,
            [this] { showPage(qMax(1, m_pageCount)); });

    connect(m_grid, &controls::FlexGrid::gridClick, this, &StepListPanel::onClick);
    connect(m_grid, &controls::FlexGrid::gridDoubleClick, this, &StepListPanel::onDoubleClick);
}

int StepListPanel::actionColumn() const {
    return m_kind == Kind::Pending ? 11 : 12;
}

void StepListPanel::setRows(const QVector<desk::ComplaintListRow>& rows) {
    m_rows = rows;
    m_pageCount = controls::pageCount(m_rows.size(), m_pageSize);
    showPage(1);
}

void StepListPanel::showPage(int page) {
    // Clamps to 1 through max(1, m_pageCount): with 3 pages a request for page 5 shows page 3;
    // with 0 pages it shows page 1.
    page = qMax(1, qMin(page, qMax(1, m_pageCount)));
    m_currentPage = page;
    m_grid->setVisible(false);
    // Only the header row remains before the page's rows are appended.
    m_grid->setRows(1);
    const int first = controls::firstCacheRow(page, m_pageSize);
    // j is a one-based cache index. Example: with 45 cached rows, page size 20 and first at 41,
    // rows 41 to 45 fill five grid rows.
    for (int j = first; j <= m_rows.size() && j < first + m_pageSize; ++j)
        fillRow(m_grid->addRow(), j);
    m_grid->setVisible(true);
    updatePageLabel();
}

void StepListPanel::fillRow(int r, int j) {
    // Cache indices are one-based, so index j reads element j - 1.
    const desk::ComplaintListRow& row = m_rows.at(j - 1);
    // Column 0 holds the cache index, so numbering continues across pages.
    const QString cells[] = {QString::number(j), row.number,      row.category, row.channel,
                             row.complaintTime,  row.complainant, row.address,  row.telephone,
                             row.content,        row.officeName};
    for (int c = 0; c < 10; ++c)
        m_grid->setTextMatrix(r, c, cells[c]);
    if (m_kind == Kind::Pending) {
        m_grid->setTextMatrix(r, 10, row.receiver);
        m_grid->setTextMatrix(r, 11, QStringLiteral("处理"));
    } else {
        m_grid->setTextMatrix(r, 10, row.acceptanceTime);
        m_grid->setTextMatrix(r, 11, row.handledTime);
        m_grid->setTextMatrix(r, 12, QStringLiteral("查看"));
    }
    m_grid->setCellForeColor(r, actionColumn(), kActionColour);
}

void StepListPanel::updatePageLabel() {
    m_pageLabel->setText(QStringLiteral("第 %1 页 共 %2 页").arg(m_currentPage).arg(m_pageCount));
}

int StepListPanel::cacheIndex(int gridRow) const {
    // Row 0 is the header.
    if (gridRow < 1 || gridRow >= m_grid->rows())
        return 0;
    const int index = controls::cacheRow(m_currentPage, m_pageSize, gridRow);
    // A grid row past the cache end, as on a short last page, maps to 0.
    return index <= m_rows.size() ? index : 0;
}

const desk::ComplaintListRow* StepListPanel::rowAt(int gridRow) const {
    const int index = cacheIndex(gridRow);
    return index > 0 ? &m_rows.at(index - 1) : nullptr;
}

void StepListPanel::onClick(int row, int col) {
    // Ignores the header and a grid that holds only the header. The signal carries the grid row,
    // not the cache index; receivers map it with rowAt().
    if (m_grid->rows() <= 1 || row < 1)
        return;
    // A click on the action word opens the row and still selects it.
    if (col == actionColumn())
        emit rowOpened(row);
    m_grid->selectRow(row);
}

void StepListPanel::onDoubleClick(int row, int) {
    if (m_grid->rows() <= 1 || row < 1)
        return;
    emit rowOpened(row);
}

void StepListPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    layoutGrid();
}

// The grid fills the panel below its title and above the page line; the content column
// takes what the others leave (at least 2800 twips); a page holds as many rows as the grid
// shows (one fewer in the pending list). A new page size refills the page that holds the
// first row shown, so grid rows and cache rows keep matching.
void StepListPanel::layoutGrid() {
    const int margin = 6;
    const int titleHeight = m_title->sizeHint().height();
    m_title->setGeometry(margin, margin, width() - 2 * margin, titleHeight);
    const int pageLine = 24;
    const int gridTop = margin + titleHeight + 4;
    const int gridHeight = qMax(40, height() - gridTop - pageLine - 2 * margin);
    m_grid->setGeometry(margin, gridTop, qMax(40, width() - 2 * margin), gridHeight);
    int x = width() - margin;
    // The images are placed right to left from the right margin, 2 pixels apart; x ends at the
    // first image's left edge, and the page label goes to the left of that.
    for (int i = 3; i >= 0; --i) {
        x -= m_pageImages[i]->width() + 2;
        m_pageImages[i]->move(x, height() - margin - pageLine + 2);
    }
    const int labelWidth = m_pageLabel->sizeHint().width() + 40;
    m_pageLabel->setGeometry(x - labelWidth - 8, height() - margin - pageLine, labelWidth,
                             pageLine);

    int others = 0;
    for (int c = 0; c < m_grid->cols(); ++c)
        if (c != kContentColumn)
            others += m_grid->colWidth(c);
    // Example: a grid 12000 twips wide whose other columns total 8000 leaves 3700 for the content
    // column; if they total 9200 it leaves 2500, below the floor, so the column gets 2800.
    const int left = controls::pixelsToTwipsX(m_grid->width(), this) - others - 300;
    m_grid->setColWidth(kContentColumn, left > 2800 ? left : 2800);

    const int size =
        controls::pageSizeForHeight(controls::pixelsToTwipsY(gridHeight, this),
                                    m_grid->rowHeight(0), m_kind == Kind::Pending ? 1 : 0);
    // An unchanged page size leaves the page as it is, so a resize that keeps the row count does
    // not refill the grid.
    if (size == m_pageSize)
        return;
    // The first row shown is computed with the old size, before m_pageSize changes.
    const int firstShown = controls::firstCacheRow(m_currentPage, m_pageSize);
    m_pageSize = size;
    m_pageCount = controls::pageCount(m_rows.size(), m_pageSize);
    showPage(controls::pageOfCacheRow(firstShown, m_pageSize));
}

} // namespace processing
