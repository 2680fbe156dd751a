/*
 * Keeps one process-wide probe that tells which file a path names. Installing null restores the
 * plain existence check.
 */
#include "data/fileidentity.h"

#include <QFileInfo>

namespace desk {

namespace {
FileIdentity byExistence(const QString& path) {
    FileIdentity id;
    id.known = QFileInfo::exists(path);
    return id;
}
FileIdentityProbe g_probe = &byExistence;
} // namespace

void setFileIdentityProbe(FileIdentityProbe probe) {
    g_probe = probe ? probe : &byExistence;
}

FileIdentity fileIdentity(const QString& path) {
    return g_probe(path);
}

} // namespace desk
