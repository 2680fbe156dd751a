/*
 * Builds the query by hand from both launcher fields, each passed through desk::sqlText before it
 * goes between the quotes.
 */
#include "launchercheck.h"

#include "data/connection.h"

namespace Startup {

QString checkLauncherPosition(const QStringList& fields) {
    const QString department = fields.value(2);
    const QString position = fields.value(4);
    if (department.isEmpty() && position.isEmpty())
        return QString();
    try {
        const desk::Recordset rows = Connection::SharedConnection().query(
            QStringLiteral("Select 岗位代号 From 岗位信息new Where 岗位代号 = '") +
            desk::sqlText(position) + QStringLiteral("' And 职能部门代号 = '") +
            desk::sqlText(department) + QStringLiteral("'"));
        // Any matching row is enough; the selected column is never read.
        if (rows.size() > 0)
            return QString();
    } catch (const desk::DbError&) {
        return QString();
    }
    return QStringLiteral("启动参数中的岗位与部门不符（部门代号“%1”，岗位代号“%2”），"
                          "可能有一项资料含有逗号。请在登录窗口登录。")
        .arg(department, position);
}

} // namespace Startup
