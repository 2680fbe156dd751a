/*
 * Supplies the real behaviour behind the test seam: Qt message boxes and file dialogs, the
 * desktop's open action, detached processes, raising the program's own windows, process exit and
 * the clock. seam() returns the installed test seam when one is set, and the built-in real one
 * otherwise. It also keeps the titles and the program folder with its test override, and it
 * installs the Enter-on-button filter as the application starts.
 */
#include "platform.h"

#include "buttonkeys.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>
#include <QWidget>
#include <cstdlib>

namespace Platform {

namespace {
Seam g_realSeam;
// Not owned: setSeam stores the caller's pointer, and seam() falls back to g_realSeam while it is
// null.
Seam* g_seam = nullptr;

// Icon::None, and any value outside the listed ones, gives a box without an icon.
QMessageBox::Icon boxIcon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

Seam::~Seam() = default;

void Seam::message(QWidget* parent, const QString& text, const QString& title, Icon icon) {
    QMessageBox box(boxIcon(icon), title.isEmpty() ? applicationTitle() : title, text,
                    QMessageBox::Ok, parent);
    box.exec();
}

bool Seam::askYesNo(QWidget* parent, const QString& text, const QString& title, Icon icon) {
    QMessageBox box(boxIcon(icon), title.isEmpty() ? applicationTitle() : title, text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Local captions with Alt mnemonics Y and N; any outcome other than the Yes button returns
    // false.
    box.setButtonText(QMessageBox::Yes, QStringLiteral("是(&Y)"));
    box.setButtonText(QMessageBox::No, QStringLiteral("否(&N)"));
    return box.exec() == QMessageBox::Yes;
}

FileChoice Seam::openFile(QWidget* parent, const QString& title, const QString& filter) {
    FileChoice choice;
    QString path = QFileDialog::getOpenFileName(parent, title, QString(), filter);
    // An empty path from the dialog means cancel, so a cancelled choice also carries an empty
    // path.
    choice.cancelled = path.isEmpty();
    choice.path = path;
    return choice;
}

FileChoice Seam::saveFile(QWidget* parent, const QString& title, const QString& proposedPath,
                          const QString& filter) {
    FileChoice choice;
    QString path = QFileDialog::getSaveFileName(parent, title, proposedPath, filter);
    choice.cancelled = path.isEmpty();
    choice.path = path;
    return choice;
}

bool Seam::openWithDesktop(const QString& pathOrUrl) {
    QUrl url =
        pathOrUrl.contains(QLatin1String("://")) ? QUrl(pathOrUrl) : QUrl::fromLocalFile(pathOrUrl);
    return QDesktopServices::openUrl(url);
}

bool Seam::startProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool Seam::activateWindowTitled(const QString& title) {
    // Other programs' windows belong to the desktop; only our own top-level windows can be
    // raised portably.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == title) {
            w->raise();
            w->activateWindow();
            return true;
        }
    }
    return false;
}

void Seam::endProgram(int exitCode) {
    std::exit(exitCode);
}

QDateTime Seam::now() {
    return QDateTime::currentDateTime();
}

void showTrappedError(QWidget* parent, int number, const QString& description) {
    message(parent,
            QStringLiteral("错误号：") + QString::number(number) + QLatin1Char('\n') +
                QStringLiteral("错误描述：") + description,
            QStringLiteral("提示"), Icon::Information);
}

void setSeam(Seam* seam) {
    g_seam = seam;
}
Seam& seam() {
    return g_seam ? *g_seam : g_realSeam;
}

QString applicationTitle() {
    return QStringLiteral("投诉处理");
}

QString executableTitle() {
    const QString path = QCoreApplication::applicationFilePath();
    // completeBaseName drops only the last suffix: "/opt/desk/tool.v2.exe" gives "tool.v2".
    return path.isEmpty() ? applicationTitle() : QFileInfo(path).completeBaseName();
}

namespace {
QString g_programFolder;
}

void setProgramFolder(const QString& folder) {
    g_programFolder = folder;
}

QString programFolder() {
    // An override wins; when no application object exists yet, the working folder stands in for
    // the executable's.
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

} // namespace Platform

namespace {
// Every program that shows windows links this file: Enter on a focused button presses it in
// all of them, from the moment the application exists.
void startButtonKeys() {
    Platform::installButtonKeys();
}
} // namespace
// Runs startButtonKeys as the QCoreApplication is constructed, so installButtonKeys finds an
// instance to filter.
Q_COREAPP_STARTUP_FUNCTION(startButtonKeys)
