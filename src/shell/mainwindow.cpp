/*
 * Builds the MDI main window: a banner above an MDI area, and menus whose actions are all kept in
 * m_actions for lookup by object name. Entries that open windows go through openChild, which maps
 * the menu name to a fixed object name and caption. openChild brings an already open window
 * forward, or else builds one from a registered factory or as an empty placeholder. 权限设置 disables
 * every action outside a fixed set, then applies the enable flags stored for the operator's
 * position. Log-off and other modules defer to the launcher when LauncherArgument is not empty,
 * and closing this window ends the program.
 */
#include "mainwindow.h"

#include "aboutwindow.h"
#include "data/connection.h"
#include "loginwindow.h"
#include "module2.h"
#include "platform/activation.h"
#include "platform/operator.h"
#include "platform/platform.h"
#include "shell/store/shellstore.h"

#include "controls/twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStringEncoder>
#include <QVBoxLayout>

namespace {

// The suite's launcher, found by the title of its main window.
const char* const kLauncherTitle = "Tallowmark系统2011版";
// The maker's web page, opened by "联系我们".
const char* const kMakerAddress = "https://tallowmark.example/";

// Ties a menu entry's object name to the object name and caption of the child window it opens.
struct ChildSpec {
    const char* menu;
    const char* objectName;
    const char* caption;
};
const ChildSpec kChildren[] = {
    {"投诉接待", "frm投诉接待", "投诉接待"},
    {"投诉受理", "frm投诉受理", "投诉受理"},
    {"投诉处理C", "frm投诉处理", "投诉处理"},
    {"投诉信息统计", "frm投诉信息统计", "投诉信息统计"},
    {"投诉类别设置", "frm投诉类别设置", "投诉类别设置"},
    {"投诉方式设置", "frm投诉方式设置", "投诉方式设置"},
    {"投诉回复设置", "frm回复方式设置", "回复方式设置"},
    {"关于软件", "frmAbout", "关于Tallowmark系统2011版"},
};

// Searches the table in order and returns a pointer into it, or null for a menu name that opens no
// window.
const ChildSpec* childSpec(const QString& menu) {
    for (const ChildSpec& c : kChildren)
        if (menu == QString::fromUtf8(c.menu))
            return &c;
    return nullptr;
}

// A function-local static, so the map is built on first use whichever caller comes first. Only the
// about box is put in here; other windows can be added through registerWindow.
QHash<QString, MainWindow::WindowFactory>& registry() {
    static QHash<QString, MainWindow::WindowFactory> factories = {
        {QStringLiteral("关于软件"), [](QWidget* parent) { return new AboutWindow(parent); }}};
    return factories;
}

// Set by the constructor, and cleared by the destructor only if it still points to that same
// window.
MainWindow* g_instance = nullptr;

// The banner: the picture at its natural size from the left, its 300-twip strip at 8850
// repeated to fill a wide window, and its right-hand part squeezed into the last 4000 twips.
class Banner : public QWidget {
public:
    explicit Banner(QWidget* parent)
        : QWidget(parent), m_picture(QStringLiteral(":/shell/banner.png")) {
        setObjectName(QStringLiteral("Picture1"));
        // The banner is 810 twips high, converted at this widget's vertical resolution.
        setFixedHeight(controls::twipsToPixelsY(810, this));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(24, 74, 140));
        if (m_picture.isNull())
            return;
        const int split = controls::twipsToPixelsX(8850, this);
        const int strip = controls::twipsToPixelsX(300, this);
        const int tail = controls::twipsToPixelsX(4000, this);
        const int h = height();
        p.drawPixmap(0, 0, m_picture);
        const int innerTwips = controls::pixelsToTwipsX(width(), this);
        // Strips are laid at 9150, 9450 and so on, while each starts more than 4000 twips short of
        // the right edge, so they stop where the tail begins; 10000 bounds the loop. For a window
        // 15000 twips wide, 15000-4000 = 11000, giving strips for i = 1 to 7, up to 10950; i = 8
        // gives 11250 and stops the loop.
        for (int i = 1; i <= 10000 && innerTwips - 4000 > i * 300 + 8850; ++i)
            p.drawPixmap(QRect(controls::twipsToPixelsX(i * 300 + 8850, this), 0, strip, h),
                         m_picture, QRect(split, 0, strip, m_picture.height()));
        // The tail takes the picture from the split point to its right edge and squeezes it into
        // the last 4000 twips. It is drawn last, so it covers whatever lies beneath.
        p.drawPixmap(QRect(width() - tail, 0, tail, h), m_picture,
                     QRect(split, 0, m_picture.width() - split, m_picture.height()));
    }

private:
    QPixmap m_picture;
};

} // namespace

