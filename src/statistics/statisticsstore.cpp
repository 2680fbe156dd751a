/*
 * Builds the SQL that counts complaints within a day range and groups them four ways, then turns
 * the rows into BreakdownTables. breakdown() runs one breakdown's own grouped statement and keeps
 * the database's row order. all() runs countsStatement once, which groups by all six columns
 * together, and adds those fine groups up again into one ordered map per breakdown, keyed by that
 * breakdown's columns. groupName gives each group its display name, falling back to "其他" on nulls,
 * and the share helpers round in whole numbers.
 */
#include "statistics/statisticsstore.h"

#include "data/connection.h"

#include <map>
#include <optional>

namespace statistics {

namespace {

// The alias of COUNT(*) in every statement built here.
const QString kCount = QStringLiteral("sl");

// The field holding a breakdown's group name, and what stands for a group without one.
QString groupName(const desk::Recordset& rows, int r, Breakdown which) {
    switch (which) {
    case ByOffice:
        // Complaints of an office the settings do not know carry the recording
        // department's name; without either they are "其他", as in the other grids.
        if (!rows.isNull(r, QStringLiteral("GYD_Name")))
            return rows.text(r, QStringLiteral("GYD_Name"));
        if (!rows.isNull(r, QStringLiteral("部门名称")))
            return rows.text(r, QStringLiteral("部门名称"));
        return QStringLiteral("其他");
    // These three breakdowns are named by their single column. A null becomes "其他", so in all() a
    // null group and a stored "其他" stay separate groups that share one name.
    case ByCategory:
    case ByChannel:
    case ByStatus: {
        const QString field = which == ByCategory  ? QStringLiteral("投诉类别")
                              : which == ByChannel ? QStringLiteral("投诉方式")
                                                   : QStringLiteral("处理状态");
        return rows.isNull(r, field) ? QStringLiteral("其他") : rows.text(r, field);
    }
    }
    // Reached only for a value outside the four breakdowns, which gets an empty name.
    return QString();
}

} // namespace

bool validRange(const QDate& first, const QDate& last) {
    // A null or invalid day fails the check; the first and last days may be the same.
    return first.isValid() && last.isValid() && first <= last;
}

QString rangeCondition(const QDate& first, const QDate& last) {
    // yyyyMMdd is the form of CONVERT style 112, so BETWEEN compares text that orders like the
    // days themselves, with both ends included.
    const QString d1 = first.toString(QStringLiteral("yyyyMMdd"));
    const QString d2 = last.toString(QStringLiteral("yyyyMMdd"));
    return QStringLiteral(" WHERE (CONVERT(Char,投诉信息.投诉时间,112) BETWEEN '") +
           desk::sqlText(d1) + QStringLiteral("' and '") + desk::sqlText(d2) +
           QStringLiteral("')");
}

QString breakdownStatement(Breakdown which, const QDate& first, const QDate& last) {
    const QString condition = rangeCondition(first, last);
    switch (which) {
    // Groups by department number and name as well as office, so two departments with the same
    // name stay separate rows. The outer join keeps complaints whose office code matches no 设置管理处
    // row, with a null GYD_Name.
    case ByOffice:
        return QStringLiteral("SELECT COUNT(*) AS sl, 投诉信息.部门编号, 投诉信息.部门名称, "
                              "投诉信息.管理处代号, 设置管理处.GYD_Name") +
               QStringLiteral(" FROM 投诉信息 LEFT OUTER JOIN 设置管理处 ON 投诉信息.管理处代号 = "
                              "设置管理处.GYD_DH") +
               condition +
               QStringLiteral(" GROUP BY 投诉信息.部门编号, 投诉信息.部门名称, "
                              "投诉信息.管理处代号, 设置管理处.GYD_Name");
    case ByCategory:
        return QStringLiteral("SELECT COUNT(*) AS sl, 投诉类别") + QStringLiteral(" FROM 投诉信息 ") +
               condition + QStringLiteral(" GROUP BY 投诉类别");
    case ByChannel:
        return QStringLiteral("SELECT COUNT(*) AS sl, 投诉方式") + QStringLiteral(" FROM 投诉信息 ") +
               condition + QStringLiteral(" GROUP BY 投诉方式");
    case ByStatus:
        return QStringLiteral("SELECT COUNT(*) AS sl, 处理状态") + QStringLiteral(" FROM 投诉信息 ") +
               condition + QStringLiteral(" GROUP BY 处理状态");
    }
    return QString();
}

// The complaints are grouped once by all six columns. The office names are joined to the grouped
// rows afterwards, so the lookup happens per group rather than per complaint.
QString countsStatement(const QDate& first, const QDate& last) {
    const QString columns = QStringLiteral("部门编号, 部门名称, 管理处代号, 投诉类别, 投诉方式, 处理状态");
    return QStringLiteral("SELECT G.sl, G.部门编号, G.部门名称, G.管理处代号, G.投诉类别, G.投诉方式, "
                          "G.处理状态, 设置管理处.GYD_Name") +
           QStringLiteral(" FROM (SELECT COUNT(*) AS sl, ") + columns +
           QStringLiteral(" FROM 投诉信息") + rangeCondition(first, last) +
           QStringLiteral(" GROUP BY ") + columns + QStringLiteral(") AS G") +
           QStringLiteral(" LEFT OUTER JOIN 设置管理处 ON G.管理处代号 = 设置管理处.GYD_DH");
}

// Zero or negative input gives 0. For example, 1 of 3 gives (20000 + 3) / 6 = 3333 and 2 of 3
// gives 40003 / 6 = 6667. An exact half, 1 of 20000, gives 40000 / 40000 = 1.
int shareHundredthsOfPercent(qint64 count, qint64 total) {
    if (total <= 0 || count <= 0)
        return 0;
    // count / total × 10000, rounded half up, in whole numbers so that no binary fraction
    // decides a rounding.
    return int((count * 20000 + total) / (2 * total));
}

// 3333 gives "33.33%", 5 gives "0.05%", and 10000 gives "100.00%". The fraction is padded to two
// digits.
QString shareText(qint64 count, qint64 total) {
    const int h = shareHundredthsOfPercent(count, total);
    return QString::number(h / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(h % 100, 2, 10, QLatin1Char('0')) + QLatin1Char('%');
}

BreakdownTable StatisticsStore::breakdown(Breakdown which, const QDate& first,
                                          const QDate& last) const {
    // A failed query throws desk::DbError out of this method, and no table is returned.
    const desk::Recordset rows =
        Connection::SharedConnection().query(breakdownStatement(which, first, last));
    BreakdownTable table;
    table.groups.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        GroupCount group;
        group.name = groupName(rows, r, which);
        group.count = rows.value(r, kCount).toLongLong();
        // The total is the sum of the returned groups, which is what the shares divide by.
        table.total += group.count;
        table.groups.append(group);
    }
    return table;
}

Breakdowns StatisticsStore::all(const QDate& first, const QDate& last) const {
    const desk::Recordset rows =
        Connection::SharedConnection().query(countsStatement(first, last));
    // A group of a breakdown is the values of its columns, a null apart from every text;
    // groups are kept in the order of those values, as a GROUP BY returns them.
    using Key = QVector<std::optional<QString>>;
    // Compares the entries in turn: a null sorts before any text, and texts compare
    // case-sensitively by code unit. So {null} < {""} < {"A"} < {"a"}. Keys in one map all have
    // the same length, so the size test only ends ties.
    struct KeyLess {
        bool operator()(const Key& a, const Key& b) const {
            for (int i = 0; i < a.size() && i < b.size(); ++i) {
                if (a[i] == b[i])
                    continue;
                // Both entries null were already equal above, so here exactly one is null, and a
                // null a is the smaller.
                if (!a[i] || !b[i])
                    return !a[i];
                return QString::compare(*a[i], *b[i], Qt::CaseSensitive) < 0;
            }
            return a.size() < b.size();
        }
    };
    // The office key includes GYD_Name, matching the columns breakdownStatement groups that
    // breakdown by.
    static const QStringList keyColumns[kBreakdowns] = {
        {QStringLiteral("部门编号"), QStringLiteral("部门名称"), QStringLiteral("管理处代号"),
         QStringLiteral("GYD_Name")},
        {QStringLiteral("投诉类别")},
        {QStringLiteral("投诉方式")},
        {QStringLiteral("处理状态")}};
    struct Group {
        QString name;
        qint64 count = 0;
    };
    std::map<Key, Group, KeyLess> groups[kBreakdowns];
    for (int r = 0; r < rows.size(); ++r) {
        // Each fine row's count is added once to each of the four breakdowns.
        const qint64 count = rows.value(r, kCount).toLongLong();
        for (int b = 0; b < kBreakdowns; ++b) {
            Key key;
            for (const QString& column : keyColumns[b])
                key.append(rows.isNull(r, column) ? std::nullopt
                                                  : std::optional<QString>(rows.text(r, column)));
            // operator[] inserts a zeroed group on first sight. COUNT(*) is at least 1, so a count
            // of 0 means the group is new. Every row of a group has the same key columns, so the
            // first row's name serves for all.
            Group& g = groups[b][key];
            if (g.count == 0)
                g.name = groupName(rows, r, Breakdown(b));
            g.count += count;
        }
    }
    Breakdowns out;
    // The map's iteration follows KeyLess, so the groups come out in key order rather than the
    // order the rows arrived.
    for (int b = 0; b < kBreakdowns; ++b) {
        out[b].groups.reserve(int(groups[b].size()));
        for (const auto& [key, g] : groups[b]) {
            out[b].groups.append(GroupCount{g.name, g.count});
            out[b].total += g.count;
        }
    }
    return out;
}

} // namespace statistics
