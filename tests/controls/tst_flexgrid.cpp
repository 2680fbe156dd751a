/*
 * Exercises FlexGrid, a QTableView-based grid addressed in design numbering: row 0 stands for the
 * horizontal header, data row r sits at table row r - 1, and widths and heights are given and read
 * in twips. Most tests build a grid from a layout string through fill, then check what it stores
 * (text, colours, row data) as rows come and go. Others cover the current row and selection,
 * scrolling and suspended redraw, the click signals, a frozen first column and tooltips. Painting
 * tests show the widget, handle pending events, grab its viewport and inspect pixel colours, so
 * they need a display that exposes windows.
 */
#include "controls/flexgrid.h"
#include "controls/twips.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

using namespace controls;

namespace {

// Nineteen sections separated by '|': fifteen captions, each opened by an alignment mark ('<'
// left, '^' centre), then four empty ones at the end; the blanks after a caption belong to it and
// set the column's width.
const QString kReceptionLayout = QStringLiteral(
    "<序   |<编号                |<投诉类别        |<投诉方式      |<投诉时间                "
    "|<投诉人  |<地址                                         |<联系电话          "
    "|<投诉内容            |<对应项目                    |<接待    |<处理状态           "
    "|<处理结果|<处理时间                |^查看||||");

// A grid of four columns with `rows` data rows, cell (r, c) holding "r.c".
void fill(FlexGrid& grid, int rows) {
    // setRows(1) drops any data rows left from an earlier call, so calling fill a second time
    // starts again from row 1, as currentRowAndSelection does.
    grid.setFormatString(QStringLiteral("<序  |<名称        |^浏览  |>数量    "));
    grid.setRows(1);
    for (int i = 0; i < rows; ++i) {
        // addRow returns the design number of the new row, 1 for the first, so "r.c" uses the same
        // numbering as textMatrix; column 2 is centred and column 3 right aligned.
        const int r = grid.addRow();
        for (int c = 0; c < grid.cols(); ++c)
            grid.setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
    }
}

// The part of a cell's rectangle covered by dark (text) pixels, in viewport coordinates.
QRect inkIn(const QImage& image, const QRect& cell) {
    // A union of 1×1 rectangles grows into the bounding box of every dark pixel; an empty QRect
    // means nothing dark was painted.
    QRect ink;
    // Shrinking by one pixel at the top-left and two at the bottom-right keeps the cell's edge
    // pixels, where grid lines fall, out of the search.
    const QRect inside = cell.adjusted(1, 1, -2, -2);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

bool showSized(FlexGrid& grid, const QSize& size) {
    grid.resize(size);
    grid.show();
    // Callers wrap this in QVERIFY, so a window that is never exposed stops the test before any
    // pixel or click is checked.
    return QTest::qWaitForWindowExposed(&grid);
}

// Shows the grid without keyboard focus, so that no focus frame paints over a cell.
bool showForPixels(FlexGrid& grid, const QSize& size) {
    grid.setFocusPolicy(Qt::NoFocus);
    return showSized(grid, size);
}

QImage paintedViewport(FlexGrid& grid) {
    // Pending layout and paint events are handled first so the grab shows the grid's latest state,
    // for example rows added while redraw was off.
    QCoreApplication::processEvents();
    return grid.viewport()->grab().toImage();
}

} // namespace

class TstFlexGrid : public QObject {
    Q_OBJECT
private slots:
    void layoutStrings_data();
    void layoutStrings();
    void formatStringSetsCaptionsAndWidths();

    void headerRowAndDataRows();
    void removingARowRenumbersNothing();
    void cellsOutsideTheGridAreRefused();

    void widthsAndHeightsInTwips_data();
    void widthsAndHeightsInTwips();
    void hiddenColumnsKeepTheirText();

    void textWidthMatchesTheFont_data();
    void textWidthMatchesTheFont();

    void coloursRoundTrip();
    void rowColourIsPainted();
    void fixedColumnStaysInView();
    void columnAlignmentIsPainted_data();
    void columnAlignmentIsPainted();

    void rowDataMovesWithItsRow();

    void currentRowAndSelection();
    void currentRowNeverScrolls();
    void topRowAndVisibility();
    void redrawOffThenOnShowsTheRows();

    void clicksReportDesignNumbering_data();
    void clicksReportDesignNumbering();
    void headerClickIsRowZero();

    void cutCellTextInTooltip_data();
    void cutCellTextInTooltip();
};

// The alignments column holds one letter per expected column, so its length equals the number of
// captions.
void TstFlexGrid::layoutStrings_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("alignments"); // L, C, R per column

