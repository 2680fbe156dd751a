// The exported workbook is read back from its XML (readxlsx.py) and checked cell by cell.

#include "controls/flexgrid.h"
#include "reception/export/listexport.h"
#include "reception/listcolumns.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The reception list as the window sets it up and fills it.
void setUpList(controls::FlexGrid& grid, const QList<QStringList>& rows) {
    // The layout string fixes the grid's columns; row 0 is the header row, and setRows(1) leaves
    // only that row before the complaints are added.
    grid.setFormatString(reception::listcol::listLayout());
    grid.setHeaderAlignment(Qt::AlignCenter);
    grid.setRows(1);
    // Zero widths hide the columns from ColOwner through ColId, which the export leaves out of the
    // sheet (column O and beyond stay empty).
    for (int c = reception::listcol::ColOwner; c <= reception::listcol::ColId; ++c)
        grid.setColWidth(c, 0);
    for (const QStringList& cells : rows) {
        // addRow returns the new row's index, so the first complaint lands in row 1 and gets "1"
        // in column 0; its fields then fill columns 1 onward.
        const int r = grid.addRow();
        grid.setTextMatrix(r, 0, QString::number(r));
        for (int c = 0; c < cells.size(); ++c)
            grid.setTextMatrix(r, c + 1, cells[c]);
    }
}

// Two complaints. The first fills every grid column, hidden ones included. The second stops after
// 处理时间, has no complaint time and no address, and carries a long description that must wrap in the
// sheet.
const QList<QStringList> kRows = {
    {QStringLiteral("00000012"), QStringLiteral("服务态度"), QStringLiteral("电话"),
     QStringLiteral("2024-01-05 10:30"), QStringLiteral("李四"), QStringLiteral("007栋0101"),
     QStringLiteral("0755-1234"), QStringLiteral("楼道灯坏了"), QStringLiteral("01 海景花园"),
     QStringLiteral("王五"), QStringLiteral("尚未受理"), QString(), QString(),
     QStringLiteral("查看"), QString(), QString(), QString(), QStringLiteral("7")},
    {QStringLiteral("00000013"), QStringLiteral("维修"), QStringLiteral("上门"), QString(),
     QStringLiteral("赵六"), QString(), QStringLiteral("13800000000"),
     QStringLiteral("厨房天花板漏水，楼上住户家中无人，物业已联系多次仍未解决，请尽快处理"),
     QString(), QStringLiteral("王五"), QStringLiteral("处理完成"), QStringLiteral("满意"),
     QStringLiteral("2024-01-08 09:00"), QStringLiteral("查看")},
};

