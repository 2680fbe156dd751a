/*
 * Creates files that only their owner may read and write. openOwnerOnlyForAppend passes owner-only
 * permissions that take effect when the file is created. replaceOwnerOnlyFile writes a ".new" file
 * beside the target and renames it over the target, so the target holds either its old content or
 * all of the new.
 */
#include "ownerfile.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace desk {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// On Windows the name goes through a wide string; elsewhere QFile::encodeName gives the bytes in
// the local file-name encoding.
std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace

bool openOwnerOnlyForAppend(QFile& file) {
    // The permissions given apply when the file is created (Qt sets them on every platform).
    return file.open(QIODevice::WriteOnly | QIODevice::Append, kOwnerOnly);
}

bool replaceOwnerOnlyFile(const QString& path, const QByteArray& content, QString* error) {
    const QString temporary = path + QStringLiteral(".new");
    // A leftover ".new" is removed first, because permissions are set only when a file is created
    // and an existing one would keep its own.
    QFile::remove(temporary);
    {
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, kOwnerOnly) ||
            file.write(content) != content.size() || !file.flush()) {
            *error = file.errorString();
            file.close();
            QFile::remove(temporary);
            return false;
        }
        file.close();
    }
    std::error_code ec;
    // The rename replaces an existing target. On failure the temporary is removed and the target
    // stays as it was.
    std::filesystem::rename(fsPath(temporary), fsPath(path), ec);
    if (ec) {
        *error = QString::fromStdString(ec.message());
        QFile::remove(temporary);
        return false;
    }
    return true;
}

} // namespace desk
