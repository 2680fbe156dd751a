#pragma once
// A file written beside its target under a name of its own and put in the target's place in
// one step once it is complete: a failed or abandoned write leaves the target as it was and
// no part behind.

#include <QString>
#include <QTemporaryFile>

namespace desk {

class ReplacingFile {
public:
    // Checks the target's folder and creates the part beside `target` ("~name-XXXXXX.ending");
    // false with a message for the user in `error`.
    bool begin(const QString& target, QString* error);
    // Where to write: the part, closed and empty.
    QString partPath() const { return m_part.fileName(); }
    // Puts the written part in the target's place; false with a message in `error` (the part
    // is then removed, the target kept).
    bool commit(QString* error);

private:
    QString m_target;
    QTemporaryFile m_part;
};

} // namespace desk
