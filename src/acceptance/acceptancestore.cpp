/*
 * Builds the SQL text for the acceptance desk's lists, reads and writes, and runs it on the shared
 * connection. The free functions only compose statements: values enter through sqlText and
 * sqlDateTime, and every write is wrapped by desk::guardedBatch together with an action and the
 * state the operator last saw. AcceptanceStore runs these statements and turns list results into
 * ComplaintListRow values through desk::complaintListRows. A write that touches no row is reported
 * as a conflict, with a message built from the state read back through desk::readPresentState. The
 * usual order is to read seenNow or processingRecord, let the operator fill a draft, then pass it
 * to dispatch or reply with that seen state.
 */
#include "acceptancestore.h"

#include "data/connection.h"
#include "data/status.h"
#include "data/textlimits.h"

#include <QLocale>

namespace acceptance {

using desk::sqlDateTime;
using desk::sqlText;

namespace {

// Wraps the text in single quotes after passing it through sqlText, for values spliced straight
// into a statement.
QString quoted(const QString& text) {
    return QLatin1Char('\'') + sqlText(text) + QLatin1Char('\'');
}

// "code name": a code, one blank, a name.
bool isCodeAndName(const QString& item) {
    // Both halves must hold something other than blanks, so a bare code, or a code followed by
    // only blanks, fails.
    return !desk::codeOfItem(item).trimmed().isEmpty() &&
           !desk::nameOfItem(item).trimmed().isEmpty();
}

} // namespace

// Lists the department's complaints that are neither withdrawn nor accepted, because both 撤销时间 and
// 受理时间 must be null. The left join keeps a complaint whose 管理处代号 has no 设置管理处 row; its 管理处 is then
// null.
QString pendingStatement(const QString& departmentCode) {
    return QStringLiteral("SELECT ID, 投诉编号, 投诉类别 , 投诉方式 ,投诉时间, 投诉人, 地址, 联系电话, "
                          "投诉内容, 接待人, 处理状态, 处理结果, 处理时间, 管理处代号, ") +
           QStringLiteral(" 微信号, AppID, ZH_ID, GYD_Name As 管理处, 微信名") +
           QStringLiteral(", APP名") +
           QStringLiteral(" From 投诉信息 Left Join 设置管理处 On 投诉信息.管理处代号 = "
                          "设置管理处.GYD_DH ") +
           QStringLiteral(" WHERE 部门编号 = '") + sqlText(departmentCode) +
           QStringLiteral("' AND 撤销时间 Is Null And 受理时间 Is Null") +
           QStringLiteral(" Order By 投诉编号");
}

// The inner join keeps only complaints whose step 1 (顺序号 = 1) belongs to this department and has
// no 处理结束时间 yet. It brings that step's 调查情况 along as A.调查情况.
QString inProcessStatement(const QString& departmentCode) {
    return QStringLiteral("SELECT B.ID, B.投诉编号, B.投诉类别 , B.投诉方式, B.投诉时间, B.投诉人, "
                          "B.地址, B.联系电话, B.投诉内容, B.接待人, B.处理状态, B.处理结果, "
                          "B.处理时间, 管理处代号, ") +
           QStringLiteral(" B.微信号, B.AppID, B.ZH_ID, GYD_Name As 管理处, B.受理时间, B.微信名, "
                          "B.APP名, A.调查情况") +
           QStringLiteral(" From 投诉信息 B Inner Join (") +
           QStringLiteral("Select 投诉编号, 调查情况 ") + QStringLiteral(" From 投诉信息处理 ") +
           QStringLiteral(" Where 顺序号=1 And 处理部门 = '") + sqlText(departmentCode) +
           QStringLiteral("' And 处理结束时间 Is Null") +
           QStringLiteral(") As A On B.投诉编号 = A.投诉编号") +
           QStringLiteral(" Left Join 设置管理处 On B.管理处代号 = 设置管理处.GYD_DH ") +
           QStringLiteral(" Order By B.投诉编号");
}

// Lists complaints whose step 1 with this department ended between `from` and `to`, both days
// included. Convert(char(8), …, 112) renders the end time as yyyyMMdd, the same form as the two
// bounds, so the string comparison orders like the days themselves.
QString processedStatement(const QString& departmentCode, const QDate& from, const QDate& to) {
    const QString day = QStringLiteral("yyyyMMdd");
    return QStringLiteral("SELECT ID, 投诉编号, 投诉类别 , 投诉方式 ,投诉时间, 投诉人, 地址, 联系电话, "
                          "投诉内容, 接待人, 处理状态, 处理结果, 处理时间, 管理处代号, ") +
           QStringLiteral(" 微信号, AppID, ZH_ID, GYD_Name As 管理处, 受理时间, 答复内容, 答复方式, "
                          "结果满意度, 原因") +
           QStringLiteral(" From 投诉信息 Left Join 设置管理处 On 投诉信息.管理处代号 = "
                          "设置管理处.GYD_DH ") +
           QStringLiteral(" WHERE 投诉编号 In (") + QStringLiteral("Select 投诉编号 ") +
           QStringLiteral(" From 投诉信息处理 ") + QStringLiteral(" Where 顺序号=1 And 处理部门 = '") +
           sqlText(departmentCode) + QStringLiteral("' ") +
           QStringLiteral(" And Convert(char(8),处理结束时间,112) Between '") +
           from.toString(day) + QStringLiteral("' And '") + to.toString(day) +
           QStringLiteral("'") + QStringLiteral(")") + QStringLiteral(" Order By 投诉编号");
}

QString replyMethodsStatement() {
    return QStringLiteral("Select 回复方式 From 投诉回复方式 ");
}

// Reads only step 1 of the complaint, the step the desk itself owns.
QString stepOneStatement(const QString& number) {
    return QStringLiteral("Select ID, 投诉编号, 处理部门, 处理岗位, 处理结果, 接受时间, 处理结束时间, "
                          "处理意见, 顺序号, 调查情况") +
           QStringLiteral(" From 投诉信息处理 ") +
           QStringLiteral(" Where 顺序号 = 1  And 投诉编号 = '") + sqlText(number) +
           QStringLiteral("'");
}

QString attachmentsStatement(const QString& number) {
    return QStringLiteral("SELECT ID, 投诉编号, 类型, 文件名, CZYDH") + QStringLiteral(" From 投诉资料") +
           QStringLiteral(" Where 投诉编号 = '") + sqlText(number) + QStringLiteral("'");
}

QString replyFieldsStatement(const QString& number) {
    return QStringLiteral("SELECT 答复内容, 答复方式, 结果满意度, 处理时间, 原因") +
           QStringLiteral(" From 投诉信息") + QStringLiteral(" Where 投诉编号 = '") +
           sqlText(number) + QStringLiteral("'");
}

// Finds the department of the open step with the highest 顺序号. The subquery takes Max(顺序号) among
// this complaint's steps without 处理结束时间. The outer filter repeats the number because a 顺序号 on its
// own also matches steps of other complaints.
QString currentHandlerStatement(const QString& number) {
    return QStringLiteral("Select 处理部门, 职能部门名称") +
           QStringLiteral(" From 投诉信息处理 Inner Join 职能部门New On 投诉信息处理.处理部门 = "
                          "职能部门New.职能部门编号") +
           QStringLiteral(" Where 顺序号 In (") + QStringLiteral("Select Max(顺序号) As AAA ") +
           QStringLiteral(" From 投诉信息处理") +
           QStringLiteral(" Where 处理结束时间 Is Null And 投诉编号 = '") + sqlText(number) +
           QStringLiteral("'") + QStringLiteral(") And 投诉编号 = '") + sqlText(number) +
           QStringLiteral("'");
}

// Max over a complaint with no steps yields one row with a null SXH, not an empty result.
QString lastStepStatement(const QString& number) {
    return QStringLiteral(" Select Max(顺序号) as SXH From 投诉信息处理") +
           QStringLiteral(" Where 投诉编号 = '") + sqlText(number) + QStringLiteral("'");
}

// The complaint becomes 已受理 with its 受理时间, and step 1 opens for the department and position at
// stepOpenedAt. The guard receives an empty seen state.
QString acceptBatch(const QString& number, const QString& departmentCode,
                    const QString& positionCode, const QDateTime& acceptedAt,
                    const QDateTime& stepOpenedAt) {
    const QString no = sqlText(number);
    return desk::guardedBatch(
        desk::Action::Accept, number, {},
        QStringLiteral("Update 投诉信息") + QStringLiteral(" Set 处理状态='已受理',") +
            QStringLiteral(" 受理时间 = '") + sqlDateTime(acceptedAt) + QStringLiteral("'") +
            QStringLiteral(" Where 投诉编号='") + no + QStringLiteral("'"),
        {QStringLiteral("Insert Into 投诉信息处理 (投诉编号, 处理部门, 处理岗位, 顺序号, 接受时间)") +
         QStringLiteral(" Values ('") + no + QStringLiteral("', ") + QStringLiteral("'") +
         sqlText(departmentCode) + QStringLiteral("', '") + sqlText(positionCode) +
         QStringLiteral("', 1, '") + sqlDateTime(stepOpenedAt) + QStringLiteral("')")});
}

// Returns the first problem found, checking the reason, then the department, then the position. An
// empty string means the draft may be sent. The reason check uses isEmpty, so a reason made only
// of blanks passes.
QString dispatchCheck(const DispatchDraft& draft) {
    if (draft.reason.isEmpty())
        return QStringLiteral("请输入您转呈处理的原因");
    if (draft.departmentItem.isEmpty() || !isCodeAndName(draft.departmentItem))
        return QStringLiteral("请选择部门");
    if (draft.positionItem.isEmpty() || !isCodeAndName(draft.positionItem))
        return QStringLiteral("请选择处理人");
    return QString();
}

// The desk's own step 1 takes the investigation box (it shows step 1's text); the new step
// and the waiting status follow. The guard's step conditions go with the first write.
QString dispatchBatch(const DispatchDraft& draft, const QDateTime& when) {
    // Items have the form "code name" and are split on blanks: value(0) is the code and value(1)
    // the name. value returns an empty string for a missing part. A name with inner blanks keeps
    // only its first word, so "D2 工程 部" gives the name "工程".
    const QStringList department = draft.departmentItem.split(QLatin1Char(' '));
    const QString departmentCode = department.value(0);
    const QString departmentName = department.value(1);
    const QString positionCode = draft.positionItem.split(QLatin1Char(' ')).value(0);
    const QString no = sqlText(draft.number);
    // The new step follows the last step the operator saw: a seen lastStep of 1 writes step 2.
    const int step = draft.seen.lastStep + 1;
    // An empty investigation writes Null rather than an empty string into step 1.
    return desk::guardedBatch(
        desk::Action::Dispatch, draft.number, draft.seen,
        QStringLiteral(" Update 投诉信息处理 Set ") + QStringLiteral(" 调查情况 =") +
            (draft.investigation.isEmpty() ? QStringLiteral("Null")
                                           : quoted(draft.investigation)) +
            QStringLiteral(" Where 投诉编号='") + no + QStringLiteral("' And 顺序号 = 1"),
        {QStringLiteral(" Insert Into 投诉信息处理 (投诉编号, 转呈原因, 处理部门, 处理岗位, 顺序号, "
                        "接受时间)") +
             QStringLiteral(" Values ('") + no + QStringLiteral("', ") + QStringLiteral(" '") +
             sqlText(draft.reason) + QStringLiteral("', ") + QStringLiteral("'") +
             sqlText(departmentCode) + QStringLiteral("', ") + QStringLiteral(" '") +
             sqlText(positionCode) + QStringLiteral("', ") + QString::number(step) +
             QStringLiteral(", '") + sqlDateTime(when) + QStringLiteral("')"),
         QStringLiteral(" Update 投诉信息") + QStringLiteral(" Set 处理状态='") +
             sqlText(desk::waitingStatus(departmentName)) + QStringLiteral("'") +
             QStringLiteral(" Where 投诉编号='") + no + QStringLiteral("'")});
}

// First tries the form that parseSqlDateTime reads. Failing that, it tries a date in the locale's
// short format, taken at the start of that day. Any other text gives an invalid QDateTime.
QDateTime replyDateOf(const QString& text) {
    const QString t = text.trimmed();
    QDateTime when = desk::parseSqlDateTime(t);
    if (!when.isValid()) {
        const QDate day = QLocale().toDate(t, QLocale::ShortFormat);
        if (day.isValid())
            when = day.startOfDay();
    }
    return when;
}

// The checks run in order and return the first failure as the message. A satisfied reply needs no
// reason. The final result is whatever tooLongMessage reports for the method against 投诉信息.答复方式, so
// the draft passes only when that is empty too.
QString replyCheck(const ReplyDraft& draft) {
    if (draft.investigation.isEmpty())
        return QStringLiteral("必须输入调查情况");
    if (draft.answer.isEmpty())
        return QStringLiteral("必须输入答复");
    if (!draft.satisfied && draft.reason.isEmpty())
        return QStringLiteral("必须输入不满意的原因");
    if (draft.replyDate.trimmed().isEmpty())
        return QStringLiteral("请输入答复的日期");
    if (!replyDateOf(draft.replyDate).isValid())
        return QStringLiteral("答复的日期“%1”不是有效的日期").arg(draft.replyDate.trimmed());
    return desk::tooLongMessage(QStringLiteral("投诉信息"), QStringLiteral("答复方式"),
                                draft.method);
}

QString replyBatch(const ReplyDraft& draft, const QDateTime& replyDate) {
    // The step-1 update also requires 处理结束时间 to be null, so a second reply to the same complaint
    // changes no step row. A satisfied reply leaves 原因 untouched.
    const QString no = sqlText(draft.number);
    const QString date = sqlDateTime(replyDate);
    // Step 1 first: its still being open, with no department step open, lets the reply through.
    return desk::guardedBatch(
        desk::Action::Reply, draft.number, draft.seen,
        QStringLiteral(" Update 投诉信息处理 Set ") + QStringLiteral(" 调查情况 ='") +
            sqlText(draft.investigation) + QStringLiteral("',") + QStringLiteral(" 处理结果 ='") +
            sqlText(draft.answer) + QStringLiteral("',") + QStringLiteral(" 处理结束时间 ='") +
            date + QStringLiteral("',") + QStringLiteral(" 处理人 = '") +
            sqlText(draft.handlerName) + QStringLiteral("'") + QStringLiteral(" Where 投诉编号='") +
            no + QStringLiteral("' And 顺序号 = 1") + QStringLiteral(" And 处理结束时间 Is Null"),
        {QStringLiteral(" Update 投诉信息") + QStringLiteral(" Set 处理状态='处理完成',") +
         QStringLiteral(" 答复内容 ='") + sqlText(draft.answer) + QStringLiteral("',") +
         QStringLiteral(" 处理时间 ='") + date + QStringLiteral("',") +
         QStringLiteral(" 答复方式 ='") + sqlText(draft.method) + QStringLiteral("',") +
         QStringLiteral(" 结果满意度 =") + QString::number(draft.satisfied ? 1 : 0) +
         (draft.satisfied ? QString()
                          : QStringLiteral(" , 原因 ='") + sqlText(draft.reason) +
                                QStringLiteral("'")) +
         QStringLiteral(" Where 投诉编号='") + no + QStringLiteral("'")});
}

// ---------------------------------------------------------------- running them

namespace {

// Sets the column names the list rows are read by. Only the office name changes, to 管理处, the alias
// that every statement here gives GYD_Name.
desk::ComplaintListColumns listColumns() {
    desk::ComplaintListColumns c;
    c.officeName = QStringLiteral("管理处");
    return c;
}

} // namespace

QVector<desk::ComplaintListRow> AcceptanceStore::pending(const QString& departmentCode) {
    auto columns = listColumns();
    // The pending list knows neither status nor times beyond the complaint's own.
    columns.status.clear();
    columns.handledTime.clear();
    columns.acceptanceTime.clear();
    return desk::complaintListRows(
        Connection::SharedConnection().query(pendingStatement(departmentCode)), columns);
}

// Rows of the in-process statement carry no handled time or owner id, so those columns are cleared
// before reading.
QVector<desk::ComplaintListRow> AcceptanceStore::inProcess(const QString& departmentCode) {
    auto columns = listColumns();
    columns.handledTime.clear();
    columns.ownerId.clear();
    return desk::complaintListRows(
        Connection::SharedConnection().query(inProcessStatement(departmentCode)), columns);
}

// The processed list keeps status and the times, and leaves out only the owner id.
QVector<desk::ComplaintListRow> AcceptanceStore::processed(const QString& departmentCode,
                                                           const QDate& from, const QDate& to) {
    auto columns = listColumns();
    columns.ownerId.clear();
    return desk::complaintListRows(
        Connection::SharedConnection().query(processedStatement(departmentCode, from, to)),
        columns);
}

// Keeps the text of the first column, one entry per row, in the order the database returns them.
QStringList AcceptanceStore::replyMethods() {
    const desk::Recordset rs = Connection::SharedConnection().query(replyMethodsStatement());
    QStringList out;
    for (int i = 0; i < rs.size(); ++i)
        out << rs.text(i, 0);
    return out;
}

void AcceptanceStore::reopen() {
    Connection::ReopenConnection();
}

// Reopens the connection, then runs four reads: step 1's investigation, the highest step number (0
// when there are no steps), the attachments, and the complaint's own reply fields. The two found
// flags tell a missing step 1 apart from an empty investigation, and a missing complaint apart
// from an empty reply.
ProcessingRecord AcceptanceStore::processingRecord(const QString& number) {
    Connection::ReopenConnection();
    desk::SqlConnection& db = Connection::SharedConnection();
    ProcessingRecord record;
    const desk::Recordset step = db.query(stepOneStatement(number));
    record.stepOneFound = !step.isEmpty();
    if (record.stepOneFound)
        record.investigation = step.text(0, QStringLiteral("调查情况"));

    const desk::Recordset last = db.query(lastStepStatement(number));
    // Gives 0 both for an empty result and for the null SXH that a complaint without steps
    // returns.
    record.lastStep = last.isEmpty() ? 0 : last.value(0, QStringLiteral("SXH")).toInt();

    const desk::Recordset files = db.query(attachmentsStatement(number));
    for (int i = 0; i < files.size(); ++i) {
        Attachment a;
        a.id = files.value(i, QStringLiteral("ID")).toLongLong();
        a.type = files.text(i, QStringLiteral("类型"));
        a.fileName = files.text(i, QStringLiteral("文件名"));
        a.uploader = files.text(i, QStringLiteral("CZYDH"));
        record.attachments.append(a);
    }

    const desk::Recordset reply = db.query(replyFieldsStatement(number));
    record.complaintFound = !reply.isEmpty();
    if (record.complaintFound) {
        record.answer = reply.text(0, QStringLiteral("答复内容"));
        record.method = reply.text(0, QStringLiteral("答复方式"));
        record.replyTime = reply.text(0, QStringLiteral("处理时间"));
        // Only a stored 1 counts as satisfied; 0 or null both give false.
        record.satisfied = reply.value(0, QStringLiteral("结果满意度")).toInt() == 1;
        record.reason = reply.text(0, QStringLiteral("原因"));
    }
    return record;
}

QString AcceptanceStore::currentDepartmentName(const QString& number) {
    const desk::Recordset rs =
        Connection::SharedConnection().query(currentHandlerStatement(number));
    // Empty when the complaint has no open step in a department listed in 职能部门New.
    return rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("职能部门名称"));
}