// Runs the reader script on the workbook and parses its JSON output. A timeout after 60 s or a
// non-zero exit prints stderr and yields an empty object, so the callers' lookups fail instead of
// the test hanging.
QJsonObject readBack(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(READXLSX_SCRIPT), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("%s", python.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Adds the index to 'A', so it covers only single-letter columns A to Z; 0 gives "A" and 13 gives
// "N", which is enough for the 14 exported columns.
QString columnName(int col) {
    return QString(QChar(u'A' + col));
}

} // namespace

// Exports the reception list to a workbook, then checks the naming, layout, styles, progress
// reports, file replacement and clean failure.
class TestListExport : public QObject {
    Q_OBJECT
private slots:
    void writesTheSheet();
    void sheetWidthsGiven();
    void fileChosenIsFileWritten_data();
    void fileChosenIsFileWritten();
    void failureLeavesNoFile_data();
    void failureLeavesNoFile();

private:
    // Shared scratch folder, removed when the object is destroyed. Each data row of
    // fileChosenIsFileWritten writes under its own subfolder, so its folder listing sees only its
    // own file.
    QTemporaryDir m_dir;
};

void TestListExport::writesTheSheet() {
    QCOMPARE(reception::proposedExportName(QDate(2024, 1, 5)),
             QStringLiteral("投诉信息表_20240105"));
    QCOMPARE(reception::exportFilter(), QStringLiteral("电子表 (*.xls *.xlsx)"));

    controls::FlexGrid grid;
    setUpList(grid, kRows);
    QList<QPair<int, int>> steps;
    const QString chosen = m_dir.filePath(QStringLiteral("投诉信息表_20240105.xls"));
    const reception::ExportResult result = reception::exportComplaintList(
        grid, chosen, QDate(2024, 1, 5), QStringLiteral("张三"), [&](int done, int total) {
            steps.append({done, total});
        });
    QVERIFY2(result.ok, qPrintable(result.error));
    // An .xls choice is written as .xlsx next to it.
    QCOMPARE(result.path, m_dir.filePath(QStringLiteral("投诉信息表_20240105.xlsx")));
    // The export must leave the grid's redraw switched on.
    QVERIFY(grid.redraw());
    // With two complaints the reports run 0, 1, 2 out of 3, starting at zero before any work.
    QCOMPARE(steps, (QList<QPair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));

    const QJsonObject book = readBack(result.path);
    QVERIFY(!book.isEmpty());
    QCOMPARE(book[QStringLiteral("sheets")].toArray(), QJsonArray{QStringLiteral("投诉信息")});
    const QJsonObject cells = book[QStringLiteral("cells")].toObject();
    const QJsonArray styles = book[QStringLiteral("styles")].toArray();
    auto cell = [&](const QString& ref) { return cells[ref].toObject(); };
    auto style = [&](const QString& ref) {
        // A cell without an "s" index reads as 0 and so gets the first style.
        return styles[cell(ref)[QStringLiteral("s")].toInt()].toObject();
    };
    auto text = [&](const QString& ref) { return cell(ref)[QStringLiteral("v")].toString(); };
    auto font = [&](const QString& ref) { return style(ref)[QStringLiteral("font")].toObject(); };
    // True only when all four sides carry a thin border; a missing border object fails on its
    // first side.
    auto bordered = [&](const QString& ref) {
        const QJsonObject b = style(ref)[QStringLiteral("border")].toObject();
        for (const char* side : {"left", "right", "top", "bottom"})
            if (b[QLatin1String(side)].toString() != QLatin1String("thin"))
                return false;
        return true;
    };

    // Printed landscape on A4, one page wide, the four head rows on every page.
    const QJsonObject print = book[QStringLiteral("print")].toObject();
    QCOMPARE(print[QStringLiteral("orientation")].toString(), QStringLiteral("landscape"));
    QCOMPARE(print[QStringLiteral("paperSize")].toString(), QStringLiteral("9"));
    QCOMPARE(print[QStringLiteral("fitToPage")].toString(), QStringLiteral("1"));
    QCOMPARE(print[QStringLiteral("fitToWidth")].toString(), QStringLiteral("1"));
    QCOMPARE(print[QStringLiteral("fitToHeight")].toString(), QStringLiteral("0"));
    QCOMPARE(book[QStringLiteral("definedNames")]
                 .toObject()[QStringLiteral("_xlnm.Print_Titles")]
                 .toString(),
             QStringLiteral("'投诉信息'!$1:$4"));

    // Title over the 14 columns, bold.
    QCOMPARE(text(QStringLiteral("A1")), QStringLiteral("投诉信息表"));
    const QJsonArray merges = book[QStringLiteral("merges")].toArray();
    // The title spans the 14 columns A to N; the date and operator line in row 3 spans A to D.
    QVERIFY(merges.contains(QStringLiteral("A1:N1")));
    QVERIFY(merges.contains(QStringLiteral("A3:D3")));
    QCOMPARE(style(QStringLiteral("A1"))[QStringLiteral("h")].toString(), QStringLiteral("center"));
    QCOMPARE(font(QStringLiteral("A1"))[QStringLiteral("name")].toString(),
             QStringLiteral("微软雅黑"));
    QVERIFY(font(QStringLiteral("A1"))[QStringLiteral("b")].toBool());
    QVERIFY(cell(QStringLiteral("O1")).isEmpty());
    // Row 2 empty, row 3 the day and the operator.
    QCOMPARE(text(QStringLiteral("A2")), QString());
    QCOMPARE(text(QStringLiteral("A3")), QStringLiteral(" 制表日期：2024-01-05      制表人：张三"));
    QCOMPARE(font(QStringLiteral("A3"))[QStringLiteral("sz")].toDouble(), 9.0);
    QVERIFY(!bordered(QStringLiteral("A3")));

    // Heads: the grid's header texts, widths and fill; nothing past 处理时间.
    for (int c = 0; c < 14; ++c) {
        const QString ref = columnName(c) + QLatin1Char('4');
        // Each head copies the grid's row-0 text exactly, padding included, which is why N4 is
        // trimmed below.
        QCOMPARE(text(ref), grid.textMatrix(0, c));
        QCOMPARE(style(ref)[QStringLiteral("fill")].toString(), QStringLiteral("FFC0C0FF"));
        QCOMPARE(style(ref)[QStringLiteral("h")].toString(), QStringLiteral("center"));
        QVERIFY2(bordered(ref), qPrintable(ref));
    }
    QCOMPARE(text(QStringLiteral("N4")).trimmed(), QStringLiteral("处理时间"));
    QVERIFY(cell(QStringLiteral("O4")).isEmpty());
    const QJsonArray widths = book[QStringLiteral("cols")].toArray();
    QCOMPARE(widths.size(), 14);
    // Sheet widths are the grid's widths divided by 110, within one unit; sheetWidthsGiven checks
    // the same scale with exact numbers.
    for (int c = 0; c < 14; ++c)
        QVERIFY(qAbs(widths[c].toObject()[QStringLiteral("width")].toDouble() -
                     grid.colWidth(c) / 110.0) < 1.0);

    // The first complaint.
    QCOMPARE(cell(QStringLiteral("A5"))[QStringLiteral("t")].toString(), QStringLiteral("n"));
    QCOMPARE(text(QStringLiteral("A5")), QStringLiteral("1"));
    QCOMPARE(text(QStringLiteral("B5")), QStringLiteral("00000012"));
    QCOMPARE(text(QStringLiteral("F5")), QStringLiteral("李四"));
    QCOMPARE(text(QStringLiteral("I5")), QStringLiteral("楼道灯坏了"));
    QCOMPARE(text(QStringLiteral("L5")), QStringLiteral("尚未受理"));
    QVERIFY(style(QStringLiteral("I5"))[QStringLiteral("wrap")].toBool());
    QCOMPARE(font(QStringLiteral("I5"))[QStringLiteral("sz")].toDouble(), 9.0);
    QCOMPARE(font(QStringLiteral("I5"))[QStringLiteral("name")].toString(),
             QStringLiteral("微软雅黑"));
    // Address and telephone are text cells with their leading zeros, no apostrophe.
    for (const QString& ref : {QStringLiteral("G5"), QStringLiteral("H5"), QStringLiteral("H6")})
        QCOMPARE(cell(ref)[QStringLiteral("t")].toString(), QStringLiteral("s"));
    QCOMPARE(text(QStringLiteral("G5")), QStringLiteral("007栋0101"));
    QCOMPARE(text(QStringLiteral("H5")), QStringLiteral("0755-1234"));
    // The complaint time: a date-time shown as a day, centred.
    QCOMPARE(cell(QStringLiteral("E5"))[QStringLiteral("t")].toString(), QStringLiteral("n"));
    // The day 2024-01-05 plus 10.5 h / 24 h = 0.4375. The value keeps the time even though the
    // format shows only the day.
    QCOMPARE(text(QStringLiteral("E5")).toDouble(), 45296.4375); // 2024-01-05 10:30
    QCOMPARE(style(QStringLiteral("E5"))[QStringLiteral("numFmt")].toString(),
             QStringLiteral("yyyy-mm-dd"));
    QCOMPARE(style(QStringLiteral("E5"))[QStringLiteral("h")].toString(), QStringLiteral("center"));
    // A complaint without a time keeps an empty cell; the hidden columns are not written.
    QCOMPARE(text(QStringLiteral("E6")), QString());
    QCOMPARE(text(QStringLiteral("N6")), QStringLiteral("2024-01-08 09:00"));
    QVERIFY(cell(QStringLiteral("O5")).isEmpty());
    // No third complaint row: A7 is either absent or empty.
    QVERIFY(cell(QStringLiteral("A7")).isEmpty() || text(QStringLiteral("A7")).isEmpty());

    // A row whose text wraps is tall enough for its lines; a one-line row keeps its height.
    const QJsonObject heights = book[QStringLiteral("heights")].toObject();
    // Row 5 fits on one line, so it gets no custom height. Row 6's long description wraps to at
    // least two lines of 12 points each.
    QVERIFY(!heights.contains(QStringLiteral("5")));
    QVERIFY(heights[QStringLiteral("6")].toDouble() >= 2 * 12.0);

    // Borders on every cell from the heads to the last complaint.
    for (int r = 4; r <= 6; ++r)
        for (int c = 0; c < 14; ++c) {
            const QString ref = columnName(c) + QString::number(r);
            QVERIFY2(bordered(ref), qPrintable(ref));
        }
}

void TestListExport::sheetWidthsGiven() {
    // The list shows some columns wider than its layout string; the sheet keeps the layout's.
    controls::FlexGrid grid;
    setUpList(grid, kRows);
    QVector<int> layout;
    for (int c = 0; c < grid.cols(); ++c)
        layout << 1100 * (c + 1);
    const reception::ExportResult result =
        reception::exportComplaintList(grid, m_dir.filePath(QStringLiteral("宽度.xlsx")),
                                       QDate(2024, 1, 5), QStringLiteral("张三"), {}, layout);
    QVERIFY2(result.ok, qPrintable(result.error));
    const QJsonArray widths = readBack(result.path)[QStringLiteral("cols")].toArray();
    QCOMPARE(widths.size(), 14);
    for (int c = 0; c < 14; ++c)
        QVERIFY(qAbs(widths[c].toObject()[QStringLiteral("width")].toDouble() - 10 * (c + 1)) <
                1.0);
}

void TestListExport::fileChosenIsFileWritten_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("existing");
    // Only the last suffix of the file name is replaced or added. A dot in a folder name does not
    // count as an extension.
    QTest::newRow("extension replaced") << "a/表.xls"
                                        << "a/表.xlsx" << false;
    QTest::newRow("dot in a folder name") << "b.c/表"
                                          << "b.c/表.xlsx" << false;
    QTest::newRow("no extension") << "d/投诉信息表_20240105"
                                  << "d/投诉信息表_20240105.xlsx" << false;
    QTest::newRow("dots in the name") << "e/表.2024.01.xls"
                                      << "e/表.2024.01.xlsx" << false;
    QTest::newRow("existing longer file replaced") << "f/表.xlsx"
                                                   << "f/表.xlsx" << true;
}