// A later registration under the same menu name replaces the earlier one. The map is only
// consulted when no window with that object name is open.
void MainWindow::registerWindow(const QString& menuName, WindowFactory factory) {
    registry().insert(menuName, std::move(factory));
}

MainWindow* MainWindow::instance() {
    return g_instance;
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    // The shell resources are set up before Banner is built, because its constructor loads the
    // banner picture from them.
    Q_INIT_RESOURCE(shell);
    g_instance = this;
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("投诉处理"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_banner = new Banner(central);
    layout->addWidget(m_banner);
    m_area = new QMdiArea(central);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    // The dark palette brush is also the plain colour paintBackground falls back to.
    m_area->setBackground(palette().brush(QPalette::Dark));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_area, 1);
    setCentralWidget(central);
    // A child is activated when it becomes the active child in place of another (or none).
    // The area reports no active child while the program is in the background; that is
    // not a change, so coming back activates nothing.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (!sub || sub == m_activeChild)
            return;
        m_activeChild = sub;
        QWidget* child = sub->widget();
        // The call is queued, so the child-activated notice goes out after the area has finished
        // switching. The QPointer makes it arrive as null if the child has been deleted in the
        // meantime.
        QMetaObject::invokeMethod(
            this, [child = QPointer<QWidget>(child)] { Platform::sendChildActivated(child); },
            Qt::QueuedConnection);
    });
    // Read once: the viewport is resized often, the picture does not change meanwhile.
    m_backgroundPicture =
        QPixmap(QDir(Platform::programFolder()).filePath(QStringLiteral("MDI.BMP")));
    // Each viewport resize rescales the background picture through eventFilter.
    m_area->viewport()->installEventFilter(this);

    buildMenus();
    resize(1280, 800);
}

MainWindow::~MainWindow() {
    if (g_instance == this)
        g_instance = nullptr;
}

