// The statistics window on a small SQLite desk: loading, the date check, the four grids with
// their shares and colours, the charts drawn from them, the layout of the panels, failures,
// the workbook and the chart pictures.

#include "../common/fakeseam.h"
#include "statisticsfixture.h"

#include "controls/flexgrid.h"
#include "controls/twips.h"
#include "statistics/statisticspanels.h"
#include "statistics/statisticswindow.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace statistics;

namespace {

// Drives the statistics window end to end on a SQLite fixture, with FakeSeam giving the clock and
// recording the messages and file choices. initTestCase fixes the clock at 2 March 2026 10:00 and
// builds the database once, init builds and shows a new 1400×900 window for each test, and cleanup
// destroys it. Tests press Command1 through count() to fill the four grids and charts. They then
// check the grid text, each row's colour against the window's colour table, pixels of the drawn
// chart, the panel geometry in twips, and the files written by cmdExport and cmdSavePicture.
// Workbooks are read back through a python3 script that prints JSON.
QJsonObject readWorkbook(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(READXLSX_SCRIPT), path});
    // The wait lasts up to a minute. A timeout or a nonzero exit prints the script's stderr and
    // returns an empty object, so the lookups that follow find nothing and the comparisons fail.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("%s", python.readAllStandardError().constData());
        return {};
    }
    // The script's stdout must be one JSON object, and workbook reads its cells, styles and print
    // keys.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// "name=count share" of each data row, sorted.
QStringList rowsOf(const controls::FlexGrid* g) {
    QStringList out;
    // Row 0 holds the heads, so data rows start at 1, and columns 1, 2 and 3 give the name, the
    // count and the share.
    for (int r = 1; r < g->rows(); ++r)
        out << g->textMatrix(r, 1) + QLatin1Char('=') + g->textMatrix(r, 2) + QLatin1Char(' ') +
                   g->textMatrix(r, 3);
    out.sort();
    return out;
}

} // namespace

class TestStatisticsWindow : public QObject {
    Q_OBJECT

private:
    // Cleared in init. It keeps the shown messages and the proposed file name, and hands out the
    // queued file choices in order.
    FakeSeam m_seam;
    StatisticsDb m_db;
    // Rebuilt for every test in init, so no grid content or colour carries over from one test to
    // the next.
    std::unique_ptr<StatisticsWindow> m_window;

