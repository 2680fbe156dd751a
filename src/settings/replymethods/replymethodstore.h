#pragma once
// The reply methods (`投诉回复方式`): names only, identified by their id. No widgets.

#include "settings/common/coderules.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace settings {

struct ReplyMethod {
    qint64 id = 0;
    QString name;
};

QString replyMethodListStatement();
QString replyMethodRowStatement(qint64 id);
// Adds the name only while no row holds it (letter case aside, as on the server).
QString replyMethodInsertStatement(const QString& name);
// The newest row holding `name` (read back after the insert).
QString replyMethodAddedStatement(const QString& name);
// Renames `seen`, only while it holds the name the window showed and no other row holds the
// new name.
QString replyMethodRenameStatement(const ReplyMethod& seen, const QString& name);
// Deletes `seen`, only while it holds the name the window showed.
QString replyMethodDeleteStatement(const ReplyMethod& seen);

// The name as stored and compared: the typed text without surrounding blanks.
QString replyMethodName(const QString& typed);
// The first line equal to `name`, or -1.
int findReplyMethod(const QStringList& lines, const QString& name);
// "答复方式［" + name + "］已存在"
QString replyMethodExistsMessage(const QString& name);

// Each method throws desk::DbError on failure.
class ReplyMethodStore {
public:
    QVector<ReplyMethod> list(); // in the database's order
    // Done or CodeTaken (another desk stored the name). On Done, *id is the new row's.
    Outcome add(const QString& name, qint64* id = nullptr);
    // Done, CodeTaken (another row holds the name), Gone or Changed.
    Outcome rename(const ReplyMethod& seen, const QString& name);
    // Done, Gone or Changed.
    Outcome remove(const ReplyMethod& seen);
};

} // namespace settings