    QStringList reception = {"序   ",
                             "编号                ",
                             "投诉类别        ",
                             "投诉方式      ",
                             "投诉时间                ",
                             "投诉人  ",
                             "地址" + QString(41, QLatin1Char(' ')),
                             "联系电话          ",
                             "投诉内容            ",
                             "对应项目                    ",
                             "接待    ",
                             "处理状态           ",
                             "处理结果",
                             "处理时间                ",
                             "查看",
                             "",
                             "",
                             "",
                             ""};
    // Captions keep their trailing blanks; only column 14 is centred, which puts 'C' at index 14,
    // and the four empty trailing sections fall back to left.
    QTest::newRow("reception list")
        << kReceptionLayout << reception << QStringLiteral("LLLLLLLLLLLLLLCLLLL");
    // A trailing '|' yields one more, empty, column.
    QTest::newRow("attachments") << QStringLiteral("<序|<文件名|^浏览|")
                                 << QStringList{"序", "文件名", "浏览", ""}
                                 << QStringLiteral("LLCL");
    QTest::newRow("trailing empty sections")
        << QStringLiteral("<序   |<编号                |^查看||||")
        << QStringList{"序   ", "编号                ", "查看", "", "", "", ""}
        << QStringLiteral("LLCLLLL");
    QTest::newRow("empty section inside")
        << QStringLiteral("<a||>b") << QStringList{"a", "", "b"} << QStringLiteral("LLR");
    // Only one leading '<', '^' or '>' is taken as a mark: ">>x" becomes the right-aligned caption
    // ">x", "^" alone an empty centred caption, while "无" and " <" have no mark, stay whole and
    // are left aligned.
    QTest::newRow("marks") << QStringLiteral("<左|^中|>右|无|^|>>x| <")
                           << QStringList{"左", "中", "右", "无", "", ">x", " <"}
                           << QStringLiteral("LCRLCRL");
    // A null layout string yields no columns at all.
    QTest::newRow("nothing") << QString() << QStringList() << QString();
}

void TstFlexGrid::layoutStrings() {
    QFETCH(QString, layout);
    QFETCH(QStringList, captions);
    QFETCH(QString, alignments);

    const QList<LayoutColumn> columns = parseLayoutString(layout);
    QCOMPARE(columns.size(), captions.size());
    for (int c = 0; c < columns.size(); ++c) {
        QCOMPARE(columns[c].caption, captions[c]);
        // The width in characters is the caption's length with its padding, so a caption of two
        // characters and three blanks counts 5.
        QCOMPARE(columns[c].widthChars, int(captions[c].size()));
        const QChar mark = alignments.at(c);
        // The parsed alignment may carry vertical flags as well, so only the horizontal bits are
        // compared.
        const Qt::Alignment horizontal = columns[c].alignment & Qt::AlignHorizontal_Mask;
        const Qt::Alignment expected = mark == u'L'   ? Qt::AlignLeft
                                       : mark == u'C' ? Qt::AlignHCenter
                                                      : Qt::AlignRight;
        QCOMPARE(horizontal, expected);
    }
}

void TstFlexGrid::formatStringSetsCaptionsAndWidths() {
    FlexGrid grid;
    grid.setFormatString(kReceptionLayout);
    // One column per section and a single row: the header alone, no data rows.
    QCOMPARE(grid.cols(), 19);
    QCOMPARE(grid.rows(), 1);
    // Row 0 reads back the caption with its padding blanks intact.
    QCOMPARE(grid.textMatrix(0, 6), "地址" + QString(41, QLatin1Char(' ')));
    QCOMPARE(grid.horizontalHeaderItem(14)->text(), QStringLiteral("查看"));
    QCOMPARE(grid.colAlignment(14) & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignHCenter));

    // Each column is as wide as its padded caption, and at least that wide.
    for (int c = 0; c < grid.cols(); ++c)
        QVERIFY(grid.colWidth(c) >= grid.textWidth(grid.textMatrix(0, c)));
    // Width follows the padded caption: column 6 has two characters and 41 blanks, column 1 two
    // and 16, column 5 three and 2, hence this order.
    QVERIFY(grid.colWidth(6) > grid.colWidth(1));
    QVERIFY(grid.colWidth(1) > grid.colWidth(5));
    // An empty caption still gets a small positive width, so its column stays on screen.
    QVERIFY(grid.colWidth(18) > 0); // empty caption: narrow, but not hidden
    QVERIFY(grid.colWidth(18) < grid.colWidth(0));

    // Padding blanks count as half a Chinese character each: "编号" + 16 blanks is as wide
    // as ten Chinese characters, so a complaint time fits in its column.
    FlexGrid padded;
    padded.setFormatString(QStringLiteral("<编号                |<编号编号编号编号编号"));
    // The two widths may differ by at most 30 twips, room for the font's rounding.
    QVERIFY(qAbs(padded.colWidth(0) - padded.colWidth(1)) <= 30);
    QVERIFY(padded.colWidth(0) > padded.textWidth(QStringLiteral("2024-05-01 09:30")));
}