// Reads afresh after reopening and keeps only the status and last step of the present state. These
// are the two parts a draft carries back as `seen` to dispatch and reply.
desk::SeenState AcceptanceStore::seenNow(const QString& number) {
    Connection::ReopenConnection();
    const desk::PresentState now =
        desk::readPresentState(Connection::SharedConnection(), number);
    desk::SeenState seen;
    seen.status = now.status;
    seen.lastStep = now.lastStep;
    return seen;
}

namespace {

// Nothing was written: what the complaint is now, in the operator's words.
Result refused(desk::Action action, const QString& number, const desk::SeenState& seen) {
    // Reads the present state anew, so that the message can set what the complaint is now against
    // what the operator saw.
    return {Outcome::Conflict,
            desk::refusalMessage(action, number, seen,
                                 desk::readPresentState(Connection::SharedConnection(), number))};
}

} // namespace

Result AcceptanceStore::accept(const QString& number, const QString& departmentCode,
                               const QString& positionCode, const QDateTime& acceptedAt,
                               const QDateTime& stepOpenedAt) {
    Connection::ReopenConnection();
    // A batch that wrote fewer than one row is treated as turned down by the guard. The refusal
    // message then compares against an empty seen state.
    const int written = Connection::SharedConnection().execute(
        acceptBatch(number, departmentCode, positionCode, acceptedAt, stepOpenedAt));
    if (written < 1)
        return refused(desk::Action::Accept, number, {});
    return {};
}

