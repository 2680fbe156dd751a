// Quoting of values spliced into statements, the canonical date-time texts, and the SQL log.

#include "connection.h"
#include "ownerfile.h"
#include "textlimits.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

namespace desk {

// Only doubles each single quote (O'Neil becomes O''Neil) and adds no surrounding quotes, so the
// result must be spliced between quotes.
QString sqlText(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

// Refuses a NUL or a text longer than the column by throwing DbError, before any quoting. A column
// missing from the length table passes the length check.
QString sqlText(const QString& text, const QString& table, const QString& column) {
    if (text.contains(QChar(0)))
        throw DbError(DbError::BadText, column + QStringLiteral("中有不能保存的控制字符（NUL），"
                                                                "请删去后再试。"));
    const QString tooLong = tooLongMessage(table, column, text);
    if (!tooLong.isEmpty())
        throw DbError(DbError::TooLong, tooLong);
    return sqlText(text);
}

// Adds the surrounding quotes to the checked text, so it''s becomes 'it''s'.
QString sqlLiteral(const QString& text, const QString& table, const QString& column) {
    return QLatin1Char('\'') + sqlText(text, table, column) + QLatin1Char('\'');
}

// Puts N before every single-quoted literal that lacks it, so x='a' becomes x=N'a' and N'a' stays
// as it is. Quoted names and "--" comments are copied untouched, so quotes inside them are never
// read as literals.
QString nationalTextLiterals(const QString& sql) {
    const auto isWordChar = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') ||
               c == QLatin1Char('#') || c == QLatin1Char('$');
    };
    QString out;
    out.reserve(sql.size() + 16);
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            // A quoted name runs to its closing mark; a doubled mark stands for itself.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            int j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    if (j + 1 < n && sql[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            // An unclosed name runs to the end of the text and is copied as it stands.
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The comment ends before its newline, which the main loop then copies.
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            const int j = end < 0 ? n : end;
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            // Already N'...' when an N stands right before it as a word of its own.
            const bool national = i > 0 && (sql[i - 1] == QLatin1Char('N') ||
                                            sql[i - 1] == QLatin1Char('n')) &&
                                  (i < 2 || !isWordChar(sql[i - 2]));
            int j = i + 1;
            while (j < n) {
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            // An unclosed literal is copied to the end of the text.
            if (!national) // a blank keeps the N off a word written right before the quote
                out += i > 0 && isWordChar(sql[i - 1]) ? QStringLiteral(" N") : QStringLiteral("N");
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        // A word is copied whole, so that the N of a name such as "xN" is never taken for
        // a literal's prefix.
        if (isWordChar(c)) {
            int j = i + 1;
            while (j < n && isWordChar(sql[j]))
                ++j;
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString sqlNumber(const QString& text) {
    // Takes an optional sign, digits and an optional fraction, with no exponent and no bare
    // leading dot. " 12.5 " gives "12.5"; ".5" throws NotANumber.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        throw DbError(DbError::NotANumber, QLatin1Char('"') + text + QStringLiteral("\" 不是数字"));
    return trimmed;
}

QString sqlNumber(qint64 value) {
    return QString::number(value);
}

// An invalid date-time gives an empty text.
QString sqlDateTime(const QDateTime& when) {
    return when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString sqlDate(const QDate& day) {
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QDateTime parseSqlDateTime(const QString& text, bool allowCompact) {
    // The backreference \2 makes both separators the same mark, so a text that mixes "-" and "/"
    // is refused.
    static const QRegularExpression separated(
        QStringLiteral("^([0-9]{4})([-/.])([0-9]{1,2})\\2([0-9]{1,2})"
                       "(?:[ T]([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?)?$"));
    static const QRegularExpression compact(
        QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})(?: ([0-9]{1,2}):([0-9]{1,2})"
                       "(?::([0-9]{1,2}))?)?$"));
    QRegularExpressionMatch m = separated.match(text);
    // In the separated pattern, captures 1 to 7 are year, separator, month, day, hour, minute and
    // second. The compact pattern has no separator capture, so its month is capture 2.
    int first = 3; // capture of the month; the separator takes capture 2
    if (!m.hasMatch()) {
        if (!allowCompact)
            return QDateTime();
        m = compact.match(text);
        if (!m.hasMatch())
            return QDateTime();
        first = 2;
    }
    const QDate day(m.captured(1).toInt(), m.captured(first).toInt(),
                    m.captured(first + 1).toInt());
    // The server's date-time type starts in 1753.
    if (!day.isValid() || day.year() < 1753)
        return QDateTime();
    // With no time the result is midnight. Missing seconds leave an empty capture, which toInt
    // reads as 0.
    QTime time(0, 0, 0);
    if (!m.captured(first + 2).isEmpty()) {
        time = QTime(m.captured(first + 2).toInt(), m.captured(first + 3).toInt(),
                     m.captured(first + 4).toInt());
        // An hour of 25 or a minute of 60 makes the time invalid, and the result is a null
        // date-time.
        if (!time.isValid())
            return QDateTime();
    }
    return QDateTime(day, time);
}

bool sqlLogEnabled() {
    // Any non-empty value turns the log on and is also the path of the log file.
    return !qEnvironmentVariableIsEmpty("COMPLAINT_DESK_SQL_LOG");
}

namespace {

// The file is reopened for every line and closed when `file` goes out of scope, so each statement
// reaches the file on its own.
void appendToLog(const QString& line) {
    const QString path = qEnvironmentVariable("COMPLAINT_DESK_SQL_LOG");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!openOwnerOnlyForAppend(file))
        return; // diagnostics never stop the work
    QString one = line;
    // CRLF is replaced first so that it becomes one "\n" marker, not two.
    one.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    one.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    one.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    file.write(one.toUtf8());
    file.write("\n");
}

} // namespace

void logStatement(const QString& text) {
    appendToLog(text);
}

void logMaskedStatement(const QString& text, const QString& secret) {
    // Returns before the masked copy is built when there is no log.
    if (!sqlLogEnabled())
        return;
    QString shown = text;
    if (!secret.isEmpty()) {
        // Prefer the quoted literal that holds the secret, so that an employee number or a
        // table name that happens to contain the same letters stays readable.
        const QString quoted = QLatin1Char('\'') + sqlText(secret) + QLatin1Char('\'');
        if (shown.contains(quoted))
            shown.replace(quoted, QStringLiteral("'***'"));
        else
            shown.replace(secret, QStringLiteral("***"));
    }
    appendToLog(shown);
}

} // namespace desk
