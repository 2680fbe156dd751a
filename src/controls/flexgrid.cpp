/*
 * Wraps QTableWidget in a grid whose rows are numbered from 1, with row 0 as the column header,
 * and whose sizes are set and reported in twips. Per-row state (height in twips, back colour) and
 * per-column state (width in twips, alignment) sit in vectors indexed by table row and column.
 * Handlers on the model's insert and remove signals keep these vectors the same length as the
 * table. A delegate reads that state at paint time. A second QTableView sharing the model,
 * selection and delegate can be laid over the left edge to freeze the first column. While redraw
 * is off, a requested current row is stored and only applied when redraw comes back on.
 */
#include "controls/flexgrid.h"

#include "controls/twips.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QtGlobal>

namespace controls {

// An empty string gives no columns at all. Otherwise every "|" starts a column, so "^序|<文件名|"
// gives three columns: "序" centred, "文件名" left, and an empty one at the column's default
// alignment.
QList<LayoutColumn> parseLayoutString(const QString& layout) {
    QList<LayoutColumn> columns;
    if (layout.isEmpty())
        return columns;
    const QStringList sections = layout.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    columns.reserve(sections.size());
    for (const QString& section : sections) {
        LayoutColumn column;
        QString caption = section;
        if (!caption.isEmpty()) {
            switch (caption.at(0).unicode()) {
            case '<':
                column.alignment = Qt::AlignLeft | Qt::AlignVCenter;
                caption.remove(0, 1);
                break;
            case '^':
                column.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
                caption.remove(0, 1);
                break;
            case '>':
                column.alignment = Qt::AlignRight | Qt::AlignVCenter;
                caption.remove(0, 1);
                break;
            default:
                break;
            }
        }
        column.caption = caption;
        // The width counts code points, so a character outside the basic plane counts once even
        // though it takes two UTF-16 units.
        column.widthChars = int(caption.toUcs4().size());
        columns.append(column);
    }
    return columns;
}

namespace {

// Cells without an alignment or a colour of their own take their column's alignment and
// their row's colour, so that no item has to carry them.
class GridCellDelegate : public QStyledItemDelegate {
public:
    explicit GridCellDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    // The delegate supplies only what an item lacks. The row passed is index.row() + 1 because
    // rowBackColor takes grid row numbers.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.data(Qt::TextAlignmentRole).isValid())
            option->displayAlignment = m_grid->colAlignment(index.column());
        // NoBrush here means the item has no BackgroundRole of its own, so a colour set on the
        // cell wins over the row's colour.
        if (option->backgroundBrush.style() == Qt::NoBrush) {
            const QColor back = m_grid->rowBackColor(index.row() + 1);
            if (back.isValid())
                option->backgroundBrush = back;
        }
    }

private:
    FlexGrid* m_grid;
};

constexpr Qt::Alignment kDefaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent), m_metrics(font(), this) {
    verticalHeader()->hide();
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QTableView::setWordWrap(false);
    setItemDelegate(new GridCellDelegate(this));
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1); // as narrow as the layout asks
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    // Keep the per-row and per-column bookkeeping in step with the table, whoever changes it.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                m_rowState.insert(first, last - first + 1, RowState());
            });
    connect(model(), &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                m_rowState.remove(first, last - first + 1);
            });
    // A new column starts with no width set in twips (-1) and the default left alignment.
    connect(model(), &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                const int count = last - first + 1;
                m_colTwips.insert(first, count, -1);
                m_colAlignment.insert(first, count, kDefaultAlignment);
            });
    connect(model(), &QAbstractItemModel::columnsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                m_colTwips.remove(first, last - first + 1);
                m_colAlignment.remove(first, last - first + 1);
            });

    // Body clicks are reported with grid row numbers (table row + 1), and header clicks as row 0,
    // so listeners see one numbering for both.
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit gridClick(index.row() + 1, index.column()); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        emit gridDoubleClick(index.row() + 1, index.column());
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int col) { emit gridClick(0, col); });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int col) { emit gridDoubleClick(0, col); });

    // The grid always starts with one column and its header item, so the header never shows a
    // column number as caption.
    setColumnCount(1);
    ensureHeaderItems();
    updateMetrics();
}

