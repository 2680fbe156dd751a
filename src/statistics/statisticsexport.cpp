/*
 * Writes the four statistics tables into one worksheet of an .xlsx workbook with libxlsxwriter.
 * The workbook is built in the part file of a desk::ReplacingFile, closed, and only then committed
 * over the chosen path. Each table takes kTableColumns columns plus a blank one, so table t starts
 * at column t × kTableStride, while the row positions are fixed by the row constants. The cell
 * formats are made once per workbook, and the group-name fill formats are cached per colour so
 * that the tables share them.
 */
#include "statistics/statisticsexport.h"

#include "data/replacingfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <xlsxwriter.h>

namespace statistics {

namespace {

const char* const kFont = "微软雅黑";
constexpr lxw_color_t kHeadFill = 0xC0C0FF;
// Columns of one table and the blank column after it.
constexpr int kTableColumns = 4;
// Table t starts at column t × 5, so for example table 2 starts at column 10 and fills columns 10
// to 13.
constexpr int kTableStride = kTableColumns + 1;
// Widths of the sequence, name, count and share columns, in the library's character-based column
// units.
constexpr double kColumnWidths[kTableColumns] = {5, 22, 9, 9};
// Sheet rows: title, range, (blank), table titles, heads, data.
constexpr lxw_row_t kTitleRow = 0, kRangeRow = 1, kTableTitleRow = 3, kHeadRow = 4,
                    kFirstDataRow = 5;

// Excel cells hold at most 32767 characters. The returned bytes must stay alive while the library
// call reads constData(), which a temporary does until the end of the call expression.
QByteArray utf8(const QString& text) {
    return text.left(32767).toUtf8();
}

// Every format shares the font and the size 10. The formats belong to the workbook and live until
// workbook_close.
lxw_format* baseFormat(lxw_workbook* book, bool bordered) {
    lxw_format* f = workbook_add_format(book);
    format_set_font_name(f, kFont);
    format_set_font_size(f, 10);
    if (bordered)
        format_set_border(f, LXW_BORDER_THIN);
    return f;
}

// Packs the channels into 0xRRGGBB, 8 bits each: (255, 128, 0) gives 0xFF8000.
lxw_color_t sheetColour(const Rgb& c) {
    return lxw_color_t((c.red << 16) | (c.green << 8) | c.blue);
}

// "33.33%" as the fraction 0.3333; false when the text is no share.
bool shareValue(const QString& text, double* out) {
    QString t = text.trimmed();
    if (!t.endsWith(QLatin1Char('%')))
        return false;
    t.chop(1);
    bool ok = false;
    // Non-numeric text before the sign, such as "abc%" or a bare "%", fails here and leaves *out
    // untouched.
    const double v = t.toDouble(&ok);
    if (ok)
        *out = v / 100.0;
    return ok;
}

} // namespace

// The day is written as yyyyMMdd, so proposed names sort by day.
QString proposedWorkbookName(const QDate& today) {
    return QStringLiteral("投诉信息统计_") + today.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".xlsx");
}

