// The complaint desk client.

#include "shell/fonts.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"

#include "windows.h"

#include "data/fileidentity.h"
#include "platform/fileidentity.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("complaint-desk"));
    QApplication::setApplicationDisplayName(QString());
    // Every window shows the program's own icon; the desktop entry has the same name.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/complaint-desk.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("complaint-desk"));
    applyChineseFont(app);
    // A database file replaced under a running desk is told by its identity on the disk.
    desk::setFileIdentityProbe(&Platform::fileIdentity);

    registerWindows();

    // The launcher passes the operator as one argument; a shell may have split it at blanks.
    QStringList args = QApplication::arguments().mid(1);
    const QString argument = args.join(QLatin1Char(' '));

    LoginWindow login;
    if (!Startup::run(&login, argument))
        login.show();
    return app.exec();
}
