/*
 * Writes a new version of a file under a random name in the target's folder and moves it into the
 * target's place only on commit. begin() checks the folder and creates the empty part. The caller
 * then writes to partPath(), and commit() copies the target's permissions onto the part and
 * renames it over the target. The destructor deletes the part whenever commit did not succeed.
 */
#include "replacingfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

namespace desk {

ReplacingFile::~ReplacingFile() {
    if (!m_committed && !m_part.isEmpty())
        QFile::remove(m_part);
}

bool ReplacingFile::begin(const QString& target, QString* error) {
    const QFileInfo info(target);
    if (!info.absoluteDir().exists()) {
        *error = info.absolutePath() + QStringLiteral(": 文件夹不存在");
        return false;
    }
    m_target = info.absoluteFilePath();
    const QString ending = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    static const QString letters =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString why;
    // Up to 100 random six-character names are tried. When a name already exists, another is
    // tried; when the part does not exist after a failure, the folder itself refuses new files.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString unique;
        for (int i = 0; i < 6; ++i)
            unique += letters.at(QRandomGenerator::global()->bounded(int(letters.size())));
        const QString part = info.absolutePath() + QStringLiteral("/~") + info.completeBaseName() +
                             QLatin1Char('-') + unique + ending;
        // A plain new file: the permissions a new file normally gets (not owner-only, as
        // temporary files are made).
        QFile file(part);
        // NewOnly fails on an existing name, so no existing file is ever taken over as the part.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
            m_part = part;
            return true;
        }
        why = file.errorString();
        if (!QFileInfo::exists(part))
            break; // not a clash of names: the folder refuses new files
    }
    *error = m_target + QStringLiteral(": ") + why;
    return false;
}

bool ReplacingFile::commit(QString* error) {
    // A file replaced keeps what its owner allowed.
    if (QFileInfo::exists(m_target))
        QFile::setPermissions(m_part, QFile::permissions(m_target));
    std::error_code code;
    // UTF-16 paths keep non-ASCII names intact on every platform.
    std::filesystem::rename(std::filesystem::path(m_part.toStdU16String()),
                            std::filesystem::path(m_target.toStdU16String()), code);
    if (code) {
        *error = m_target + QStringLiteral(": ") + QString::fromStdString(code.message());
        return false;
    }
    m_committed = true;
    return true;
}

} // namespace desk
