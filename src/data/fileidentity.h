#pragma once
// Which file a path names right now, so that a database file replaced under the same name
// (another file moved or copied into its place) is told from the file that was opened. The
// system's answer comes from the desktop layer (Platform::fileIdentity), installed by the
// program at start-up; until one is installed a file is known by its being there alone, and a
// file replaced under its name goes unnoticed.

#include <QString>

namespace desk {

struct FileIdentity {
    bool known = false; // false when the file is missing or the system cannot tell
    quint64 device = 0;
    quint64 index = 0;
    bool operator==(const FileIdentity& o) const {
        return known == o.known && device == o.device && index == o.index;
    }
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};

using FileIdentityProbe = FileIdentity (*)(const QString& path);
void setFileIdentityProbe(FileIdentityProbe probe);
FileIdentity fileIdentity(const QString& path);

} // namespace desk
