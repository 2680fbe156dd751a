/*
 * Maps each working window's menu name to a factory that builds the window as a child of the
 * parent it is given. MainWindow::registerWindow keeps each pair. The main window then opens a
 * window by that same name, as the screenshot program does through openChild.
 */
#include "windows.h"

#include "shell/mainwindow.h"

#include "acceptance/acceptancewindow.h"
#include "processing/processingwindow.h"
#include "reception/receptionwindow.h"
#include "settings/categories/categorywindow.h"
#include "settings/channels/channelwindow.h"
#include "settings/replymethods/replymethodwindow.h"
#include "statistics/statisticswindow.h"

// The keys are matched as exact strings. openChild calls in the screenshot program pass these same
// texts, so renaming a key means changing them too.
void registerWindows() {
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
}