// Every action is recorded, so menuAction and 权限设置 can reach it by object name.
QAction* MainWindow::addMenuItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    m_actions.append(action);
    return action;
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    auto topMenu = [&](const QString& name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(name);
        // The top menu and its menu-bar action share one name, so a privilege row under that name
        // enables or disables the whole menu.
        menu->menuAction()->setObjectName(name);
        m_actions.append(menu->menuAction());
        m_menus.append(menu);
        return menu;
    };
    // Each slot captures its own copy of the menu name, so it opens the right window after the
    // loops move on.
    auto opener = [this](const QString& menuName) {
        return [this, menuName] { openChild(menuName); };
    };

    QMenu* complaints = topMenu(QStringLiteral("投诉管理"), QStringLiteral("投诉管理"));
    for (const char* name : {"投诉接待", "投诉受理"})
        connect(addMenuItem(complaints, QString::fromUtf8(name), QString::fromUtf8(name)),
                &QAction::triggered, this, opener(QString::fromUtf8(name)));
    // The object name 投诉处理C differs from the caption; that name is the key both childSpec and the
    // privilege rows use.
    connect(addMenuItem(complaints, QStringLiteral("投诉处理C"), QStringLiteral("投诉处理")),
            &QAction::triggered, this, opener(QStringLiteral("投诉处理C")));
    // The separator is named and recorded too; 权限设置 leaves separators alone when it disables
    // actions.
    QAction* separator = complaints->addSeparator();
    separator->setObjectName(QStringLiteral("H11"));
    m_actions.append(separator);
    connect(addMenuItem(complaints, QStringLiteral("投诉信息统计"), QStringLiteral("投诉信息统计")),
            &QAction::triggered, this, opener(QStringLiteral("投诉信息统计")));

    QMenu* settings = topMenu(QStringLiteral("基础设置TS"), QStringLiteral("基础设置"));
    for (const char* name : {"投诉类别设置", "投诉方式设置", "投诉回复设置"})
        connect(addMenuItem(settings, QString::fromUtf8(name), QString::fromUtf8(name)),
                &QAction::triggered, this, opener(QString::fromUtf8(name)));

    QAction* others = bar->addAction(QStringLiteral("其它模块"));
    others->setObjectName(QStringLiteral("其它模块"));
    m_actions.append(others);
    connect(others, &QAction::triggered, this, [this] { 其它模块(); });

    QMenu* leave = topMenu(QStringLiteral("退出系统"), QStringLiteral("退出系统"));
    connect(addMenuItem(leave, QStringLiteral("退出"), QStringLiteral("退出")), &QAction::triggered,
            this, [this] { 退出(); });
    connect(addMenuItem(leave, QStringLiteral("注销"), QStringLiteral("注销")), &QAction::triggered,
            this, [this] { 注销(); });

    QMenu* about = topMenu(QStringLiteral("关于"), QStringLiteral("关于"));
    connect(addMenuItem(about, QStringLiteral("关于软件"), QStringLiteral("关于软件")),
            &QAction::triggered, this, [this] { 关于软件(); });
    connect(addMenuItem(about, QStringLiteral("联系我们"), QStringLiteral("联系我们")),
            &QAction::triggered, this, [this] { 联系我们(); });
    // The menu also lists the open child windows.
    QAction* windowSeparator = about->addSeparator();
    // The list is rebuilt each time the menu opens. Actions after the separator are removed and
    // deleted, then each open sub-window gets one checkable entry, numbered from 1, with the
    // active one checked. The separator shows only while some window is open, so two windows give
    // entries "&1 …" and "&2 …".
    connect(about, &QMenu::aboutToShow, this, [this, about, windowSeparator] {
        const QList<QAction*> all = about->actions();
        for (int i = all.indexOf(windowSeparator) + 1; i < all.size(); ++i) {
            about->removeAction(all[i]);
            all[i]->deleteLater();
        }
        const QList<QMdiSubWindow*> windows = m_area->subWindowList();
        windowSeparator->setVisible(!windows.isEmpty());
        int n = 1;
        for (QMdiSubWindow* sub : windows) {
            QAction* a =
                about->addAction(QStringLiteral("&%1 %2").arg(n++).arg(sub->windowTitle()));
            a->setCheckable(true);
            a->setChecked(sub == m_area->activeSubWindow());
            connect(a, &QAction::triggered, this, [this, sub] { m_area->setActiveSubWindow(sub); });
        }
    });
}