void TestListExport::fileChosenIsFileWritten() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(bool, existing);
    // workbookPath is checked alone first, then the export's real output is compared with it.
    QCOMPARE(reception::workbookPath(chosen), written);

    const QString target = m_dir.filePath(written);
    QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
    // Colleagues open workbooks from shared folders: a new one gets what any new file gets,
    // a replaced one keeps what its owner gave it.
    QFile::Permissions expected;
    if (existing) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old file is 4 MiB (4 << 20 bytes), much longer than the new workbook. Reading the
        // new data back therefore shows that the file was fully replaced and not overwritten in
        // place.
        old.write(QByteArray(4 << 20, 'x'));
        old.close();
        // Owner read/write plus group read; the replacement must carry these exact permissions
        // over.
        QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        expected = QFile::permissions(target);
    } else {
        // A throwaway file shows what permissions a freshly created file gets here; the new
        // workbook must match it.
        QFile plain(m_dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        expected = plain.permissions();
        plain.remove();
    }
    controls::FlexGrid grid;
    setUpList(grid, kRows);
    const reception::ExportResult result = reception::exportComplaintList(
        grid, m_dir.filePath(chosen), QDate(2024, 1, 5), QStringLiteral("张三"));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(QFileInfo(result.path).absoluteFilePath(), QFileInfo(target).absoluteFilePath());
    const QJsonObject book = readBack(target);
    // B6 holds the second complaint's number, the last data written, so the whole list reached the
    // target.
    QCOMPARE(book[QStringLiteral("cells")]
                 .toObject()[QStringLiteral("B6")]
                 .toObject()[QStringLiteral("v")]
                 .toString(),
             QStringLiteral("00000013"));
    QCOMPARE(QFile::permissions(target), expected);
    // Nothing else is left in the folder.
    QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files),
             QStringList{QFileInfo(target).fileName()});
}

