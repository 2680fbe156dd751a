#pragma once
// The attachment statements of the complaint windows, without a window: files of any kind
// stored whole in 投诉资料, listed by complaint, read back and deleted one by one.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

namespace desk {
class SqlConnection;
}

namespace attachments {

// The complaint's attachments; `closingPiece` is what follows the quoted number (the
// window's own type condition and order).
QString listStatement(const QString& complaintNumber, const QString& closingPiece);
// The stored file of an attachment; `complainantOnly` keeps to "投诉人提交" material.
QString contentStatement(const QString& id, bool complainantOnly);
QString deleteStatement(const QString& id);

// The error number of a file that could not be read or written.
constexpr int kFileAccess = 75;

// What the operator is told of a file of `size` bytes when the database holds at most
// `largest` bytes in one value; empty when it fits.
QString tooLargeMessage(const QString& path, qint64 size, qint64 largest);

struct StoredAttachment {
    qint64 id = 0;
    QString fileName;
};

class AttachmentStore {
public:
    // Runs on the process's shared connection. Every call throws desk::DbError.
    AttachmentStore();
    explicit AttachmentStore(desk::SqlConnection& db);

    QVector<StoredAttachment> list(const QString& complaintNumber, const QString& closingPiece);
    // Stores the whole file and returns its ID; `at` is the time of the upload.
    qint64 add(const QString& complaintNumber, const QString& type, const QString& fileName,
               const QByteArray& content, const QString& employeeNo, const QDateTime& at);
    // Reads the file at `path` whole and stores it under its name without the folder; returns
    // the new ID and the stored name. A file larger than the database holds in one value is
    // refused before a byte of it is read (DbError::TooLarge, naming the file and the limit);
    // a file that cannot be read gives DbError(kFileAccess, path: reason). Nothing is stored
    // then.
    qint64 addFile(const QString& complaintNumber, const QString& type, const QString& path,
                   const QString& employeeNo, const QDateTime& at);
    // The file's bytes; none when no such attachment is stored.
    std::optional<QByteArray> content(const QString& id, bool complainantOnly);
    void remove(const QString& id);

private:
    desk::SqlConnection& m_db;
};

} // namespace attachments
