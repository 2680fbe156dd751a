#pragma once
// Dates typed by hand into the date boxes of every window, read one way whatever the
// desktop's language: the year first, with four digits. A short year or a day and month
// before the year would be read differently by different desktops (12/12/26, 2/3/04), so
// they are refused, never guessed.

#include <QDate>
#include <QString>

namespace desk {

struct TypedDate {
    QDate day;       // valid when the text reads as a date
    QString problem; // otherwise what the operator is told; it shows what was typed
    bool ok() const { return day.isValid(); }
};

// Reads "2026-12-12", "2026/12/12", "2026.12.12" (month and day with or without a leading
// zero), "20261212" or "2026年12月12日"; a time of day after the date ("2026-12-12 09:30:00",
// as a stored date-time is shown) is allowed and ignored. `label` names the box in the
// message ("答复的日期").
TypedDate readTypedDate(const QString& text, const QString& label);

} // namespace desk
