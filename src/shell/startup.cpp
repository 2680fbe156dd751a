/*
 * Takes the process from its start to either the main window or the login window. run() stores the
 * launcher argument first. A non-empty argument is split into operator fields, the operator is
 * filled, the database is opened and the position is checked. The main window opens only when all
 * of these pass. Any refusal clears the stored argument and leaves the login window showing with
 * its version text. Connection failures are shown as messages here rather than returned.
 */
#include "startup.h"

#include "data/connection.h"
#include "data/settings.h"
#include "launchercheck.h"
#include "loginwindow.h"
#include "mainwindow.h"
#include "platform/operator.h"
#include "platform/platform.h"

namespace Startup {

bool ConnectDatabase(const QString& uid, const QString& pwd, const QString& dbName,
                     const QString& svr, bool* busy) {
    QString error;
    int number = 0;
    if (Connection::ConnectDatabase(uid, pwd, dbName, svr, &error, &number))
        return true;
    // *busy is written only on failure; a successful connection leaves it untouched.
    if (busy)
        *busy = number == desk::DbError::Busy;
    Platform::message(nullptr, QStringLiteral("错误信息：") + error, QStringLiteral("信息文本"),
                      Platform::Icon::Information);
    return false;
}

bool OpenDatabase(bool* busy) {
    const desk::DbSettings s = desk::readDbSettings();
    bool held = false;
    if (!ConnectDatabase(s.uid, s.pwd, s.dbname, s.svr, &held)) {
        if (busy)
            *busy = held;
        // A busy database was already reported by ConnectDatabase, so the general failure message
        // appears only for other errors.
        if (!held)
            Platform::message(nullptr, QStringLiteral("数据库连接失败!"),
                              QStringLiteral("连接提示"), Platform::Icon::Information);
        return false;
    }
    return true;
}

LauncherFields parseLauncherArgument(const QString& argument) {
    LauncherFields out;
    const QStringList parts = argument.split(QLatin1Char(','));
    // Example: "a,b,c" gives three parts and is refused; twelve parts are accepted and only the
    // first ten are kept.
    if (parts.size() < 10) {
        out.error = QStringLiteral("启动参数不完整：需要以逗号分隔的十项操作员资料，"
                                   "收到 %1 项。请在登录窗口登录。")
                        .arg(parts.size());
        return out;
    }
    out.ok = true;
    out.fields = parts.mid(0, 10);
    return out;
}

bool run(LoginWindow* login, const QString& argument) {
    // The argument is stored before it is parsed, so each refusal path below can clear it.
    LauncherArgument() = argument;
    if (!argument.isEmpty()) {
        const LauncherFields parsed = parseLauncherArgument(argument);
        if (!parsed.ok) {
            // A refused argument leaves the process in interactive mode: change of user and
            // 其它模块 then take the login's branch.
            LauncherArgument().clear();
            Platform::message(login, parsed.error, QString(), Platform::Icon::Information);
        } else {
            // The operator is filled before the database opens; if OpenDatabase fails, the
            // argument and fields stay set and the login is shown.
            Operator().setFields(parsed.fields);
            if (OpenDatabase()) {
                // An empty text means the position passed the check; any other text is the reason
                // shown to the operator.
                const QString shifted = checkLauncherPosition(parsed.fields);
                if (shifted.isEmpty()) {
                    showMainWindow();
                    return true;
                }
                LauncherArgument().clear(); // refused: interactive mode, as above
                Platform::message(login, shifted, QString(), Platform::Icon::Information);
            }
        }
    }
    login->setVersionText(versionLabel(DESK_VERSION_MAJOR, DESK_VERSION_MINOR));
    return false;
}

void showMainWindow() {
    MainWindow* main = MainWindow::instance();
    if (!main)
        main = new MainWindow;
    main->showMaximized();
    main->raise();
    main->activateWindow();
}

QString versionLabel(int major, int minor) {
    // Example: versionLabel(2, 5) gives "V2.5版".
    return QStringLiteral("V%1.%2版").arg(major).arg(minor);
}

} // namespace Startup