// The advance cache depends on the font, so it is emptied whenever the metrics are rebuilt.
void FlexGrid::updateMetrics() {
    m_metrics = QFontMetricsF(font(), this);
    m_advances.clear();
    // Rows as high as a line of text with a small margin, as the grids of the design have.
    const int line = qCeil(m_metrics.height()) + 4;
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(line);
    placeFixedColumn();
}

void FlexGrid::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        updateMetrics();
    QTableWidget::changeEvent(event);
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    placeFixedColumn();
}

// Only on or off matters: any positive count freezes the first column. A call that does not change
// the state returns at once, so calling setFixedCols(2) while frozen does nothing.
void FlexGrid::setFixedCols(int cols) {
    if ((cols > 0) == (m_fixed != nullptr))
        return;
    if (cols <= 0) {
        delete m_fixed;
        m_fixed = nullptr;
        return;
    }
    // A second view of the same cells and selection, showing the first column only, laid
    // over the left edge of this one; it scrolls with it vertically, never horizontally.
    m_fixed = new QTableView(this);
    m_fixed->setObjectName(objectName() + QStringLiteral("_fixed"));
    // Sharing the model, selection model and delegate makes the overlay show the same text,
    // colours, alignment and selection as the grid under it.
    m_fixed->setModel(model());
    m_fixed->setSelectionModel(selectionModel());
    m_fixed->setItemDelegate(itemDelegate());
    m_fixed->setFocusPolicy(Qt::NoFocus);
    m_fixed->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fixed->setSelectionBehavior(selectionBehavior());
    m_fixed->setSelectionMode(selectionMode());
    m_fixed->setWordWrap(wordWrap());
    m_fixed->verticalHeader()->hide();
    m_fixed->verticalHeader()->setMinimumSectionSize(1);
    m_fixed->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_fixed->horizontalHeader()->setHighlightSections(false);
    m_fixed->horizontalHeader()->setMinimumSectionSize(1);
    m_fixed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fixed->setVerticalScrollMode(verticalScrollMode());
    m_fixed->setFrameShape(QFrame::NoFrame);
    m_fixed->setAutoScroll(false);
    // The viewport goes below the overlay so that the overlay's cells are drawn over the first
    // column.
    viewport()->stackUnder(m_fixed);

    // The overlay must show column 0 only. Columns added later are hidden in it through the
    // columnsInserted connection below.
    auto hideOthers = [this] {
        for (int c = 1; c < columnCount(); ++c)
            m_fixed->setColumnHidden(c, true);
    };
    hideOthers();
    connect(model(), &QAbstractItemModel::columnsInserted, m_fixed, hideOthers);
    // Only column 0's width is copied, because the overlay shows no other column. A new width also
    // moves the overlay.
    connect(horizontalHeader(), &QHeaderView::sectionResized, m_fixed,
            [this](int col, int, int size) {
                if (col == 0) {
                    m_fixed->setColumnWidth(0, size);
                    placeFixedColumn();
                }
            });
    connect(verticalHeader(), &QHeaderView::sectionResized, m_fixed,
            [this](int row, int, int size) { m_fixed->setRowHeight(row, size); });
    // The two scroll bars follow each other both ways. setValue with the value a bar already has
    // emits nothing, so the pair does not loop.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_fixed->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_fixed->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    // The overlay takes no focus, so a click on it makes the grid's own row current, with the
    // whole row selected, before reporting the click as the grid does.
    connect(m_fixed, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        setCurrentCellQuietly(index.row(), index.column(), true);
        emit gridClick(index.row() + 1, index.column());
    });
    connect(m_fixed, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        emit gridDoubleClick(index.row() + 1, index.column());
    });
    connect(m_fixed->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int col) { emit gridClick(0, col); });
    // Rows that already exist get their hidden state and height copied once. Later height changes
    // arrive through the sectionResized connection.
    for (int r = 0; r < rowCount(); ++r) {
        m_fixed->setRowHidden(r, isRowHidden(r));
        m_fixed->setRowHeight(r, QTableView::rowHeight(r));
    }
    m_fixed->setColumnWidth(0, columnWidth(0));
    m_fixed->show();
    placeFixedColumn();
}

