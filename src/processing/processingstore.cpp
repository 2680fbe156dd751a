/*
 * Assembles the SQL text for the processing window's reads and writes, runs it on the shared
 * connection, and maps the recordsets into list rows, a step record and file lists. Every text
 * value is escaped through desk::sqlText before it is spliced in. Finish and transfer check their
 * draft first, reopen the connection and send one guarded batch: its first update must touch a row
 * before the rest runs. A count of zero means nothing was written, and the state read back then
 * chooses the message. Transfer first reads the complaint's highest step number to compute the
 * number of the step it opens.
 */
#include "processingstore.h"

#include "data/connection.h"
#include "data/lifecycle.h"
#include "data/status.h"

namespace processing {

namespace {

// Escapes the text and wraps it in single quotes. Each quoted text value in these statements is
// built this way, or with sqlText inside quotes already in the literal.
QString quoted(const QString& text) {
    return QLatin1Char('\'') + desk::sqlText(text) + QLatin1Char('\'');
}

// 调查情况 as written: Null for an empty box, else the text in quotes.
QString investigationValue(const QString& text) {
    return text.isEmpty() ? QStringLiteral("Null") : quoted(text);
}

// Pending and completed share this head and kListFrom, so both lists start with the same columns.
// completedStatement adds its two extra columns between the head and the FROM part.
const QString kListHead =
    QStringLiteral(
        "SELECT 投诉信息处理.ID, 投诉信息处理.投诉编号, 投诉信息.投诉时间, 微信号, AppID, "
        "ZH_ID, GYD_Name As 管理处, ") +
    QStringLiteral(" 投诉信息.联系电话, 投诉信息.地址, 投诉信息.投诉人, 投诉信息处理.接受时间,  "
                   "接待人, 处理状态, ") +
    QStringLiteral(" 投诉信息.投诉内容, 投诉信息.投诉类别, 投诉方式, 管理处代号");
const QString kListFrom =
    QStringLiteral(" FROM 投诉信息处理 INNER JOIN 投诉信息 ON 投诉信息处理.投诉编号 = "
                   "投诉信息.投诉编号") +
    QStringLiteral(" Left Join 设置管理处 On 投诉信息.管理处代号 = 设置管理处.GYD_DH ");

// Starts from the default column names and renames the office and handled-time columns to the
// names kListHead and completedStatement select (the 管理处 alias and 处理结束时间).
desk::ComplaintListColumns listColumns() {
    desk::ComplaintListColumns c;
    c.officeName = QStringLiteral("管理处");
    c.handledTime = QStringLiteral("处理结束时间");
    c.status.clear(); // selected, not kept
    c.investigation.clear();
    return c;
}

} // namespace

// The position code stands quoted, so that codes other than digits match too.
QString pendingStatement(const QString& positionCode, const QString& departmentCode) {
    // The position code is the single entry of the IN list. 顺序号>1 leaves out step 1, and a step
    // drops out of the list as soon as its end time is set.
    return kListHead + kListFrom +
           QStringLiteral(
               " WHERE (投诉信息处理.处理结束时间 IS NULL) AND (投诉信息处理.处理岗位 IN (") +
           quoted(positionCode) + QStringLiteral(")) and 投诉信息处理.处理部门='") +
           desk::sqlText(departmentCode) + QStringLiteral("' And 顺序号>1");
}

// Also selects the complaint's acceptance time for the list's "受理时间" column.
QString completedStatement(const QString& positionCode, const QString& departmentCode,
                           const QDate& from, const QDate& to) {
    // Style 112 converts the end time to yyyymmdd text, which is compared with the range's dates
    // in the same form. A step closed late on the last day therefore still matches, because only
    // its day is compared.
    const QString day = QStringLiteral("yyyyMMdd");
    return kListHead + QStringLiteral(", 投诉信息处理.处理结束时间, 投诉信息.受理时间") +
           kListFrom + QStringLiteral(" WHERE 投诉信息处理.处理岗位 ='") +
           desk::sqlText(positionCode) + QStringLiteral("' and 投诉信息处理.处理部门='") +
           desk::sqlText(departmentCode) + QStringLiteral("' And 顺序号>1") +
           QStringLiteral(" And Convert(Char,投诉信息处理.处理结束时间,112) Between '") +
           from.toString(day) + QStringLiteral("' And '") + to.toString(day) + QStringLiteral("'");
}

// The ID goes in through sqlNumber as a bare number, not quoted.
QString stepRecordStatement(qint32 stepId) {
    return QStringLiteral(
               "Select ID, 投诉编号, 处理部门, 处理岗位, 处理结果, 接受时间, 处理结束时间, "
               "处理意见, 顺序号, 调查情况") +
           QStringLiteral(" From 投诉信息处理 ") + QStringLiteral(" Where ID = ") +
           desk::sqlNumber(stepId);
}

QString investigationFilesStatement(const QString& complaintNumber) {
    return QStringLiteral("SELECT ID, 投诉编号, 类型, 文件名, CZYDH") +
           QStringLiteral(" From 投诉资料") + QStringLiteral(" Where 投诉编号 = '") +
           desk::sqlText(complaintNumber) + QStringLiteral("' And 类型 = '调查处理'");
}

// Max over no matching rows still returns one row, with SXH null. transfer reads that null as a
// complaint that was never accepted.
QString highestStepStatement(const QString& complaintNumber) {
    return QStringLiteral(" Select Max(顺序号) as SXH From 投诉信息处理") +
           QStringLiteral(" Where 投诉编号 = '") + desk::sqlText(complaintNumber) +
           QStringLiteral("'");
}

// The checks run in order and the first failure's message is returned. Only truly empty texts
// fail, so a text of blanks alone passes.
QString finishProblem(const FinishDraft& draft) {
    if (draft.investigation.isEmpty())
        return QStringLiteral("必须输入调查或了解到的情况");
    if (draft.opinion.isEmpty())
        return QStringLiteral("必须输入您的意见");
    return QString();
}

// A department needs its code and its name (the status names it); the picker writes both.
QString transferProblem(const TransferDraft& draft) {
    // The reason, like the finish texts, fails only when empty. The position needs just a code,
    // because its holder may be vacant.
    if (draft.reason.isEmpty())
        return QStringLiteral("请输入您转呈处理的原因");
    if (draft.departmentItem.isEmpty() || desk::codeOfItem(draft.departmentItem).isEmpty() ||
        desk::nameOfItem(draft.departmentItem).trimmed().isEmpty())
        return QStringLiteral("请选择部门");
    if (draft.positionItem.isEmpty() || desk::codeOfItem(draft.positionItem).isEmpty())
        return QStringLiteral("请选择处理人");
    return QString();
}

namespace {
// Only stepId is set; the other fields keep their defaults. The same value names the operator's
// step both to the guard and to the refusal message.
desk::SeenState ownStep(qint32 stepId) {
    desk::SeenState seen;
    seen.stepId = stepId;
    return seen;
}
} // namespace

// The open department steps are closed first, only while the operator's own step is still
// open; the complaint's status follows only when they were.
QString finishBatch(const FinishDraft& d) {
    // The number is escaped once and used in both statements. The first update closes every open
    // step above 1 of the complaint, not only the operator's, writing the same texts into each. An
    // empty investigation is written as Null.
    const QString number = desk::sqlText(d.complaintNumber);
    return desk::guardedBatch(
        desk::Action::Finish, d.complaintNumber, ownStep(d.stepId),
        QStringLiteral("Update 投诉信息处理 Set ") + QStringLiteral(" 调查情况 =") +
            investigationValue(d.investigation) + QStringLiteral(", 处理结束时间 ='") +
            desk::sqlDateTime(d.now) + QStringLiteral("'") + QStringLiteral(", 处理意见 =") +
            quoted(d.opinion) + QStringLiteral(", 处理人 = ") + quoted(d.employeeName) +
            QStringLiteral(" Where 投诉编号='") + number +
            QStringLiteral("' And 处理结束时间 Is Null And 顺序号>1"),
        {QStringLiteral(" Update 投诉信息") + QStringLiteral(" Set 处理状态='处理完成，等待答复'") +
         QStringLiteral(" Where 投诉编号='") + number + QStringLiteral("'")});
}

// The operator's own step is closed first, found by its identity whatever its number, and
// only while no step numbered `next` or above exists; the next step and the status follow
// only when it was.
QString transferBatch(const TransferDraft& d, int next) {
    // A single `now` text serves as the closing time of the old step and the acceptance time of
    // the new one, so the two match exactly. Example: highest step 3 gives next 4; if another desk
    // adds step 4 first, Not Exists fails, the update touches nothing and nothing else runs.
    const QString number = desk::sqlText(d.complaintNumber);
    const QString now = desk::sqlDateTime(d.now);
    const QString departmentName = desk::nameOfItem(d.departmentItem);
    return desk::guardedBatch(
        desk::Action::Transfer, d.complaintNumber, ownStep(d.stepId),
        QStringLiteral("Update 投诉信息处理 Set ") + QStringLiteral(" 调查情况 =") +
            investigationValue(d.investigation) + QStringLiteral(", 处理结束时间 ='") + now +
            QStringLiteral("'") + QStringLiteral(", 处理意见 =") + quoted(d.reason) +
            QStringLiteral(", 处理人 = ") + quoted(d.employeeName) +
            QStringLiteral(" Where 投诉编号='") + number + QStringLiteral("' And ID = ") +
            desk::sqlNumber(d.stepId) + QStringLiteral(" And 处理结束时间 Is Null") +
            // no other desk took the new number meanwhile
            QStringLiteral(" And Not Exists (Select ID From 投诉信息处理 Where 投诉编号='") +
            number + QStringLiteral("' And 顺序号 >= ") + desk::sqlNumber(next) +
            QStringLiteral(")"),
        {QStringLiteral(
             " Insert Into 投诉信息处理 (投诉编号, 转呈原因, 处理部门, 处理岗位, 顺序号, "
             "接受时间)") +
             QStringLiteral(" Values ('") + number + QStringLiteral("', ") +
             QStringLiteral(" ") + quoted(d.reason) + QStringLiteral(", ") +
             quoted(desk::codeOfItem(d.departmentItem)) + QStringLiteral(", ") +
             QStringLiteral(" ") + quoted(desk::codeOfItem(d.positionItem)) +
             QStringLiteral(", ") + desk::sqlNumber(next) + QStringLiteral(", '") + now +
             QStringLiteral("')"),
         QStringLiteral(" Update 投诉信息") + QStringLiteral(" Set 处理状态=") +
             quoted(desk::waitingStatus(departmentName)) + QStringLiteral(" Where 投诉编号='") +
             number + QStringLiteral("'")});
}

// Done and Invalid give an empty string; an Invalid message comes from the check functions
// instead.
QString outcomeMessage(Outcome outcome) {
    switch (outcome) {
    case Outcome::NotAccepted:
        return QStringLiteral("尚未受理，系统错误");
    case Outcome::StepClosed:
        return QStringLiteral("这个投诉已由他人处理完成或转呈，您的处理已不能提交。请刷新列表。");
    case Outcome::Collision:
        return QStringLiteral(
            "这个投诉刚刚由他人转呈或派工，本次转呈没有保存。请刷新列表后重新打开再转呈。");
    case Outcome::Done:
    case Outcome::Invalid:
        break;
    }
    return QString();
}

QVector<desk::ComplaintListRow> ProcessingStore::pending(const QString& positionCode,
                                                         const QString& departmentCode) {
    return desk::complaintListRows(
        Connection::SharedConnection().query(pendingStatement(positionCode, departmentCode)),
        listColumns());
}

QVector<desk::ComplaintListRow> ProcessingStore::completed(const QString& positionCode,
                                                           const QString& departmentCode,
                                                           const QDate& from, const QDate& to) {
    return desk::complaintListRows(Connection::SharedConnection().query(
                                       completedStatement(positionCode, departmentCode, from, to)),
                                   listColumns());
}

// If the step is missing, the record comes back with found false and empty texts. Otherwise open
// stays true while the step's end time is null.
StepRecord ProcessingStore::stepRecord(qint32 stepId) {
    Connection::ReopenConnection();
    const desk::Recordset rs = Connection::SharedConnection().query(stepRecordStatement(stepId));
    StepRecord record;
    if (rs.isEmpty())
        return record;
    record.found = true;
    record.investigation = rs.text(0, QStringLiteral("调查情况"));
    record.opinion = rs.text(0, QStringLiteral("处理意见"));
    record.open = rs.isNull(0, QStringLiteral("处理结束时间"));
    return record;
}

QVector<InvestigationFile> ProcessingStore::investigationFiles(const QString& complaintNumber) {
    const desk::Recordset rs =
        Connection::SharedConnection().query(investigationFilesStatement(complaintNumber));
    QVector<InvestigationFile> files;
    for (int r = 0; r < rs.size(); ++r)
        files.append({rs.value(r, QStringLiteral("ID")).toLongLong(),
                      rs.text(r, QStringLiteral("文件名")), rs.text(r, QStringLiteral("CZYDH"))});
    return files;
}

Outcome ProcessingStore::finish(const FinishDraft& draft, QString* message) {
    // say stores the text only when a pointer was given and returns the outcome, so each exit fits
    // on one line.
    auto say = [&](Outcome outcome, const QString& text) {
        if (message)
            *message = text;
        return outcome;
    };
    const QString problem = finishProblem(draft);
    if (!problem.isEmpty())
        return say(Outcome::Invalid, problem);
    // The checks run before the connection is reopened, so an invalid draft never reaches the
    // database.
    Connection::ReopenConnection();
    desk::SqlConnection& db = Connection::SharedConnection();
    // A positive count means the guard passed and the whole batch ran. Zero means the operator's
    // step was no longer open, and the state read back words the refusal.
    if (db.execute(finishBatch(draft)) > 0)
        return say(Outcome::Done, QString());
    return say(Outcome::StepClosed,
               desk::refusalMessage(desk::Action::Finish, draft.complaintNumber,
                                    ownStep(draft.stepId),
                                    desk::readPresentState(db, draft.complaintNumber,
                                                           draft.stepId)));
}

Outcome ProcessingStore::transfer(const TransferDraft& draft, QString* message) {
    auto say = [&](Outcome outcome, const QString& text) {
        if (message)
            *message = text;
        return outcome;
    };
    const QString problem = transferProblem(draft);
    if (!problem.isEmpty())
        return say(Outcome::Invalid, problem);
    Connection::ReopenConnection();
    desk::SqlConnection& db = Connection::SharedConnection();
    // The highest number is read outside the batch. The Not Exists guard in transferBatch covers
    // anything added between this read and the write.
    const desk::Recordset highest = db.query(highestStepStatement(draft.complaintNumber));
    if (highest.isEmpty() || highest.isNull(0, QStringLiteral("SXH")))
        return say(Outcome::NotAccepted, outcomeMessage(Outcome::NotAccepted));
    // Example: SXH 2 gives next 3.
    const int next = highest.value(0, QStringLiteral("SXH")).toInt() + 1;
    if (db.execute(transferBatch(draft, next)) > 0)
        return say(Outcome::Done, QString());
    // Nothing was written: tell a step closed meanwhile from a number taken meanwhile.
    const desk::PresentState now =
        desk::readPresentState(db, draft.complaintNumber, draft.stepId);
    // If the own step is still open and not voided, the guard can only have failed on Not Exists,
    // meaning a newer step took the number. Any other state means the step itself was closed.
    if (now.ownStepOpen && !now.voided)
        return say(Outcome::Collision, outcomeMessage(Outcome::Collision));
    return say(Outcome::StepClosed,
               desk::refusalMessage(desk::Action::Transfer, draft.complaintNumber,
                                    ownStep(draft.stepId), now));
}

} // namespace processing
