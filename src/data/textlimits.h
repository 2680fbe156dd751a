#pragma once
// The lengths of the text columns the client writes, so that a text too long for its column
// is refused with the same message on every engine before anything is sent (the server would
// refuse it with a truncation error, SQLite would store it whole).

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace desk {

// The length in characters of a text column the client writes; 0 when the column is not
// limited (NVARCHAR(MAX)) or not one of the client's.
int textColumnLength(const QString& table, const QString& column);

// "地址不能超过200个字" when `text` is longer than the column, else empty. `label` names the
// field for the operator (the column's own name when empty).
QString tooLongMessage(const QString& table, const QString& column, const QString& text,
                       const QString& label = QString());

// The message of the first text field too long for its column, else empty.
QString tooLongMessage(const QString& table, const QList<QPair<QString, QVariant>>& fields);

} // namespace desk