// A new grid already has its header row, and the vertical header is hidden.
void TstFlexGrid::headerRowAndDataRows() {
    FlexGrid grid;
    QCOMPARE(grid.rows(), 1);
    QVERIFY(grid.verticalHeader()->isHidden());
    fill(grid, 0);
    QCOMPARE(grid.addRow(), 1);
    QCOMPARE(grid.addRow(), 2);
    QCOMPARE(grid.rows(), 3);
    // rows() counts the header and the table's rowCount() does not: 3 against 2.
    QCOMPARE(grid.rowCount(), 2);

    // Data row r is table row r - 1; column 0 is an ordinary column; row 0 is the header.
    grid.setTextMatrix(2, 0, QStringLiteral("2"));
    grid.setTextMatrix(2, 1, QStringLiteral("文件.doc"));
    QCOMPARE(grid.item(1, 0)->text(), QStringLiteral("2"));
    QCOMPARE(grid.item(1, 1)->text(), QStringLiteral("文件.doc"));
    grid.setTextMatrix(0, 1, QStringLiteral("来源"));
    QCOMPARE(grid.horizontalHeaderItem(1)->text(), QStringLiteral("来源"));
    QCOMPARE(grid.textMatrix(0, 1), QStringLiteral("来源"));
    // A data cell that was never written reads as an empty string, not as the header's text.
    QCOMPARE(grid.textMatrix(1, 1), QString()); // never written

    // setRows(1) removes every data row but keeps the captions; a row added afterwards is a new,
    // empty row 1.
    grid.setRows(1);
    QCOMPARE(grid.rows(), 1);
    QCOMPARE(grid.rowCount(), 0);
    QCOMPARE(grid.textMatrix(0, 1), QStringLiteral("来源"));
    QCOMPARE(grid.addRow(), 1);
    QCOMPARE(grid.textMatrix(1, 1), QString()); // a fresh row, not the old one

    // setRows(0) would take the header too, so it is refused with a warning naming setRows and
    // nothing changes; the expected warning is registered before the call.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("setRows"));
    grid.setRows(0);
    QCOMPARE(grid.rows(), 1);
    QCOMPARE(grid.textMatrix(0, 1), QStringLiteral("来源"));
}

void TstFlexGrid::removingARowRenumbersNothing() {
    FlexGrid grid;
    fill(grid, 3);
    // With rows "1.x", "2.x" and "3.x", removing row 2 moves the third row up to number 2, and its
    // column 0 still says "3.0".
    grid.removeRowAt(2);
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.textMatrix(1, 1), QStringLiteral("1.1"));
    QCOMPARE(grid.textMatrix(2, 0), QStringLiteral("3.0")); // the caller renumbers
    QCOMPARE(grid.textMatrix(2, 1), QStringLiteral("3.1"));

    // Row 0 cannot be removed: one warning naming removeRowAt, and the grid is unchanged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("removeRowAt"));
    grid.removeRowAt(0); // the header stays
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.textMatrix(0, 1).trimmed(), QStringLiteral("名称"));

    // After this removal one data row remains; removing it too leaves the header alone.
    grid.removeRowAt(1);
    grid.removeRowAt(1); // the only data row may go too
    QCOMPARE(grid.rows(), 1);
}

void TstFlexGrid::cellsOutsideTheGridAreRefused() {
    FlexGrid grid;
    fill(grid, 2);
    // One expected warning for each refused write below: row 3 of a grid with two data rows,
    // column 4 of four columns numbered 0 to 3, and row -1.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("setTextMatrix"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("setTextMatrix"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("setTextMatrix"));
    grid.setTextMatrix(3, 0, QStringLiteral("x"));
    grid.setTextMatrix(1, 4, QStringLiteral("x"));
    grid.setTextMatrix(-1, 0, QStringLiteral("x"));
    // The refused writes neither grew the grid nor stored anything.
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.cols(), 4);
    QCOMPARE(grid.textMatrix(3, 0), QString());
    QCOMPARE(grid.textMatrix(1, 4), QString());
    // Reads outside the grid return empty values instead: an empty string, an invalid QVariant and
    // an invalid QColor.
    QCOMPARE(grid.textMatrix(-1, -1), QString());
    QCOMPARE(grid.rowData(5), QVariant());
    QCOMPARE(grid.cellBackColor(9, 9), QColor());
}

