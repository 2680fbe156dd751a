#include "replacingfile.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace desk {

bool ReplacingFile::begin(const QString& target, QString* error) {
    const QFileInfo info(target);
    if (!info.absoluteDir().exists()) {
        *error = info.absolutePath() + QStringLiteral(": 文件夹不存在");
        return false;
    }
    m_target = info.absoluteFilePath();
    const QString ending = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    m_part.setFileTemplate(info.absolutePath() + QStringLiteral("/~") + info.completeBaseName() +
                           QStringLiteral("-XXXXXX") + ending);
    if (!m_part.open()) {
        *error = m_target + QStringLiteral(": ") + m_part.errorString();
        return false;
    }
    m_part.close();
    return true;
}

bool ReplacingFile::commit(QString* error) {
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(m_part.fileName().toStdU16String()),
                            std::filesystem::path(m_target.toStdU16String()), code);
    if (code) {
        *error = m_target + QStringLiteral(": ") + QString::fromStdString(code.message());
        return false;
    }
    m_part.setAutoRemove(false);
    return true;
}

} // namespace desk
