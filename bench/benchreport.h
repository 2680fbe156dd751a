#pragma once
// The one output format of every benchmark program (bench/README.md, "Output format").
// A program prints whatever details it likes, and one line per figure through report():
//
//   figure | NAME | VALUE UNIT | goal <= GOAL UNIT | RATIO x BASELINE (VALUE UNIT) | goal <=
//   RATIO_GOAL x | ok
//
// Fields are separated by " | "; a field without content is "-"; the last is "ok" when the
// figure meets both goals, "MISSED" otherwise. scripts/bench collects these lines.

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

struct Figure {
    QString name;             // what was measured, with its size
    double value = 0;         // the measurement
    QString unit;             // "ms", "MB", "s"
    double most = 0;          // goal: at most this much; 0 for none
    QString baseline;         // the bare baseline measured in the same run; empty for none
    double baselineValue = 0; // its measurement, in `baselineUnit`
    QString baselineUnit;     // empty: the figure's own unit
    double mostRatio = 0;     // goal: value at most this many times the baseline; 0 for none

    double ratio() const { return baselineValue > 0 ? value / baselineValue : 0; }
    bool met() const {
        return (most <= 0 || value <= most) &&
               (mostRatio <= 0 || (baselineValue > 0 && ratio() <= mostRatio));
    }
};

inline int& missedCount() {
    static int missed = 0;
    return missed;
}

inline QString number(double v) {
    return QString::number(v, 'f', v >= 100 ? 0 : v >= 10 ? 1 : 2);
}

inline QString line(const Figure& f) {
    const QString none = QStringLiteral("-");
    const QString baselineUnit = f.baselineUnit.isEmpty() ? f.unit : f.baselineUnit;
    QStringList fields;
    fields << QStringLiteral("figure") << f.name << number(f.value) + QLatin1Char(' ') + f.unit
           << (f.most > 0 ? QStringLiteral("goal <= %1 %2").arg(number(f.most), f.unit) : none)
           << (f.baseline.isEmpty() ? none
                                    : QStringLiteral("%1 x %2 (%3 %4)")
                                          .arg(QString::number(f.ratio(), 'f', 2), f.baseline,
                                               number(f.baselineValue), baselineUnit))
           << (f.mostRatio > 0 ? QStringLiteral("goal <= %1 x").arg(f.mostRatio) : none)
           << (f.met() ? QStringLiteral("ok") : QStringLiteral("MISSED"));
    return fields.join(QStringLiteral(" | "));
}

// Prints the figure's line and counts a missed goal.
inline void report(const Figure& f) {
    if (!f.met())
        ++missedCount();
    std::printf("%s\n", line(f).toUtf8().constData());
    std::fflush(stdout);
}

// The program's exit code once its figures are reported: 0 when every goal was met.
inline int exitCode() {
    return missedCount() == 0 ? 0 : 3;
}

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace bench
