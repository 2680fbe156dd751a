#pragma once
// The statistics window's data: four counts of the complaints recorded within a range of
// days (by office or department, by category, by channel, by processing status), each
// group with its count and its share of the total. Reads 投诉信息 only; writes nothing.

#include <QDate>
#include <QString>
#include <QVector>
#include <array>

namespace statistics {

// The four breakdowns, in the order of the window's panels and grids.
enum Breakdown { ByOffice = 0, ByCategory = 1, ByChannel = 2, ByStatus = 3 };
constexpr int kBreakdowns = 4;

// True when the range can be counted: the first day is not later than the last.
bool validRange(const QDate& first, const QDate& last);

// " WHERE (CONVERT(Char,投诉信息.投诉时间,112) BETWEEN 'yyyyMMdd' and 'yyyyMMdd')": the
// complaints whose time, as a calendar day, lies within the range (both days included).
QString rangeCondition(const QDate& first, const QDate& last);
// The statement of one breakdown over the range.
QString breakdownStatement(Breakdown which, const QDate& first, const QDate& last);
// The four breakdowns' counts in one statement and one pass over the range: the complaints
// counted by department, office, category, channel and status together (each with its
// office's name), which countsTables() adds up four ways. An index on those columns serves
// it without reading the table.
QString countsStatement(const QDate& first, const QDate& last);

// A share of the total in hundredths of a percent, rounded half up (1 of 3 gives 3333).
int shareHundredthsOfPercent(qint64 count, qint64 total);
// The share as shown in the grid: "33.33%". A total of 0 gives "0.00%".
QString shareText(qint64 count, qint64 total);

struct GroupCount {
    QString name; // the group's name, with its fallback when the database has none
    qint64 count = 0;
};

struct BreakdownTable {
    QVector<GroupCount> groups; // in the order the database returned them
    qint64 total = 0;           // sum of the counts
    QString shareText(int row) const { return statistics::shareText(groups.at(row).count, total); }
};

using Breakdowns = std::array<BreakdownTable, kBreakdowns>;

class StatisticsStore {
public:
    // One breakdown over the range, on the shared connection. Throws desk::DbError.
    BreakdownTable breakdown(Breakdown which, const QDate& first, const QDate& last) const;
    // All four, from one statement (countsStatement): either all come back or the error
    // is thrown. Each table holds the groups its own statement gives, with the same counts,
    // ordered by the group's columns (a missing value first).
    Breakdowns all(const QDate& first, const QDate& last) const;
};

} // namespace statistics
