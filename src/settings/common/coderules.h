#pragma once
// What the settings windows' code-and-name lists share, without widgets: a stored row, its
// list line, the code a line stands for, and the check of a typed code.

#include <QString>
#include <QVector>

namespace settings {

// One row of a coded list (categories, channels).
struct CodeItem {
    qint64 id = 0;
    QString code, name;
    // The list line: code + " " + name.
    QString line() const { return code + QLatin1Char(' ') + name; }
};

// The code a list line stands for: the text before its first blank (the whole line when it
// has none).
QString lineCode(const QString& line);

// A code with a blank could never be found again from its line, so it is refused. Empty when
// the code is acceptable, else the message for the operator.
QString codeProblem(const QString& code);

// The messages of the coded lists.
QString emptyEntryMessage(); // "请输入代号及性质！"
QString codeTakenMessage();  // "代号重复，请重新输入！"
QString warningTitle();      // "警告"
QString saveRoutineName();   // reported by a failed save
QString deleteRoutineName(); // reported by a failed delete

} // namespace settings
