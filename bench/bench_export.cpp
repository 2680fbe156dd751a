// Export of a long reception list to a workbook. Run: bench_export [rows] [folder]
// Times the export alone (the grid is filled first, outside the timing), median of three,
// against the bare write of the same texts into a workbook with libxlsxwriter: one string
// cell each, no formats, no row heights.

#include "benchreport.h"
#include "controls/flexgrid.h"
#include "reception/export/listexport.h"
#include "reception/listcolumns.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include <xlsxwriter.h>

namespace {

// The grid's texts, row by row, into a plain workbook.
bool bareWrite(const controls::FlexGrid& grid, const QString& path) {
    // QFile::encodeName turns the path into the local 8-bit file name encoding for the C library.
    // A null book means the file could not be created.
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    // A null name lets libxlsxwriter give the sheet its default name.
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // Writes every cell as a plain string, including row 0 (the header) and the zero-width
    // columns. No formats and no row heights are applied.
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c),
                                   grid.textMatrix(r, c).toUtf8().constData(), nullptr);
    // workbook_close() writes the file and frees the book. Any error code makes the benchmark
    // stop.
    return workbook_close(book) == LXW_NO_ERROR;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toUtf8());
    QApplication app(argc, argv);
    // A non-numeric first argument makes toInt() return 0, which leaves the grid with only its
    // header row. Without an argument, 10,000 rows are made.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    // The temporary folder is removed when main returns. Its path is used only when no folder
    // argument is given, so a folder argument keeps the files.
    QTemporaryDir dir;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.path();

    controls::FlexGrid grid;
    grid.setFormatString(reception::listcol::listLayout());
    // Keeps only row 0, the header row, so each addRow() below appends data row 1, 2, and so on.
    grid.setRows(1);
    // Every column from ColOwner through ColId gets width 0 before the fill, so the export runs
    // with those columns at zero width.
    for (int c = reception::listcol::ColOwner; c <= reception::listcol::ColId; ++c)
        grid.setColWidth(c, 0);
    // The whole fill runs with redraw off and stays outside the timed loop, so the figures hold
    // the export alone.
    grid.setRedraw(false);
    // Row i gives 15 cells, with column 0 holding the grid row number. For i = 5 the number is
    // "00000005", the day field is 1 + 5 % 28 = 6, written "06", and the hour is "05". Rows with i
    // % 3 == 0 get the unfinished status and an empty result and time.
    for (int i = 1; i <= rows; ++i) {
        const int r = grid.addRow();
        const QStringList cells = {
            QString::number(r),
            QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')),
            QStringLiteral("服务态度"),
            QStringLiteral("电话"),
            QStringLiteral("2024-01-%1 %2:30")
                .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                .arg(i % 24, 2, 10, QLatin1Char('0')),
            QStringLiteral("投诉人%1").arg(i),
            QStringLiteral("海景花园%1栋%2室").arg(i % 30).arg(i % 1000, 4, 10, QLatin1Char('0')),
            QStringLiteral("0755-%1").arg(i, 8, 10, QLatin1Char('0')),
            QStringLiteral("楼道灯坏了，已经三天没有修好，晚上出入很不方便，请尽快处理。"),
            QStringLiteral("01 海景花园"),
            QStringLiteral("王五"),
            i % 3 ? QStringLiteral("处理完成") : QStringLiteral("尚未受理"),
            i % 3 ? QStringLiteral("满意") : QString(),
            i % 3 ? QStringLiteral("2024-01-28 09:00") : QString(),
            QStringLiteral("查看")};
        // Only the first cells.size() columns are set; any further column keeps its empty text.
        for (int c = 0; c < cells.size(); ++c)
            grid.setTextMatrix(r, c, cells[c]);
    }
    grid.setRedraw(true);

    // Counts every progress callback across all three runs, so the printed figure is a total, not
    // a count per run.
    int calls = 0;
    std::vector<double> exportMs, bareMs;
    reception::ExportResult result;
    // Each run times the export and then the bare write, on the same unchanged grid. Each run
    // writes over the previous run's files.
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        result = reception::exportComplaintList(
            grid, folder + QStringLiteral("/投诉信息表_bench.xls"), QDate::currentDate(),
            QStringLiteral("张三"), [&](int, int) { ++calls; });
        // nsecsElapsed() / 1e6 keeps fractions of a millisecond.
        exportMs.push_back(timer.nsecsElapsed() / 1e6);
        // A failed export ends the program with exit code 1 before anything is reported.
        if (!result.ok) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(result.error));
            return 1;
        }
        timer.restart();
        if (!bareWrite(grid, folder + QStringLiteral("/bare.xlsx"))) {
            std::fprintf(stderr, "the bare workbook could not be written\n");
            return 1;
        }
        bareMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    // The size comes from the file the last run's export wrote.
    std::printf("export of %d rows: %lld bytes, %d progress calls in three runs\n", rows,
                static_cast<long long>(QFileInfo(result.path).size()), calls);
    std::fflush(stdout);
    bench::report({QStringLiteral("export of the reception list, %1 rows").arg(rows),
                   bench::median(exportMs), QStringLiteral("ms"), 2000,
                   QStringLiteral("bare workbook write"), bench::median(bareMs), QString(), 2});
    return bench::exitCode();
}
