#include "categorystore.h"

#include "data/connection.h"

namespace settings {

namespace {
const QString kTable = QStringLiteral("投诉类别");

CodeItem itemAt(const desk::Recordset& rs, int row) {
    return {rs.value(row, QStringLiteral("id")).toLongLong(), rs.text(row, QStringLiteral("编号")),
            rs.text(row, QStringLiteral("类别"))};
}
} // namespace

QString categoryListStatement() {
    return QStringLiteral("SELECT * FROM 投诉类别 ORDER BY 编号");
}
QString categoryRowStatement(const QString& code) {
    return QStringLiteral("SELECT * FROM 投诉类别 where 编号='") + desk::sqlText(code) +
           QLatin1Char('\'');
}
QString categoryOtherWithCodeStatement(const QString& code, const QString& oldCode) {
    return QStringLiteral("SELECT * FROM 投诉类别 where 编号='") + desk::sqlText(code) +
           QStringLiteral("' AND 编号 <> '") + desk::sqlText(oldCode) + QLatin1Char('\'');
}
QString categoryRowForUpdateStatement(const QString& oldCode) {
    return QStringLiteral("SELECT * FROM 投诉类别 where  编号 = '") + desk::sqlText(oldCode) +
           QLatin1Char('\'');
}
QString categoryDeleteStatement(const QString& code) {
    return QStringLiteral("delete  FROM 投诉类别 where 编号='") + desk::sqlText(code) +
           QLatin1Char('\'');
}

QVector<CodeItem> CategoryStore::list() {
    const desk::Recordset rs = Connection::SharedConnection().query(categoryListStatement());
    QVector<CodeItem> out;
    for (int r = 0; r < rs.size(); ++r)
        out.append(itemAt(rs, r));
    return out;
}

std::optional<CodeItem> CategoryStore::find(const QString& code) {
    const desk::Recordset rs = Connection::SharedConnection().query(categoryRowStatement(code));
    if (rs.isEmpty())
        return std::nullopt;
    return itemAt(rs, 0);
}

CategoryStore::Result CategoryStore::rename(const QString& oldCode, const QString& code,
                                            const QString& name, CodeItem* stored) {
    desk::SqlConnection& db = Connection::SharedConnection();
    if (!db.query(categoryOtherWithCodeStatement(code, oldCode)).isEmpty())
        return Result::CodeTaken;
    const desk::Recordset rs = db.query(categoryRowForUpdateStatement(oldCode));
    if (rs.isEmpty())
        return Result::NotFound;
    CodeItem item = itemAt(rs, 0);
    item.code = code;
    item.name = name;
    db.updateRows(kTable, {{QStringLiteral("编号"), code}, {QStringLiteral("类别"), name}},
                  QStringLiteral("id = ") + desk::sqlNumber(item.id));
    if (stored)
        *stored = item;
    return Result::Saved;
}

CategoryStore::Result CategoryStore::add(const QString& code, const QString& name,
                                         CodeItem* stored) {
    desk::SqlConnection& db = Connection::SharedConnection();
    if (!db.query(categoryRowStatement(code)).isEmpty())
        return Result::CodeTaken;
    const qint64 id =
        db.insertRow(kTable, {{QStringLiteral("编号"), code}, {QStringLiteral("类别"), name}});
    if (stored)
        *stored = {id, code, name};
    return Result::Saved;
}

void CategoryStore::remove(const QString& code) {
    Connection::SharedConnection().execute(categoryDeleteStatement(code));
}

} // namespace settings
