#include "categorystore.h"

#include "data/connection.h"
#include "data/textlimits.h"

namespace settings {

namespace {
const QString kTable = QStringLiteral("投诉类别");

QString quoted(const QString& text) {
    return QLatin1Char('\'') + desk::sqlText(text) + QLatin1Char('\'');
}

// The row still holds what the window showed (a null as an empty text).
QString asSeen(const CodeItem& seen) {
    return QStringLiteral("id = ") + desk::sqlNumber(seen.id) +
           QStringLiteral(" And IsNull(编号, '') = ") + quoted(seen.code) +
           QStringLiteral(" And IsNull(类别, '') = ") + quoted(seen.name);
}

CodeItem itemAt(const desk::Recordset& rs, int row) {
    return {rs.value(row, QStringLiteral("id")).toLongLong(), rs.text(row, QStringLiteral("编号")),
            rs.text(row, QStringLiteral("类别"))};
}

// Refused alike on both engines before anything is sent.
void refuseTooLong(const QString& code, const QString& name) {
    const QString tooLong = desk::tooLongMessage(
        kTable, {{QStringLiteral("编号"), code}, {QStringLiteral("类别"), name}});
    if (!tooLong.isEmpty())
        throw desk::DbError(desk::DbError::TooLong, tooLong);
}
} // namespace

QString categoryListStatement() {
    return QStringLiteral("SELECT * FROM 投诉类别 ORDER BY 编号");
}
QString categoryRowStatement(qint64 id) {
    return QStringLiteral("SELECT * FROM 投诉类别 where id = ") + desk::sqlNumber(id);
}
QString categoryInsertStatement(const QString& code, const QString& name) {
    return QStringLiteral("Insert Into 投诉类别 (编号, 类别) Select ") + quoted(code) +
           QStringLiteral(", ") + quoted(name) +
           QStringLiteral(" Where Not Exists (Select * From 投诉类别 With (UpdLock, HoldLock) "
                          "Where Upper(编号) = Upper(") +
           quoted(code) + QStringLiteral("))");
}
QString categoryAddedStatement(const QString& code) {
    return QStringLiteral("SELECT * FROM 投诉类别 where Upper(编号) = Upper(") + quoted(code) +
           QStringLiteral(") ORDER BY id DESC");
}
QString categoryRenameStatement(const CodeItem& seen, const QString& code, const QString& name) {
    return QStringLiteral("Update 投诉类别 Set 编号 = ") + quoted(code) +
           QStringLiteral(", 类别 = ") + quoted(name) + QStringLiteral(" Where ") + asSeen(seen) +
           // another category with the new code; those sharing the old one do not count
           QStringLiteral(" And Not Exists (Select * From 投诉类别 With (UpdLock, HoldLock) "
                          "Where Upper(编号) = Upper(") +
           quoted(code) + QStringLiteral(") And Upper(编号) <> Upper(") + quoted(seen.code) +
           QStringLiteral("))");
}
QString categoryDeleteStatement(const CodeItem& seen) {
    return QStringLiteral("delete  FROM 投诉类别 where ") + asSeen(seen);
}

QVector<CodeItem> CategoryStore::list() {
    const desk::Recordset rs = Connection::SharedConnection().query(categoryListStatement());
    QVector<CodeItem> out;
    for (int r = 0; r < rs.size(); ++r)
        out.append(itemAt(rs, r));
    return out;
}

std::optional<CodeItem> CategoryStore::find(qint64 id) {
    const desk::Recordset rs = Connection::SharedConnection().query(categoryRowStatement(id));
    if (rs.isEmpty())
        return std::nullopt;
    return itemAt(rs, 0);
}

Outcome CategoryStore::rename(const CodeItem& seen, const QString& code, const QString& name,
                              CodeItem* stored) {
    refuseTooLong(code, name);
    if (Connection::SharedConnection().execute(categoryRenameStatement(seen, code, name)) > 0) {
        if (stored)
            *stored = {seen.id, code, name};
        return Outcome::Done;
    }
    const std::optional<CodeItem> now = find(seen.id);
    return whyUnwritten(seen, now ? &*now : nullptr);
}

Outcome CategoryStore::add(const QString& code, const QString& name, CodeItem* stored) {
    refuseTooLong(code, name);
    desk::SqlConnection& db = Connection::SharedConnection();
    if (db.execute(categoryInsertStatement(code, name)) == 0)
        return Outcome::CodeTaken;
    if (stored) {
        const desk::Recordset rs = db.query(categoryAddedStatement(code));
        *stored = rs.isEmpty() ? CodeItem{0, code, name} : itemAt(rs, 0);
    }
    return Outcome::Done;
}

Outcome CategoryStore::remove(const CodeItem& seen) {
    if (Connection::SharedConnection().execute(categoryDeleteStatement(seen)) > 0)
        return Outcome::Done;
    const std::optional<CodeItem> now = find(seen.id);
    return now ? Outcome::Changed : Outcome::Gone;
}

} // namespace settings