// The overlay is as wide as column 0, or zero wide when that column is hidden. It covers the
// header and the viewport but not the horizontal scroll bar.
void FlexGrid::placeFixedColumn() {
    if (!m_fixed)
        return;
    // Setting it lays every row out again: only when it changed.
    if (m_fixed->verticalHeader()->defaultSectionSize() != verticalHeader()->defaultSectionSize())
        m_fixed->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_fixed->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_fixed->setColumnHidden(0, isColumnHidden(0));
    const int width = isColumnHidden(0) ? 0 : columnWidth(0);
    m_fixed->setGeometry(frameWidth(), frameWidth(), width,
                         horizontalHeader()->height() + viewport()->height());
    // The overlay is put back at the grid's scroll position after each move, so the two never show
    // different rows.
    m_fixed->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void FlexGrid::showEvent(QShowEvent* event) {
    QTableWidget::showEvent(event);
    placeFixedColumn();
}

void FlexGrid::ensureHeaderItems() {
    // A column without a header item would show its number as caption.
    for (int c = 0; c < columnCount(); ++c)
        headerCell(c);
}

// A new header item takes the header alignment when one was set (nonzero), and otherwise its
// column's alignment.
QTableWidgetItem* FlexGrid::headerCell(int col) {
    QTableWidgetItem* item = horizontalHeaderItem(col);
    if (!item) {
        item = new QTableWidgetItem;
        const Qt::Alignment alignment =
            m_headerAlignment.toInt() != 0 ? m_headerAlignment : colAlignment(col);
        item->setTextAlignment(alignment);
        setHorizontalHeaderItem(col, item);
    }
    return item;
}

// Takes a grid row (from 1) and creates the item on demand, so callers can set data on an empty
// cell.
QTableWidgetItem* FlexGrid::cell(int row, int col) {
    QTableWidgetItem* item = this->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        setItem(row - 1, col, item);
    }
    return item;
}

// Layout strings pad captions with blanks, counting a blank as half a Chinese character, as
// the desk's fonts draw it. Proportional faces draw a blank far narrower, so blanks are
// measured as half an ideograph here and the columns keep their intended widths.
int FlexGrid::captionWidth(const QString& caption) const {
    // For example, "文件名" followed by four blanks measures as the advance of "文件名" plus four halves
    // of an ideograph's advance. Blanks inside the caption are measured by the font itself.
    const qreal halfIdeograph = m_metrics.horizontalAdvance(QChar(0x6C49)) / 2.0;
    const QString trimmed = caption.trimmed();
    const int blanks = int(caption.size() - trimmed.size());
    return qCeil(m_metrics.horizontalAdvance(trimmed) + blanks * halfIdeograph);
}

// An empty layout string changes nothing. setColumnCount fires the column signals first, so
// m_colAlignment and m_colTwips already have an entry for every c used below.
void FlexGrid::setFormatString(const QString& layout) {
    const QList<LayoutColumn> columns = parseLayoutString(layout);
    if (columns.isEmpty())
        return;
    setColumnCount(int(columns.size()));
    // The header's margin on both sides plus two pixels, so the caption is not cut at its edges.
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 2;
    for (int c = 0; c < columns.size(); ++c) {
        const LayoutColumn& column = columns.at(c);
        m_colAlignment[c] = column.alignment;
        QTableWidgetItem* header = headerCell(c);
        header->setText(column.caption);
        header->setTextAlignment(column.alignment);
        setColumnHidden(c, false);
        setColumnWidth(c, captionWidth(column.caption) + margin);
        // The width comes from the caption and not from twips, so colWidth reports the shown width
        // converted to twips.
        m_colTwips[c] = -1;
    }
    // The captions now carry their own alignments, so a header item created later falls back to
    // its column's alignment.
    m_headerAlignment = {};
    viewport()->update();
}

int FlexGrid::rows() const {
    // The header counts as row 0, so a grid without data has one row.
    return rowCount() + 1;
}

// A count below 1 is raised to 1, because the header row cannot be removed.
void FlexGrid::setRows(int rows) {
    if (rows < 1) {
        qWarning("FlexGrid::setRows: %d rows requested, the header row stays", rows);
        rows = 1;
    }
    // A stored current row that no longer exists is dropped. For example, a pending row 4 with
    // rows set to 4 leaves only rows 1 to 3.
    if (m_pendingRow >= rows)
        m_pendingRow = -1;
    setRowCount(rows - 1);
}

int FlexGrid::cols() const {
    return columnCount();
}

void FlexGrid::setCols(int cols) {
    if (cols < 1) {
        qWarning("FlexGrid::setCols: %d columns requested, the first column stays", cols);
        cols = 1;
    }
    setColumnCount(cols);
    ensureHeaderItems();
}

