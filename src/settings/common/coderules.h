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

// What came of a write to a list entry. Every write applies only to the entry as the window
// last read it; otherwise nothing is written and the outcome says why.
enum class Outcome {
    Done,
    CodeTaken, // another entry holds the code (reply methods: the name)
    Gone,      // another desk deleted the entry
    Changed    // another desk changed the entry
};

// Why a guarded write to `seen` changed nothing, from the entry as it is now: Gone when it
// is no longer stored, Changed when its code or name differ from what the window showed,
// else CodeTaken.
Outcome whyUnwritten(const CodeItem& seen, const CodeItem* now);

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
// "投诉类别“01 物业服务”已被其他用户删除，列表已重新读取。" for `what` 投诉类别 and that line.
QString goneMessage(const QString& what, const QString& line);
// "…已被其他用户修改，列表已重新读取，请核对后再操作。"
QString changedMessage(const QString& what, const QString& line);

} // namespace settings
