#include "channelstore.h"

#include "data/connection.h"
#include "data/textlimits.h"

namespace settings {

namespace {
QString quoted(const QString& text) {
    return QLatin1Char('\'') + desk::sqlText(text) + QLatin1Char('\'');
}
// A text stored into `table`.`column`, checked against that column.
QString quoted(const QString& text, const char16_t* table, const char16_t* column) {
    return desk::sqlLiteral(text, QString::fromUtf16(table), QString::fromUtf16(column));
}
CodeItem itemAt(const desk::Recordset& rs, int row) {
    return {rs.value(row, QStringLiteral("id")).toLongLong(), rs.text(row, QStringLiteral("编号")),
            rs.text(row, QStringLiteral("方式"))};
}
} // namespace

QString channelListStatement() {
    return QStringLiteral("SELECT * FROM 投诉方式 ORDER BY 编号");
}
QString channelRowStatement(const QString& code) {
    return QStringLiteral("SELECT * FROM 投诉方式 where 编号=") + quoted(code);
}
QString channelRenameStatement(const QString& code, const QString& name) {
    return QStringLiteral("Update 投诉方式 Set 方式 = ") + quoted(name, u"投诉方式", u"方式") +
           QStringLiteral(" where 编号=") + quoted(code) + QLatin1Char(' ');
}
QString channelDeleteStatement(const QString& code) {
    return QStringLiteral("delete  FROM 投诉方式 where 编号=") + quoted(code);
}
QString receivingDepartmentsStatement(const QString& channelCode) {
    return QStringLiteral("SELECT ID, 编号, 部门") + QStringLiteral(" From 投诉接待部门设置") +
           QStringLiteral(" where 编号=") + quoted(channelCode);
}
QString receivingDepartmentDeleteStatement(qint64 id) {
    return QStringLiteral("Delete From 投诉接待部门设置 Where ID =") + desk::sqlNumber(id);
}
QString receivingDepartmentUpdateStatement(qint64 id, const QString& departmentCode) {
    return QStringLiteral("Update 投诉接待部门设置 Set 部门 =") + quoted(departmentCode, u"投诉接待部门设置", u"部门") +
           QStringLiteral(" Where ID = ") + desk::sqlNumber(id);
}
QString receivingDepartmentInsertStatement(const QString& channelCode,
                                           const QString& departmentCode) {
    return QStringLiteral("Insert Into 投诉接待部门设置(编号, 部门)") + QStringLiteral(" Values(") +
           quoted(channelCode, u"投诉接待部门设置", u"编号") + QStringLiteral(", ") + quoted(departmentCode, u"投诉接待部门设置", u"部门") + QLatin1Char(')');
}

void ChannelStore::reopen() {
    Connection::ReopenConnection();
}

QVector<CodeItem> ChannelStore::list() {
    const desk::Recordset rs = Connection::SharedConnection().query(channelListStatement());
    QVector<CodeItem> out;
    for (int r = 0; r < rs.size(); ++r)
        out.append(itemAt(rs, r));
    return out;
}

std::optional<CodeItem> ChannelStore::find(const QString& code) {
    const desk::Recordset rs = Connection::SharedConnection().query(channelRowStatement(code));
    if (rs.isEmpty())
        return std::nullopt;
    return itemAt(rs, 0);
}

void ChannelStore::rename(const QString& code, const QString& name) {
    const QString tooLong =
        desk::tooLongMessage(QStringLiteral("投诉方式"), QStringLiteral("方式"), name);
    if (!tooLong.isEmpty())
        throw desk::DbError(desk::DbError::TooLong, tooLong);
    reopen();
    Connection::SharedConnection().execute(channelRenameStatement(code, name));
}

bool ChannelStore::add(const QString& code, const QString& name, CodeItem* stored) {
    reopen();
    desk::SqlConnection& db = Connection::SharedConnection();
    if (!db.query(channelRowStatement(code)).isEmpty())
        return false;
    const qint64 id = db.insertRow(QStringLiteral("投诉方式"), {{QStringLiteral("编号"), code},
                                                                {QStringLiteral("方式"), name}});
    if (stored)
        *stored = {id, code, name};
    return true;
}

void ChannelStore::remove(const QString& code) {
    Connection::SharedConnection().execute(channelDeleteStatement(code));
}

QVector<ReceivingDepartment> ChannelStore::departments(const QString& channelCode) {
    const desk::Recordset rs =
        Connection::SharedConnection().query(receivingDepartmentsStatement(channelCode));
    QVector<ReceivingDepartment> out;
    for (int r = 0; r < rs.size(); ++r)
        out.append({rs.value(r, 0).toLongLong(), rs.text(r, 1), rs.text(r, 2)});
    return out;
}

void ChannelStore::removeDepartment(qint64 id) {
    Connection::SharedConnection().execute(receivingDepartmentDeleteStatement(id));
}

void ChannelStore::pickDepartment(qint64 id, const QString& channelCode,
                                  const QString& departmentCode) {
    Connection::SharedConnection().execute(
        id != 0 ? receivingDepartmentUpdateStatement(id, departmentCode)
                : receivingDepartmentInsertStatement(channelCode, departmentCode));
}

} // namespace settings
