/*
 * Builds a fixed-size about box with four parts: a banner cropped from a resource picture, a
 * version line, a suite line and two buttons. load() fills in both lines and centres the box, so
 * it has to run once the box is placed; MainWindow::openChild calls it after the box is inside its
 * sub-window. OK, Return, Enter and Escape all go through cmdOK_Click. The system-information
 * button looks for an external viewer program and tells the operator when none can be started.
 */
#include "aboutwindow.h"

#include "module2.h"
#include "platform/platform.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于Tallowmark系统2011版"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("picBanner"));
    // Only the top-left 480×54 pixels are kept, matching the window's fixed 480-pixel width and
    // the label's fixed 54-pixel height.
    banner->setPixmap(QPixmap(QStringLiteral(":/shell/banner.png")).copy(0, 0, 480, 54));
    banner->setFixedHeight(54);
    layout->addWidget(banner);

    m_label7 = new QLabel(this);
    m_label7->setObjectName(QStringLiteral("Label7"));
    m_label7->setStyleSheet(QStringLiteral("font-size:16pt; font-weight:bold; color:#1d3b66;"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    for (QLabel* l : {m_label7, m_title}) {
        l->setContentsMargins(24, 8, 24, 0);
        layout->addWidget(l);
    }
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* sysInfo = new QPushButton(QStringLiteral("系统信息"), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    buttons->addWidget(ok);
    buttons->addWidget(sysInfo);
    buttons->setContentsMargins(24, 0, 24, 0);
    layout->addLayout(buttons);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(sysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });
    setFixedSize(480, 220);
}

// Joins the three numbers with dots after the fixed product text. For example, 3, 1 and 7 give a
// text ending in "3.1.7".
QString AboutWindow::versionText(int major, int minor, int revision) {
    return QStringLiteral("投诉管理系统%1.%2.%3").arg(major).arg(minor).arg(revision);
}

void AboutWindow::load() {
    CenterInMainWindow(this);
    m_label7->setText(versionText(DESK_VERSION_MAJOR, DESK_VERSION_MINOR, DESK_VERSION_PATCH));
    m_title->setText(QStringLiteral("Tallowmark系统2011版的一部分"));
}

// Inside the MDI area this widget's parent is the QMdiSubWindow, so the frame is closed rather
// than only the inner widget, which would leave an empty frame. Outside the area the widget closes
// itself.
void AboutWindow::cmdOK_Click() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// The keys are caught before the default handling, so Enter and Escape close the box exactly as OK
// does instead of being passed on.
void AboutWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        cmdOK_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AboutWindow::cmdSysInfo_Click() {
    QString program;
#ifdef Q_OS_WIN
    // On Windows the viewer's path comes first from the PATH value under the MSINFO key. Failing
    // that, it comes from the shared-tools location folder, and only if MSINFO32.EXE really exists
    // there.
    const QSettings msinfo(
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
        QSettings::NativeFormat);
    program = msinfo.value(QStringLiteral("PATH")).toString();
    if (program.isEmpty()) {
        const QSettings location(
            QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location"),
            QSettings::NativeFormat);
        const QString folder = location.value(QStringLiteral("MSINFO")).toString();
        const QString exe = folder + QStringLiteral("\\MSINFO32.EXE");
        if (!folder.isEmpty() && QFileInfo::exists(exe))
            program = exe;
    }
#else
    // The nearest equivalents on other desktops.
    for (const char* name : {"gnome-system-monitor", "kinfocenter", "hardinfo", "xfce4-taskmanager",
                             "mate-system-monitor", "lxtask"}) {
        // The first name found on the search path wins, in the order listed.
        program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty())
            break;
    }
#endif
    // Finding no program and failing to start one both end in the same message to the operator.
    if (program.isEmpty() || !Platform::seam().startProgram(program, {}))
        Platform::message(this, QStringLiteral("此时系统信息不可用"));
}
