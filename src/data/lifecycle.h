#pragma once
// The life of a complaint, written down once: for each action on a complaint, the stages it
// may start from, what it requires of the complaint's row and steps, and what it writes,
// opens and closes. The stores build the guard of each action's batch from this table, so
// the rule is checked inside the batch itself, the same way on every engine, and an action
// applies only to the state its operator saw. After a refusal, refusalMessage() tells the
// operator what another desk did meanwhile.

#include <QString>
#include <QVector>

namespace desk {

class SqlConnection;

enum class Action { Accept, Dispatch, Reply, Transfer, Finish, Edit, Void };

// Where a complaint stands, by its 处理状态. Every waiting status ("等待 D 处理") is one
// stage whatever the department; Unknown is a text the client never writes.
enum class Stage { NotAccepted, Accepted, Waiting, AwaitingReply, Closed, Unknown };
Stage stageOf(const QString& status);
// The department a waiting status names ("等待 工程部 处理" → "工程部"); empty otherwise.
QString waitingDepartment(const QString& status);

// How the batch makes sure the complaint is still at a stage the action may start from.
enum class StatusCheck {
    AsSeen,   // 处理状态 is still the text the operator saw, which must be one of `from`
    OwnStep,  // not compared: the operator's own step being open stands for the stage
    Unread,   // not compared: 受理时间 (and 撤销时间) decide
};
enum class Acceptance { NotYet, Done, Any }; // 受理时间 null / set / either
enum class StepOne { Absent, Open, Any };    // no step at all / step 1 open / either
enum class DepartmentSteps { NoneOpen, OwnOpen, Any };
enum class Opens { Nothing, StepOne, NextStep };
enum class Closes { Nothing, StepOne, OwnStep, OpenDepartmentSteps };
enum class Investigation { Untouched, StepOne, ClosedSteps }; // where 调查情况 is written

struct Transition {
    Action action;
    const char* verb; // the operator's word for it, in messages ("答复", "转呈", ...)
    QVector<Stage> from;
    Stage to; // Unknown: the status stays as it was
    StatusCheck status;
    bool lastStepAsSeen; // the highest step number is still the one the operator saw
    Acceptance accepted;
    bool live;           // not voided (撤销时间 null)
    StepOne stepOne;
    DepartmentSteps departmentSteps;
    Opens opens;
    Closes closes;
    Investigation investigation;
};

// Every action's row.
const QVector<Transition>& lifeCycle();
const Transition& transition(Action action);

// What the operator's window showed when the action was prepared.
struct SeenState {
    QString status;    // 处理状态 as the list showed it
    int lastStep = 0;  // the highest 顺序号 when the panel was loaded; 0 when there was none
    qint32 stepId = 0; // the operator's own step (processing)
};

// Whether the action may start from what the operator saw; checked before anything is sent.
bool mayStart(Action action, const SeenState& seen);

// The first statement of an action's batch. It takes the complaint's row and writes nothing
// (处理状态 = 处理状态), so desks acting on one complaint run one after another and each batch
// reads what the one before it wrote; it applies only while the row is as the action
// requires. `moreConditions`: further conditions on the row (" And ...").
QString lockStatement(Action action, const QString& number, const SeenState& seen,
                      const QString& moreConditions = QString());
// What the action requires of the steps, as " And ..." conditions for the Where of the
// batch's first write.
QString stepConditions(Action action, const QString& number, const SeenState& seen);
// The lock, then `firstWrite` (a statement ending in its Where) with the step conditions,
// then each of `laterWrites`; each runs only when the one before it changed rows, so the
// batch's count is above 0 only when every statement was written.
QString guardedBatch(Action action, const QString& number, const SeenState& seen,
                     const QString& firstWrite, const QStringList& laterWrites,
                     const QString& moreConditions = QString());

// The complaint as it stands, read after a refusal.
struct PresentState {
    bool found = false;
    QString status;
    bool accepted = false;
    bool voided = false;
    int lastStep = 0;
    bool stepOneOpen = false;
    int openDepartmentSteps = 0;
    bool ownStepOpen = false; // the SeenState's stepId
};
QString presentStatement(const QString& number, qint32 ownStepId = 0);
// Throws DbError.
PresentState readPresentState(SqlConnection& db, const QString& number, qint32 ownStepId = 0);

// What the operator reads when the action was refused: what happened to the complaint
// meanwhile, in the system's words ("编号为【X】的投诉已由其他工作站转到 工程部 处理，不能答复。").
QString refusalMessage(Action action, const QString& number, const SeenState& seen,
                       const PresentState& present);

} // namespace desk