// 1607 twips is not a whole number of pixels and 3 twips is less than one, so the stored twips
// cannot be recomputed from the rounded pixel size.
void TstFlexGrid::widthsAndHeightsInTwips_data() {
    QTest::addColumn<int>("twips");
    QTest::newRow("one line") << 300;
    QTest::newRow("three lines") << 900;
    QTest::newRow("not a whole pixel") << 1607;
    QTest::newRow("under a pixel") << 3;
}

void TstFlexGrid::widthsAndHeightsInTwips() {
    QFETCH(int, twips);
    FlexGrid grid;
    fill(grid, 2);
    grid.setColWidth(1, twips);
    // Design row 2 is table row 1, the row checked in pixels below.
    grid.setRowHeight(2, twips);
    // colWidth and rowHeight return the twips exactly as set, whatever pixel size they were
    // rounded to.
    QCOMPARE(grid.colWidth(1), twips);
    QCOMPARE(grid.rowHeight(2), twips);
    // The pixel size is the converted value but never below 1, so a small non-zero size such as 3
    // twips does not hide the column or row; only 0 does.
    QCOMPARE(grid.columnWidth(1), qMax(1, twipsToPixelsX(twips, &grid)));
    QCOMPARE(grid.QTableView::rowHeight(1), qMax(1, twipsToPixelsY(twips, &grid)));
    // The untouched data row keeps the vertical header's default height.
    QCOMPARE(grid.QTableView::rowHeight(0), grid.verticalHeader()->defaultSectionSize());

    // A width changed behind the grid's back (the operator's mouse) is read as it is.
    grid.setColumnWidth(1, 50);
    // A pixel width set directly on the view takes precedence over the stored twips: colWidth
    // converts the current 50 pixels back to twips.
    QCOMPARE(grid.colWidth(1), pixelsToTwipsX(50, &grid));
}

void TstFlexGrid::hiddenColumnsKeepTheirText() {
    FlexGrid grid;
    fill(grid, 2);
    // A width of 0 hides the column rather than giving it zero pixels, and colWidth then reports
    // 0.
    grid.setColWidth(3, 0);
    QVERIFY(grid.isColumnHidden(3));
    QCOMPARE(grid.colWidth(3), 0);
    // Hidden cells still take new text and keep their earlier text.
    grid.setTextMatrix(2, 3, QStringLiteral("4711"));
    QCOMPARE(grid.textMatrix(2, 3), QStringLiteral("4711"));
    QCOMPARE(grid.textMatrix(1, 3), QStringLiteral("1.3"));

    // A non-zero width shows the column again at that width.
    grid.setColWidth(3, 1200);
    QVERIFY(!grid.isColumnHidden(3));
    QCOMPARE(grid.colWidth(3), 1200);

    // Heights behave alike: design row 1 is table row 0, hidden at height 0 with its text kept.
    grid.setRowHeight(1, 0);
    QVERIFY(grid.isRowHidden(0));
    QCOMPARE(grid.rowHeight(1), 0);
    QCOMPARE(grid.textMatrix(1, 1), QStringLiteral("1.1"));
    grid.setRowHeight(1, 600);
    QVERIFY(!grid.isRowHidden(0));
}

// Texts whose width is not the sum of their characters' widths: kerning pairs, combining accents,
// and characters outside the basic plane stored as surrogate pairs.
void TstFlexGrid::textWidthMatchesTheFont_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("chinese") << QStringLiteral("楼道灯已经坏了一个多星期，晚上回家很不方便。");
    QTest::newRow("kerned latin") << QStringLiteral("AVATAR WAVE To Yo");
    QTest::newRow("mixed") << QStringLiteral("翠湖花园3栋1单元502室 APP用户 Wang（已回访）");
    QTest::newRow("combining marks") << QStringLiteral("Cafe\u0301 re\u0301sume\u0301");
    QTest::newRow("beyond the basic plane") << QStringLiteral("𠀀𠀁 投诉");
}

