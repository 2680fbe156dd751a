#include "attachments/store/attachmentstore.h"

#include "data/connection.h"

namespace attachments {

QString listStatement(const QString& complaintNumber, const QString& closingPiece) {
    return QStringLiteral("Select ID, 文件名 From 投诉资料 Where 投诉编号 = '") +
           desk::sqlText(complaintNumber) + closingPiece;
}

QString contentStatement(const QString& id, bool complainantOnly) {
    QString sql = QStringLiteral("Select 文件 From 投诉资料 Where ID = ") + desk::sqlNumber(id);
    if (complainantOnly)
        sql += QStringLiteral(" And 类型 = '投诉人提交'");
    return sql;
}

QString deleteStatement(const QString& id) {
    return QStringLiteral("Delete From 投诉资料 Where ID = ") + desk::sqlNumber(id);
}

AttachmentStore::AttachmentStore() : m_db(Connection::SharedConnection()) {}

AttachmentStore::AttachmentStore(desk::SqlConnection& db) : m_db(db) {}

QVector<StoredAttachment> AttachmentStore::list(const QString& complaintNumber,
                                                const QString& closingPiece) {
    const desk::Recordset rs = m_db.query(listStatement(complaintNumber, closingPiece));
    QVector<StoredAttachment> out;
    for (int i = 0; i < rs.size(); ++i)
        out.append(
            {rs.value(i, QStringLiteral("ID")).toLongLong(), rs.text(i, QStringLiteral("文件名"))});
    return out;
}

qint64 AttachmentStore::add(const QString& complaintNumber, const QString& type,
                            const QString& fileName, const QByteArray& content,
                            const QString& employeeNo, const QDateTime& at) {
    return m_db.insertRow(QStringLiteral("投诉资料"),
                          {{QStringLiteral("投诉编号"), complaintNumber},
                           {QStringLiteral("类型"), type},
                           {QStringLiteral("文件名"), fileName},
                           {QStringLiteral("文件"), content},
                           {QStringLiteral("CzyDH"), employeeNo},
                           {QStringLiteral("updatedate"), desk::sqlDateTime(at)}});
}

std::optional<QByteArray> AttachmentStore::content(const QString& id, bool complainantOnly) {
    const desk::Recordset rs = m_db.query(contentStatement(id, complainantOnly));
    if (rs.isEmpty())
        return std::nullopt;
    return rs.value(0, 0).toByteArray();
}

void AttachmentStore::remove(const QString& id) {
    m_db.execute(deleteStatement(id));
}

} // namespace attachments
