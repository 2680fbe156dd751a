// The statistics store: the range check, the statements, the shares, and the four
// breakdowns on SQLite.

#include "statisticsfixture.h"
#include "statistics/statisticsstore.h"

#include <QtTest>

using namespace statistics;

// Checks the statistics store against a SQLite fixture database that is created once in
// initTestCase and again at the end of allFourOrNone, so every test reads the same rows. The
// helpers that need no database come first: validRange for the order of the dates, rangeCondition
// and breakdownStatement for the exact SQL text, and shareText for the percentage strings. The
// breakdown tests then run each statement through StatisticsStore and compare its groups as sorted
// name=count strings. The one-pass tests check that all() gives, for each breakdown, the same
// groups, order and total as a separate breakdown() call, and that all() throws when a table is
// missing.
class TestStatisticsStore : public QObject {
    Q_OBJECT

private:
    // Created in initTestCase and again after allFourOrNone has built a copy without the office
    // table, so the tests after it read the full fixture.
    StatisticsDb m_db;

    // "name=count" of each group, sorted (the database's order is its own).
    static QStringList groups(const BreakdownTable& t) {
        QStringList out;
        for (const GroupCount& g : t.groups)
            out << g.name + QLatin1Char('=') + QString::number(g.count);
        // Sorting makes the comparison independent of row order, while duplicate names, such as
        // two rows for one office, stay as separate entries.
        out.sort();
        return out;
    }

private slots:
    void initTestCase() { QVERIFY(m_db.create()); }

    // Equal days are valid, and only a first day later than the last fails, including across a
    // year: 2026-01-01 comes after 2025-12-31.
    void range_data() {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<bool>("valid");
        QTest::newRow("same day") << QDate(2026, 3, 1) << QDate(2026, 3, 1) << true;
        QTest::newRow("ordered") << QDate(2026, 2, 28) << QDate(2026, 3, 1) << true;
        QTest::newRow("first after last") << QDate(2026, 3, 2) << QDate(2026, 3, 1) << false;
        QTest::newRow("across a year") << QDate(2026, 1, 1) << QDate(2025, 12, 31) << false;
    }
    void range() {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(bool, valid);
        QCOMPARE(validRange(first, last), valid);
    }

    // The text must match exactly, spaces included: the category statement has two spaces before
    // WHERE because rangeCondition starts with a space. The dates are written yyyyMMdd, so 1 March
    // 2026 becomes '20260301'.
    void statementText() {
        const QDate first(2026, 3, 1), last(2026, 3, 9);
        QCOMPARE(rangeCondition(first, last),
                 QStringLiteral(" WHERE (CONVERT(Char,投诉信息.投诉时间,112) BETWEEN '20260301' "
                                "and '20260309')"));
        QCOMPARE(breakdownStatement(ByCategory, first, last),
                 QStringLiteral("SELECT COUNT(*) AS sl, 投诉类别 FROM 投诉信息  WHERE "
                                "(CONVERT(Char,投诉信息.投诉时间,112) BETWEEN '20260301' and "
                                "'20260309') GROUP BY 投诉类别"));
        // In the office statement the LEFT OUTER JOIN comes before the range condition, so the
        // WHERE follows the join, and the grouping keeps the department columns as well as the
        // office columns.
        QCOMPARE(breakdownStatement(ByOffice, first, last),
                 QStringLiteral("SELECT COUNT(*) AS sl, 投诉信息.部门编号, 投诉信息.部门名称, "
                                "投诉信息.管理处代号, 设置管理处.GYD_Name FROM 投诉信息 LEFT OUTER "
                                "JOIN 设置管理处 ON 投诉信息.管理处代号 = 设置管理处.GYD_DH") +
                     rangeCondition(first, last) +
                     QStringLiteral(" GROUP BY 投诉信息.部门编号, 投诉信息.部门名称, "
                                    "投诉信息.管理处代号, 设置管理处.GYD_Name"));
    }

