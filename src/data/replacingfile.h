#pragma once
// A file written beside its target under a name of its own and put in the target's place in
// one step once it is complete: a failed or abandoned write leaves the target as it was and
// no part behind.
//
// The result is an ordinary file that colleagues may open (from a shared folder, say): a new
// one gets the permissions any new file gets, a replaced one keeps the permissions it had.

#include <QString>

namespace desk {

class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Removes the part unless it was committed.
    ~ReplacingFile();
    // Checks the target's folder and creates the part beside `target` ("~name-XXXXXX.ending");
    // false with a message for the user in `error`.
    bool begin(const QString& target, QString* error);
    // Where to write: the part, closed and empty.
    QString partPath() const { return m_part; }
    // Puts the written part in the target's place; false with a message in `error` (the part
    // is then removed, the target kept).
    bool commit(QString* error);

private:
    QString m_target;
    QString m_part;
    bool m_committed = false;
};

} // namespace desk
