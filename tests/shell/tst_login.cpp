// The login: checks, messages, positions and the administrator.

#include "common/fakeseam.h"
#include "common/testdb.h"
#include "fixture.h"

#include "data/connection.h"
#include "data/settings.h"
#include "platform/operator.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// Each test drives a LoginWindow directly through its slots and boxes, with a FakeSeam whose
// recorded messages the tests inspect; the database and its settings are made once for the whole
// class.
class TestLogin : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Path of the database file made inside m_dir; it is empty if creation failed, which the first
    // check catches.
    QString m_file;

private slots:
    void initTestCase() {
        // Built from the organisation fixture inside the temporary directory, so the file goes
        // away when the test object is destroyed.
        m_file = testdb::create(m_dir.path(), organisationFixture());
        QVERIFY(!m_file.isEmpty());
        // The settings name the file in their first field and leave the other three empty.
        desk::writeDbSettings({m_file, {}, {}, {}});
    }
    void init() {
        // Each test starts with no operator and no main window, since an earlier login may have
        // left both behind; deleting a null instance does nothing.
        Operator().clear();
        delete MainWindow::instance();
    }

    void refused_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // Two shared texts: one for any unknown or mismatched number and password, one for an
        // employee who is found but has no current position.
        const QString wrong = QStringLiteral("用户名或密码不正确,请重新输入!");
        const QString noPosition = QStringLiteral("对不起，您没有岗位，请选择系统管理员");
        QTest::newRow("empty number") << ""
                                      << "1234"
                                      << "用户名不能为空!";
        QTest::newRow("empty password") << "1001"
                                        << ""
                                        << "密码不能为空!";
        QTest::newRow("wrong password") << "1001"
                                        << "9999" << wrong;
        QTest::newRow("wrong number") << "9001"
                                      << "1234" << wrong;
        // The number is not trimmed, so a trailing blank is refused as a wrong number, while
        // blanks around the password are dropped (see onePositionOpensMainWindow).
        QTest::newRow("number with trailing blank") << "1001 "
                                                    << "1234" << wrong;
        // Quotes and a comment marker in either box must not match a row; they get the ordinary
        // wrong-credentials message.
        QTest::newRow("injection in password") << "1001"
                                               << "' or '1'='1" << wrong;
        QTest::newRow("injection in number") << "' or '1'='1' --"
                                             << "x" << wrong;
        // All capitals is refused, yet administrator() logs in with the spelling chiEf, so this
        // row and that test pin the case handling between them.
        QTest::newRow("administrator in other case") << "CHIEF"
                                                     << "quartz" << wrong;
        // These two rows get the no-position text instead of the wrong-credentials one, so the
        // pair is recognised and the refusal comes from the position lookup.
        QTest::newRow("employee who left") << "1003"
                                           << "1234" << noPosition;
        QTest::newRow("assignment ended") << "1004"
                                          << "1234" << noPosition;
    }
    void refused() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        FakeSeam seam;
        LoginWindow login;
        login.userBox()->setText(user);
        login.passwordBox()->setText(password);
        login.cmdOK_Click();
        // Exactly one message with the expected text, and nothing else.
        QCOMPARE(seam.texts(), QStringList{message});
        QVERIFY(!MainWindow::instance());
        // A refusal leaves the position list hidden in every row above.
        QVERIFY(login.positionList()->isHidden());
    }

    // Blanks around the password are dropped; one position opens the main window at once.
    void onePositionOpensMainWindow() {
        FakeSeam seam;
        LoginWindow login;
        // Shown so that hiding the login on success can be observed below.
        login.show();
        login.userBox()->setText(QStringLiteral("1001"));
        login.passwordBox()->setText(QStringLiteral("  1234 "));
        login.cmdOK_Click();
        QVERIFY(seam.messages.isEmpty());
        QVERIFY(MainWindow::instance());
        QVERIFY(login.isHidden());
        // Ten fields in the order the Operator keeps them: employee number and name, then four
        // pairs of code and name for the department, the position and the two others, all from the
        // single position of 1001.
        QCOMPARE(Operator().fields(), QStringList({"1001", "张丽", "D01", "客户服务中心", "P01",
                                                   "接待员", "L1", "职能部门", "G1", "管理岗"}));
    }

    // Employee 1002 has two positions, so the login lists them instead of opening the main window,
    // and the row chosen by double-click decides which position the Operator carries.
    void twoPositionsAreListed() {
        FakeSeam seam;
        LoginWindow login;
        login.show();
        login.userBox()->setText(QStringLiteral("1002"));
        login.passwordBox()->setText(QStringLiteral("abc"));
        login.cmdOK_Click();
        QVERIFY(!MainWindow::instance());
        QListWidget* list = login.positionList();
        QVERIFY(!list->isHidden());
        QVERIFY(!login.positionLabel()->isHidden());
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        // Sorted because the order of the list is not what is checked.
        lines.sort();
        QCOMPARE(lines, QStringList({"客户服务中心 客服主管(兼职)", "工程部 维修主管(主要)"}));

        // Selects the line marked 兼职, which is department D01 with position P03, not the one
        // tagged 主要.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().contains(QStringLiteral("兼职")))
                list->setCurrentRow(i);
        // The double-click handler is called directly and logs in with the selected row.
        login.List1_DblClick();
        QVERIFY(MainWindow::instance());
        QCOMPARE(Operator().DepartmentCode, QStringLiteral("D01"));
        QCOMPARE(Operator().PositionCode, QStringLiteral("P03"));
        QCOMPARE(Operator().EmployeeName, QStringLiteral("王强"));
    }

    // Focus back in the number box starts a new attempt from the two boxes.
    void focusOnNumberHidesPositions() {
        FakeSeam seam;
        LoginWindow login;
        login.show();
        login.userBox()->setText(QStringLiteral("1002"));
        login.passwordBox()->setText(QStringLiteral("abc"));
        login.cmdOK_Click();
        QVERIFY(login.positionList()->isVisible());
        // Focus goes to the password first so the number box then gains focus anew; setting focus
        // on a box that already has it would send no focus event.
        login.passwordBox()->setFocus();
        login.userBox()->setFocus();
        // QTRY because the focus change reaches the window through events, not at once.
        QTRY_VERIFY(login.positionList()->isHidden());
        QVERIFY(login.positionLabel()->isHidden());
    }

    void enterActsAsTab() {
        FakeSeam seam;
        LoginWindow login;
        login.show();
        // Key events and focus changes need the window to be the active one.
        QVERIFY(QTest::qWaitForWindowActive(&login));
        login.userBox()->setFocus();
        QTest::keyClick(login.userBox(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), login.passwordBox());
        // Pressing OK with an empty number would have recorded the empty-number message, so no
        // message at all means OK was not pressed.
        QVERIFY(seam.messages.isEmpty()); // Enter did not press OK
    }

    // The natural sequence: number, Enter, password, Enter, Enter on the focused 登录.
    void keyboardOnly() {
        FakeSeam seam;
        LoginWindow login;
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        login.userBox()->setFocus();
        QTest::keyClicks(login.userBox(), QStringLiteral("1001"));
        QTest::keyClick(login.userBox(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), login.passwordBox());
        QTest::keyClicks(login.passwordBox(), QStringLiteral("1234"));
        QTest::keyClick(login.passwordBox(), Qt::Key_Return);
        // The OK button is found by its object name; focus must reach it through Enter in the
        // password box, not a click.
        auto* ok = login.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        QTRY_COMPARE(QApplication::focusWidget(), ok);
        QTest::keyClick(ok, Qt::Key_Return);
        // On failure the recorded texts are joined with a bar into the failure message.
        QVERIFY2(seam.messages.isEmpty(), qPrintable(seam.texts().join(QLatin1Char('|'))));
        QVERIFY(MainWindow::instance());
        QCOMPARE(Operator().EmployeeNo, QStringLiteral("1001"));
    }

    // A database another program holds for the moment: reported as busy, and the login
    // stays for another try instead of ending the program.
    void busyDatabaseKeepsLogin() {
        FakeSeam seam;
        // Saved so it can be restored at the end; a wait of one second keeps the refused attempt
        // short.
        const int timeout = Connection::TimeoutSeconds();
        Connection::TimeoutSeconds() = 1;
        Connection::SharedConnection().close(); // no other connection while the lock is taken
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "other");
            other.setDatabaseName(m_file);
            QVERIFY(other.open());
            QSqlQuery hold(other);
            // Held so that not even a reader gets in (the file may be in WAL mode by now).
            QVERIFY(hold.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")));
            // BEGIN EXCLUSIVE takes the write lock at once, and the UPDATE sets each name to
            // itself, a write that changes no value, done inside the exclusive transaction while
            // the login tries.
            QVERIFY(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY(hold.exec(QStringLiteral("UPDATE 员工档案 SET 姓名 = 姓名")));
            LoginWindow login;
            login.userBox()->setText(QStringLiteral("1001"));
            login.passwordBox()->setText(QStringLiteral("1234"));
            login.cmdOK_Click(); // would throw ProgramEnded
            // Exactly one message, the busy one, and no main window: the failure is reported and
            // the attempt ends there.
            QCOMPARE(seam.messages.size(), 1);
            QVERIFY2(seam.messages[0].text.contains(QStringLiteral("数据库正忙")),
                     qPrintable(seam.messages[0].text));
            QVERIFY(!MainWindow::instance());
            // Rolled back, so the update leaves nothing behind.
            QVERIFY(hold.exec(QStringLiteral("ROLLBACK")));
            other.close(); // the exclusive lock goes with the connection

            // Cleared so the second attempt is judged on its own messages only.
            seam.messages.clear();
            login.cmdOK_Click(); // the same window, once the file is free
            QVERIFY(seam.messages.isEmpty());
            QVERIFY(MainWindow::instance());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        // Put back for the later tests.
        Connection::TimeoutSeconds() = timeout;
    }

    void administrator() {
        FakeSeam seam;
        // Filled with placeholders so the check below shows that the administrator login
        // overwrites all ten fields.
        Operator().setFields({"x", "x", "x", "x", "x", "x", "x", "x", "x", "x"});
        LoginWindow login;
        login.userBox()->setText(QStringLiteral("chiEf"));
        login.passwordBox()->setText(QStringLiteral("quartz"));
        login.cmdOK_Click();
        QVERIFY(seam.messages.isEmpty());
        QVERIFY(MainWindow::instance());
        // Ten empty strings with only the first one set: the other nine fields are cleared.
        QStringList expected(10);
        expected[0] = QStringLiteral("超级用户");
        QCOMPARE(Operator().fields(), expected);
    }

    void cancelEndsProgram() {
        FakeSeam seam;
        LoginWindow login;
        // Cancel ends the program by throwing ProgramEnded, which lets the test catch it instead
        // of the process exiting.
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, login.cmdCancel_Click());
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
