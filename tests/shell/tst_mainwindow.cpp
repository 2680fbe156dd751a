// The main window: menu permissions, child windows, change of user, about.

#include "common/fakeseam.h"
#include "common/testdb.h"
#include "fixture.h"

#include "data/connection.h"
#include "platform/activation.h"
#include "platform/operator.h"
#include "shell/aboutwindow.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

// Tests the main window without a login: the database is opened directly once, and the Operator
// and the launcher argument are set test by test.
class TestMainWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Object names of the enabled menu actions, sorted so they compare with a sorted expectation
    // whatever the menu order.
    static QStringList enabledItems(MainWindow& w) {
        QStringList out;
        for (QAction* a : w.menuActions())
            if (a->isEnabled())
                out << a->objectName();
        out.sort();
        return out;
    }

private slots:
    void initTestCase() {
        // GroupPrivilege lists forms per group with a Popedom value, and 岗位权限设置 links groups to
        // positions with a 授权 value: P01 sits in A and B, P02 in A with 授权 0, and P03 in C, whose
        // only form is no menu item.
        QStringList fixture = organisationFixture();
        fixture
            << "INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES ('A', '投诉管理', 1)"
            << "INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES ('A', '投诉受理', 1)"
            << "INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES ('B', '投诉受理', 0)"
            << "INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES ('B', '投诉接待', 1)"
            << "INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES ('C', "
               "'frm其它程序', 1)"
            << "INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('A', 'P01', 1)"
            << "INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('B', 'P01', 1)"
            << "INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('A', 'P02', 0)"
            << "INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('C', 'P03', 1)";
        const QString file = testdb::create(m_dir.path(), fixture);
        QVERIFY(!file.isEmpty());
        FakeSeam seam;
        // Opened once as the shared connection for every test; the file path is the fourth
        // argument and the other three are empty.
        QVERIFY(Connection::ConnectDatabase({}, {}, {}, file));
    }
    // Each test starts outside launcher mode; otherModulesOutsideLauncher depends on this.
    void init() { LauncherArgument().clear(); }

    void everythingEnabledAtStart() {
        MainWindow w;
        // Before any permissions are applied, every action is enabled.
        for (QAction* a : w.menuActions())
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        // Each of these names must find an action through menuAction.
        for (const char* name :
             {"投诉管理", "投诉接待", "投诉受理", "投诉处理C", "H11", "投诉信息统计", "基础设置TS",
              "投诉类别设置", "投诉方式设置", "投诉回复设置", "其它模块", "退出系统", "退出",
              "注销", "关于", "关于软件", "联系我们"})
            QVERIFY2(w.menuAction(QString::fromUtf8(name)), name);
    }

    void permissions_data() {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("no privilege rows") << "P99" << QStringList();
        QTest::newRow("administrator (no position)") << "" << QStringList();
        // Worked case: through A, P01 gets 投诉管理 and 投诉受理 with 1; through B it gets 投诉受理 with 0 and
        // 投诉接待 with 1. 投诉受理 stays enabled, so one granting group is enough.
        QTest::newRow("two groups disagree: enabled wins")
            << "P01" << QStringList({"投诉管理", "投诉受理", "投诉接待"});
        // P02 is linked to A with 授权 0, so none of A's forms are enabled for it.
        QTest::newRow("grant not 1 ignored") << "P02" << QStringList();
        // C grants only frm其它程序, which matches no menu item, so P03 gains nothing.
        QTest::newRow("foreign menu name ignored") << "P03" << QStringList();
    }
    void permissions() {
        QFETCH(QString, position);
        QFETCH(QStringList, extra);
        FakeSeam seam;
        MainWindow w;
        Operator().PositionCode = position;
        // Applies the privileges for the position set just above, read through the shared
        // connection.
        w.权限设置();
        QVERIFY(seam.messages.isEmpty());
        // These eight stay enabled in every row, whatever the position, the empty one included.
        QStringList expected = QStringList({"注销", "关于", "关于软件", "联系我们", "退出",
                                            "退出系统", "其它模块", "H11"}) +
                               extra;
        expected.sort();
        QCOMPARE(enabledItems(w), expected);
    }

    void childWindowOpensOnce() {
        MainWindow w;
        // Opens the child for a menu name; the widget gets the frm-prefixed object name and the
        // menu name as its title.
        QWidget* first = w.openChild(QStringLiteral("投诉受理"));
        QCOMPARE(first->objectName(), QStringLiteral("frm投诉受理"));
        QCOMPARE(first->windowTitle(), QStringLiteral("投诉受理"));
        w.openChild(QStringLiteral("投诉类别设置"));
        // A second request for an open child returns the same widget, adds no sub-window and makes
        // it active again, as the next two checks show.
        QCOMPARE(w.openChild(QStringLiteral("投诉受理")), first);
        QCOMPARE(w.mdiArea()->subWindowList().size(), 2);
        QCOMPARE(w.mdiArea()->activeSubWindow()->widget(), first);
    }

    void changeOfUserInLauncherMode() {
        FakeSeam seam;
        // Setting a launcher argument puts the window in launcher mode, where 注销 writes a command
        // file and asks for another window to be activated.
        LauncherArgument() =
            QStringLiteral("1001,张丽,D01,客户服务中心,P01,接待员,L1,职能部门,G1,管理岗");
        const QString command =
            QDir(QCoreApplication::applicationDirPath()).filePath("Command.Dll");
        // Removed first so the file read below can only have come from 注销.
        QFile::remove(command);
        MainWindow w;
        w.openChild(QStringLiteral("投诉受理"));
        w.openChild(QStringLiteral("关于软件"));
        w.注销();
        // Awaited because the sub-windows may close through deferred events.
        QTRY_VERIFY(w.mdiArea()->subWindowList().isEmpty());
        QFile file(command);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds the command word 注销 in the local 8-bit encoding, trimmed of any trailing
        // line end.
        QCOMPARE(QString::fromLocal8Bit(file.readAll()).trimmed(), QStringLiteral("注销"));
        // Exactly one window activation is asked for, with the title shown.
        QCOMPARE(seam.activated, QStringList{QStringLiteral("Tallowmark系统2011版")});
        // Removed so that later runs start without it.
        file.remove();
    }

    // Enter on a focused push or tool button presses it once, in any window; not on a
    // disabled button, a check box, or with a modifier. Space keeps pressing it.
    void enterPressesFocusedButton() {
        QWidget window;
        auto* push = new QPushButton(QStringLiteral("确定"), &window);
        auto* tool = new QToolButton(&window);
        auto* disabled = new QPushButton(QStringLiteral("删除"), &window);
        disabled->setEnabled(false);
        auto* check = new QCheckBox(QStringLiteral("满意"), &window);
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{push, tool, disabled, check})
            layout->addWidget(w);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int pushed = 0, tooled = 0, disabledPressed = 0;
        connect(push, &QPushButton::clicked, [&] { ++pushed; });
        connect(tool, &QToolButton::clicked, [&] { ++tooled; });
        connect(disabled, &QPushButton::clicked, [&] { ++disabledPressed; });
        QTest::keyClick(push, Qt::Key_Return);
        QTest::keyClick(push, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(push, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(push, Qt::Key_Space);
        QTest::keyClick(tool, Qt::Key_Return);
        QTest::keyClick(disabled, Qt::Key_Return);
        QTest::keyClick(check, Qt::Key_Return);
        // Return, keypad Enter and Space press it, while Return with Control does not, which gives
        // 3.
        QCOMPARE(pushed, 3);
        QCOMPARE(tooled, 1);
        QCOMPARE(disabledPressed, 0);
        // Return does not toggle a check box.
        QVERIFY(!check->isChecked());
    }

    // Activation is a change of the active child: each child is told when it becomes the
    // active one, not again while it stays so, and not when the program comes back.
    void activationWithTwoChildren() {
        // Counts the child-activated events it receives and consumes them.
        struct Counting : QWidget {
            int activations = 0;
            bool event(QEvent* e) override {
                if (e->type() == Platform::childActivatedEvent()) {
                    ++activations;
                    return true;
                }
                return QWidget::event(e);
            }
        };
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* first = new Counting;
        auto* second = new Counting;
        QMdiSubWindow* firstSub = w.mdiArea()->addSubWindow(first);
        QMdiSubWindow* secondSub = w.mdiArea()->addSubWindow(second);
        firstSub->show();
        secondSub->show();
        w.mdiArea()->setActiveSubWindow(secondSub);
        QTRY_COMPARE(w.mdiArea()->activeSubWindow(), secondSub);
        // Lets any pending activation events arrive before the counts are taken as a baseline.
        QTest::qWait(50);
        const int firstBefore = first->activations, secondBefore = second->activations;
        // The second child was told at least once when it became active.
        QVERIFY(secondBefore >= 1);
        w.mdiArea()->setActiveSubWindow(firstSub);
        QTRY_COMPARE(first->activations, firstBefore + 1);
        w.mdiArea()->setActiveSubWindow(secondSub);
        QTRY_COMPARE(second->activations, secondBefore + 1);
        w.mdiArea()->setActiveSubWindow(firstSub);
        QTRY_COMPARE(first->activations, firstBefore + 2);
        // No count may change here; the checks after the focus round trip cover this too.
        w.mdiArea()->setActiveSubWindow(firstSub); // already the active one
        // The program loses the focus and comes back: the same child stays active.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == &other);
        w.activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == &w);
        // Any late activation event would arrive during this wait and break the counts below.
        QTest::qWait(50);
        QCOMPARE(first->activations, firstBefore + 2);
        QCOMPARE(second->activations, secondBefore + 1);
        // Closes both children before the window goes.
        w.mdiArea()->closeAllSubWindows();
    }

    void otherModulesOutsideLauncher() {
        FakeSeam seam;
        MainWindow w;
        // Outside launcher mode, because init cleared the argument.
        w.其它模块();
        QCOMPARE(seam.texts(), QStringList{QStringLiteral("对不起，您不属于多模块系统。")});
    }

    void exitEndsProgram() {
        FakeSeam seam;
        MainWindow w;
        // Like Cancel on the login, 退出 ends the program by throwing ProgramEnded.
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, w.退出());
    }

    void contactOpensMakersPage() {
        FakeSeam seam;
        MainWindow w;
        w.联系我们();
        // One page opened through the seam, and its address is a web address.
        QCOMPARE(seam.opened.size(), 1);
        QVERIFY(seam.opened[0].startsWith(QStringLiteral("http")));
    }

    void about() {
        // The version text puts the three numbers, joined by dots, after the system name.
        QCOMPARE(AboutWindow::versionText(1, 2, 3), QStringLiteral("投诉管理系统1.2.3"));
        FakeSeam seam;
        MainWindow w;
        auto* about = qobject_cast<AboutWindow*>(w.openChild(QStringLiteral("关于软件")));
        QVERIFY(about);
        // The about window shows version 1.0.0 in Label7.
        QCOMPARE(about->findChild<QLabel*>(QStringLiteral("Label7"))->text(),
                 QStringLiteral("投诉管理系统1.0.0"));
        QCOMPARE(about->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
                 QStringLiteral("Tallowmark系统2011版的一部分"));
        // No system information tool on the path: the message.
        const QByteArray path = qgetenv("PATH");
        // PATH points at the empty temporary directory, so no system information tool can be
        // found.
        qputenv("PATH", m_dir.path().toLocal8Bit());
        about->cmdSysInfo_Click();
        // Restored before any check, so a failing comparison cannot leave the process with the
        // bare PATH.
        qputenv("PATH", path);
        QCOMPARE(seam.texts(), QStringList{QStringLiteral("此时系统信息不可用")});
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