Result AcceptanceStore::dispatch(const DispatchDraft& draft, const QDateTime& when) {
    // Validation problems return Refused without touching the database.
    const QString problem = dispatchCheck(draft);
    if (!problem.isEmpty())
        return {Outcome::Refused, problem};
    Connection::ReopenConnection();
    // A seen last step below 1 means the complaint was never accepted. This is refused as Conflict
    // before anything is written.
    if (draft.seen.lastStep < 1)
        return {Outcome::Conflict, QStringLiteral("尚未受理，系统错误")};
    // mayStart is checked first, so a seen state this action may not start from never reaches the
    // database. Both that case and a batch writing no row give the same refusal.
    if (!desk::mayStart(desk::Action::Dispatch, draft.seen) ||
        Connection::SharedConnection().execute(dispatchBatch(draft, when)) < 1)
        return refused(desk::Action::Dispatch, draft.number, draft.seen);
    return {};
}

Result AcceptanceStore::reply(const ReplyDraft& draft) {
    const QString problem = replyCheck(draft);
    if (!problem.isEmpty())
        return {Outcome::Refused, problem};
    if (!desk::mayStart(desk::Action::Reply, draft.seen) ||
        Connection::SharedConnection().execute(replyBatch(draft, replyDateOf(draft.replyDate))) <
            1)
        return refused(desk::Action::Reply, draft.number, draft.seen);
    return {};
}

} // namespace acceptance