// Returns the new row's grid number. For example, with three data rows rows() is 4, and the new
// row is row 4.
int FlexGrid::addRow() {
    const int row = rows();
    insertRow(rowCount());
    return row;
}

void FlexGrid::removeRowAt(int row) {
    if (row < 1 || row >= rows()) {
        qWarning("FlexGrid::removeRowAt: no data row %d", row);
        return;
    }
    // The stored current row follows the row it names. For example, pending 5 with row 2 removed
    // becomes 4, and removing row 5 itself clears it.
    if (m_pendingRow == row)
        m_pendingRow = -1;
    else if (m_pendingRow > row)
        --m_pendingRow;
    removeRow(row - 1);
}

// Row 0 reads the header caption. A missing cell or an invalid position gives an empty string.
QString FlexGrid::textMatrix(int row, int col) const {
    if (!validRow(row) || !validCol(col))
        return QString();
    const QTableWidgetItem* item = row == 0 ? horizontalHeaderItem(col) : this->item(row - 1, col);
    return item ? item->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (!validRow(row) || !validCol(col)) {
        qWarning("FlexGrid::setTextMatrix: no cell (%d, %d)", row, col);
        return;
    }
    if (row == 0) {
        headerCell(col)->setText(text);
        return;
    }
    // Writing empty text to a cell with no item creates no item.
    if (QTableWidgetItem* item = this->item(row - 1, col)) {
        item->setText(text);
    } else if (!text.isEmpty()) {
        // Filled before it joins the table, so that the table hears of it only once.
        setItem(row - 1, col, new QTableWidgetItem(text));
    }
}

namespace {

enum class Axis { X, Y };

int toPixels(Axis axis, int twips, const QWidget* grid) {
    return axis == Axis::X ? twipsToPixelsX(twips, grid) : twipsToPixelsY(twips, grid);
}

// The size last set in twips, as long as nobody (the operator's mouse) changed it since;
// otherwise the size shown.
int shownTwips(Axis axis, int setTwips, int pixels, const QWidget* grid) {
    if (setTwips > 0 && qMax(1, toPixels(axis, setTwips, grid)) == pixels)
        return setTwips;
    return axis == Axis::X ? pixelsToTwipsX(pixels, grid) : pixelsToTwipsY(pixels, grid);
}

// The pixels of a size set in twips (at least one); a negative size stands for the default.
int pixelsFor(Axis axis, int twips, int defaultPixels, const QWidget* grid) {
    // A negative size restores the header's default size. Any positive size is at least one pixel,
    // so it never collapses to zero, which would mean hidden.
    return twips < 0 ? defaultPixels : qMax(1, toPixels(axis, twips, grid));
}

} // namespace

// A hidden column or an invalid column number reports 0 twips.
int FlexGrid::colWidth(int col) const {
    if (!validCol(col) || isColumnHidden(col))
        return 0;
    return shownTwips(Axis::X, m_colTwips.value(col, -1), columnWidth(col), this);
}

// 0 hides the column and a negative value restores the default width. Every negative value is
// stored as -1, so shownTwips treats them all as unset.
void FlexGrid::setColWidth(int col, int twips) {
    if (!validCol(col)) {
        qWarning("FlexGrid::setColWidth: no column %d", col);
        return;
    }
    setColumnHidden(col, twips == 0);
    if (twips != 0)
        setColumnWidth(col,
                       pixelsFor(Axis::X, twips, horizontalHeader()->defaultSectionSize(), this));
    m_colTwips[col] = qMax(-1, twips);
    if (col == 0)
        placeFixedColumn();
}

int FlexGrid::rowHeight(int row) const {
    if (!validRow(row))
        return 0;
    // The header's height is taken from its size hint while it is hidden, so row 0 still reports a
    // height.
    if (row == 0) {
        const QHeaderView* header = horizontalHeader();
        return pixelsToTwipsY(header->isVisible() ? header->height() : header->sizeHint().height(),
                              this);
    }
    if (isRowHidden(row - 1))
        return 0;
    return shownTwips(Axis::Y, m_rowState.value(row - 1).heightTwips,
                      QTableView::rowHeight(row - 1), this);
}