    // The expected strings: 1/3 gives 33.33%, 2/3 = 0.6666… gives 66.67%, 1/16 gives 6.25%,
    // 1/30000 gives 0.00%, 7/7 gives 100.00%, a zero total gives 0.00% with no division, and
    // counts past 32 bits still give 33.33%.
    void shares_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("third") << qint64(1) << qint64(3) << "33.33%";
        QTest::newRow("two thirds round up") << qint64(2) << qint64(3) << "66.67%";
        QTest::newRow("half of a hundredth rounds up") << qint64(1) << qint64(16) << "6.25%";
        QTest::newRow("tiny") << qint64(1) << qint64(30000) << "0.00%";
        QTest::newRow("whole") << qint64(7) << qint64(7) << "100.00%";
        QTest::newRow("no total") << qint64(0) << qint64(0) << "0.00%";
        QTest::newRow("large counts") << qint64(33333333333) << qint64(100000000000) << "33.33%";
    }
    void shares() {
        QFETCH(qint64, count);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        QCOMPARE(shareText(count, total), text);
    }

    // Every breakdown over the days of the fixture.
    void breakdowns_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QStringList>("expected");
        // Over d1..d3 the fixture holds six complaints, as sharesOfATable and allFourOrNone check,
        // and April holds none.
        const QDate d1(2026, 3, 1), d2(2026, 3, 2), d3(2026, 3, 3);
        // A single day takes its first and its last second, the voided complaint included.
        QTest::newRow("single day, by category") << int(ByCategory) << d1 << d1
                                                 << QStringList{"其他=1", "环境卫生=1"};
        QTest::newRow("single day, by channel") << int(ByChannel) << d1 << d1
                                                << QStringList{"其他=1", "电话=1"};
        QTest::newRow("single day, by status") << int(ByStatus) << d1 << d1
                                               << QStringList{"处理完成=1", "尚未受理=1"};
        // The office's name; an unknown office shows the recording department's name; one
        // office recorded by two departments gives two rows; neither gives 其他.
        QTest::newRow("by office") << int(ByOffice) << d1 << d3
                                   << QStringList{"其他=1", "工程部=1", "滨江花园=1", "滨江花园=1",
                                                  "翠苑小区=2"};
        // On 2 March one complaint has no status and is grouped as 其他, beside two complaints
        // marked 已受理.
        QTest::newRow("status without a value") << int(ByStatus) << d2 << d2
                                                << QStringList{"其他=1", "已受理=2"};
        // A range with no rows gives an empty list of groups, and the sum check in breakdowns then
        // expects a total of zero.
        QTest::newRow("no complaints") << int(ByCategory) << QDate(2026, 4, 1)
                                       << QDate(2026, 4, 30) << QStringList{};
    }
    // Besides the groups, total must equal the sum of the group counts for every row, including
    // the empty range where both are zero.
    void breakdowns() {
        QFETCH(int, which);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QStringList, expected);
        // The data column holds an int, so it is cast back to Breakdown before the call.
        const BreakdownTable t = StatisticsStore().breakdown(Breakdown(which), first, last);
        QCOMPARE(groups(t), expected);
        qint64 sum = 0;
        for (const GroupCount& g : t.groups)
            sum += g.count;
        QCOMPARE(t.total, sum);
    }

    // Three equal groups show 33.33% each: the shares need not add up to 100%.
    void sharesOfATable() {
        const BreakdownTable t = StatisticsStore().breakdown(ByChannel, QDate(2026, 3, 1),
                                                             QDate(2026, 3, 3));
        // Six complaints in three groups of two: each share is 2 of 6, which gives 33.33%, so the
        // three shares add up to 99.99%.
        QCOMPARE(t.total, qint64(6));
        QStringList shown;
        for (int r = 0; r < t.groups.size(); ++r)
            shown << t.groups.at(r).name + QLatin1Char(' ') + t.shareText(r);
        shown.sort();
        QCOMPARE(shown, (QStringList{"其他 33.33%", "来访 33.33%", "电话 33.33%"}));
    }

    // The four tables read in one pass hold what each breakdown's own statement gives: the
    // same groups (nulls, unknown offices, an office of two departments), the same counts,
    // in the same order.
    void onePassGivesTheFourStatementsTables_data() {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("single day") << QDate(2026, 3, 1) << QDate(2026, 3, 1);
        QTest::newRow("every day of the fixture") << QDate(2026, 2, 1) << QDate(2026, 3, 31);
        QTest::newRow("no complaints") << QDate(2026, 4, 1) << QDate(2026, 4, 30);
    }
    void onePassGivesTheFourStatementsTables() {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        // all() is compared with one breakdown() call per table, without sorting either list, so
        // the order of the groups must match as well as their counts.
        const Breakdowns all = StatisticsStore().all(first, last);
        // Indexes 0 to kBreakdowns - 1 are cast to Breakdown, so each index of all() must line up
        // with the breakdown of the same value.
        for (int which = 0; which < kBreakdowns; ++which) {
            const BreakdownTable own = StatisticsStore().breakdown(Breakdown(which), first, last);
            QStringList expected, found;
            for (const GroupCount& g : own.groups)
                expected << g.name + QLatin1Char('=') + QString::number(g.count);
            for (const GroupCount& g : all[which].groups)
                found << g.name + QLatin1Char('=') + QString::number(g.count);
            QCOMPARE(found, expected);
            QCOMPARE(all[which].total, own.total);
        }
    }

    void allFourOrNone() {
        // Each table over 1–3 March groups the same six complaints, so all four totals are 6.
        const Breakdowns all = StatisticsStore().all(QDate(2026, 3, 1), QDate(2026, 3, 3));
        for (const BreakdownTable& t : all)
            QCOMPARE(t.total, qint64(6));
        StatisticsDb broken;
        // The office table is dropped from this database, so the office statement's join cannot
        // run, and all() must throw desk::DbError instead of returning the other three tables.
        QVERIFY(broken.create({QStringLiteral("DROP TABLE 设置管理处")}));
        QVERIFY_THROWS_EXCEPTION(desk::DbError,
                                 StatisticsStore().all(QDate(2026, 3, 1), QDate(2026, 3, 3)));
        QVERIFY(m_db.create());
    }
};

// No widget is built, so a core application is enough for the database.
QTEST_GUILESS_MAIN(TestStatisticsStore)
#include "tst_statisticsstore.moc"
