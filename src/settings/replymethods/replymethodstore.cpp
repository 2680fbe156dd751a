#include "replymethodstore.h"

#include "data/connection.h"

namespace settings {

QString replyMethodListStatement() {
    return QStringLiteral("Select * From 投诉回复方式");
}
QString replyMethodRowStatement(qint64 id) {
    return QStringLiteral("select * from 投诉回复方式 where  id = '") + desk::sqlNumber(id) +
           QLatin1Char('\'');
}
QString replyMethodDeleteStatement(qint64 id) {
    return QStringLiteral("Delete 投诉回复方式 Where ID= ") + desk::sqlNumber(id);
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
        out.append({rs.value(r, QStringLiteral("id")).toLongLong(),
                    rs.text(r, QStringLiteral("回复方式"))});
    return out;
}

qint64 ReplyMethodStore::add(const QString& name) {
    return Connection::SharedConnection().insertRow(QStringLiteral("投诉回复方式"),
                                                    {{QStringLiteral("回复方式"), name}});
}

bool ReplyMethodStore::rename(qint64 id, const QString& name) {
    desk::SqlConnection& db = Connection::SharedConnection();
    if (db.query(replyMethodRowStatement(id)).isEmpty())
        return false;
    db.updateRows(QStringLiteral("投诉回复方式"), {{QStringLiteral("回复方式"), name}},
                  QStringLiteral("id = ") + desk::sqlNumber(id));
    return true;
}

void ReplyMethodStore::remove(qint64 id) {
    Connection::SharedConnection().execute(replyMethodDeleteStatement(id));
}

} // namespace settings
