/*
 * Describes a complaint's life cycle as a table of transitions, one row per action, and turns each
 * row into SQL guards and user messages. stageOf reads a stage from the status text, and mayStart
 * checks a transition against what the user saw. lockStatement, stepConditions and guardedBatch
 * build a T-SQL batch whose writes run only while the complaint and its steps are still as seen.
 * readPresentState fetches the current state, from which refusalMessage words why an action cannot
 * go ahead. Every function finds its row through transition(), so each Action needs a row in
 * lifeCycle().
 */
#include "lifecycle.h"

#include "connection.h"
#include "status.h"

namespace desk {

Stage stageOf(const QString& status) {
    // Fixed statuses are tried first. Only then is the text read as a waiting status that names a
    // department.
    if (status == statusNotAccepted())
        return Stage::NotAccepted;
    if (status == statusAccepted())
        return Stage::Accepted;
    if (status == statusAwaitingReply())
        return Stage::AwaitingReply;
    if (status == statusClosed())
        return Stage::Closed;
    if (!waitingDepartment(status).isEmpty())
        return Stage::Waiting;
    return Stage::Unknown;
}

QString waitingDepartment(const QString& status) {
    const QString head = QStringLiteral("等待 ");
    const QString tail = QStringLiteral(" 处理");
    // The size test rejects a status made of the head and tail alone (6 characters), which would
    // otherwise give an empty department.
    if (!status.startsWith(head) || !status.endsWith(tail) ||
        status.size() <= head.size() + tail.size())
        return QString();
    // For a 10-character status holding a 4-character name, this takes 10 − 3 − 3 = 4 characters
    // from position 3.
    return status.mid(head.size(), status.size() - head.size() - tail.size());
}

// The row flags drive both mayStart and the SQL guards. Dispatch and Transfer share a verb, and
// Edit and Void lead to Unknown rather than to a stage.
const QVector<Transition>& lifeCycle() {
    using S = Stage;
    // clang-format off
    static const QVector<Transition> rows = {
        // action            verb    from                             to
        //   status check         last step  accepted               live   step 1          department steps
        //   opens             closes                         investigation written to
        {Action::Accept,   "受理", {S::NotAccepted},                  S::Accepted,
           StatusCheck::Unread,  false,     Acceptance::NotYet,    true,  StepOne::Absent, DepartmentSteps::NoneOpen,
           Opens::StepOne,   Closes::Nothing,               Investigation::Untouched},
        {Action::Dispatch, "转呈", {S::Accepted, S::AwaitingReply},   S::Waiting,
           StatusCheck::AsSeen,  true,      Acceptance::Any,       true,  StepOne::Open,   DepartmentSteps::NoneOpen,
           Opens::NextStep,  Closes::Nothing,               Investigation::StepOne},
        {Action::Reply,    "答复", {S::Accepted, S::AwaitingReply},   S::Closed,
           StatusCheck::AsSeen,  true,      Acceptance::Any,       true,  StepOne::Open,   DepartmentSteps::NoneOpen,
           Opens::Nothing,   Closes::StepOne,               Investigation::StepOne},
        {Action::Transfer, "转呈", {S::Waiting},                      S::Waiting,
           StatusCheck::OwnStep, false,     Acceptance::Any,       true,  StepOne::Any,    DepartmentSteps::OwnOpen,
           Opens::NextStep,  Closes::OwnStep,               Investigation::ClosedSteps},
        {Action::Finish,   "处理", {S::Waiting},                      S::AwaitingReply,
           StatusCheck::OwnStep, false,     Acceptance::Any,       true,  StepOne::Any,    DepartmentSteps::OwnOpen,
           Opens::Nothing,   Closes::OpenDepartmentSteps,   Investigation::ClosedSteps},
        {Action::Edit,     "修改", {S::NotAccepted},                  S::Unknown,
           StatusCheck::Unread,  false,     Acceptance::NotYet,    true,  StepOne::Absent, DepartmentSteps::NoneOpen,
           Opens::Nothing,   Closes::Nothing,               Investigation::Untouched},
        {Action::Void,     "作废", {S::NotAccepted},                  S::Unknown,
           StatusCheck::Unread,  false,     Acceptance::NotYet,    true,  StepOne::Absent, DepartmentSteps::NoneOpen,
           Opens::Nothing,   Closes::Nothing,               Investigation::Untouched},
    };
    // clang-format on
    return rows;
}

const Transition& transition(Action action) {
    for (const Transition& t : lifeCycle())
        if (t.action == action)
            return t;
    // Reached only if an Action has no row in lifeCycle().
    Q_UNREACHABLE();
}

bool mayStart(Action action, const SeenState& seen) {
    const Transition& t = transition(action);
    // Only Dispatch and Reply check the seen status, which must then read as Accepted or
    // AwaitingReply.
    if (t.status == StatusCheck::AsSeen && !t.from.contains(stageOf(seen.status)))
        return false;
    // Dispatch and Reply need step 1 to exist, so a seen last step of 0 refuses them.
    if (t.lastStepAsSeen && t.stepOne == StepOne::Open && seen.lastStep < 1)
        return false;
    // Transfer and Finish act on the user's own open step, so they need its ID. Accept, Edit and
    // Void always pass here.
    if (t.departmentSteps == DepartmentSteps::OwnOpen && seen.stepId <= 0)
        return false;
    return true;
}

namespace {

QString quoted(const QString& text) {
    return QLatin1Char('\'') + sqlText(text) + QLatin1Char('\'');
}

// " (Select ID From 投诉信息处理 Where 投诉编号='X'<condition>)", for Exists and Not Exists
QString stepsWhere(const QString& number, const QString& condition) {
    return QStringLiteral(" (Select ID From 投诉信息处理 Where 投诉编号=") + quoted(number) +
           condition + QLatin1Char(')');
}

} // namespace

QString lockStatement(Action action, const QString& number, const SeenState& seen,
                      const QString& moreConditions) {
    const Transition& t = transition(action);
    // The update changes nothing. Its row count tells whether every condition added below still
    // holds, and, as an update, it takes the row's write lock.
    QString sql = QStringLiteral("Update 投诉信息 Set 处理状态 = 处理状态 Where 投诉编号=") +
                  quoted(number);
    // Acceptance::Any adds no condition.
    if (t.accepted == Acceptance::NotYet)
        sql += QStringLiteral(" And 受理时间 Is Null");
    else if (t.accepted == Acceptance::Done)
        sql += QStringLiteral(" And 受理时间 Is Not Null");
    if (t.live)
        sql += QStringLiteral(" And 撤销时间 Is Null");
    if (t.status == StatusCheck::AsSeen)
        sql += QStringLiteral(" And 处理状态 = ") + quoted(seen.status);
    // moreConditions is appended as given, so it must begin with its own And.
    return sql + moreConditions;
}

QString stepConditions(Action action, const QString& number, const SeenState& seen) {
    const Transition& t = transition(action);
    QString sql;
    // Absent requires that there be no step rows at all. This already covers NoneOpen, so that
    // clause is skipped.
    if (t.stepOne == StepOne::Absent) {
        sql += QStringLiteral(" And Not Exists") + stepsWhere(number, QString());
    } else {
        if (t.stepOne == StepOne::Open)
            sql += QStringLiteral(" And Exists") +
                   stepsWhere(number, QStringLiteral(" And 顺序号 = 1 And 处理结束时间 Is Null"));
        if (t.departmentSteps == DepartmentSteps::NoneOpen)
            sql += QStringLiteral(" And Not Exists") +
                   stepsWhere(number, QStringLiteral(" And 顺序号 > 1 And 处理结束时间 Is Null"));
    }
    // Applies in either branch: for Transfer and Finish, the step with the ID the user saw must
    // still be open.
    if (t.departmentSteps == DepartmentSteps::OwnOpen)
        sql += QStringLiteral(" And Exists") +
               stepsWhere(number, QStringLiteral(" And ID = ") + sqlNumber(seen.stepId) +
                                      QStringLiteral(" And 处理结束时间 Is Null"));
    // Example: Dispatch seen with lastStep 3 gets "step 1 open", "no open step above 1" and
    // "Max(顺序号) = 3". A step added meanwhile by another desk then makes the write match nothing.
    if (t.lastStepAsSeen) {
        if (seen.lastStep < 1)
            sql += QStringLiteral(" And Not Exists") + stepsWhere(number, QString());
        else
            sql += QStringLiteral(" And (Select Max(顺序号) From 投诉信息处理 Where 投诉编号=") +
                   quoted(number) + QStringLiteral(") = ") + sqlNumber(seen.lastStep);
    }
    return sql;
}

QString guardedBatch(Action action, const QString& number, const SeenState& seen,
                     const QString& firstWrite, const QStringList& laterWrites,
                     const QString& moreConditions) {
    // The step conditions are appended to firstWrite, which must therefore end in a clause that
    // accepts further And conditions.
    QString sql = lockStatement(action, number, seen, moreConditions) +
                  QStringLiteral(" If @@ROWCOUNT > 0 ") + firstWrite +
                  stepConditions(action, number, seen);
    // @@ROWCOUNT refers to the statement just before it. Each later write therefore runs only if
    // the previous write touched a row, and one that matches nothing stops the rest.
    for (const QString& write : laterWrites)
        sql += QStringLiteral(" If @@ROWCOUNT > 0 ") + write;
    return sql;
}

QString presentStatement(const QString& number, qint32 ownStepId) {
    const QString no = quoted(number);
    const QString steps = QStringLiteral(" From 投诉信息处理 Where 投诉编号=") + no;
    // Returns no row for a missing complaint. The counts answer the same questions that
    // stepConditions asks.
    return QStringLiteral("Select 处理状态, 受理时间, 撤销时间,") +
           QStringLiteral(" (Select Max(顺序号)") + steps + QStringLiteral(") As 最大顺序号,") +
           QStringLiteral(" (Select Count(*)") + steps +
           QStringLiteral(" And 顺序号 = 1 And 处理结束时间 Is Null) As 第一步未结束,") +
           QStringLiteral(" (Select Count(*)") + steps +
           QStringLiteral(" And 顺序号 > 1 And 处理结束时间 Is Null) As 部门步骤未结束,") +
           QStringLiteral(" (Select Count(*)") + steps + QStringLiteral(" And ID = ") +
           sqlNumber(ownStepId) + QStringLiteral(" And 处理结束时间 Is Null) As 本人步骤未结束") +
           QStringLiteral(" From 投诉信息 Where 投诉编号=") + no;
}

PresentState readPresentState(SqlConnection& db, const QString& number, qint32 ownStepId) {
    const Recordset rs = db.query(presentStatement(number, ownStepId));
    PresentState p;
    // found stays false and every other field keeps its default.
    if (rs.isEmpty())
        return p;
    p.found = true;
    p.status = rs.text(0, QStringLiteral("处理状态"));
    p.accepted = !rs.isNull(0, QStringLiteral("受理时间"));
    p.voided = !rs.isNull(0, QStringLiteral("撤销时间"));
    // Max over no steps is NULL, which toInt turns into 0, matching a seen lastStep of 0.
    p.lastStep = rs.value(0, QStringLiteral("最大顺序号")).toInt();
    p.stepOneOpen = rs.value(0, QStringLiteral("第一步未结束")).toInt() > 0;
    p.openDepartmentSteps = rs.value(0, QStringLiteral("部门步骤未结束")).toInt();
    p.ownStepOpen = rs.value(0, QStringLiteral("本人步骤未结束")).toInt() > 0;
    return p;
}

QString refusalMessage(Action action, const QString& number, const SeenState& seen,
                       const PresentState& present) {
    const Transition& t = transition(action);
    const QString verb = QString::fromUtf8(t.verb);
    const QString no = QStringLiteral("编号为【") + number + QStringLiteral("】的投诉");
    // A missing or voided complaint is reported before any stage, whatever the action.
    if (!present.found)
        return no + QStringLiteral("已不存在，不能") + verb + QStringLiteral("。");
    if (present.voided)
        return no + QStringLiteral("已由其他工作站作废，不能") + verb + QStringLiteral("。");
    const bool desk = action == Action::Dispatch || action == Action::Reply;
    // For Accept, Edit and Void, an accepted time alone counts as Accepted, whatever the status
    // text says.
    switch (action == Action::Accept || action == Action::Edit || action == Action::Void
                ? (present.accepted ? Stage::Accepted : stageOf(present.status))
                : stageOf(present.status)) {
    case Stage::Accepted:
        if (action == Action::Accept)
            return no + QStringLiteral("已由其他工作站受理，不能再次受理。");
        if (action == Action::Edit || action == Action::Void)
            return no + QStringLiteral("已被受理，不能再") + verb + QStringLiteral("。");
        // Dispatch, Reply, Transfer and Finish fall through to the general message at the end.
        break;
    case Stage::Waiting:
        return no + QStringLiteral("已由其他工作站转到 ") + waitingDepartment(present.status) +
               QStringLiteral(" 处理，不能") + verb + QStringLiteral("。");
    case Stage::AwaitingReply:
        if (!desk)
            return no + QStringLiteral("已由其他工作站处理完成，不能再") + verb +
                   QStringLiteral("。");
        // If the seen status was already awaiting reply, the complaint was dispatched again and
        // finished after the user opened it.
        if (stageOf(seen.status) == Stage::AwaitingReply)
            return no + QStringLiteral("在您打开后已由其他工作站再次转呈并处理完成，请重新打开后再") +
                   verb + QStringLiteral("。");
        return no + QStringLiteral("已由其他工作站转呈并已处理完成，请重新打开后再") + verb +
               QStringLiteral("。");
    case Stage::Closed:
        return no + QStringLiteral("已由其他工作站答复，不能再") + verb + QStringLiteral("。");
    case Stage::NotAccepted:
    case Stage::Unknown:
        break;
    }
    // NotAccepted, Unknown and the Accepted cases that break land here. The message quotes the
    // present status and asks the user to reopen the complaint.
    return no + QStringLiteral("在您打开后已由其他工作站处理（现在的状态是“") + present.status +
           QStringLiteral("”），请重新打开后再") + verb + QStringLiteral("。");
}

} // namespace desk
