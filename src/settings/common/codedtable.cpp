/*
 * Builds the SQL text for a coded table from its `table` and `nameColumn` fields; each method
 * returns a statement or condition string and runs nothing itself. Adding is two steps in order:
 * insertStatement writes only while the code is free, then addedStatement finds the row under that
 * code. asSeen is the guard a caller appends so an update or delete touches only the row as the
 * window showed it, and itemAt turns a read row back into a CodeItem.
 */
#include "codedtable.h"

#include "data/connection.h"

namespace settings {

QString quotedText(const QString& text) {
    return QLatin1Char('\'') + desk::sqlText(text) + QLatin1Char('\'');
}

QString CodedTable::listStatement() const {
    return QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY 编号");
}

QString CodedTable::rowStatement(qint64 id) const {
    return QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" where id = ") +
           desk::sqlNumber(id);
}

// Both literals go into the text as given, so they arrive already quoted (for example
// quotedText("01")); codeLiteral is used twice, as the inserted value and in the existence test.
QString CodedTable::insertStatement(const QString& codeLiteral, const QString& nameLiteral) const {
    return QStringLiteral("Insert Into ") + table + QStringLiteral(" (编号, ") + nameColumn +
           QStringLiteral(") Select ") + codeLiteral + QStringLiteral(", ") + nameLiteral +
           QStringLiteral(" Where Not Exists (Select * From ") + table +
           QStringLiteral(" With (UpdLock, HoldLock) Where Upper(编号) = Upper(") + codeLiteral +
           QStringLiteral("))");
}

QString CodedTable::addedStatement(const QString& code) const {
    return QStringLiteral("SELECT * FROM ") + table +
           QStringLiteral(" where Upper(编号) = Upper(") + quotedText(code) +
           QStringLiteral(") ORDER BY id DESC");
}

QString CodedTable::asSeen(const CodeItem& seen) const {
    return QStringLiteral("id = ") + desk::sqlNumber(seen.id) +
           QStringLiteral(" And IsNull(编号, '') = ") + quotedText(seen.code) +
           QStringLiteral(" And IsNull(") + nameColumn + QStringLiteral(", '') = ") +
           quotedText(seen.name);
}

CodeItem CodedTable::itemAt(const desk::Recordset& rs, int row) const {
    return {rs.value(row, QStringLiteral("id")).toLongLong(), rs.text(row, QStringLiteral("编号")),
            rs.text(row, nameColumn)};
}

// Any outcome other than Gone yields the changed message.
QString unwrittenMessage(Outcome outcome, const QString& what, const CodeItem& seen) {
    return outcome == Outcome::Gone ? goneMessage(what, seen.line())
                                    : changedMessage(what, seen.line());
}

} // namespace settings
