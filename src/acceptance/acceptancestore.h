#pragma once
// The acceptance desk's statements: the three lists (pending acceptance, in process,
// processed), acceptance, dispatch to another department, the processing record of one
// complaint and the reply that closes it. No widgets: typed values in, statement texts and
// typed rows out. The current time is always passed in by the caller.

#include "data/complaintlistrow.h"
#include "data/lifecycle.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace acceptance {

// ---- statement texts ----

QString pendingStatement(const QString& departmentCode);
QString inProcessStatement(const QString& departmentCode);
QString processedStatement(const QString& departmentCode, const QDate& from, const QDate& to);
QString replyMethodsStatement();
QString stepOneStatement(const QString& number);
QString attachmentsStatement(const QString& number);
QString replyFieldsStatement(const QString& number);
QString currentHandlerStatement(const QString& number);
QString lastStepStatement(const QString& number);

// Acceptance: the complaint becomes "已受理" with the first time and step 1 is opened for the
// position with the second. The batch writes only while the complaint is not accepted, not
// voided and has no step, so a complaint accepted meanwhile at another desk gets neither a
// second acceptance nor a second step 1.
QString acceptBatch(const QString& number, const QString& departmentCode,
                    const QString& positionCode, const QDateTime& acceptedAt,
                    const QDateTime& stepOpenedAt);

// What the dispatch panel holds: the reason, the chosen department ("code name") and
// position ("code name [holder]"), and the investigation box of the processing panel; and
// what the operator saw of the complaint when the processing panel was opened.
struct DispatchDraft {
    QString number;
    QString reason;
    QString departmentItem;
    QString positionItem;
    QString investigation;
    desk::SeenState seen; // status of the in-process row, last step when the panel was loaded
};
// The first failing check's message, empty when the draft may be sent. A department or
// position text that is not "code name" counts as no choice.
QString dispatchCheck(const DispatchDraft& draft);
// Step seen.lastStep + 1 for the chosen position, the new waiting status, and the desk's
// investigation box written to the desk's own step 1 (Null when the box is empty), never to
// a department's step. It writes only while the complaint is as the operator saw it: the
// same status, the same last step, step 1 open and no department step open.
QString dispatchBatch(const DispatchDraft& draft, const QDateTime& when);

// What the processing panel holds for the reply.
struct ReplyDraft {
    QString number;
    QString investigation; // 调查情况 of step 1
    QString answer;        // 答复内容
    QString method;        // 答复方式, free text, may be empty
    QString replyDate;     // as typed or picked
    bool satisfied = false;
    QString reason;        // 原因, written only when not satisfied
    QString handlerName;   // the operator's name, step 1's 处理人
    desk::SeenState seen;  // status of the in-process row, last step when the panel was loaded
};
// The first failing check's message, empty when the draft may be sent. The reply date must
// read as a date.
QString replyCheck(const ReplyDraft& draft);
// The closing batch. It writes only while the complaint is as the operator saw it (the same
// status, the same last step), step 1 is open and no department step is open: a complaint
// replied to or dispatched meanwhile is neither replied to twice nor closed while a
// department holds it.
QString replyBatch(const ReplyDraft& draft, const QDateTime& replyDate);

// ---- rows ----

struct Attachment {
    qint64 id = 0;
    QString type;
    QString fileName;
    QString uploader;
};

// What 获取处理信息 shows for one complaint.
struct ProcessingRecord {
    bool stepOneFound = false;
    QString investigation;
    QVector<Attachment> attachments;
    bool complaintFound = false;
    QString answer;
    QString method;
    QString replyTime; // empty while not replied to
    bool satisfied = false;
    QString reason;
    int lastStep = 0; // the highest step number as loaded; 0 when the complaint has no step
};

enum class Outcome { Done, Refused, Conflict };

struct Result {
    Outcome outcome = Outcome::Done;
    QString message; // for Refused and Conflict
    bool ok() const { return outcome == Outcome::Done; }
};

// Runs the statements on the shared connection; every call may throw desk::DbError.
class AcceptanceStore {
public:
    // Closes the shared connection and opens it again (before the window's first reads).
    void reopen();
    QVector<desk::ComplaintListRow> pending(const QString& departmentCode);
    QVector<desk::ComplaintListRow> inProcess(const QString& departmentCode);
    QVector<desk::ComplaintListRow> processed(const QString& departmentCode, const QDate& from,
                                              const QDate& to);
    QStringList replyMethods();
    // Re-opens the connection first.
    ProcessingRecord processingRecord(const QString& number);
    // The department holding the complaint's latest open step; empty when there is none.
    QString currentDepartmentName(const QString& number);
    // The complaint's status and last step as they are now, for an action prepared without a
    // panel (a panel's state is its list row's status and ProcessingRecord::lastStep).
    // Re-opens the connection first.
    desk::SeenState seenNow(const QString& number);

    // Conflict, saying what happened, when the complaint was accepted or voided meanwhile.
    Result accept(const QString& number, const QString& departmentCode,
                  const QString& positionCode, const QDateTime& acceptedAt,
                  const QDateTime& stepOpenedAt);
    // Refused with the check's message; Conflict "尚未受理，系统错误" when the complaint had
    // no step; Conflict saying what happened when the complaint is no longer as the operator
    // saw it (nothing written).
    Result dispatch(const DispatchDraft& draft, const QDateTime& when);
    // Refused with the check's message; Conflict saying what happened when the complaint is
    // no longer as the operator saw it (nothing written).
    Result reply(const ReplyDraft& draft);
};

// The reply date as the database gets it; invalid when the text is no date.
QDateTime replyDateOf(const QString& text);

} // namespace acceptance