// The test ignores case, so "a.XLSX" is kept as it is, while "a.xls" becomes "a.xls.xlsx".
QString statisticsWorkbookPath(const QString& chosenPath) {
    if (chosenPath.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return chosenPath;
    return chosenPath + QStringLiteral(".xlsx");
}

WorkbookResult writeStatisticsWorkbook(const QString& chosenPath, const QDate& first,
                                       const QDate& last, const QVector<SheetTable>& tables) {
    WorkbookResult result;
    // The path is set before any check, so even a failed result names the file that would have
    // been written.
    result.path = statisticsWorkbookPath(chosenPath.trimmed());
    const QFileInfo target(result.path);
    // A blank name, or one that is only ".xlsx", has an empty base name and is refused before any
    // file is touched.
    if (chosenPath.trimmed().isEmpty() || target.completeBaseName().isEmpty()) {
        result.error = QStringLiteral("没有文件名");
        return result;
    }
    // The workbook goes to partPath(); the target changes only at commit() below, so any early
    // return leaves it as it was.
    desk::ReplacingFile part;
    if (!part.begin(result.path, &result.error))
        return result;

    const QByteArray partName = QFile::encodeName(part.partPath());
    const QByteArray tmpDir = QFile::encodeName(QDir::tempPath());
    // No constant-memory mode, the system temp directory for the library's scratch files, and no
    // zip64. tmpDir must outlive workbook_close, which it does within this scope.
    lxw_workbook_options options = {LXW_FALSE, const_cast<char*>(tmpDir.constData()), LXW_FALSE};
    lxw_workbook* book = workbook_new_opt(partName.constData(), &options);
    // A null book is reported with the library's allocation-failure text.
    if (!book) {
        result.error = QString::fromUtf8(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));
        return result;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "投诉信息统计");
    // Printed: A4 landscape, the four tables side by side on one page width, so that the
    // title over them is on the first page.
    worksheet_set_paper(sheet, 9);
    worksheet_set_landscape(sheet);
    // One page wide and any number of pages tall.
    worksheet_fit_to_pages(sheet, 1, 0);

    lxw_format* title = baseFormat(book, false);
    format_set_bold(title);
    format_set_font_size(title, 14);
    format_set_align(title, LXW_ALIGN_CENTER);
    lxw_format* plain = baseFormat(book, false);
    lxw_format* tableTitle = baseFormat(book, false);
    format_set_bold(tableTitle);
    format_set_align(tableTitle, LXW_ALIGN_CENTER);
    lxw_format* head = baseFormat(book, true);
    format_set_align(head, LXW_ALIGN_CENTER);
    format_set_bg_color(head, kHeadFill);
    lxw_format* cell = baseFormat(book, true);
    lxw_format* share = baseFormat(book, true);
    format_set_num_format(share, "0.00%");

    // The last column of the last table. Four tables give 4 × 5 − 2 = 18, the end of table 3
    // (columns 15 to 18). With no tables, max(−2, 3) = 3 keeps the title four columns wide.
    const int lastCol = qMax(int(tables.size()) * kTableStride - 2, kTableColumns - 1);
    worksheet_merge_range(sheet, kTitleRow, 0, kTitleRow, lxw_col_t(lastCol), "投诉信息统计", title);
    const QByteArray range = utf8(QStringLiteral("投诉日期范围：") +
                                  first.toString(QStringLiteral("yyyy-MM-dd")) +
                                  QStringLiteral(" 至 ") + last.toString(QStringLiteral("yyyy-MM-dd")));
    worksheet_write_string(sheet, kRangeRow, 0, range.constData(), plain);

    // Fills of the group names, one format per colour used.
    QHash<lxw_color_t, lxw_format*> fills;
    for (int t = 0; t < tables.size(); ++t) {
        const SheetTable& table = tables.at(t);
        const lxw_col_t left = lxw_col_t(t * kTableStride);
        for (int c = 0; c < kTableColumns; ++c)
            worksheet_set_column(sheet, left + c, left + c, kColumnWidths[c], nullptr);
        worksheet_merge_range(sheet, kTableTitleRow, left, kTableTitleRow, left + kTableColumns - 1,
                              utf8(table.title).constData(), tableTitle);
        for (int c = 0; c < kTableColumns; ++c)
            worksheet_write_string(sheet, kHeadRow, left + c,
                                   utf8(table.heads.value(c).trimmed()).constData(), head);
        for (int r = 0; r < table.rows.size(); ++r) {
            const SheetRow& row = table.rows.at(r);
            const lxw_row_t at = lxw_row_t(kFirstDataRow + r);
            lxw_format* nameFormat = cell;
            // A colour whose red part is 0 gets no fill even if green or blue is set, since red 0
            // marks "none".
            if (row.colour.red > 0) {
                const lxw_color_t colour = sheetColour(row.colour);
                // QHash::value gives nullptr for an unseen colour, so each distinct colour creates
                // one format that every table then reuses.
                nameFormat = fills.value(colour);
                if (!nameFormat) {
                    nameFormat = baseFormat(book, true);
                    format_set_bg_color(nameFormat, colour);
                    fills.insert(colour, nameFormat);
                }
            }
            // The sequence number is written from the row index, not from the grid's text.
            worksheet_write_number(sheet, at, left, r + 1, cell);
            worksheet_write_string(sheet, at, left + 1, utf8(row.name).constData(), nameFormat);
            worksheet_write_number(sheet, at, left + 2, double(row.count), cell);
            double fraction = 0;
            // A share such as "33.33%" becomes the number 0.3333 shown with the 0.00% format, so
            // the sheet can compute with it. Text that is not a share is copied as a string.
            if (shareValue(row.share, &fraction))
                worksheet_write_number(sheet, at, left + 3, fraction, share);
            else
                worksheet_write_string(sheet, at, left + 3, utf8(row.share).constData(), cell);
        }
    }

    // Closing writes the whole file and frees the book and its formats. On an error the target is
    // untouched because nothing has been committed.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        result.error = QString::fromUtf8(lxw_strerror(closed));
        return result;
    }
    // Commit replaces the target with the finished part file and sets the error text if it cannot.
    if (!part.commit(&result.error))
        return result;
    result.ok = true;
    return result;
}

} // namespace statistics
