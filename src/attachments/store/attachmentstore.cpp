/*
 * Builds the SQL text for listing, reading and deleting rows of 投诉资料, and runs it on one
 * SqlConnection held by reference. addFile checks the file's size against the connection's largest
 * binary value before it opens the file. It then reads the file whole and passes it to add, which
 * inserts the row and returns the new ID. Failures reach callers as desk::DbError thrown by the
 * store or the connection.
 */
#include "attachments/store/attachmentstore.h"

#include "data/connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace attachments {

// The statement ends right after the number with the quote still open, so closingPiece must close
// the quote and may then add further conditions and an order.
QString listStatement(const QString& complaintNumber, const QString& closingPiece) {
    return QStringLiteral("Select ID, 文件名 From 投诉资料 Where 投诉编号 = '") +
           desk::sqlText(complaintNumber) + closingPiece;
}

// With complainantOnly, an ID whose row has any other 类型 matches nothing, so content() gives no
// value for it.
QString contentStatement(const QString& id, bool complainantOnly) {
    QString sql = QStringLiteral("Select 文件 From 投诉资料 Where ID = ") + desk::sqlNumber(id);
    if (complainantOnly)
        sql += QStringLiteral(" And 类型 = '投诉人提交'");
    return sql;
}

QString deleteStatement(const QString& id) {
    return QStringLiteral("Delete From 投诉资料 Where ID = ") + desk::sqlNumber(id);
}

// The store does not own the connection, and the connection must outlive the store.
AttachmentStore::AttachmentStore() : m_db(Connection::SharedConnection()) {}

AttachmentStore::AttachmentStore(desk::SqlConnection& db) : m_db(db) {}

// Each record gives one entry, with its ID read as a 64-bit number and its file name as text, in
// the order the statement returns them.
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

namespace {

// "2.0 GB" / "953.7 MB": a size as the operator reads it.
QString readableSize(qint64 bytes) {
    // For example, 2147483648 bytes is 2048 MB, which reaches 1024, so it shows as "2.0 GB".
    // 1000000000 bytes shows as "953.7 MB".
    const double mb = bytes / (1024.0 * 1024.0);
    if (mb >= 1024.0)
        return QString::number(mb / 1024.0, 'f', 1) + QStringLiteral(" GB");
    return QString::number(mb, 'f', 1) + QStringLiteral(" MB");
}

} // namespace

QString tooLargeMessage(const QString& path, qint64 size, qint64 largest) {
    // A file exactly as large as the limit fits.
    if (size <= largest)
        return QString();
    return QStringLiteral("文件“%1”有 %2（%3 字节），超过了数据库能保存的单个文件上限 %4（%5 "
                          "字节），没有添加。")
        .arg(QDir::toNativeSeparators(path), readableSize(size), QString::number(size),
             readableSize(largest), QString::number(largest));
}

qint64 AttachmentStore::addFile(const QString& complaintNumber, const QString& type,
                                const QString& path, const QString& employeeNo,
                                const QDateTime& at) {
    // The stored name is the part after the last slash or backslash. For example, "C:\docs\a.pdf"
    // is stored as "a.pdf".
    QString fileName = path;
    fileName.replace(QLatin1Char('\\'), QLatin1Char('/'));
    fileName = fileName.section(QLatin1Char('/'), -1);
    QFile file(path);
    // The size first: a file the database cannot hold is never read into memory.
    const QString tooLarge = tooLargeMessage(path, QFileInfo(path).size(), m_db.largestBinary());
    if (!tooLarge.isEmpty())
        throw desk::DbError(desk::DbError::TooLarge, tooLarge);
    if (!file.open(QIODevice::ReadOnly))
        throw desk::DbError(kFileAccess, path + QStringLiteral(": ") + file.errorString());
    // The whole file in one piece, read once.
    QByteArray content = file.readAll();
    // A short read (the bytes read differ from the file's size) counts as a failure, so a
    // truncated file is never stored.
    if (file.error() != QFileDevice::NoError || content.size() != file.size())
        throw desk::DbError(kFileAccess, path + QStringLiteral(": ") + file.errorString());
    // The file is closed before the insert, so the database call never runs with the file held
    // open.
    file.close();
    // A null array would be stored as a null value; an empty file is a file all the same.
    if (content.isNull())
        content = QByteArray("");
    return add(complaintNumber, type, fileName, content, employeeNo, at);
}

// No record means no attachment, either because the ID is gone or because it is not complainant
// material under complainantOnly.
std::optional<QByteArray> AttachmentStore::content(const QString& id, bool complainantOnly) {
    const desk::Recordset rs = m_db.query(contentStatement(id, complainantOnly));
    if (rs.isEmpty())
        return std::nullopt;
    // The record's first column is the 文件 value, read as bytes.
    return rs.value(0, 0).toByteArray();
}

void AttachmentStore::remove(const QString& id) {
    m_db.execute(deleteStatement(id));
}

} // namespace attachments
