/*
 * Keeps a fixed list of CREATE INDEX statements and creates, on an SQLite database, those whose
 * index name is not yet listed in sqlite_master. Each creation runs with the busy timeout set to
 * zero, so a locked file makes it fail at once instead of blocking. The connection's own timeout
 * is put back afterwards.
 */
#include "indexes.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace desk {

const QStringList& sqliteIndexStatements() {
    static const QStringList statements = {
        QStringLiteral("CREATE INDEX IX_complaint_dept_time ON 投诉信息 (部门编号, 投诉时间)"),
        QStringLiteral("CREATE INDEX IX_complaint_pending ON 投诉信息 (部门编号, 受理时间, 撤销时间)"),
        QStringLiteral("CREATE INDEX IX_complaint_counts ON 投诉信息 (部门编号, 部门名称, 管理处代号, "
                       "投诉类别, 投诉方式, 处理状态, 投诉时间)"),
        QStringLiteral("CREATE INDEX IX_step_complaint ON 投诉信息处理 (投诉编号, 顺序号)"),
        QStringLiteral("CREATE INDEX IX_step_position ON 投诉信息处理 (处理岗位, 处理部门)"),
        QStringLiteral("CREATE INDEX IX_step_department ON 投诉信息处理 (处理部门, 顺序号, 处理结束时间)"),
        QStringLiteral(
            "CREATE INDEX IX_step_position_end ON 投诉信息处理 (处理岗位, 处理部门, 处理结束时间, "
            "顺序号)"),
        QStringLiteral("CREATE INDEX IX_file_complaint ON 投诉资料 (投诉编号)"),
        QStringLiteral("CREATE INDEX IX_position_dept ON 岗位信息new (职能部门代号)"),
        QStringLiteral("CREATE INDEX IX_assignment_employee ON 岗位员工new (员工代号)"),
        QStringLiteral("CREATE INDEX IX_building_office ON 楼表 (管理处)"),
        QStringLiteral("CREATE INDEX IX_room_building ON 室表 (L_ID)"),
        QStringLiteral("CREATE INDEX IX_occupant_room ON 业主表 (S_ID)"),
    };
    return statements;
}

bool addMissingIndexes(QSqlDatabase& db, QStringList* created) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QSet<QString> present;
    // Names are lower-cased here and at the lookup, so an index whose name differs only in case
    // counts as present.
    if (!q.exec(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'index'")))
        return false;
    while (q.next())
        present.insert(q.value(0).toString());
    // Takes the name as the first word after "CREATE INDEX ", such as IX_file_complaint. Every
    // statement in the list has that shape.
    static const QRegularExpression nameOf(QStringLiteral("^CREATE INDEX (\\S+) "));
    QStringList missing;
    for (const QString& statement : sqliteIndexStatements()) {
        const QString name = nameOf.match(statement).captured(1);
        if (!present.contains(name.toLower()))
            missing << statement;
    }
    if (missing.isEmpty())
        return true;
    // Another desk writing now: try again at the next start rather than wait for it.
    bool all = true;
    int timeout = 0;
    if (q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next())
        timeout = q.value(0).toInt();
    q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    for (const QString& statement : missing) {
        QString ifMissing = statement;
        // "IF NOT EXISTS " is inserted right after the 13 characters of "CREATE INDEX ", so an
        // index made elsewhere since the check is not an error.
        ifMissing.insert(int(qstrlen("CREATE INDEX ")), QStringLiteral("IF NOT EXISTS "));
        if (q.exec(ifMissing)) {
            if (created)
                *created << nameOf.match(statement).captured(1);
        } else {
            all = false;
        }
    }
    // Restored even when some creations failed, so the connection waits on locks as it did before.
    q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(timeout));
    return all;
}

} // namespace desk
