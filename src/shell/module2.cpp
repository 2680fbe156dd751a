/*
 * Two helpers for working windows: one centres a window in its container, and one shows an error
 * as its number, a space, then its text.
 */
#include "module2.h"

#include "mainwindow.h"
#include "platform/platform.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

void CenterInMainWindow(QWidget* window) {
    if (!window)
        return;
    QWidget* frame = window;
    // Inside an MDI area the widget sits in a QMdiSubWindow, so that frame is the one moved.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame = sub;
    QWidget* area = frame->parentWidget();
    if (MainWindow* main = MainWindow::instance(); main && !area)
        area = main->mdiArea()->viewport();
    if (!area)
        return;
    // Example: an area 1000 wide and a frame 400 wide put the frame at x = 300.
    frame->move((area->width() - frame->width()) / 2, (area->height() - frame->height()) / 2);
}

void ShowErrorMessage(int number, const QString& text) {
    Platform::message(nullptr, QString::number(number) + QLatin1Char(' ') + text);
}
