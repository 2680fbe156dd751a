/*
 * Turns an action name into one call on the reception, acceptance or processing store, filled with
 * fixed texts and with the department, position and name of the operator already logged in through
 * Operator(). The store's answer is then reduced to one outcome line by the two result helpers,
 * which map the acceptance Result and the processing Outcome onto DONE, REFUSED and CONFLICT.
 * perform reads the clock once when it starts, and every write of the action carries that instant.
 */
#pragma once
// One store action of a desk with fixed drafts, on the shared connection as the operator
// logged in, for the concurrency and fault tests: reception (a new complaint, reception
// store), accept, dispatch, reply (acceptance store), transfer, finish (processing store).
// The outcome as one line:
//   DONE | CONFLICT message | REFUSED message
// A failed statement comes out as the store's desk::DbError. Dispatch and reply act on the
// complaint as the desk reads it when the action starts.

#include "acceptance/acceptancestore.h"
#include "data/connection.h"
#include "platform/operator.h"
#include "processing/processingstore.h"
#include "reception/store/receptionstore.h"

namespace desktest {

// Done and Refused return their words. Conflict breaks out to the line after the switch, so it
// comes out as CONFLICT with the store's message, and so does any value outside the three.
inline QString acceptanceResult(const acceptance::Result& r) {
    switch (r.outcome) {
    case acceptance::Outcome::Done:
        return QStringLiteral("DONE");
    case acceptance::Outcome::Refused:
        return QStringLiteral("REFUSED ") + r.message;
    case acceptance::Outcome::Conflict:
        break;
    }
    return QStringLiteral("CONFLICT ") + r.message;
}

// Only Done and Invalid are told apart. Every other processing outcome is reported as a CONFLICT
// carrying the message the store filled in.
inline QString processingResult(processing::Outcome outcome, const QString& message) {
    if (outcome == processing::Outcome::Done)
        return QStringLiteral("DONE");
    if (outcome == processing::Outcome::Invalid)
        return QStringLiteral("REFUSED ") + message;
    return QStringLiteral("CONFLICT ") + message;
}

inline QString perform(const QString& action, const QString& number, qint32 stepId) {
    // Read once, so an accept passes the same instant for both of its time arguments.
    const QDateTime now = QDateTime::currentDateTime();
    const OperatorContext& op = Operator();
    if (action == QLatin1String("reception")) {
        reception::ComplaintDraft d;
        d.category = QStringLiteral("物业服务");
        d.channel = QStringLiteral("电话");
        d.complainant = QStringLiteral("陈先生");
        d.content = QStringLiteral("楼道灯坏了");
        d.time = now;
        d.receiver = op.EmployeeName;
        // A stored complaint answers DONE followed by the number it received. An unstored one
        // reports the number it tried to take.
        const reception::ReceptionStore::Insert r =
            reception::ReceptionStore().insertComplaint(d, op.DepartmentCode, op.DepartmentName);
        return r.stored ? QStringLiteral("DONE ") + r.number
                        : QStringLiteral("CONFLICT 投诉编号") + r.number +
                              QStringLiteral("已被其他工作站同时占用，投诉尚未保存。");
    }
    // Every action below this point works on the complaint `number`. Reception uses neither
    // `number` nor `stepId`.
    acceptance::AcceptanceStore desk;
    if (action == QLatin1String("accept"))
        return acceptanceResult(desk.accept(number, op.DepartmentCode, op.PositionCode, now, now));
    if (action == QLatin1String("dispatch")) {
        acceptance::DispatchDraft d;
        d.number = number;
        d.reason = QStringLiteral("需保安部处理");
        d.departmentItem = QStringLiteral("D3 保安部");
        d.positionItem = QStringLiteral("3 维修员 [王五]");
        d.investigation = QStringLiteral("现场查看");
        d.seen = desk.seenNow(number);
        return acceptanceResult(desk.dispatch(d, now));
    }
    if (action == QLatin1String("reply")) {
        acceptance::ReplyDraft d;
        d.number = number;
        d.investigation = QStringLiteral("灯管损坏");
        d.answer = QStringLiteral("已更换灯管");
        d.method = QStringLiteral("电话回复");
        // A fixed reply date, independent of `now`.
        d.replyDate = QStringLiteral("2024-05-15");
        d.satisfied = true;
        d.handlerName = op.EmployeeName;
        d.seen = desk.seenNow(number);
        return acceptanceResult(desk.reply(d));
    }
    processing::ProcessingStore works;
    QString message;
    if (action == QLatin1String("transfer")) {
        processing::TransferDraft d;
        d.complaintNumber = number;
        // Transfer and finish close the step whose ID the caller passes in `stepId`.
        d.stepId = stepId;
        d.reason = QStringLiteral("需保安部处理");
        d.departmentItem = QStringLiteral("D3 保安部");
        d.positionItem = QStringLiteral("3 维修员 [王五]");
        d.investigation = QStringLiteral("现场查看");
        d.employeeName = op.EmployeeName;
        d.now = now;
        const processing::Outcome o = works.transfer(d, &message);
        return processingResult(o, message);
    }
    if (action == QLatin1String("finish")) {
        processing::FinishDraft d;
        d.complaintNumber = number;
        d.stepId = stepId;
        d.investigation = QStringLiteral("灯管损坏");
        d.opinion = QStringLiteral("已更换");
        d.employeeName = op.EmployeeName;
        d.now = now;
        const processing::Outcome o = works.finish(d, &message);
        return processingResult(o, message);
    }
    // An action that matches none of the six names is refused with a line rather than thrown, so
    // the caller still gets exactly one outcome line.
    return QStringLiteral("REFUSED unknown action ") + action;
}

} // namespace desktest
