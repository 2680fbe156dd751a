#pragma once
// The processing history of one complaint for the opinion review window: one line per
// step in step order, and the texts of a chosen step. No widgets.

#include <QString>
#include <QVector>

namespace review {

struct StepLine {
    qint32 id = 0; // 投诉信息处理.ID
    QString text;  // department name, position name, " [" handler or holder "]"
};

struct StepTexts {
    QString investigation; // 调查情况
    QString opinion;       // 处理意见 (a transferred step holds the transfer reason)
};

// The steps of a complaint with department, position, handler and the position's holder.
QString stepsStatement(const QString& complaintNumber);
// The texts of one step.
QString stepTextsStatement(qint32 stepId);

// One list line: the step's handler once it was closed, otherwise the position's current
// holder, otherwise nothing between the brackets.
QString stepLineText(const QString& departmentName, const QString& positionName,
                     const QString& handler, bool handlerIsNull, const QString& holder);

class ReviewStore {
public:
    // Throws desk::DbError.
    QVector<StepLine> steps(const QString& complaintNumber);
    // Empty texts when the step is gone. Throws desk::DbError.
    StepTexts stepTexts(qint32 stepId);
};

} // namespace review