void TstFlexGrid::textWidthMatchesTheFont() {
    QFETCH(QString, text);
    FlexGrid grid;
    // The reference is the advance of the whole string in the grid's font, rounded to whole pixels
    // and converted to twips.
    const int laidOut =
        pixelsToTwipsX(qRound(QFontMetricsF(grid.font(), &grid).horizontalAdvance(text)), &grid);
    // The tolerance is one pixel, expressed in twips.
    const int onePixel = pixelsToTwipsX(1, &grid);
    QVERIFY2(qAbs(grid.textWidth(text) - laidOut) <= onePixel,
             qPrintable(QStringLiteral("%1 against %2").arg(grid.textWidth(text)).arg(laidOut)));
    QFont bigger = grid.font();
    // Tripling the point size must give more than twice the old width, which a width cached for
    // the old font could not.
    bigger.setPointSize(bigger.pointSize() * 3);
    grid.setFont(bigger);
    // An empty text measures 0 in any font, so this comparison is skipped for it.
    if (!text.isEmpty())
        QVERIFY(grid.textWidth(text) > 2 * laidOut); // the new font counts, not a stale cache
}

void TstFlexGrid::coloursRoundTrip() {
    FlexGrid grid;
    fill(grid, 3);
    const QColor unfinished(255, 238, 228);
    const QColor blue(0, 0, 255);

    // An invalid QColor means the cell has no colour of its own and is painted in the grid's
    // colour.
    QCOMPARE(grid.cellBackColor(1, 1), QColor()); // the grid's own
    grid.setCellBackColor(1, 1, blue);
    grid.setCellForeColor(1, 2, Qt::white);
    QCOMPARE(grid.cellBackColor(1, 1), blue);
    QCOMPARE(grid.cellForeColor(1, 2), QColor(Qt::white));
    QCOMPARE(grid.cellBackColor(1, 2), QColor());

    // A row colour reaches every cell, also those with a colour of their own before.
    grid.setRowBackColor(1, unfinished);
    for (int c = 0; c < grid.cols(); ++c)
        QCOMPARE(grid.cellBackColor(1, c), unfinished);
    // Other rows keep no colour of their own.
    QCOMPARE(grid.cellBackColor(2, 1), QColor());
    grid.setCellBackColor(1, 3, blue);
    QCOMPARE(grid.cellBackColor(1, 3), blue);
    QCOMPARE(grid.cellBackColor(1, 2), unfinished);

    // The colour stays with its row when an earlier row goes.
    grid.setRowBackColor(3, unfinished);
    // Removing row 2 moves row 3's colour, along with its text, to number 2.
    grid.removeRowAt(2);
    QCOMPARE(grid.cellBackColor(2, 0), unfinished);
    QCOMPARE(grid.textMatrix(2, 0), QStringLiteral("3.0"));

    // An invalid row colour returns the row's cells to the grid's own colour.
    grid.setRowBackColor(1, QColor());
    QCOMPARE(grid.cellBackColor(1, 1), QColor());
    // The header row takes a cell colour as well.
    grid.setCellBackColor(0, 2, blue);
    QCOMPARE(grid.cellBackColor(0, 2), blue);
}

void TstFlexGrid::rowColourIsPainted() {
    FlexGrid grid;
    fill(grid, 3);
    // The cell is emptied so its centre pixel shows only the background.
    grid.setTextMatrix(2, 1, QString());
    grid.setRowBackColor(2, QColor(255, 238, 228));
    QVERIFY(showForPixels(grid, QSize(500, 300)));
    const QImage image = paintedViewport(grid);
    // Design row 2 is table row 1; design row 1, at table row 0, must show some other colour.
    const QRect empty = grid.visualRect(grid.model()->index(1, 1));
    QCOMPARE(QColor(image.pixel(empty.center())), QColor(255, 238, 228));
    const QRect other = grid.visualRect(grid.model()->index(0, 1));
    // The sample is taken 2 pixels inside the cell's corner, clear of the grid lines.
    QVERIFY(QColor(image.pixel(other.topLeft() + QPoint(2, 2))) != QColor(255, 238, 228));
}

