/*
 * Builds the SQL for the 投诉回复方式 table and runs it on the shared connection through
 * ReplyMethodStore. Each write is one guarded statement; when it affects no row, the store reads
 * the row by id to tell why. add inserts and optionally reads the new id back by name, while
 * rename and remove use asSeen so they touch only the row still holding the name the window
 * showed. Names too long for the column are refused with a TooLong DbError before any statement
 * runs.
 */
#include "replymethodstore.h"

#include "data/connection.h"
#include "data/textlimits.h"

namespace settings {

namespace {
const QString kTable = QStringLiteral("投诉回复方式");

QString quoted(const QString& text) {
    return QLatin1Char('\'') + desk::sqlText(text) + QLatin1Char('\'');
}
// The row still holds the name the window showed (a null as an empty text).
QString asSeen(const ReplyMethod& seen) {
    // Only the name is compared; this table has no code column.
    return QStringLiteral("ID= ") + desk::sqlNumber(seen.id) +
           QStringLiteral(" And IsNull(回复方式, '') = ") + quoted(seen.name);
}
ReplyMethod methodAt(const desk::Recordset& rs, int row) {
    return {rs.value(row, QStringLiteral("id")).toLongLong(),
            rs.text(row, QStringLiteral("回复方式"))};
}
void refuseTooLong(const QString& name) {
    // An empty message lets the name pass; any other is thrown before the database is reached.
    const QString tooLong = desk::tooLongMessage(kTable, {{QStringLiteral("回复方式"), name}});
    if (!tooLong.isEmpty())
        throw desk::DbError(desk::DbError::TooLong, tooLong);
}
} // namespace

QString replyMethodListStatement() {
    return QStringLiteral("Select * From 投诉回复方式");
}
QString replyMethodRowStatement(qint64 id) {
    return QStringLiteral("select * from 投诉回复方式 where  id = '") + desk::sqlNumber(id) +
           QLatin1Char('\'');
}
QString replyMethodInsertStatement(const QString& name) {
    return QStringLiteral("Insert Into 投诉回复方式 (回复方式) Select ") + quoted(name) +
           QStringLiteral(" Where Not Exists (Select * From 投诉回复方式 With (UpdLock, HoldLock) "
                          "Where Upper(回复方式) = Upper(") +
           quoted(name) + QStringLiteral("))");
}
QString replyMethodAddedStatement(const QString& name) {
    return QStringLiteral("Select * From 投诉回复方式 Where Upper(回复方式) = Upper(") +
           quoted(name) + QStringLiteral(") Order By id Desc");
}
QString replyMethodRenameStatement(const ReplyMethod& seen, const QString& name) {
    return QStringLiteral("Update 投诉回复方式 Set 回复方式 = ") + quoted(name) +
           QStringLiteral(" Where ") + asSeen(seen) +
           QStringLiteral(" And Not Exists (Select * From 投诉回复方式 With (UpdLock, HoldLock) "
                          "Where Upper(回复方式) = Upper(") +
           quoted(name) + QStringLiteral(") And id <> ") + desk::sqlNumber(seen.id) +
           QLatin1Char(')');
}
QString replyMethodDeleteStatement(const ReplyMethod& seen) {
    return QStringLiteral("Delete 投诉回复方式 Where ") + asSeen(seen);
}

QString replyMethodName(const QString& typed) {
    return typed.trimmed();
}

int findReplyMethod(const QStringList& lines, const QString& name) {
    return lines.indexOf(name);
}

QString replyMethodExistsMessage(const QString& name) {
    return QStringLiteral("答复方式［") + name + QStringLiteral("］已存在");
}

QVector<ReplyMethod> ReplyMethodStore::list() {
    const desk::Recordset rs = Connection::SharedConnection().query(replyMethodListStatement());
    QVector<ReplyMethod> out;
    for (int r = 0; r < rs.size(); ++r)
        out.append(methodAt(rs, r));
    return out;
}

Outcome ReplyMethodStore::add(const QString& name, qint64* id) {
    refuseTooLong(name);
    desk::SqlConnection& db = Connection::SharedConnection();
    // No row inserted means some row already holds the name, letter case aside.
    if (db.execute(replyMethodInsertStatement(name)) == 0)
        return Outcome::CodeTaken;
    if (id) {
        const desk::Recordset rs = db.query(replyMethodAddedStatement(name));
        *id = rs.isEmpty() ? 0 : methodAt(rs, 0).id;
    }
    return Outcome::Done;
}

Outcome ReplyMethodStore::rename(const ReplyMethod& seen, const QString& name) {
    refuseTooLong(name);
    desk::SqlConnection& db = Connection::SharedConnection();
    if (db.execute(replyMethodRenameStatement(seen, name)) > 0)
        return Outcome::Done;
    const desk::Recordset rs = db.query(replyMethodRowStatement(seen.id));
    if (rs.isEmpty())
        return Outcome::Gone;
    // Zero rows changed: a missing row is Gone, a different name Changed; an unchanged name means
    // the guard held and only another row holding the new name can have stopped it.
    return methodAt(rs, 0).name != seen.name ? Outcome::Changed : Outcome::CodeTaken;
}

Outcome ReplyMethodStore::remove(const ReplyMethod& seen) {
    desk::SqlConnection& db = Connection::SharedConnection();
    if (db.execute(replyMethodDeleteStatement(seen)) > 0)
        return Outcome::Done;
    // Delete has no name clash, so a row still present failed only the name guard.
    return db.query(replyMethodRowStatement(seen.id)).isEmpty() ? Outcome::Gone : Outcome::Changed;
}

} // namespace settings
