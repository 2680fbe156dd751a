#pragma once
// What SQL Server is sent of a statement: its text literals, each checked to be N'...' so that
// characters outside the database's code page arrive as typed.

#include "data/connection.h"

#include <QString>
#include <QStringList>

namespace sqlservertext {

// The literals of `sql` as SQL Server gets them; a literal without its N prefix is listed
// with "<no N>" before it.
inline QStringList literals(const QString& batch) {
    const QString sent = desk::nationalTextLiterals(batch);
    QStringList out;
    for (int i = 0; i < sent.size(); ++i) {
        if (sent[i] == QLatin1Char('[')) {
            i = sent.indexOf(QLatin1Char(']'), i);
            if (i < 0)
                break;
            continue;
        }
        if (sent[i] != QLatin1Char('\''))
            continue;
        int j = i + 1;
        while (j < sent.size()) {
            if (sent[j] == QLatin1Char('\'')) {
                if (j + 1 < sent.size() && sent[j + 1] == QLatin1Char('\'')) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        QString literal = sent.mid(i + 1, j - i - 1);
        literal.replace(QLatin1String("''"), QLatin1String("'"));
        out << (i > 0 && sent[i - 1] == QLatin1Char('N') ? literal
                                                         : QStringLiteral("<no N>") + literal);
        i = j;
    }
    return out;
}

} // namespace sqlservertext