// Linear search: the first action with that name wins, and null means no such entry.
QAction* MainWindow::menuAction(const QString& name) const {
    for (QAction* a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// Open children are matched by the inner widget's object name, which is what ties a menu entry to
// its window.
QWidget* MainWindow::findChildWindow(const QString& objectName) const {
    for (QMdiSubWindow* sub : m_area->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == objectName)
            return sub->widget();
    return nullptr;
}

// Returns null for an unknown menu name. A window already open is shown, activated and raised
// instead of making a second copy, and that existing widget is returned.
QWidget* MainWindow::openChild(const QString& menuName) {
    const ChildSpec* spec = childSpec(menuName);
    if (!spec)
        return nullptr;
    const QString objectName = QString::fromUtf8(spec->objectName);
    if (QWidget* open = findChildWindow(objectName)) {
        auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget());
        if (sub) {
            sub->show();
            m_area->setActiveSubWindow(sub);
            sub->raise();
        }
        return open;
    }
    QWidget* window = nullptr;
    // A factory gets no parent; addSubWindow places the widget inside the area's new sub-window.
    if (auto factory = registry().value(menuName)) {
        window = factory(nullptr);
    } else {
        // Not built yet: an empty window with the caption it will have.
        window = new QWidget;
        window->setObjectName(objectName);
        window->setWindowTitle(QString::fromUtf8(spec->caption));
        window->resize(640, 420);
    }
    // Both the widget and its frame delete themselves on close, so reopening from the menu always
    // builds a fresh window.
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = m_area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The about box gets a title bar without minimise, maximise or close buttons and is fixed at
    // its size hint. load() runs only once the box sits in its sub-window.
    if (auto* about = qobject_cast<AboutWindow*>(window)) {
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        sub->adjustSize();
        sub->setFixedSize(sub->sizeHint());
        about->load();
    }
    sub->show();
    m_area->setActiveSubWindow(sub);
    sub->raise();
    return window;
}

// Every action outside the fixed set is disabled first, separators excepted. Each (name, flag)
// pair for the operator's position then sets its action, and names with no action are skipped. If
// the database fails, the error is shown and everything outside the fixed set stays disabled.
void MainWindow::权限设置() {
    static const QStringList kAlwaysOn = {QStringLiteral("注销"),     QStringLiteral("关于"),
                                          QStringLiteral("关于软件"), QStringLiteral("联系我们"),
                                          QStringLiteral("退出"),     QStringLiteral("退出系统"),
                                          QStringLiteral("其它模块")};
    for (QAction* a : m_actions)
        if (!kAlwaysOn.contains(a->objectName()) && !a->isSeparator())
            a->setEnabled(false);
    try {
        const QVector<QPair<QString, bool>> pairs =
            shell::ShellStore().privileges(Operator().PositionCode);
        for (const auto& pair : pairs)
            if (QAction* a = menuAction(pair.first))
                a->setEnabled(pair.second);
    } catch (const desk::DbError& e) {
        Platform::showTrappedError(this, e.number, e.description);
    }
}

void MainWindow::注销() {
    // All child windows are closed first, in both branches.
    m_area->closeAllSubWindows();
    // When started by the launcher, the request is written to Command.Dll in the program folder as
    // 注销 plus CRLF in the system's local encoding. The launcher's window is then brought forward,
    // and this program keeps running.
    if (!LauncherArgument().isEmpty()) {
        QFile file(QDir(Platform::programFolder()).filePath(QStringLiteral("Command.Dll")));
        QStringEncoder ansi(QStringConverter::System);
        const QByteArray line = ansi.encode(QStringLiteral("注销\r\n"));
        // A read-only program folder loses the request: the operator is told, rather
        // than left waiting for a launcher that knows nothing.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(line) != line.size() || !file.flush())
            Platform::message(
                this,
                QStringLiteral("无法写入%1：%2\n启动程序收不到注销请求。")
                    .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()),
                QString(), Platform::Icon::Warning);
        Platform::seam().activateWindowTitled(QString::fromUtf8(kLauncherTitle));
        return;
    }
    // Without a launcher, the login dialog is reused modally for the new operator, and the menus
    // are then set again for the position chosen. Cancelling there ends the program through
    // reject().
    LoginWindow login(this);
    login.prepareForSwitch();
    login.exec();
    权限设置();
}

void MainWindow::其它模块() {
    // Only a program started by the launcher has other modules to switch to; the launcher's window
    // is found by its title.
    if (!LauncherArgument().isEmpty()) {
        Platform::seam().activateWindowTitled(QString::fromUtf8(kLauncherTitle));
        return;
    }
    Platform::message(this, QStringLiteral("对不起，您不属于多模块系统。"));
}

void MainWindow::退出() {
    Platform::seam().endProgram(0);
}

void MainWindow::联系我们() {
    Platform::seam().openWithDesktop(QString::fromUtf8(kMakerAddress));
}

void MainWindow::关于软件() {
    openChild(QStringLiteral("关于软件"));
}

// Only a resize of the viewport redraws the background; all events, that one included, then go on
// to the base class.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area->viewport() && event->type() == QEvent::Resize)
        paintBackground();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::paintBackground() {
    // "MDI.BMP" stretched over the inner area; a missing or unreadable file leaves the
    // plain workspace colour.
    const QPixmap& picture = m_backgroundPicture;
    if (picture.isNull()) {
        m_area->setBackground(palette().brush(QPalette::Dark));
        return;
    }
    // expandedTo keeps the target at least 1×1, so a collapsed viewport never asks for a zero-size
    // scaled picture.
    const QSize size = m_area->viewport()->size().expandedTo(QSize(1, 1));
    m_area->setBackground(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Closing the main window ends the whole program, not only this window.
void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    Platform::seam().endProgram(0);
}
