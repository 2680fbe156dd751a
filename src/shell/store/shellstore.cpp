/*
 * Builds the shell's SQL statements as text and runs them through the desk::SqlConnection that
 * ShellStore holds by reference. Each value passes through desk::sqlText before it is spliced into
 * a statement. The result sets become position lines for the login, ten-field operator records, or
 * pairs of menu item name and on/off flag. The statement builders need no connection.
 */
#include "shell/store/shellstore.h"

#include "data/connection.h"

namespace shell {

QString passwordCheckStatement(const QString& employeeNo, const QString& password) {
    return QStringLiteral("Select * From 员工档案 Where 工号 ='") + desk::sqlText(employeeNo) +
           QStringLiteral("' and 帐号密码='") + desk::sqlText(password) + QStringLiteral("'");
}

QString positionsStatement(const QString& employeeNo) {
    // Only staff with no leaving date and positions with no end date are returned; the inner joins
    // drop a position whose position, department, category or staff row is missing.
    return QStringLiteral(
               "Select 员工档案.姓名,职能部门类别.部门类别代号,职能部门类别.部门类别名称,"
               "岗位类别.岗位类别编号,岗位类别名称,") +
           QStringLiteral(" 职能部门new.职能部门编号 , 职能部门new.职能部门名称, "
                          "岗位信息new.岗位代号, 岗位信息new.岗位名称,") +
           QStringLiteral(" 岗位员工new.主要岗位 From 岗位员工new") +
           QStringLiteral(
               " Inner joIn 岗位信息new on 岗位员工new.岗位代号 = 岗位信息new.岗位代号") +
           QStringLiteral(" Inner joIn 职能部门new on 岗位信息new.职能部门代号 = "
                          "职能部门new.职能部门编号") +
           QStringLiteral(
               " Inner joIn 岗位类别 on 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号") +
           QStringLiteral(" Inner joIn 职能部门类别 on 职能部门new.职能部门类别代号 = "
                          "职能部门类别.部门类别代号") +
           QStringLiteral(" Inner joIn 员工档案 on 岗位员工new.员工代号 = 员工档案.工号") +
           QStringLiteral(" Where 岗位员工new.员工代号='") + desk::sqlText(employeeNo) +
           QStringLiteral("' and 员工档案.离职日期 is null AND (岗位员工new.离岗日期 IS NULL)");
}

QString privilegesStatement(const QString& positionCode) {
    // DISTINCT merges rows that the join repeats with identical columns; the rows come sorted
    // ascending by Popedom.
    return QStringLiteral("SELECT DISTINCT 岗位权限设置.ID , 岗位权限设置.组代号, "
                          "岗位权限设置.岗位代号, 岗位权限设置.授权, GroupPrivilege.FormName, "
                          "GroupPrivilege.Popedom") +
           QStringLiteral(" FROM  岗位权限设置 INNER JOIN GroupPrivilege ON 岗位权限设置.组代号 = "
                          "GroupPrivilege.GroupID") +
           QStringLiteral(" Where 授权 = 1 AND 岗位代号='") + desk::sqlText(positionCode) +
           QStringLiteral("'") + QStringLiteral(" ORDER BY GroupPrivilege.Popedom");
}

// The store keeps only a reference, so the connection must outlive it.
ShellStore::ShellStore() : m_db(Connection::SharedConnection()) {}

ShellStore::ShellStore(desk::SqlConnection& db) : m_db(db) {}

bool ShellStore::passwordMatches(const QString& employeeNo, const QString& password) {
    // The password is also handed to query() separately; any returned row counts as a match.
    return !m_db.query(passwordCheckStatement(employeeNo, password), desk::sqlText(password))
                .isEmpty();
}

QVector<StaffPosition> ShellStore::positions(const QString& employeeNo) {
    const desk::Recordset rs = m_db.query(positionsStatement(employeeNo));
    QVector<StaffPosition> out;
    for (int r = 0; r < rs.size(); ++r) {
        auto text = [&](const char* name) { return rs.text(r, QString::fromUtf8(name)); };
        // A non-zero 主要岗位 marks the main position; zero, or a value that does not convert, counts
        // as part-time.
        const bool main = rs.value(r, QStringLiteral("主要岗位")).toInt() != 0;
        StaffPosition p;
        // Example: department 客服部, position 接待员 and 主要岗位 = 1 give "客服部 接待员(主要)".
        p.line = text("职能部门名称") + QLatin1Char(' ') + text("岗位名称") + QLatin1Char('(') +
                 (main ? QStringLiteral("主要") : QStringLiteral("兼职")) + QLatin1Char(')');
        // The employee number comes from the argument, not from the row; the other nine fields are
        // read by column name.
        p.fields = QStringList{employeeNo,           text("姓名"),         text("职能部门编号"),
                               text("职能部门名称"), text("岗位代号"),     text("岗位名称"),
                               text("部门类别代号"), text("部门类别名称"), text("岗位类别编号"),
                               text("岗位类别名称")};
        out.append(p);
    }
    return out;
}

QVector<QPair<QString, bool>> ShellStore::privileges(const QString& positionCode) {
    const desk::Recordset rows = m_db.query(privilegesStatement(positionCode));
    QVector<QPair<QString, bool>> pairs;
    for (int r = 0; r < rows.size(); ++r) {
        // A null flag ends the whole read with DbError 94 instead of counting as off, and the
        // pairs read so far are discarded.
        if (rows.isNull(r, QStringLiteral("Popedom")))
            throw desk::DbError(94, QStringLiteral("无效使用 Null"));
        pairs.append({rows.text(r, QStringLiteral("FormName")),
                      rows.value(r, QStringLiteral("Popedom")).toInt() != 0});
    }
    return pairs;
}

} // namespace shell
