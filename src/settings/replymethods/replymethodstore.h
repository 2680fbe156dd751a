#pragma once
// The reply methods (`投诉回复方式`): names only, identified by their id. No widgets.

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
QString replyMethodDeleteStatement(qint64 id);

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
    qint64 add(const QString& name);
    // Renames the row of `id`; false when it is gone.
    bool rename(qint64 id, const QString& name);
    void remove(qint64 id);
};

} // namespace settings
