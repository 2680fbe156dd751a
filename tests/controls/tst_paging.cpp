// Arithmetic of the paged lists: pages for a number of rows, the rows of a page, the page of
// a row, the page size of a grid.

#include "controls/paging.h"

#include <QtTest>

class TestPaging : public QObject {
    Q_OBJECT

private slots:
    void pages_data();
    void pages();
    void pageSize_data();
    void pageSize();
};

void TestPaging::pages_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastPageRows");
    QTest::newRow("no rows") << 0 << 10 << 0 << 0;
    QTest::newRow("one row") << 1 << 10 << 1 << 1;
    QTest::newRow("exact multiple") << 30 << 10 << 3 << 10;
    // 31 rows by 10: three full pages, and a fourth holding row 31 alone.
    QTest::newRow("remainder") << 31 << 10 << 4 << 1;
    // A page size of 0 counts as 1, so 3 rows make 3 pages of one row each.
    QTest::newRow("page size 0 counts as 1") << 3 << 0 << 3 << 1;
    // 10,000 = 285 × 35 + 25, so 285 full pages and a last one of 25 rows.
    QTest::newRow("10,000 rows by 35") << 10000 << 35 << 286 << 25;
}

void TestPaging::pages() {
    QFETCH(int, rows);
    QFETCH(int, pageSize);
    QFETCH(int, pages);
    QFETCH(int, lastPageRows);
    QCOMPARE(controls::pageCount(rows, pageSize), pages);
    if (pages == 0)
        return;
    // The same 0-to-1 rule that pageCount applies, used for the grid-row bounds below.
    const int size = qMax(1, pageSize);
    // every row lies on the page that shows it, in the grid row that shows it
    for (int row = 1; row <= rows; ++row) {
        const int page = controls::pageOfCacheRow(row, pageSize);
        QVERIFY(page >= 1 && page <= pages);
        // Grid rows are 1-based within a page: the page's first cache row is grid row 1.
        const int gridRow = row - controls::firstCacheRow(page, pageSize) + 1;
        QVERIFY(gridRow >= 1 && gridRow <= size);
        // cacheRow must undo the split into page and grid row.
        QCOMPARE(controls::cacheRow(page, pageSize, gridRow), row);
    }
    QCOMPARE(rows - controls::firstCacheRow(pages, pageSize) + 1, lastPageRows);
}

void TestPaging::pageSize_data() {
    QTest::addColumn<int>("gridHeight");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("reserved");
    QTest::addColumn<int>("size");
    QTest::newRow("ten rows high") << 2400 << 240 << 0 << 10;
    QTest::newRow("ten rows high, one reserved") << 2400 << 240 << 1 << 9;
    // 2639 / 240 is 10.99; the partial row is dropped.
    QTest::newRow("part of a row does not count") << 2639 << 240 << 0 << 10;
    // The size never falls below 1: a grid lower than one row, a single row taken by the reserve,
    // and a zero row height each give 1.
    QTest::newRow("grid lower than a row") << 100 << 240 << 0 << 1;
    QTest::newRow("one row high, one reserved") << 240 << 240 << 1 << 1;
    QTest::newRow("no height at all") << 0 << 0 << 1 << 1;
}

void TestPaging::pageSize() {
    QFETCH(int, gridHeight);
    QFETCH(int, rowHeight);
    QFETCH(int, reserved);
    QFETCH(int, size);
    QCOMPARE(controls::pageSizeForHeight(gridHeight, rowHeight, reserved), size);
}

QTEST_APPLESS_MAIN(TestPaging)
#include "tst_paging.moc"
