#pragma once
// A tilted pie chart with a visible front wall, drawn with nothing but straight lines:
// radial lines from the centre to the rim, and short vertical lines under the lower rim for
// the wall. The geometry follows the width W of the drawing panel in twips: horizontal
// radius W/3, vertical radius 0.54 of it, wall height the vertical radius / 2.5, centre at
// (W/2, W/2.25). Angles run from the leftmost point of the disc over the top.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QVector>

class QPainter;

namespace statistics {

struct PieSlice {
    int percent = 0; // the slice's share in whole percents
    QColor colour;   // the slice; its wall is 60 darker in each channel
};

// A share as the grid shows it ("33.33%") in whole percents, rounded half up; 0 for a text
// that is no share.
int slicePercent(const QString& shareText);
// The wall colour of a slice colour.
QColor wallColour(const QColor& slice);

struct PieGeometry {
    double R = 0, Ry = 0, D = 0; // horizontal and vertical radius, wall height
    double cx = 0, cy = 0;       // centre
    static PieGeometry forWidth(double widthTwips);
    double up(double x) const;   // the upper rim over abscissa x
    double down(double x) const; // the lower rim
};

// What one drawing took (for measuring).
struct PieStats {
    int radialLines = 0;
    int wallLines = 0;
};

// Draws the chart on `painter`, whose coordinates are twips, over a panel `widthTwips`
// wide. Lines are drawn every `stepTwips` along x (half a device pixel is enough: finer
// steps paint the same pixels again). The slices share the disc in proportion to their
// shares, in order, so that the last slice drawn ends at the leftmost point whatever the
// shares add up to; a slice of 0 percent is skipped.
PieStats drawPie(QPainter& painter, double widthTwips, const QVector<PieSlice>& slices,
                 double stepTwips, double lineWidthTwips);

// The chart as an image for a panel of `logicalSize` pixels at `devicePixelRatio`, with
// `pixelsPerTwip` logical pixels to a twip; the panel's width sets the geometry. The image
// carries the ratio, so it paints at the panel's logical size without being stretched.
QImage renderPie(const QSize& logicalSize, qreal devicePixelRatio, double pixelsPerTwip,
                 const QVector<PieSlice>& slices, const QColor& background,
                 PieStats* stats = nullptr);

} // namespace statistics
