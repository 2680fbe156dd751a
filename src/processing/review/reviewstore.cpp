/*
 * Builds the two read-only queries of the opinion review window and turns their result sets into
 * list lines and step texts. steps() sends stepsStatement through the shared connection and
 * formats each row with stepLineText; stepTexts() reads only the first row of the single-step
 * query. Nothing here catches, so any error the query raises reaches the caller.
 */
#include "reviewstore.h"

#include "data/connection.h"

namespace review {

// The inner joins drop a step whose department or position code has no match; the left join keeps
// a position without a staff record, with 姓名 null. Ordering by 顺序号 gives the lines in step order.
QString stepsStatement(const QString& complaintNumber) {
    return QStringLiteral("SELECT 投诉信息处理.ID,职能部门new.职能部门名称, 岗位信息new.岗位名称, "
                          "投诉信息处理.处理人, 姓名") +
           QStringLiteral(" FROM 投诉信息处理 INNER JOIN 职能部门new ON 投诉信息处理.处理部门 = "
                          "职能部门new.职能部门编号 ") +
           QStringLiteral(
               " Inner Join 岗位信息new On 投诉信息处理.处理岗位 =岗位信息new.岗位代号") +
           QStringLiteral(" Left Join 员工档案 on 岗位信息new.工号=员工档案.工号") +
           QStringLiteral(" Where 投诉信息处理.投诉编号 = N'") + desk::sqlText(complaintNumber) +
           QStringLiteral("'") + QStringLiteral(" Order By 投诉信息处理.顺序号 ");
}

QString stepTextsStatement(qint32 stepId) {
    return QStringLiteral("SELECT 投诉信息处理.ID, 处理结果, 处理意见, 调查情况") +
           QStringLiteral(" FROM 投诉信息处理") + QStringLiteral(" Where (投诉信息处理.ID = ") +
           desk::sqlNumber(stepId) + QStringLiteral(")");
}

QString stepLineText(const QString& departmentName, const QString& positionName,
                     const QString& handler, bool handlerIsNull, const QString& holder) {
    // Example: department A, position B, a null handler and holder H give "A B [H]"; a handler
    // that is not null is shown whatever the holder is.
    return departmentName + QLatin1Char(' ') + positionName + QStringLiteral(" [") +
           (handlerIsNull ? holder : handler) + QLatin1Char(']');
}

QVector<StepLine> ReviewStore::steps(const QString& complaintNumber) {
    const desk::Recordset rs =
        Connection::SharedConnection().query(stepsStatement(complaintNumber));
    QVector<StepLine> lines;
    lines.reserve(rs.size());
    for (int r = 0; r < rs.size(); ++r) {
        StepLine line;
        line.id = rs.value(r, QStringLiteral("ID")).toInt();
        line.text = stepLineText(
            rs.text(r, QStringLiteral("职能部门名称")), rs.text(r, QStringLiteral("岗位名称")),
            rs.text(r, QStringLiteral("处理人")), rs.isNull(r, QStringLiteral("处理人")),
            rs.text(r, QStringLiteral("姓名")));
        lines.append(line);
    }
    return lines;
}

StepTexts ReviewStore::stepTexts(qint32 stepId) {
    const desk::Recordset rs = Connection::SharedConnection().query(stepTextsStatement(stepId));
    StepTexts texts;
    // A step that no longer exists yields an empty result, and both texts stay empty.
    if (!rs.isEmpty()) {
        texts.investigation = rs.text(0, QStringLiteral("调查情况"));
        texts.opinion = rs.text(0, QStringLiteral("处理意见"));
    }
    return texts;
}

} // namespace review
