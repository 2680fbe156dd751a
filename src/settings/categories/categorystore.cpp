/*
 * Builds the statements on the 投诉类别 table, with its code 编号 and name 类别, and runs them on the
 * shared connection to list, find, add, rename and remove categories. Adding and renaming refuse a
 * code or name too long for its column before anything is sent. Rename and delete match only a row
 * still as the caller saw it; when nothing is written, the row is read again by its ID to tell
 * why.
 */
#include "categorystore.h"

#include "data/connection.h"
#include "data/textlimits.h"
#include "settings/common/codedtable.h"

namespace settings {

namespace {
const QString kTable = QStringLiteral("投诉类别");

const CodedTable kCategories{kTable, QStringLiteral("类别")};

// Every typed text that enters a statement goes through this quoting.
QString quoted(const QString& text) {
    return quotedText(text);
}

// Refused alike on both engines before anything is sent.
void refuseTooLong(const QString& code, const QString& name) {
    // Throws DbError TooLong with the message for the first field over its column's length.
    const QString tooLong = desk::tooLongMessage(
        kTable, {{QStringLiteral("编号"), code}, {QStringLiteral("类别"), name}});
    if (!tooLong.isEmpty())
        throw desk::DbError(desk::DbError::TooLong, tooLong);
}
} // namespace

QString categoryListStatement() {
    return kCategories.listStatement();
}
QString categoryRowStatement(qint64 id) {
    return kCategories.rowStatement(id);
}
QString categoryInsertStatement(const QString& code, const QString& name) {
    return kCategories.insertStatement(quoted(code), quoted(name));
}
QString categoryAddedStatement(const QString& code) {
    return kCategories.addedStatement(code);
}
// The UpdLock and HoldLock hints keep the rows checked for a clash locked until the transaction
// ends. Codes are compared in upper case, so renaming "A1" to "a1" on the same row passes, while
// "a1" held by another row blocks it.
QString categoryRenameStatement(const CodeItem& seen, const QString& code, const QString& name) {
    return QStringLiteral("Update 投诉类别 Set 编号 = ") + quoted(code) +
           QStringLiteral(", 类别 = ") + quoted(name) + QStringLiteral(" Where ") +
           kCategories.asSeen(seen) +
           // another category with the new code; those sharing the old one do not count
           QStringLiteral(" And Not Exists (Select * From 投诉类别 With (UpdLock, HoldLock) "
                          "Where Upper(编号) = Upper(") +
           quoted(code) + QStringLiteral(") And Upper(编号) <> Upper(") + quoted(seen.code) +
           QStringLiteral("))");
}
QString categoryDeleteStatement(const CodeItem& seen) {
    return QStringLiteral("delete  FROM 投诉类别 where ") + kCategories.asSeen(seen);
}

// One CodeItem per row, in the order the list statement returns them.
QVector<CodeItem> CategoryStore::list() {
    const desk::Recordset rs = Connection::SharedConnection().query(categoryListStatement());
    QVector<CodeItem> out;
    for (int r = 0; r < rs.size(); ++r)
        out.append(kCategories.itemAt(rs, r));
    return out;
}

std::optional<CodeItem> CategoryStore::find(qint64 id) {
    const desk::Recordset rs = Connection::SharedConnection().query(categoryRowStatement(id));
    if (rs.isEmpty())
        return std::nullopt;
    return kCategories.itemAt(rs, 0);
}

Outcome CategoryStore::rename(const CodeItem& seen, const QString& code, const QString& name,
                              CodeItem* stored) {
    refuseTooLong(code, name);
    if (Connection::SharedConnection().execute(categoryRenameStatement(seen, code, name)) > 0) {
        // Filled from the arguments rather than read back, keeping the ID of the row seen.
        if (stored)
            *stored = {seen.id, code, name};
        return Outcome::Done;
    }
    // Nothing written: whyUnwritten compares what was seen with the row as stored now, or with
    // nothing when the row is gone.
    const std::optional<CodeItem> now = find(seen.id);
    return whyUnwritten(seen, now ? &*now : nullptr);
}

Outcome CategoryStore::add(const QString& code, const QString& name, CodeItem* stored) {
    refuseTooLong(code, name);
    desk::SqlConnection& db = Connection::SharedConnection();
    // An insert that writes no row is taken as the code being held by another category.
    if (db.execute(categoryInsertStatement(code, name)) == 0)
        return Outcome::CodeTaken;
    if (stored) {
        const desk::Recordset rs = db.query(categoryAddedStatement(code));
        *stored = rs.isEmpty() ? CodeItem{0, code, name} : kCategories.itemAt(rs, 0);
    }
    return Outcome::Done;
}

Outcome CategoryStore::remove(const CodeItem& seen) {
    if (Connection::SharedConnection().execute(categoryDeleteStatement(seen)) > 0)
        return Outcome::Done;
    const std::optional<CodeItem> now = find(seen.id);
    // A row that still exists was changed since it was seen; otherwise it is gone.
    return now ? Outcome::Changed : Outcome::Gone;
}

} // namespace settings
