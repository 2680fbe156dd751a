#include "statistics/piechart.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace statistics {

namespace {

constexpr double kPi = 3.14159265358979323846;

// x from `from` to `to` (either direction), both ends included. The steps are `step`, and
// shorter where the rim is steep (near the ends of the disc), so that neighbouring radial
// lines meet at the rim and leave no gap between them.
template <typename F>
void sweep(const PieGeometry& g, double from, double to, double step, F&& at) {
    const double dir = to >= from ? 1.0 : -1.0;
    const double flatness = g.Ry / g.R;
    double x = from;
    while (dir * (to - x) > 1e-9) {
        at(x);
        const double u = (x - g.cx) / g.R;
        const double slope = flatness * std::abs(u) / std::sqrt(std::max(1e-12, 1.0 - u * u));
        x += dir * step / std::clamp(slope, 1.0, 64.0);
    }
    at(to);
}

} // namespace

int slicePercent(const QString& shareText) {
    QString t = shareText.trimmed();
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    bool ok = false;
    const double percent = t.toDouble(&ok);
    if (!ok || !std::isfinite(percent) || percent <= 0)
        return 0;
    return int(std::floor(percent + 0.5));
}

QColor wallColour(const QColor& slice) {
    return QColor(std::max(slice.red() - 60, 0), std::max(slice.green() - 60, 0),
                  std::max(slice.blue() - 60, 0));
}

PieGeometry PieGeometry::forWidth(double widthTwips) {
    PieGeometry g;
    g.R = widthTwips / 3.0;
    g.Ry = 0.54 * g.R;
    g.D = g.Ry / 2.5;
    g.cx = std::round(widthTwips / 2.0);
    g.cy = std::round(widthTwips / 2.25);
    return g;
}

double PieGeometry::up(double x) const {
    const double u = (x - cx) / R;
    return cy - Ry * std::sqrt(std::max(0.0, 1.0 - u * u));
}

double PieGeometry::down(double x) const {
    const double u = (x - cx) / R;
    return cy + Ry * std::sqrt(std::max(0.0, 1.0 - u * u));
}

PieStats drawPie(QPainter& painter, double widthTwips, const QVector<PieSlice>& slices,
                 double stepTwips, double lineWidthTwips) {
    PieStats stats;
    if (slices.isEmpty() || widthTwips <= 0 || stepTwips <= 0)
        return stats;
    const PieGeometry g = PieGeometry::forWidth(widthTwips);
    const QPointF centre(g.cx, g.cy);
    const double right = g.cx + g.R;

    QVector<QLineF> radial, wall;
    auto upperLine = [&](double x) { radial.append(QLineF(centre, QPointF(x, g.up(x)))); };
    auto lowerLines = [&](double x) {
        const double d = g.down(x);
        wall.append(QLineF(x, d, x, d + g.D));
        radial.append(QLineF(centre, QPointF(x, d)));
    };

    // The rounded shares need not add up to the whole: 99 or 101 percent, or more when many
    // small groups each round up. The slices share the disc in proportion to their rounded
    // shares, so the last slice drawn closes it and no slice is squeezed out past the whole.
    int sum = 0;
    int last = -1;
    for (int l = 0; l < slices.size(); ++l) {
        if (slices.at(l).percent > 0) {
            sum += slices.at(l).percent;
            last = l;
        }
    }
    int total = 0; // cumulative share in whole percents
    double a1 = 0;
    for (int l = 0; l <= last; ++l) {
        const PieSlice& s = slices.at(l);
        if (s.percent <= 0)
            continue; // a share rounded to nothing gets no slice
        total += s.percent;
        const double a2 = l == last ? 2 * kPi : double(total) / sum * 2 * kPi;
        if (a2 > a1) {
            radial.clear();
            wall.clear();
            const double x1 = g.cx - g.R * std::cos(a1);
            const double x2 = g.cx - g.R * std::cos(a2);
            if (a1 < kPi && a2 > kPi) { // over the right end, from the upper to the lower half
                sweep(g, x1, right, stepTwips, upperLine);
                sweep(g, right, x2, stepTwips, lowerLines);
            } else if (a1 >= kPi) { // the lower half, right to left
                sweep(g, x1, x2, stepTwips, lowerLines);
            } else { // the upper half, left to right
                sweep(g, x1, x2, stepTwips, upperLine);
            }
            QPen pen(wallColour(s.colour), lineWidthTwips);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLines(wall);
            pen.setColor(s.colour);
            painter.setPen(pen);
            painter.drawLines(radial);
            stats.radialLines += radial.size();
            stats.wallLines += wall.size();
        }
        a1 = std::max(a1, a2);
    }
    return stats;
}

QImage renderPie(const QSize& logicalSize, qreal devicePixelRatio, double pixelsPerTwip,
                 const QVector<PieSlice>& slices, const QColor& background, PieStats* stats) {
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSize device(int(std::ceil(logicalSize.width() * ratio)),
                       int(std::ceil(logicalSize.height() * ratio)));
    QImage image(device.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(background);
    image.setDevicePixelRatio(ratio);
    if (logicalSize.isEmpty() || pixelsPerTwip <= 0)
        return image;
    const double devicePerTwip = pixelsPerTwip * ratio;
    QPainter painter(&image);
    // The image carries its ratio: the painter's own units are logical pixels.
    painter.scale(pixelsPerTwip, pixelsPerTwip);
    const PieStats drawn = drawPie(painter, logicalSize.width() / pixelsPerTwip, slices,
                                   0.5 / devicePerTwip, 2.0 / pixelsPerTwip);
    if (stats)
        *stats = drawn;
    return image;
}

} // namespace statistics