void TstFlexGrid::fixedColumnStaysInView() {
    FlexGrid grid;
    // Columns 1 and 2 have long padded captions so the grid scrolls horizontally in a window 260
    // pixels wide.
    grid.setFormatString(QStringLiteral("<序 |<很宽的一列                                        "
                                        "|<另一列很宽                                        "));
    // With one fixed column the grid gets a child QTableView that shows column 0 over its left
    // edge.
    grid.setFixedCols(1);
    QCOMPARE(grid.fixedCols(), 1);
    // addRow returns r itself here, so the number written into column 0 matches the row.
    for (int r = 1; r <= 40; ++r) {
        grid.setTextMatrix(grid.addRow(), 0, QString::number(r));
        grid.setTextMatrix(r, 1, QStringLiteral("行%1").arg(r));
    }
    // A tall row (design row 5, table row 4) checks that the child view copies row heights.
    grid.setRowHeight(5, 900);
    grid.setRowBackColor(3, QColor(255, 238, 228));
    QVERIFY(showForPixels(grid, QSize(260, 200)));
    auto* fixed = grid.findChild<QTableView*>();
    QVERIFY(fixed && fixed->isVisible());
    // Scrolled fully to the right, column 0 leaves the grid's own viewport; the child must follow
    // the vertical scroll value.
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    grid.verticalScrollBar()->setValue(4);
    QVERIFY(grid.columnViewportPosition(0) < 0); // scrolled out of the grid itself
    // in front of the left edge, as wide as the column, the same rows in view
    QCOMPARE(fixed->geometry().left(), grid.frameWidth());
    QCOMPARE(fixed->width(), grid.columnWidth(0));
    QCOMPARE(fixed->verticalScrollBar()->value(), 4);
    QCOMPARE(fixed->rowHeight(4), grid.QTableView::rowHeight(4));
    // Every column but the fixed one is hidden in the child.
    QVERIFY(fixed->isColumnHidden(1) && fixed->isColumnHidden(2));
    // a click on it is a click on the grid's first column
    QSignalSpy clicks(&grid, &FlexGrid::gridClick);
    // The child's model row 5 is table row 5, design row 6, so the click is reported as (6, 0) and
    // makes row 6 current.
    const QModelIndex sixth = fixed->model()->index(5, 0);
    QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, fixed->visualRect(sixth).center());
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks[0], (QVariantList{6, 0}));
    QCOMPARE(grid.row(), 6);
    // With no fixed columns the child view is removed, not merely hidden.
    grid.setFixedCols(0);
    QVERIFY(!grid.findChild<QTableView*>());
}

void TstFlexGrid::columnAlignmentIsPainted_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("side"); // -1 left, 0 centre, 1 right
    // The second caption carries many blanks so the cell is wide enough for its thirds to tell the
    // three alignments apart.
    QTest::newRow("<") << QStringLiteral("<序|<文本                            ") << -1;
    QTest::newRow("^") << QStringLiteral("<序|^文本                            ") << 0;
    QTest::newRow(">") << QStringLiteral("<序|>文本                            ") << 1;
}

void TstFlexGrid::columnAlignmentIsPainted() {
    QFETCH(QString, layout);
    QFETCH(int, side);
    FlexGrid grid;
    grid.setFormatString(layout);
    grid.addRow();
    grid.setTextMatrix(1, 1, QStringLiteral("88"));
    QVERIFY(showForPixels(grid, QSize(600, 200)));
    // Data row 1 is table row 0; the ink of "88" is looked for inside its column-1 cell.
    const QRect cell = grid.visualRect(grid.model()->index(0, 1));
    const QRect ink = inkIn(paintedViewport(grid), cell);
    QVERIFY(!ink.isEmpty());
    // Left-aligned ink must end in the left third and right-aligned ink begin in the right third;
    // centred ink must have its centre within 3 pixels of the cell's centre.
    const int third = cell.width() / 3;
    if (side < 0)
        QVERIFY(ink.right() < cell.left() + third);
    else if (side > 0)
        QVERIFY(ink.left() > cell.right() - third);
    else
        QVERIFY(qAbs(ink.center().x() - cell.center().x()) <= 3);
}

void TstFlexGrid::rowDataMovesWithItsRow() {
    FlexGrid grid;
    fill(grid, 3);
    // Row data is a QVariant held per row; row 2 was given none.
    grid.setRowData(1, 101);
    grid.setRowData(3, 303);
    QCOMPARE(grid.rowData(1).toInt(), 101);
    QVERIFY(!grid.rowData(2).isValid());
    // Removing row 1 brings row 3's data to number 2.
    grid.removeRowAt(1);
    QCOMPARE(grid.rowData(2).toInt(), 303);
    // A row added after setRows(1) starts without data, not with the old row 1's.
    grid.setRows(1);
    grid.addRow();
    QVERIFY(!grid.rowData(1).isValid());
}

