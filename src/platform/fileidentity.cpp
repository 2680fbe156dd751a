/*
 * Asks the operating system which file a path names right now. On Windows this is the volume
 * serial number and the 64-bit file index read from an open handle; elsewhere it is stat's device
 * and inode. The identity stays unknown when the path cannot be opened or queried.
 */
#include "platform/fileidentity.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace Platform {

desk::FileIdentity fileIdentity(const QString& path) {
    desk::FileIdentity id;
#ifdef Q_OS_WIN
    // Access 0 with all share modes reads metadata only and does not lock others out of the file;
    // backup semantics lets a folder be opened as well.
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return id;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info)) {
        id.known = true;
        id.device = info.dwVolumeSerialNumber;
        id.index = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    CloseHandle(h);
#else
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        id.known = true;
        id.device = quint64(st.st_dev);
        id.index = quint64(st.st_ino);
    }
#endif
    return id;
}

} // namespace Platform
