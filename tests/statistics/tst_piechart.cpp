// The pie chart drawn into an image: pixels that must show a slice, its wall or the
// background.

#include "statistics/piechart.h"

#include <QtTest>

using namespace statistics;

namespace {

const QColor kBack(255, 255, 255);
const QColor kRed(230, 130, 130), kGreen(130, 230, 130), kBlue(130, 130, 230);

// A 300 × 300 pixel panel at 96 dpi (15 twips to the pixel): R = 100, Ry = 54, wall 21.6,
// centre (150, 133.3) in pixels.
constexpr double kPixelsPerTwip = 96.0 / 1440.0;
const QPoint kUpperLeft(110, 112), kUpperRight(190, 112), kLowerLeft(110, 158),
    kLowerRight(190, 158), kWall(150, 198), kCorner(5, 5), kBelow(150, 250),
    kNearLeftEndBelow(57, 140);
// Close to both ends of the disc, where the rim is steep, just above the centre line.
const QPoint kNearRightEnd(244, 131), kNearLeftEnd(56, 131);

QImage render(const QVector<PieSlice>& slices, qreal ratio = 1.0) {
    return renderPie(QSize(300, 300), ratio, kPixelsPerTwip, slices, kBack);
}

QColor at(const QImage& image, const QPoint& logical) {
    const qreal r = image.devicePixelRatio();
    return image.pixelColor(int(logical.x() * r), int(logical.y() * r));
}

int countOf(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

} // namespace

class TestPieChart : public QObject {
    Q_OBJECT

private slots:
    void percent_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("percent");
        QTest::newRow("third") << "33.33%" << 33;
        QTest::newRow("rounds up") << "66.67%" << 67;
        QTest::newRow("half rounds up") << "0.50%" << 1;
        QTest::newRow("rounds to nothing") << "0.49%" << 0;
        QTest::newRow("whole") << "100.00%" << 100;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("no number") << "abc%" << 0;
    }
    void percent() {
        QFETCH(QString, text);
        QFETCH(int, percent);
        QCOMPARE(slicePercent(text), percent);
    }

    void geometry() {
        const PieGeometry g = PieGeometry::forWidth(4500);
        QCOMPARE(g.R, 1500.0);
        QCOMPARE(g.Ry, 810.0);
        QCOMPARE(g.D, 324.0);
        QCOMPARE(g.cx, 2250.0);
        QCOMPARE(g.cy, 2000.0);
        QCOMPARE(g.up(g.cx), 2000.0 - 810.0);
        QCOMPARE(g.down(g.cx + g.R), 2000.0);
    }

    // One row draws the whole disc whatever its share; the wall under it is 60 darker.
    void singleRowFullDisc_data() {
        QTest::addColumn<int>("percent");
        QTest::newRow("100%") << 100;
        QTest::newRow("rounded below the whole") << 37;
    }
    void singleRowFullDisc() {
        QFETCH(int, percent);
        const QImage image = render({{percent, kRed}});
        for (const QPoint& p : {kUpperLeft, kUpperRight, kLowerLeft, kLowerRight, kNearLeftEndBelow,
                               kNearRightEnd, kNearLeftEnd})
            QCOMPARE(at(image, p), kRed);
        QCOMPARE(at(image, kWall), QColor(170, 70, 70));
        QCOMPARE(at(image, kCorner), kBack);
        QCOMPARE(at(image, kBelow), kBack);
    }

    // A quarter over the upper left, a share of 0 skipped, the rest from where the quarter
    // ended.
    void zeroShareSkipped() {
        const QImage image = render({{25, kRed}, {0, kGreen}, {75, kBlue}});
        QCOMPARE(at(image, kUpperLeft), kRed);
        QCOMPARE(at(image, kUpperRight), kBlue);
        QCOMPARE(at(image, kLowerLeft), kBlue);
        QCOMPARE(at(image, kLowerRight), kBlue);
        QCOMPARE(at(image, kWall), wallColour(kBlue));
        QCOMPARE(countOf(image, kGreen), 0);
        QCOMPARE(countOf(image, wallColour(kGreen)), 0);
    }

    // Halves: the first over the top, the second under it with the wall; shares adding up to
    // 99% still close the disc with the last slice.
    void halvesAndClosing() {
        QImage image = render({{50, kRed}, {50, kBlue}});
        QCOMPARE(at(image, kUpperLeft), kRed);
        QCOMPARE(at(image, kUpperRight), kRed);
        QCOMPARE(at(image, kLowerLeft), kBlue);
        QCOMPARE(at(image, kLowerRight), kBlue);
        QCOMPARE(countOf(image, wallColour(kRed)), 0);

        image = render({{33, kRed}, {33, kGreen}, {33, kBlue}});
        QCOMPARE(at(image, kUpperLeft), kRed);
        QCOMPARE(at(image, kNearLeftEndBelow), kBlue);
        QCOMPARE(at(image, kLowerLeft), kBlue);
        QCOMPARE(at(image, kLowerRight), kGreen);
    }

    // Rounded shares that do not add up to the whole still fill the disc, each group with a
    // slice: 594/402/4 complaints give 59 + 40 + 0 percent (the last group gets no slice and
    // the one before closes the disc); 50.5/49.5/0.5 give 51 + 50 + 1, and the last group
    // still gets its slice after the others passed the whole.
    void sharesNotAddingUp_data() {
        QTest::addColumn<QVector<int>>("percents");
        QTest::addColumn<bool>("lastDrawn");
        QTest::newRow("99 with a group of nothing") << QVector<int>{59, 40, 0} << false;
        QTest::newRow("101, the last after the whole") << QVector<int>{51, 50, 1} << true;
        QTest::newRow("130") << QVector<int>{60, 60, 10} << true;
    }
    void sharesNotAddingUp() {
        QFETCH(QVector<int>, percents);
        QFETCH(bool, lastDrawn);
        const QImage image =
            render({{percents[0], kRed}, {percents[1], kGreen}, {percents[2], kBlue}});
        QCOMPARE(at(image, kUpperLeft), kRed);
        QCOMPARE(at(image, kLowerLeft), kGreen);
        QCOMPARE(countOf(image, kBlue) > 0, lastDrawn);
        // No background inside the disc (a little inside the rim).
        int holes = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const double u = (x + 0.5 - 150) / 97.0, v = (y + 0.5 - 400.0 / 3) / 51.0;
                holes += u * u + v * v < 1 && image.pixelColor(x, y) == kBack;
            }
        }
        QCOMPARE(holes, 0);
    }

    void emptyGridClearsThePanel() {
        const QImage image = render({});
        QCOMPARE(countOf(image, kBack), image.width() * image.height());
    }

    // On a screen of twice the density the image has twice the pixels and the same picture.
    void highDensity() {
        const QImage image = render({{25, kRed}, {75, kBlue}}, 2.0);
        QCOMPARE(image.size(), QSize(600, 600));
        QCOMPARE(image.devicePixelRatio(), 2.0);
        QCOMPARE(at(image, kUpperLeft), kRed);
        QCOMPARE(at(image, kLowerRight), kBlue);
        QCOMPARE(at(image, kWall), wallColour(kBlue));
        QCOMPARE(at(image, kCorner), kBack);
    }
};

QTEST_MAIN(TestPieChart)
#include "tst_piechart.moc"
