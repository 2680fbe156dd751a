#pragma once
// Which file a path names right now, so that a file replaced under the same name (another
// file moved or copied into its place) is told from the file that was opened.

#include <QString>

namespace Platform {

struct FileIdentity {
    bool known = false; // false when the file is missing or the system cannot tell
    quint64 device = 0;
    quint64 index = 0;
    bool operator==(const FileIdentity& o) const {
        return known == o.known && device == o.device && index == o.index;
    }
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};

FileIdentity fileIdentity(const QString& path);

} // namespace Platform
