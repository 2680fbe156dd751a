#pragma once
// Files that hold secrets (the settings with the database password, the statement log with
// every complaint): created readable and writable by their owner only.

#include <QByteArray>
#include <QString>

class QFile;

namespace desk {

// Opens `file` to append; a file that does not exist yet is created for its owner only.
bool openOwnerOnlyForAppend(QFile& file);
// Replaces the file at `path` with `content` in one step (a new file beside it, renamed
// over it), readable by its owner only. False with *error when it cannot.
bool replaceOwnerOnlyFile(const QString& path, const QByteArray& content, QString* error);

} // namespace desk