void FlexGrid::setRowHeight(int row, int twips) {
    if (!validRow(row)) {
        qWarning("FlexGrid::setRowHeight: no row %d", row);
        return;
    }
    if (row == 0) {
        QHeaderView* header = horizontalHeader();
        // A negative value releases the fixed height, so the header again sizes itself to its
        // font.
        if (twips < 0) { // back to the header's own height
            header->setMinimumHeight(0);
            header->setMaximumHeight(QWIDGETSIZE_MAX);
        } else {
            header->setFixedHeight(twipsToPixelsY(twips, this));
        }
        placeFixedColumn();
        return;
    }
    const int tableRow = row - 1;
    // 0 hides the row in both views, and the overlay must match or its rows would drift from the
    // grid's. The hidden state changes only when it differs, which avoids extra layouts.
    if (isRowHidden(tableRow) != (twips == 0)) {
        setRowHidden(tableRow, twips == 0);
        if (m_fixed)
            m_fixed->setRowHidden(tableRow, twips == 0);
    }
    if (twips != 0)
        QTableView::setRowHeight(
            tableRow, pixelsFor(Axis::Y, twips, verticalHeader()->defaultSectionSize(), this));
    m_rowState[tableRow].heightTwips = qMax(-1, twips);
}

namespace {

// Characters whose width does not depend on their neighbours: Chinese characters, their
// punctuation and full-width forms, digits and blanks. Runs of them are measured character
// by character from a cache, which is many times quicker than laying the text out.
bool measuresAlone(char16_t ch) {
    // Covers ASCII digits, the blank, CJK symbols and punctuation, CJK Extension A, CJK Unified
    // Ideographs, CJK Compatibility Ideographs, and the halfwidth and fullwidth forms.
    return (ch >= u'0' && ch <= u'9') || ch == u' ' || (ch >= 0x3000 && ch <= 0x303f) ||
           (ch >= 0x3400 && ch <= 0x4dbf) || (ch >= 0x4e00 && ch <= 0x9fff) ||
           (ch >= 0xf900 && ch <= 0xfaff) || (ch >= 0xff00 && ch <= 0xffef);
}

} // namespace

// Returns twips. For example, "第12号abc" takes 第, 1, 2 and 号 from the cache one by one, and
// measures "abc" as one run.
int FlexGrid::textWidth(const QString& text) const {
    qreal width = 0;
    const qsizetype length = text.size();
    qsizetype i = 0;
    while (i < length) {
        const char16_t ch = text.at(i).unicode();
        if (measuresAlone(ch)) {
            auto it = m_advances.constFind(ch);
            if (it == m_advances.constEnd())
                it = m_advances.insert(ch, m_metrics.horizontalAdvance(QChar(ch)));
            width += it.value();
            ++i;
            continue;
        }
        // Anything else (Latin letters, marks, other scripts) is laid out as a whole run,
        // so that kerning and shaping count.
        qsizetype end = i + 1;
        while (end < length && !measuresAlone(text.at(end).unicode()))
            ++end;
        width += m_metrics.horizontalAdvance(text.mid(i, end - i));
        i = end;
    }
    // The width is rounded to whole pixels only once, at the end, so rounding errors do not build
    // up per character.
    return pixelsToTwipsX(qRound(width), this);
}

// An invalid column is ignored. The viewport is repainted because the delegate reads the alignment
// only when it paints.
void FlexGrid::setColAlignment(int col, Qt::Alignment alignment) {
    if (!validCol(col))
        return;
    m_colAlignment[col] = alignment;
    viewport()->update();
}

Qt::Alignment FlexGrid::colAlignment(int col) const {
    return m_colAlignment.value(col, kDefaultAlignment);
}

// The alignment applies to the existing header items and to those created later, until
// setFormatString clears it.
void FlexGrid::setHeaderAlignment(Qt::Alignment alignment) {
    m_headerAlignment = alignment;
    for (int c = 0; c < columnCount(); ++c)
        headerCell(c)->setTextAlignment(alignment);
}