void TestListExport::failureLeavesNoFile_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("folderInTheWay");
    // In the first case the target's folder does not exist. In the second a folder already sits
    // where the workbook would go.
    QTest::newRow("folder missing") << "missing/表.xls" << false;
    QTest::newRow("a folder of that name") << "g/表.xls" << true;
}

void TestListExport::failureLeavesNoFile() {
    QFETCH(QString, chosen);
    QFETCH(bool, folderInTheWay);
    // The target is worked out with the same workbookPath rule, so it names the exact path the
    // export would write.
    const QString target = m_dir.filePath(reception::workbookPath(chosen));
    if (folderInTheWay)
        QVERIFY(QDir().mkpath(target));
    controls::FlexGrid grid;
    setUpList(grid, kRows);
    const reception::ExportResult result = reception::exportComplaintList(
        grid, m_dir.filePath(chosen), QDate(2024, 1, 5), QStringLiteral("张三"));
    // Failure must come with a message, and redraw must be back on just as after success.
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(grid.redraw());
    // A folder in the way survives the failure, and no file is created, renamed or left behind
    // beside it.
    QCOMPARE(QFileInfo(target).isDir(), folderInTheWay);
    const QDir folder(QFileInfo(target).absolutePath());
    QCOMPARE(folder.entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestListExport)
#include "tst_listexport.moc"
