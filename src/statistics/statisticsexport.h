#pragma once
// The four statistics tables as one spreadsheet workbook (.xlsx): a title, the range of
// days, and the tables side by side as in the window, each group name on its chart colour.

#include "statistics/colourtable.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace statistics {

struct SheetRow {
    QString name;
    qint64 count = 0;
    QString share; // as the grid shows it, "33.33%"
    Rgb colour;    // behind the name; red 0 for none
};

struct SheetTable {
    QString title;
    QStringList heads; // the grid's column captions
    QVector<SheetRow> rows;
};

struct WorkbookResult {
    bool ok = false;
    QString path;  // the file written
    QString error; // why not, when not
};

// What the save dialog proposes: "投诉信息统计_" + the day as yyyymmdd + ".xlsx".
QString proposedWorkbookName(const QDate& today);
// The file written for the name chosen: ".xlsx" added unless the name ends with it.
QString statisticsWorkbookPath(const QString& chosenPath);

// Writes the workbook, replacing a file of that name. The file appears only when complete;
// on failure a file that was there stays as it was.
WorkbookResult writeStatisticsWorkbook(const QString& chosenPath, const QDate& first,
                                       const QDate& last, const QVector<SheetTable>& tables);

} // namespace statistics