void TstFlexGrid::currentRowAndSelection() {
    FlexGrid grid;
    fill(grid, 0);
    // With the header alone the current row is 0.
    QCOMPARE(grid.row(), 0);
    grid.setCol(0); // a grid with its header only takes a current column all the same
    QCOMPARE(grid.col(), 0);

    // fill starts over, this time with four data rows.
    fill(grid, 4);
    grid.setCol(2);
    grid.setRow(3);
    QCOMPARE(grid.row(), 3);
    QCOMPARE(grid.col(), 2);
    // row() answers in design numbering, currentRow() in table numbering: 3 against 2.
    QCOMPARE(grid.currentRow(), 2);
    QCOMPARE(grid.textMatrix(grid.row(), grid.col()), QStringLiteral("3.2"));

    // selectRow makes the row current and selects it whole: one selected row, table row 1, with
    // one selected index per column.
    grid.selectRow(2);
    QCOMPARE(grid.row(), 2);
    const QModelIndexList selected = grid.selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().row(), 1);
    QVERIFY(grid.selectionModel()->isRowSelected(1, QModelIndex()));
    QCOMPARE(grid.selectionModel()->selectedIndexes().size(), grid.cols());

    // Removing the current row and then every data row leaves the header, row 0, current.
    grid.removeRowAt(2);
    grid.setRows(1);
    QCOMPARE(grid.row(), 0);

    // Set while redraw is off, applied when it comes back on.
    fill(grid, 3);
    // While redraw is off, selectRow updates row() at once, but the view's current index and
    // selection are set only once redraw is back on.
    grid.setRedraw(false);
    grid.selectRow(3);
    QCOMPARE(grid.row(), 3);
    grid.setRedraw(true);
    QCOMPARE(grid.currentRow(), 2);
    QVERIFY(grid.selectionModel()->isRowSelected(2, QModelIndex()));
}

void TstFlexGrid::currentRowNeverScrolls() {
    FlexGrid grid;
    fill(grid, 200);
    QVERIFY(showSized(grid, QSize(400, 200)));
    // Both calls move the current row far below the window; after pending events the grid must
    // still show row 1 at the top.
    grid.selectRow(150);
    grid.setRow(180);
    QCoreApplication::processEvents();
    QCOMPARE(grid.topRow(), 1);
    QVERIFY(!grid.isRowVisible(180));
}

void TstFlexGrid::topRowAndVisibility() {
    FlexGrid grid;
    // Even an empty grid reports row 1, the first data row, as its top row, not the header.
    QCOMPARE(grid.topRow(), 1);
    fill(grid, 100);
    QVERIFY(showSized(grid, QSize(400, 200)));
    QVERIFY(grid.isRowVisible(1));
    QVERIFY(!grid.isRowVisible(100));
    // The header, row 0, is never reported visible, although row 1 is.
    QVERIFY(!grid.isRowVisible(0));

    grid.setTopRow(50);
    QCOMPARE(grid.topRow(), 50);
    QVERIFY(grid.isRowVisible(50));
    QVERIFY(!grid.isRowVisible(1));

    // Rows added just now (nothing laid out yet) can be scrolled to at once.
    int added = 0;
    // These 100 rows are added with no events handled in between, so nothing has laid them out
    // when setTopRow is called; the last addRow returns 200.
    for (int i = 0; i < 100; ++i)
        added = grid.addRow();
    grid.setTopRow(150);
    QCOMPARE(grid.topRow(), 150);
    grid.setTopRow(added);
    QVERIFY(grid.isRowVisible(added));
}

void TstFlexGrid::redrawOffThenOnShowsTheRows() {
    FlexGrid grid;
    // The grid is shown first, so the rows below arrive in a grid that is already on screen.
    QVERIFY(showForPixels(grid, QSize(500, 300)));
    fill(grid, 0);
    grid.setRedraw(false);
    QVERIFY(!grid.redraw());
    // setRedraw(false) switches off the viewport's updates.
    QVERIFY(!grid.viewport()->updatesEnabled());
    // Each of the 300 rows is made current, given text in column 1 and a height of 600 twips while
    // nothing is painted.
    for (int i = 0; i < 300; ++i) {
        const int r = grid.addRow();
        grid.setRow(r);
        grid.setTextMatrix(r, 1, QStringLiteral("第%1条").arg(r));
        grid.setRowHeight(r, 600);
    }
    // Turning redraw back on must paint the rows, with ink in row 1's text cell, apply their
    // heights and give a vertical scroll range, while the current row 300 still does not scroll
    // the grid.
    grid.setRedraw(true);
    QVERIFY(grid.redraw());
    QVERIFY(grid.viewport()->updatesEnabled());
    const QImage image = paintedViewport(grid);
    QVERIFY(!inkIn(image, grid.visualRect(grid.model()->index(0, 1))).isEmpty());
    QCOMPARE(grid.QTableView::rowHeight(0), twipsToPixelsY(600, &grid));
    QVERIFY(grid.verticalScrollBar()->maximum() > 0);
    QCOMPARE(grid.row(), 300);
    QCOMPARE(grid.topRow(), 1);
}

