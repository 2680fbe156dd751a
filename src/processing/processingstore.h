#pragma once
// What the processing window reads and writes, without widgets: the position's pending and
// completed steps, the record of one step with the complaint's investigation files, and the
// two ways of closing a step (finish, transfer) with their checks and guards. Times come in
// from the caller.

#include "data/complaintlistrow.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace processing {

// ---- statements as sent ----

// Open steps (beyond the desk's step 1) of the position in the department.
QString pendingStatement(const QString& positionCode, const QString& departmentCode);
// Steps of the position in the department closed on a day of the range (whole days).
QString completedStatement(const QString& positionCode, const QString& departmentCode,
                           const QDate& from, const QDate& to);
QString stepRecordStatement(qint32 stepId);
QString investigationFilesStatement(const QString& complaintNumber);
QString highestStepStatement(const QString& complaintNumber);

// ---- closing a step ----

struct FinishDraft {
    QString complaintNumber;
    qint32 stepId = 0; // the step the operator opened
    QString investigation;
    QString opinion;
    QString employeeName;
    QDateTime now;
};

struct TransferDraft {
    QString complaintNumber;
    qint32 stepId = 0; // the step the operator opened
    QString reason;
    QString departmentItem; // "code name" as the picker writes it
    QString positionItem;   // "code name [holder]"
    QString investigation;
    QString employeeName;
    QDateTime now;
};

// The check of a finish: its message, or empty when it may go ahead.
QString finishProblem(const FinishDraft& draft);
// The checks of a transfer, in order: its message, or empty.
QString transferProblem(const TransferDraft& draft);

// Closes every open step above 1 and marks the complaint finished by the department; the
// operator's own step must still be open, else nothing is written (the batch's count is 0).
QString finishBatch(const FinishDraft& draft);
// Closes the operator's own step (by its identity, whatever its number), which must still be
// open, with no step numbered `next` or above yet; only then opens step `next` for the chosen
// position and names its department in the status. Otherwise nothing is written (the
// batch's count is 0).
QString transferBatch(const TransferDraft& draft, int next);

enum class Outcome {
    Done,
    Invalid,     // a check failed (message() says which)
    NotAccepted, // the complaint has no step at all
    StepClosed,  // the operator's step was closed or passed on meanwhile (the message says how)
    Collision,   // another step was added meanwhile (a transfer or dispatch at the same moment)
};
// The operator's message for an outcome other than Done and Invalid.
QString outcomeMessage(Outcome outcome);

// ---- the record of one step ----

struct StepRecord {
    bool found = false;
    QString investigation; // 调查情况
    QString opinion;       // 处理意见
    bool open = false;     // 处理结束时间 is null
};

struct InvestigationFile {
    qint64 id = 0;
    QString fileName;
    QString uploader; // CZYDH
};

class ProcessingStore {
public:
    // Each throws desk::DbError.
    QVector<desk::ComplaintListRow> pending(const QString& positionCode,
                                            const QString& departmentCode);
    QVector<desk::ComplaintListRow> completed(const QString& positionCode,
                                              const QString& departmentCode, const QDate& from,
                                              const QDate& to);
    // Reopens the shared connection first, as every action of the window does.
    StepRecord stepRecord(qint32 stepId);
    QVector<InvestigationFile> investigationFiles(const QString& complaintNumber);

    // Checks, then writes as one unit; *message gets the operator's message unless Done.
    Outcome finish(const FinishDraft& draft, QString* message = nullptr);
    Outcome transfer(const TransferDraft& draft, QString* message = nullptr);
};

} // namespace processing
