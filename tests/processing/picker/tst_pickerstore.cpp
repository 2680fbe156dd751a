// The organisation reads on a real database, and the tree built from them, guarded against
// rings and repeated codes.

#include "pickerfixture.h"
#include "processing/picker/pickerstore.h"

#include <QtTest>

using picker::Department;

namespace {
// "code@depth<parent" for each tree entry, in order.
QStringList outline(const QVector<picker::TreeEntry>& forest) {
    // For example, D4 two levels down under D2 gives "D4@2<D2".
    QStringList out;
    for (const auto& e : forest)
        out << e.department.code + QLatin1Char('@') + QString::number(e.depth) + QLatin1Char('<') +
                   e.parentCode;
    return out;
}
} // namespace

class TestPickerStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_db.create()); }

    void departmentsUnderTheirCurrentParent() {
        // Reads through the shared connection opened in initTestCase.
        const QVector<Department> all = picker::PickerStore().departments();
        QStringList rows;
        for (const Department& d : all)
            rows << d.code + QLatin1Char(':') + d.name + QLatin1Char('<') + d.parentCode;
        // D3 has ended; D2's later parent row wins; D1 has no parent row at all.
        QCOMPARE(rows, QStringList({"D1:客服中心<", "D2:工程部<D1", "D4:维修班<D2", "D5:旧班组<D3",
                                    "D9:总经办<"}));
        // A department under an ended one does not reach the tree.
        QCOMPARE(outline(picker::departmentForest(all)),
                 QStringList({"D1@0<", "D2@1<D1", "D4@2<D2", "D9@0<"}));
    }

    void positionsHeadsFirstWithHolders() {
        const QVector<picker::Position> positions = picker::PickerStore().positions("D1");
        QStringList lines;
        for (const auto& p : positions)
            lines << p.line();
        QCOMPARE(positions.size(), 3); // the ended position is absent
        QCOMPARE(lines.first(), QStringLiteral("12 主管 [李四]"));
        QVERIFY(positions.first().head);
        QVERIFY(lines.contains("11 接待员 [张三]"));
        QVERIFY(lines.contains("13 夜班 []")); // vacant
        // A code made of quotes matches no department, so no positions come back.
        QVERIFY(picker::PickerStore().positions("D1' OR '1'='1").isEmpty());
    }

    void forestGuards_data() {
        QTest::addColumn<QStringList>("rows"); // code<parent
        QTest::addColumn<QStringList>("expected");
        // Each row is "code<parent"; an empty parent makes a root.
        QTest::newRow("children in given order, depth first")
            << QStringList{"A<", "B<A", "C<A", "D<B", "E<"}
            << QStringList{"A@0<", "B@1<A", "D@2<B", "C@1<A", "E@0<"};
        QTest::newRow("own parent") << QStringList{"A<", "B<B"} << QStringList{"A@0<", "B@0<"};
        // A ring with no root is still shown. True roots come first; the ring is then broken at
        // its first listed member, A, which becomes a root at depth 0, and X hangs under B.
        QTest::newRow("ring with a branch")
            << QStringList{"A<C", "B<A", "C<B", "X<B", "R<"}
            << QStringList{"R@0<", "A@0<", "B@1<A", "C@2<B", "X@2<B"};
        // The first row for a repeated code decides its parent: B stays under A, and the second
        // row, B<C, is ignored, so C ends up under B.
        QTest::newRow("repeated code, two parents forming a ring")
            << QStringList{"A<", "B<A", "B<C", "C<B"} << QStringList{"A@0<", "B@1<A", "C@2<B"};
        // A first row whose parent is missing gives way to a later row for the same code.
        QTest::newRow("repeated code, first parent not listed")
            << QStringList{"A<", "B<Z", "B<A"} << QStringList{"A@0<", "B@1<A"};
        // A department whose parent is missing is dropped together with everything under it.
        QTest::newRow("parent not listed") << QStringList{"A<Z", "B<A"} << QStringList{};
    }
    void forestGuards() {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, expected);
        QVector<Department> all;
        for (const QString& r : rows)
            all.append({r.section('<', 0, 0), QStringLiteral("n"), r.section('<', 1)});
        QCOMPARE(outline(picker::departmentForest(all)), expected);
    }

    void choiceCode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        // The code is the text before the first blank, and only when both it and the following
        // name are non-empty. So "D2 工程 部" gives D2, while "D1 " gives nothing.
        QTest::newRow("department") << "D1 客服中心"
                                    << "D1";
        QTest::newRow("name with blanks") << "D2 工程 部"
                                          << "D2";
        QTest::newRow("position line") << "13 夜班 []"
                                       << "13";
        QTest::newRow("no blank") << "D1"
                                  << "";
        QTest::newRow("no code") << " 客服中心"
                                 << "";
        QTest::newRow("no name") << "D1 "
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void choiceCode() {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QCOMPARE(picker::choiceCode(text), code);
    }

private:
    PickerDb m_db;
};

// No widgets are made here, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestPickerStore)
#include "tst_pickerstore.moc"