// A cell without its own background reports its row's colour. The header has no row colour, so it
// reports an invalid colour.
QColor FlexGrid::cellBackColor(int row, int col) const {
    if (!validRow(row) || !validCol(col))
        return QColor();
    const QTableWidgetItem* item = row == 0 ? horizontalHeaderItem(col) : this->item(row - 1, col);
    const QVariant value = item ? item->data(Qt::BackgroundRole) : QVariant();
    if (value.isValid())
        return value.value<QBrush>().color();
    return row == 0 ? QColor() : rowBackColor(row);
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& color) {
    if (!validRow(row) || !validCol(col)) {
        qWarning("FlexGrid::setCellBackColor: no cell (%d, %d)", row, col);
        return;
    }
    QTableWidgetItem* item = row == 0 ? headerCell(col) : cell(row, col);
    item->setData(Qt::BackgroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
}

// Row 0 colours each header item directly, because the delegate paints only body cells.
void FlexGrid::setRowBackColor(int row, const QColor& color) {
    if (!validRow(row)) {
        qWarning("FlexGrid::setRowBackColor: no row %d", row);
        return;
    }
    if (row == 0) {
        const QVariant value = color.isValid() ? QVariant(QBrush(color)) : QVariant();
        for (int c = 0; c < columnCount(); ++c)
            headerCell(c)->setData(Qt::BackgroundRole, value);
        return;
    }
    // Clearing the cells' own backgrounds lets the delegate paint the row colour on every cell. A
    // later setCellBackColor on one cell overrides it again.
    m_rowState[row - 1].back = color;
    // Every cell of the row takes the row's colour, as if each had been given it.
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem* item = this->item(row - 1, c);
        if (item && item->data(Qt::BackgroundRole).isValid())
            item->setData(Qt::BackgroundRole, QVariant());
    }
    // While redraw is off nothing is painted. setRedraw repaints the whole viewport when redraw
    // comes back on.
    if (m_redraw)
        viewport()->update(QRect(0, rowViewportPosition(row - 1), viewport()->width(),
                                 QTableView::rowHeight(row - 1)));
}

QColor FlexGrid::rowBackColor(int row) const {
    return row >= 1 && row < rows() ? m_rowState.at(row - 1).back : QColor();
}

QColor FlexGrid::cellForeColor(int row, int col) const {
    if (!validRow(row) || !validCol(col))
        return QColor();
    const QTableWidgetItem* item = row == 0 ? horizontalHeaderItem(col) : this->item(row - 1, col);
    // A cell without an item has no colour of its own and reports an invalid colour.
    if (!item)
        return QColor();
    const QVariant value = item->data(Qt::ForegroundRole);
    return value.isValid() ? value.value<QBrush>().color() : QColor();
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& color) {
    if (!validRow(row) || !validCol(col)) {
        qWarning("FlexGrid::setCellForeColor: no cell (%d, %d)", row, col);
        return;
    }
    QTableWidgetItem* item = row == 0 ? headerCell(col) : cell(row, col);
    item->setData(Qt::ForegroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
}

// The row's data lives on the row's first cell, so that it moves and goes with the row.
QVariant FlexGrid::rowData(int row) const {
    if (row < 1 || row >= rows() || columnCount() == 0)
        return QVariant();
    const QTableWidgetItem* item = this->item(row - 1, 0);
    return item ? item->data(Qt::UserRole) : QVariant();
}

void FlexGrid::setRowData(int row, const QVariant& value) {
    if (row < 1 || row >= rows() || columnCount() == 0) {
        qWarning("FlexGrid::setRowData: no data row %d", row);
        return;
    }
    // cell() creates the first cell's item when it is missing, so data can be set on a row with no
    // text.
    cell(row, 0)->setData(Qt::UserRole, value);
}

void FlexGrid::setWordWrap(bool wrap) {
    QTableView::setWordWrap(wrap);
    if (m_fixed)
        m_fixed->setWordWrap(wrap);
}

// While off, updates are disabled and a current row requested by setRow or selectRow is only
// stored. On return, that row is applied if it still exists, and then the viewport is repainted.
void FlexGrid::setRedraw(bool on) {
    if (on == m_redraw)
        return;
    m_redraw = on;
    if (!on) {
        setUpdatesEnabled(false);
        return;
    }
    setUpdatesEnabled(true);
    if (m_pendingRow >= 0) {
        const int row = m_pendingRow;
        const bool select = m_pendingSelect;
        m_pendingRow = -1;
        m_pendingSelect = false;
        if (row >= 1 && row < rows())
            setCurrentCellQuietly(row - 1, col(), select);
    }
    viewport()->update();
}

// tableRow counts from 0. The column is clamped to the existing columns, and autoscroll is
// restored afterwards to its previous setting.
void FlexGrid::setCurrentCellQuietly(int tableRow, int col, bool selectWholeRow) {
    // The design's grid never scrolls to follow its current cell.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    const QModelIndex index = model()->index(tableRow, qBound(0, col, columnCount() - 1));
    if (selectWholeRow) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    } else {
        // Without a whole-row selection, the view's own selection command decides what is
        // selected, following its selection mode.
        selectionModel()->setCurrentIndex(index, selectionCommand(index));
    }
    setAutoScroll(scrolls);
}