void TstFlexGrid::clicksReportDesignNumbering_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    // Cells in design numbering: row 1 column 0, row 2 column 1, row 3 column 2 (the centred
    // column).
    QTest::newRow("first cell") << 1 << 0;
    QTest::newRow("middle") << 2 << 1;
    QTest::newRow("last row, centred column") << 3 << 2;
}

void TstFlexGrid::clicksReportDesignNumbering() {
    QFETCH(int, row);
    QFETCH(int, col);
    FlexGrid grid;
    fill(grid, 3);
    QVERIFY(showSized(grid, QSize(500, 300)));
    QSignalSpy clicks(&grid, &FlexGrid::gridClick);
    QSignalSpy doubleClicks(&grid, &FlexGrid::gridDoubleClick);
    // Design row r is table row r - 1; the click lands in the middle of that cell.
    const QPoint at = grid.visualRect(grid.model()->index(row - 1, col)).center();

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(clicks.size(), 1);
    // gridClick carries the row and column in design numbering.
    QCOMPARE(clicks.first().at(0).toInt(), row);
    QCOMPARE(clicks.first().at(1).toInt(), col);
    QCOMPARE(grid.row(), row); // the clicked cell is current when the click is reported
    QCOMPARE(grid.col(), col);
    // The click also selects the whole table row.
    QVERIFY(grid.selectionModel()->isRowSelected(row - 1, QModelIndex()));

    // mouseDClick double-clicks the same point; gridDoubleClick reports the same cell once, and
    // the cell's text is unchanged afterwards.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(doubleClicks.size(), 1);
    QCOMPARE(doubleClicks.first().at(0).toInt(), row);
    QCOMPARE(doubleClicks.first().at(1).toInt(), col);
    QCOMPARE(grid.textMatrix(row, col), QStringLiteral("%1.%2").arg(row).arg(col));
}

void TstFlexGrid::headerClickIsRowZero() {
    FlexGrid grid;
    fill(grid, 2);
    QVERIFY(showSized(grid, QSize(500, 300)));
    QSignalSpy clicks(&grid, &FlexGrid::gridClick);
    QHeaderView* header = grid.horizontalHeader();
    // The middle of header section 1, in the coordinates of the header's viewport.
    const QPoint at(header->sectionViewportPosition(1) + header->sectionSize(1) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(clicks.size(), 1);
    // A header click is reported as row 0 with the section's column, and the caption is left
    // unchanged.
    QCOMPARE(clicks.first().at(0).toInt(), 0);
    QCOMPARE(clicks.first().at(1).toInt(), 1);
    QCOMPARE(grid.textMatrix(0, 1).trimmed(), QStringLiteral("名称"));
}

// A text wider than its column reads whole in the cell's tooltip; a text that fits shows none.
void TstFlexGrid::cutCellTextInTooltip_data() {
    // The column is made 1000 twips wide, enough for the single character but not for the long
    // text; a text with a line break counts as cut as well.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");
    QTest::newRow("fits") << QStringLiteral("短") << false;
    QTest::newRow("cut") << QStringLiteral("等待 秩序维护部 处理，等待 秩序维护部 处理") << true;
    QTest::newRow("two lines") << QStringLiteral("一\n二") << true;
}

void TstFlexGrid::cutCellTextInTooltip() {
    QFETCH(QString, text);
    QFETCH(bool, shown);
    FlexGrid grid;
    fill(grid, 1);
    grid.setTextMatrix(1, 1, text);
    grid.setColWidth(1, 1000);
    QVERIFY(showSized(grid, QSize(400, 200)));
    // Any tooltip left over from an earlier data row is hidden, so QToolTip::text() reflects only
    // this event.
    QToolTip::hideText();
    const QRect cell = grid.visualRect(grid.model()->index(0, 1));
    // A ToolTip help event at the cell's centre, sent straight to the viewport, asks for the
    // tooltip at once without waiting for the mouse to rest there.
    QHelpEvent help(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid.viewport(), &help);
    QCOMPARE(QToolTip::text(), shown ? text : QString());
}

QTEST_MAIN(TstFlexGrid)
#include "tst_flexgrid.moc"
