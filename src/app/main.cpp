// The complaint desk client.

#include "shell/fonts.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"

#include "processing/processingwindow.h"
#include "acceptance/acceptancewindow.h"
#include "reception/receptionwindow.h"
#include "settings/categories/categorywindow.h"
#include "settings/channels/channelwindow.h"
#include "settings/replymethods/replymethodwindow.h"
#include "statistics/statisticswindow.h"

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

    MainWindow::registerWindow(QStringLiteral("投诉接待"),
                               [](QWidget* parent) { return new ReceptionWindow(parent); });
    MainWindow::registerWindow(QStringLiteral("投诉处理C"),
                               [](QWidget* parent) { return new ProcessingWindow(parent); });
    MainWindow::registerWindow(QStringLiteral("投诉受理"), [](QWidget* parent) {
        return new acceptance::AcceptanceWindow(parent);
    });
    MainWindow::registerWindow(QStringLiteral("投诉类别设置"), [](QWidget* parent) {
        return new settings::CategoryWindow(parent);
    });
    MainWindow::registerWindow(QStringLiteral("投诉方式设置"),
                               [](QWidget* parent) { return new settings::ChannelWindow(parent); });
    MainWindow::registerWindow(QStringLiteral("投诉回复设置"), [](QWidget* parent) {
        return new settings::ReplyMethodWindow(parent);
    });
    MainWindow::registerWindow(QStringLiteral("投诉信息统计"), [](QWidget* parent) {
        return new statistics::StatisticsWindow(parent);
    });

    // The launcher passes the operator as one argument; a shell may have split it at blanks.
    QStringList args = QApplication::arguments().mid(1);
    const QString argument = args.join(QLatin1Char(' '));

    LoginWindow login;
    if (!Startup::run(&login, argument))
        login.show();
    return app.exec();
}