int FlexGrid::row() const {
    // A row stored while redraw is off is reported at once, even though the view has not moved to
    // it yet.
    if (m_pendingRow >= 0)
        return m_pendingRow;
    const int current = currentRow();
    // No current cell reports row 0, the header.
    return current >= 0 ? current + 1 : 0;
}

void FlexGrid::setRow(int row) {
    if (!validRow(row)) {
        qWarning("FlexGrid::setRow: no row %d", row);
        return;
    }
    // Row 0 clears the current cell. The column is kept in m_currentCol so that col() still
    // reports it.
    if (row == 0) {
        m_currentCol = col();
        m_pendingRow = -1;
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    if (!m_redraw) {
        m_pendingRow = row;
        m_pendingSelect = false;
        return;
    }
    setCurrentCellQuietly(row - 1, col(), false);
}

int FlexGrid::col() const {
    // With a stored row or no current cell, the remembered column is reported.
    if (m_pendingRow < 0) {
        const QModelIndex current = currentIndex();
        if (current.isValid())
            return current.column();
    }
    return m_currentCol;
}

void FlexGrid::setCol(int col) {
    if (!validCol(col)) {
        qWarning("FlexGrid::setCol: no column %d", col);
        return;
    }
    m_currentCol = col;
    const QModelIndex current = currentIndex();
    if (m_pendingRow < 0 && current.isValid()) {
        const bool scrolls = hasAutoScroll();
        setAutoScroll(false);
        // NoUpdate moves the current cell to the column without changing what is selected.
        selectionModel()->setCurrentIndex(model()->index(current.row(), col),
                                          QItemSelectionModel::NoUpdate);
        setAutoScroll(scrolls);
    }
}

void FlexGrid::selectRow(int row) {
    if (row < 1 || row >= rows()) {
        qWarning("FlexGrid::selectRow: no data row %d", row);
        return;
    }
    if (!m_redraw) {
        m_pendingRow = row;
        m_pendingSelect = true;
        return;
    }
    setCurrentCellQuietly(row - 1, col(), true);
}

int FlexGrid::topRow() const {
    // An empty grid reports row 1.
    if (rowCount() == 0)
        return 1;
    // Pending layout runs first, so rowAt sees rows that were just added.
    const_cast<FlexGrid*>(this)->executeDelayedItemsLayout();
    const int top = rowAt(0);
    return top >= 0 ? top + 1 : 1;
}

void FlexGrid::setTopRow(int row) {
    if (row < 1 || row >= rows()) {
        qWarning("FlexGrid::setTopRow: no data row %d", row);
        return;
    }
    // The scroll range must know of every row added so far.
    executeDelayedItemsLayout();
    updateGeometries();
    // The requested row is scrolled to the top of the viewport. The top row cannot be set while
    // the grid has no data rows.
    scrollTo(model()->index(row - 1, 0), QAbstractItemView::PositionAtTop);
}

bool FlexGrid::isRowVisible(int row) const {
    if (row < 1 || row >= rows() || isRowHidden(row - 1))
        return false;
    const_cast<FlexGrid*>(this)->executeDelayedItemsLayout();
    const int top = rowViewportPosition(row - 1);
    const int height = QTableView::rowHeight(row - 1);
    // A row counts as visible when any part of it is inside the viewport.
    return height > 0 && top + height > 0 && top < viewport()->height();
}

bool FlexGrid::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QTableWidget::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.isValid() ? index.data().toString() : QString();
    // Six pixels are left for the cell's padding. A tooltip appears only when the text needs more
    // width than that or has several lines.
    const int room = index.isValid() ? columnWidth(index.column()) - 6 : 0;
    if (!text.isEmpty() && (QFontMetricsF(font(), this).horizontalAdvance(text) > room ||
                            text.contains(QLatin1Char('\n'))))
        QToolTip::showText(help->globalPos(), text, viewport());
    else
        QToolTip::hideText();
    // The tooltip event is always consumed, so the view's default tooltip never shows alongside
    // this one.
    return true;
}

} // namespace controls