    // Goes the user's way: it sets the date bar and clicks Command1, and the result lands either
    // in the grids or in m_seam.messages.
    void count(const QDate& first, const QDate& last) {
        m_window->dateBar()->setRange(first, last);
        m_window->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    }
    // The chart image is stored at the device pixel ratio, so a logical point is scaled before
    // reading: at ratio 2, (100, 50) reads pixel (200, 100).
    QColor chartPixel(int i, const QPoint& logical) const {
        const QImage& image = m_window->panel(i)->chartImage();
        const qreal r = image.devicePixelRatio();
        return image.pixelColor(int(logical.x() * r), int(logical.y() * r));
    }
    // A point inside the upper half of chart i's disc.
    QPoint insideDisc(int i) const {
        const int w = m_window->panel(i)->width();
        // For a panel 300 pixels wide: 300 / 2.25 = 133.3, minus 300 / 3 × 0.54 / 2 = 27, gives y
        // = 106 at x = 150.
        return QPoint(w / 2, int(w / 2.25 - w / 3.0 * 0.54 / 2));
    }

private slots:
    void initTestCase() {
        // The fixed clock sets the date bar's first day to 2 March and puts _20260302 into the
        // workbook's proposed name.
        m_seam.clock = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
        QVERIFY(m_db.create());
    }
    void init() {
        m_seam.clear();
        m_window = std::make_unique<StatisticsWindow>();
        m_window->resize(1400, 900);
        m_window->show();
        // The window must be exposed before the tests read widget sizes and chart images.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    // Before any count, each grid has its head row and 200 empty rows, both dates are the clock's
    // day, and export is off.
    void loading() {
        QCOMPARE(m_window->objectName(), QStringLiteral("frm投诉信息统计"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("投诉信息统计"));
        QCOMPARE(m_window->dateBar()->firstDay(), QDate(2026, 3, 2));
        QCOMPARE(m_window->dateBar()->lastDay(), QDate(2026, 3, 2));
        const QStringList heads = {"项目或部门", "投诉类别", "投诉方式", "处理状态"};
        for (int i = 0; i < kBreakdowns; ++i) {
            QCOMPARE(m_window->grid(i)->rows(), 201);
            QCOMPARE(m_window->grid(i)->textMatrix(0, 1).trimmed(), heads.at(i));
        }
        // The table is built: its first colour is in it, a copy of it is refused.
        const Rgb& first = m_window->colours().at(0);
        QVERIFY(first.red >= 120);
        QVERIFY(m_window->YSCF(first.red, first.green, first.blue));
        QVERIFY(!m_window->findChild<QPushButton*>(QStringLiteral("cmdExport"))->isEnabled());
    }

    // A reversed range must stop before anything is read: one message, and every grid keeps its
    // 201 starting rows.
    void dateCheck() {
        count(QDate(2026, 3, 3), QDate(2026, 3, 1));
        QCOMPARE(m_seam.texts(), QStringList{"起始日期不能大于结束日期,请重新选择日期!"});
        QCOMPARE(m_seam.messages.first().title, QString()); // the application's title
        for (int i = 0; i < kBreakdowns; ++i)
            QCOMPARE(m_window->grid(i)->rows(), 201);
    }

    // The four grids: names with their fallbacks, counts, shares, and the colour index of
    // each row painted behind its name; each chart drawn from its grid.
    void counting() {
        count(QDate(2026, 3, 1), QDate(2026, 3, 3));
        QVERIFY(m_seam.messages.isEmpty());
        // The total is 6, so one complaint shows 16.67% and two show 33.33%, and the two 滨江花园 rows
        // come from one office recorded by two departments.
        QCOMPARE(rowsOf(m_window->grid(ByOffice)),
                 (QStringList{"其他=1 16.67%", "工程部=1 16.67%", "滨江花园=1 16.67%",
                              "滨江花园=1 16.67%", "翠苑小区=2 33.33%"}));
        QCOMPARE(rowsOf(m_window->grid(ByCategory)),
                 (QStringList{"其他=1 16.67%", "物业服务=3 50.00%", "环境卫生=2 33.33%"}));
        QCOMPARE(rowsOf(m_window->grid(ByChannel)),
                 (QStringList{"其他=2 33.33%", "来访=2 33.33%", "电话=2 33.33%"}));
        QCOMPARE(rowsOf(m_window->grid(ByStatus)),
                 (QStringList{"其他=1 16.67%", "处理完成=2 33.33%", "尚未受理=1 16.67%",
                              "已受理=2 33.33%"}));
        // For each row, column 0 holds the row number, rowData holds an index into the colour
        // table from 0 to 190, and the name cell is painted that colour.
        for (int i = 0; i < kBreakdowns; ++i) {
            const controls::FlexGrid* g = m_window->grid(i);
            QList<QColor> colours;
            for (int r = 1; r < g->rows(); ++r) {
                QCOMPARE(g->textMatrix(r, 0), QString::number(r));
                bool ok = false;
                const int k = g->rowData(r).toInt(&ok);
                QVERIFY(ok && k >= 0 && k <= 190);
                const Rgb& c = m_window->colours().at(k);
                QCOMPARE(g->cellBackColor(r, 1), QColor(c.red, c.green, c.blue));
                colours << QColor(c.red, c.green, c.blue);
            }
            // A pixel inside the disc must be one of this grid's row colours, and the chart must
            // have one slice per data row.
            QVERIFY2(colours.contains(chartPixel(i, insideDisc(i))), qPrintable(QString::number(i)));
            QCOMPARE(m_window->panel(i)->slices().size(), g->rows() - 1);
        }
        QVERIFY(m_window->findChild<QPushButton*>(QStringLiteral("cmdExport"))->isEnabled());
    }

    // A second count over an empty April range must shrink each grid to its head row, leave the
    // disc area in the panel's window colour, and disable the panel's tool button.
    void emptyRangeClearsEverything() {
        count(QDate(2026, 3, 1), QDate(2026, 3, 3));
        count(QDate(2026, 4, 1), QDate(2026, 4, 30));
        for (int i = 0; i < kBreakdowns; ++i) {
            QCOMPARE(m_window->grid(i)->rows(), 1);
            QCOMPARE(chartPixel(i, insideDisc(i)), m_window->panel(i)->palette().color(QPalette::Window));
            QVERIFY(!m_window->panel(i)->findChild<QToolButton*>()->isEnabled());
        }
    }

    // The program's sequence starts alike at every start: the same data get the same colours.
    void sameColoursAtEveryStart() {
        QList<QVariant> first;
        for (int run = 0; run < 2; ++run) {
            m_window.reset();
            // restartRandom is called before each window is built, and the two runs must then
            // store the same colour index for every row.
            restartRandom();
            m_window = std::make_unique<StatisticsWindow>();
            count(QDate(2026, 3, 1), QDate(2026, 3, 3));
            QList<QVariant> indexes;
            for (int i = 0; i < kBreakdowns; ++i)
                for (int r = 1; r < m_window->grid(i)->rows(); ++r)
                    indexes << m_window->grid(i)->rowData(r);
            if (run == 0)
                first = indexes;
            else
                QCOMPARE(indexes, first);
        }
    }

    // Four panels side by side, 300 twips apart; each grid 150 twips under the disc's wall;
    // the chart drawn again, not stretched, when the window grows; at a desk's 1366 pixels
    // the longest status reads whole beside the count and the share.
    void layout() {
        // Pixel distances are turned into twips for this window, so the 300- and 150-twip gaps can
        // be checked within 30 twips.
        auto twipsX = [&](int px) { return controls::pixelsToTwipsX(px, m_window.get()); };
        const BreakdownPanel* p0 = m_window->panel(0);
        for (int i = 0; i < kBreakdowns; ++i) {
            const BreakdownPanel* p = m_window->panel(i);
            QCOMPARE(p->width(), p0->width());
            QCOMPARE(p->y(), p0->y());
            if (i > 0)
                QVERIFY(qAbs(twipsX(p->x() - m_window->panel(i - 1)->geometry().right() - 1) -
                             300) <= 30);
            const PieGeometry disc = PieGeometry::forWidth(twipsX(p->width()));
            // The disc is computed from the panel width in twips, and its wall ends at cy + Ry +
            // D.
            QVERIFY(qAbs(twipsX(p->grid()->y()) - (disc.cy + disc.Ry + disc.D + 150)) <= 30);
            QVERIFY(p->grid()->geometry().bottom() < p->height());
        }
        QVERIFY(m_window->panel(3)->geometry().right() < m_window->width());
        count(QDate(2026, 3, 1), QDate(2026, 3, 3));
        const int before = p0->width();
        // Growing the window must widen the panel and redraw the chart at the new width times the
        // device pixel ratio, not scale the old picture.
        m_window->resize(1800, 1000);
        QCoreApplication::processEvents();
        QVERIFY(p0->width() > before);
        QCOMPARE(p0->chartImage().width(), int(p0->width() * p0->devicePixelRatioF()));
        QVERIFY(chartPixel(0, insideDisc(0)) != p0->palette().color(QPalette::Window));

        // At 1366×700 the name column must hold the longest status plus 120 twips, the share
        // column must hold 100.00%, and all columns together must fit the viewport.
        m_window->resize(1366, 700);
        QCoreApplication::processEvents();
        const controls::FlexGrid* status = m_window->grid(ByStatus);
        QVERIFY(status->colWidth(1) >=
                status->textWidth(QStringLiteral("处理完成，等待答复")) + 120);
        QVERIFY(status->colWidth(3) >= status->textWidth(QStringLiteral("100.00%")));
        int used = 0;
        for (int c = 0; c < status->cols(); ++c)
            used += status->colWidth(c);
        QVERIFY(used <= twipsX(status->viewport()->width()));
    }

    // A failed statement shows the error and leaves the tables shown as they were.
    void failureKeepsTheTables() {
        count(QDate(2026, 3, 1), QDate(2026, 3, 3));
        const QStringList before = rowsOf(m_window->grid(ByCategory));
        // The complaint table is renamed so the next count's statement fails, then renamed back at
        // once so later tests find it.
        QVERIFY(testdb::run(m_db.path(), {QStringLiteral("ALTER TABLE 投诉信息 RENAME TO x")}));
        count(QDate(2026, 3, 1), QDate(2026, 3, 2));
        QVERIFY(testdb::run(m_db.path(), {QStringLiteral("ALTER TABLE x RENAME TO 投诉信息")}));
        // The failure shows exactly one message starting with 错误号：, and the category grid keeps
        // the rows of the first count.
        QCOMPARE(m_seam.messages.size(), 1);
        QVERIFY(m_seam.messages.first().text.startsWith(QStringLiteral("错误号：")));
        QCOMPARE(rowsOf(m_window->grid(ByCategory)), before);
    }

    void workbook() {
        count(QDate(2026, 3, 1), QDate(2026, 3, 3));
        const QString chosen = QDir(m_db.dir()).filePath(QStringLiteral("统计"));
        // The queued choice has no suffix and the window adds .xlsx, which is why chosen + .xlsx
        // is read back. The proposed name carries the clock's date, not the counted range.
        m_seam.files.enqueue({false, chosen});
        m_window->findChild<QPushButton*>(QStringLiteral("cmdExport"))->click();
        QCOMPARE(m_seam.lastProposed.section(QLatin1Char('/'), -1),
                 QStringLiteral("投诉信息统计_20260302.xlsx"));
        QCOMPARE(m_seam.messages.size(), 1);
        QCOMPARE(m_seam.messages.first().icon, Platform::Icon::Information);
        const QJsonObject book = readWorkbook(chosen + QStringLiteral(".xlsx"));
        const QJsonObject cells = book.value("cells").toObject();
        QVERIFY(cells.value("A2").toObject().value("v").toString().contains("2026-03-01 至 2026-03-03"));
        // The category table: title over F..I, heads, then the grid's rows.
        QCOMPARE(cells.value("F4").toObject().value("v").toString(), QStringLiteral("各投诉类别统计"));
        QCOMPARE(cells.value("G5").toObject().value("v").toString(), QStringLiteral("投诉类别"));
        const controls::FlexGrid* g = m_window->grid(ByCategory);
        const QJsonArray styles = book.value("styles").toArray();
        // Grid row r goes to sheet row r + 5, because the heads are on row 5: grid row 1 lands on
        // row 6.
        for (int r = 1; r < g->rows(); ++r) {
            const QString row = QString::number(r + 5);
            QCOMPARE(cells.value("G" + row).toObject().value("v").toString(), g->textMatrix(r, 1));
            QCOMPARE(cells.value("H" + row).toObject().value("v").toString(), g->textMatrix(r, 2));
            const QJsonObject share = cells.value("I" + row).toObject();
            // The share cell holds a fraction shown as 0.00%: 0.5 × 100 gives 50.00%, the grid's
            // text.
            QCOMPARE(QString::number(share.value("v").toString().toDouble() * 100, 'f', 2) + "%",
                     g->textMatrix(r, 3));
            QCOMPARE(styles.at(share.value("s").toInt()).toObject().value("numFmt").toString(),
                     QStringLiteral("0.00%"));
            const QColor back = g->cellBackColor(r, 1);
            const int nameStyle = cells.value("G" + row).toObject().value("s").toInt();
            // The fill is ARGB, FF followed by the grid colour in hex: #1a2b3c becomes FF1A2B3C.
            QCOMPARE(styles.at(nameStyle).toObject().value("fill").toString(),
                     QStringLiteral("FF") + back.name().mid(1).toUpper());
        }
        // Printed landscape, the four tables one page wide, so the title is on page 1.
        const QJsonObject print = book.value("print").toObject();
        QCOMPARE(print.value("orientation").toString(), QStringLiteral("landscape"));
        QCOMPARE(print.value("fitToPage").toString(), QStringLiteral("1"));
        QCOMPARE(print.value("fitToWidth").toString(), QStringLiteral("1"));
        QCOMPARE(print.value("fitToHeight").toString(), QStringLiteral("0"));
    }

    void chartPicture_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // A chosen name without a suffix gets .png, and a .PNG suffix is kept in its own case.
        QTest::newRow("suffix added") << "饼图" << "饼图.png";
        QTest::newRow("suffix kept") << "pie.PNG" << "pie.PNG";
    }
    void chartPicture() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        count(QDate(2026, 3, 1), QDate(2026, 3, 3));
        const QDir dir(m_db.dir());
        m_seam.files.enqueue({false, dir.filePath(chosen)});
        BreakdownPanel* p = m_window->panel(ByChannel);
        p->findChild<QToolButton*>(QStringLiteral("cmdSavePicture"))->click();
        QVERIFY(m_seam.messages.isEmpty());
        QImage saved(dir.filePath(written));
        QVERIFY(!saved.isNull());
        // The saved picture is the chart at full device resolution, and at least as tall as it is
        // wide because the legend sits under the disc.
        QCOMPARE(saved.width(), int(p->width() * p->devicePixelRatioF()));
        QVERIFY(saved.height() >= saved.width());
        const qreal ratio = p->devicePixelRatioF();
        // The point is scaled by the ratio so it reads the same pixel as chartPixel does.
        QCOMPARE(saved.pixelColor(insideDisc(ByChannel) * ratio),
                 chartPixel(ByChannel, insideDisc(ByChannel)));
        // The legend under the disc: each row's colour in the grid's order.
        const int inset = controls::twipsToPixelsX(120, p);
        const int line = QFontMetrics(p->font()).height() + 4;
        for (int r = 1; r < p->grid()->rows(); ++r) {
            // Each swatch is read 3 pixels right of a 120-twip inset, starting at 0.74 of the
            // panel width and moving down one text line plus 4 pixels per row.
            const QPoint swatch(inset + 3, int(p->width() * 0.74) + (r - 1) * line + 5);
            QCOMPARE(saved.pixelColor(swatch * ratio), p->grid()->cellBackColor(r, 1));
        }
    }

    void chartPictureFailure() {
        count(QDate(2026, 3, 1), QDate(2026, 3, 3));
        // The chosen file sits in a folder that does not exist, so saving fails, and the click
        // must show exactly one warning.
        m_seam.files.enqueue({false, QDir(m_db.dir()).filePath(QStringLiteral("missing/pie.png"))});
        m_window->panel(0)->findChild<QToolButton*>()->click();
        QCOMPARE(m_seam.messages.size(), 1);
        QCOMPARE(m_seam.messages.first().icon, Platform::Icon::Warning);
    }
};

// Unlike the store test, this needs a full application because the window and its widgets are
// built and shown.
QTEST_MAIN(TestStatisticsWindow)
#include "tst_statisticswindow.moc"
