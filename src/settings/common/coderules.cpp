/*
 * Holds the widget-free rules and messages of the coded lists: a list line split back to its code,
 * a code with whitespace refused, and the reason a guarded write changed nothing.
 */
#include "coderules.h"

namespace settings {

// "01 物业服务" gives "01".
QString lineCode(const QString& line) {
    const int blank = line.indexOf(QLatin1Char(' '));
    return blank < 0 ? line : line.left(blank);
}

QString codeProblem(const QString& code) {
    // Any QChar::isSpace character counts, a tab as well as a blank.
    for (const QChar c : code)
        if (c.isSpace())
            return QStringLiteral("代号不能包含空格，请重新输入！");
    return QString();
}

Outcome whyUnwritten(const CodeItem& seen, const CodeItem* now) {
    if (!now)
        return Outcome::Gone;
    if (now->code != seen.code || now->name != seen.name)
        return Outcome::Changed;
    // The row still matches what was shown, so the guard held and only the code test can have
    // blocked the write.
    return Outcome::CodeTaken;
}

QString emptyEntryMessage() {
    return QStringLiteral("请输入代号及性质！");
}
QString codeTakenMessage() {
    return QStringLiteral("代号重复，请重新输入！");
}
QString warningTitle() {
    return QStringLiteral("警告");
}
QString saveRoutineName() {
    return QStringLiteral("SSCommand2_Click");
}
QString deleteRoutineName() {
    return QStringLiteral("Command3d13_Click");
}

QString goneMessage(const QString& what, const QString& line) {
    return what + QStringLiteral("“") + line +
           QStringLiteral("”已被其他用户删除，列表已重新读取。");
}
QString changedMessage(const QString& what, const QString& line) {
    return what + QStringLiteral("“") + line +
           QStringLiteral("”已被其他用户修改，列表已重新读取，请核对后再操作。");
}

} // namespace settings
