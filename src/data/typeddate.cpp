/*
 * Reads a date typed by an operator and accepts only forms that start with a four-digit year. The
 * result holds either a valid date with no message, or an invalid date with a message. Each
 * message names the field, quotes what was typed and explains the expected form. A time of day
 * after the date is accepted and dropped.
 */
#include "data/typeddate.h"

#include <QRegularExpression>

namespace desk {

namespace {

const QString kHow = QStringLiteral("请按“年-月-日”输入，年份写四位，例如 2026-12-31。");

QString problem(const QString& label, const QString& typed, const QString& why) {
    return label + QStringLiteral("“") + typed + QStringLiteral("”") + why + kHow;
}

} // namespace

TypedDate readTypedDate(const QString& text, const QString& label) {
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return {QDate(), label + QStringLiteral("没有输入。") + kHow};
    // There are three year-first forms: two separators of the same mark, the 年月日 form, or eight
    // digits in a row. Their month and day fall in captures 3-4, 5-6 or 7-8.
    static const QRegularExpression yearFirst(QStringLiteral(
        "^(\\d{4})(?:([-/.])(\\d{1,2})\\2(\\d{1,2})|年(\\d{1,2})月(\\d{1,2})日?|(\\d{2})(\\d{2}))"
        "(?:(?:\\s+|T)\\d{1,2}:\\d{1,2}(?::\\d{1,2}(?:\\.\\d{1,3})?)?)?$"));
    static const QRegularExpression shortYear(
        QStringLiteral("^\\d{1,2}([-/.])\\d{1,2}\\1\\d{1,2}(?:\\s.*)?$"));
    static const QRegularExpression yearLast(
        QStringLiteral("^\\d{1,2}([-/.])\\d{1,2}\\1\\d{4}(?:\\s.*)?$"));
    const QRegularExpressionMatch m = yearFirst.match(typed);
    if (!m.hasMatch()) {
        // The two-digit-year and day-first shapes are tested only after the year-first form fails,
        // so each gets its own explanation.
        if (shortYear.match(typed).hasMatch())
            return {QDate(), problem(label, typed, QStringLiteral("的年份只有两位，读不出是哪一年。"))};
        if (yearLast.match(typed).hasMatch())
            return {QDate(),
                    problem(label, typed, QStringLiteral("先写日和月，读不出哪个是月、哪个是日。"))};
        return {QDate(), problem(label, typed, QStringLiteral("不是有效的日期。"))};
    }
    int month = 0, day = 0;
    // Only one alternative matched, so only one capture pair is non-empty.
    for (int first : {3, 5, 7}) {
        if (!m.captured(first).isEmpty()) {
            month = m.captured(first).toInt();
            day = m.captured(first + 1).toInt();
        }
    }
    const QDate date(m.captured(1).toInt(), month, day);
    // Month 13, or day 31 in a 30-day month, gives an invalid QDate.
    if (!date.isValid())
        return {QDate(), problem(label, typed, QStringLiteral("不是有效的日期。"))};
    // The server's date-time type starts in 1753.
    if (date.year() < 1753)
        return {QDate(), problem(label, typed, QStringLiteral("的年份太早。"))};
    return {date, QString()};
}

} // namespace desk
