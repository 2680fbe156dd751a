// The charts' colour table and the program's fixed random sequence.

#include "statistics/colourtable.h"

#include <QtTest>
#include <cstdlib>

using namespace statistics;

// Tests the colour table and the random sequence it draws from.
class TestColourTable : public QObject {
    Q_OBJECT

private slots:
    // The first number of the sequence is the documented generator's first output / 2^32,
    // at every start: a given data set gets the same colours each time.
    void sequenceIsFixed() {
        restartRandom();
        // The first draw after a restart has a fixed value.
        QCOMPARE(nextRandom(), 3499211612.0 / 4294967296.0);
        ColourTable a, b;
        restartRandom();
        a.build();
        // The next chart index after each build from a restart must match, so both builds leave
        // the sequence at the same place, and every entry must match too.
        const int k = ColourTable::nextChartIndex();
        restartRandom();
        b.build();
        QCOMPARE(ColourTable::nextChartIndex(), k);
        for (int e = 0; e < ColourTable::kSize; ++e)
            QVERIFY(a.at(e).red == b.at(e).red && a.at(e).green == b.at(e).green &&
                    a.at(e).blue == b.at(e).blue);
    }

    void firstColourNeverRejected() {
        ColourTable t;
        // An empty table rejects nothing, so even a grey first colour is kept.
        QVERIFY(!t.reject(200, 200, 200)); // grey, yet nothing is filled
        QVERIFY(!t.reject(120, 120, 120));
    }

    void reject_data() {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<bool>("rejected");
        // The table holds (200, 150, 130).
        QTest::newRow("the same") << 200 << 150 << 130 << true;
        // A difference of 14 in every channel counts as close, while 15 in a single channel (the
        // next two rows) is enough to keep the colour.
        QTest::newRow("close in all three") << 214 << 136 << 144 << true;
        QTest::newRow("blue 15 off") << 200 << 150 << 145 << false;
        QTest::newRow("green 15 off") << 200 << 165 << 130 << false;
        QTest::newRow("same red and blue, green far") << 200 << 220 << 130 << false;
        // Channels within 9 of each other are grey and rejected; a spread of 10 is not.
        QTest::newRow("grey") << 180 << 185 << 189 << true;
        QTest::newRow("nearly grey") << 180 << 185 << 190 << false;
        QTest::newRow("far") << 130 << 250 << 160 << false;
    }
    void reject() {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        QFETCH(bool, rejected);
        ColourTable t;
        t.set(0, {200, 150, 130});
        QCOMPARE(t.reject(r, g, b), rejected);
    }

    // A built table: light channels, no grey after the first, no two entries close.
    void builtTable() {
        restartRandom();
        ColourTable t;
        t.build();
        for (int e = 0; e < ColourTable::kSize; ++e) {
            const Rgb& c = t.at(e);
            for (int v : {c.red, c.green, c.blue})
                QVERIFY2(v >= 120 && v <= 255, qPrintable(QString::number(e)));
            // The first entry is exempt from the grey rule, like any first colour.
            if (e > 0)
                QVERIFY(!(std::abs(c.red - c.blue) <= 9 && std::abs(c.red - c.green) <= 9 &&
                          std::abs(c.green - c.blue) <= 9));
            // Each pair of entries differs by more than kCloseness in at least one channel.
            for (int f = 0; f < e; ++f) {
                const Rgb& o = t.at(f);
                QVERIFY2(std::abs(o.red - c.red) > ColourTable::kCloseness ||
                             std::abs(o.green - c.green) > ColourTable::kCloseness ||
                             std::abs(o.blue - c.blue) > ColourTable::kCloseness,
                         qPrintable(QStringLiteral("%1 and %2").arg(f).arg(e)));
            }
        }
        int low = 1000, high = -1;
        // Twenty thousand draws must reach both ends of the chart index range, 0 and kChartColours
        // − 1.
        for (int i = 0; i < 20000; ++i) {
            const int k = ColourTable::nextChartIndex();
            low = qMin(low, k);
            high = qMax(high, k);
        }
        QCOMPARE(low, 0);
        QCOMPARE(high, ColourTable::kChartColours - 1);
    }
};

QTEST_GUILESS_MAIN(TestColourTable)
#include "tst_colourtable.moc"
