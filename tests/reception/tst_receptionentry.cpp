// The reception window as the desk uses it: start, activation, the list, the entry panel
// with "新投诉" and an opened complaint, the time panel, the panels' mouse handling.

#include "../common/fakeseam.h"
#include "reception/receptionwindow.h"
#include "receptionfixture.h"

#include "controls/flexgrid.h"

#include "platform/activation.h"
#include "shell/mainwindow.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QtTest>
#include <memory>

namespace {

// Complaints of May 2024 (the test clock's month) and around it.
QString complaint(const QString& number, const QString& dept, const QString& time,
                  const QString& status, const QString& more = QString(),
                  const QString& moreValues = QString()) {
    // Builds one INSERT into 投诉信息. The serial is the number read as an integer (00000009 gives 9),
    // and the complainant 客户9 and the content 内容9 follow from it. The category 环境卫生, the channel
    // 来访 and the receiver 李四 are fixed. more and moreValues append extra columns and their already
    // quoted values, and an empty time writes NULL.
    return QStringLiteral(
               "INSERT INTO 投诉信息 (投诉编号, 流水号, 部门编号, 投诉人, 投诉类别, 投诉方式, "
               "投诉时间, 投诉内容, 接待人, 处理状态%1) VALUES ('%2', %3, '%4', '客户%3', "
               "'环境卫生', '来访', %5, '内容%3', '李四', '%6'%7)")
        .arg(more.isEmpty() ? QString() : QStringLiteral(", ") + more, number,
             QString::number(number.toInt()), dept,
             time.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + time + QLatin1Char('\''),
             status, moreValues.isEmpty() ? QString() : QStringLiteral(", ") + moreValues);
}

} // namespace

// ReceptionCase's begin and end give each test function a fresh seam, database and window.
class TestReceptionEntry : public QObject, public ReceptionCase<> {
    Q_OBJECT
private slots:
    void init() { begin(); }
    void cleanup() { end(); }
    void startFillsTheWindow();
    void activationMaximisesAndLists();
    void activationIsAChangeOfChild();
    void entryTabOrder();
    void attachmentsEmptiedWhenListingFails();
    void listOfTheMonth();
    void newComplaintKeepsChoices();
    void openComplaint_data();
    void openComplaint();
    void recordThroughTheWindow();
    void loadTime_data();
    void loadTime();
    void timePanelSetsTheTime();
    void panelsFollowTheMouse();

private:
    bool open(const QStringList& extra = {});
};

// Creates the database with the fixture plus the extra rows, then shows a new window. It returns
// false if either step fails or if the window said anything while it was shown.
bool TestReceptionEntry::open(const QStringList& extra) {
    return m_db->create(extra) && show(new ReceptionWindow);
}

void TestReceptionEntry::startFillsTheWindow() {
    QVERIFY(open());
    QCOMPARE(m_window->objectName(), QStringLiteral("frm投诉接待"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("投诉接待"));

    auto items = [](QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    };
    QComboBox* category = ctl<QComboBox>("Combo4");
    // The fixture inserts the categories as 02, 01, 03; the combo lists them by code, as code and
    // name.
    QCOMPARE(items(category), QStringList({"01 物业服务", "02 环境卫生", "03 设施设备"}));
    // No category or channel is preselected.
    QCOMPARE(category->currentIndex(), -1);
    QCOMPARE(items(ctl<QComboBox>("Combo5")), QStringList({"01 电话", "02 来访", "03 微信"}));
    QCOMPARE(ctl<QComboBox>("Combo5")->currentIndex(), -1);
    // receivers of the department in position order, the operator chosen
    QComboBox* receiver = ctl<QComboBox>("Combo2");
    // 张三 holds position 1 and 李四 position 2, so 张三 comes first although 李四 was inserted first.
    QCOMPARE(items(receiver), QStringList({"张三", "李四"}));
    QCOMPARE(receiver->currentText(), QStringLiteral("张三"));

    QStatusBar* bar = ctl<QStatusBar>("StatusBar2");
    QStringList panels;
    for (int i = 1; i <= 9; ++i)
        panels << control<QLabel>(bar, QStringLiteral("Panel%1").arg(i))->text();
    // The first six panels are label and value pairs for operator, department and position; the
    // seventh is empty; the last two show the seam clock's date and time.
    QCOMPARE(panels, QStringList({"操作员", "张三", "部门", "客服中心", "岗位", "接待员", "",
                                  "2024-05-15", "10:07:42"}));

    for (int i = 0; i < 2; ++i) {
        QDateEdit* picker = ctl<QDateEdit>(QStringLiteral("DTPicker1(%1)").arg(i));
        QCOMPARE(picker->date(), QDate(2024, 5, 15));
        QCOMPARE(picker->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    }
    QCOMPARE(list()->cols(), 19);
    QCOMPARE(list()->fixedCols(), 1); // 序 stays in view
    // Columns 15 to 18 have zero width; listOfTheMonth finds the occupant id, 微信号 and AppID in 15
    // to 17, kept in the grid but not shown.
    for (int c = 15; c <= 18; ++c)
        QCOMPARE(list()->colWidth(c), 0);
    // The entry, attachment and time panels all start hidden.
    QVERIFY(!ctl<QWidget>("Picture1")->isVisible());
    QVERIFY(!ctl<QWidget>("Picture3")->isVisible());
    QVERIFY(!ctl<QWidget>("Picture4")->isVisible());
}

void TestReceptionEntry::activationMaximisesAndLists() {
    QVERIFY(m_db->create({complaint("00000001", "D1", "2024-05-02 08:00:00", "尚未受理")}));
    QMdiArea area;
    area.resize(1200, 800);
    auto* window = new ReceptionWindow;
    QMdiSubWindow* sub = area.addSubWindow(window);
    area.show();
    sub->show();
    area.setActiveSubWindow(sub);
    Platform::sendChildActivated(window); // what the main window sends its new active child
    // Polled with QTRY_ so that work queued after the activation can finish before the check.
    QTRY_VERIFY(sub->isMaximized());
    auto* grid = control<controls::FlexGrid>(window, "MSFlexGrid1");
    // Two rows: the header row plus the one complaint of May.
    QTRY_COMPARE(grid->rows(), 2);
    QCOMPARE(m_seam->texts(), QStringList());

    // "退出" closes the child window
    QTest::mouseClick(control<QPushButton>(window, "Command5"), Qt::LeftButton);
    // Either the area dropped the sub-window or it is hidden; both count as closed.
    QTRY_VERIFY(area.subWindowList().isEmpty() || !sub->isVisible());
}

void TestReceptionEntry::activationIsAChangeOfChild() {
    QVERIFY(m_db->create({complaint("00000001", "D1", "2024-05-02 08:00:00", "尚未受理")}));
    // The main window opens its children by title through factories registered here.
    MainWindow::registerWindow(QStringLiteral("投诉接待"),
                               [](QWidget* parent) { return new ReceptionWindow(parent); });
    MainWindow main;
    main.resize(1400, 900);
    main.show();
    auto* window = qobject_cast<ReceptionWindow*>(main.openChild(QStringLiteral("投诉接待")));
    QVERIFY(window);
    auto* grid = control<controls::FlexGrid>(window, "MSFlexGrid1");
    QTRY_COMPARE(grid->rows(), 2);

    // a half-typed complaint
    window->newComplaint();
    control<QLineEdit>(window, "Text1(1)")->setText(QStringLiteral("电话里的客户"));
    QWidget* entry = control<QWidget>(window, "Picture1");
    QVERIFY(entry->isVisible());
    // Written to the database behind the window's back; an activation would list it and make three
    // rows.
    m_db->db().execute(complaint("00000002", "D1", "2024-05-03 08:00:00", "尚未受理"));

    // the program loses the focus and regains it: the area reports its active child again
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    QVERIFY(sub && sub->widget() == window);
    // The main window, the sub-window and the reception window all lose and regain activation, and
    // the area reports the active child lost and then back. The window must take this as no change
    // of child: the half-typed panel stays and the list is not read.
    const QList<QWidget*> windows{&main, sub, window};
    for (QWidget* w : windows) {
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(w, &deactivate);
    }
    emit main.mdiArea()->subWindowActivated(nullptr);
    for (QWidget* w : windows) {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w, &activate);
    }
    emit main.mdiArea()->subWindowActivated(sub);
    // Gives queued handlers a moment before the checks that nothing changed.
    QTest::qWait(50);
    QVERIFY(entry->isVisible());
    QCOMPARE(control<QLineEdit>(window, "Text1(1)")->text(), QStringLiteral("电话里的客户"));
    // Still two rows: the complaint written above is not listed yet.
    QCOMPARE(grid->rows(), 2);

    // another child, then back: that is an activation, the list is read again
    main.openChild(QStringLiteral("投诉类别设置"));
    QTRY_VERIFY(main.mdiArea()->activeSubWindow() != sub);
    // Opening the same title again returns the existing window, not a second one.
    QCOMPARE(main.openChild(QStringLiteral("投诉接待")), window);
    QTRY_COMPARE(grid->rows(), 3);
    // The fresh activation also closed the entry panel.
    QVERIFY(!entry->isVisible());
    QCOMPARE(m_seam->texts(), QStringList());
}

void TestReceptionEntry::entryTabOrder() {
    QVERIFY(open());
    m_window->newComplaint();
    m_window->activateWindow();
    // Focus and Tab keys only work once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QLineEdit* time = text1(0);
    time->setFocus();
    QTRY_VERIFY(time->hasFocus());
    QStringList visited{time->objectName()};
    // Ten Tabs from the time field, recording which named control holds the focus after each one.
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* at = QApplication::focusWidget();
        // an editable combo's line edit stands for its combo
        while (at && at->objectName().isEmpty())
            at = at->parentWidget();
        visited << (at ? at->objectName() : QStringLiteral("?"));
    }
    // row by row; the read-only number is no stop
    QCOMPARE(visited,
             QStringList({"Text1(0)", "Command9", "Text1(1)", "Command1", "Text1(3)", "Text1(2)",
                          "Combo4", "Combo5", "Combo2", "Text1(6)", "Text1(4)"}));
}

void TestReceptionEntry::attachmentsEmptiedWhenListingFails() {
    QVERIFY(open({complaint("00000001", "D1", "2024-05-02 08:00:00", "尚未受理"),
                  complaint("00000002", "D1", "2024-05-03 08:00:00", "尚未受理"),
                  "INSERT INTO 投诉资料 (投诉编号, 类型, 文件名, 文件) VALUES ('00000001', "
                  "'投诉人提交', '照片.jpg', X'00')"}));
    auto* files = ctl<controls::FlexGrid>("MSFlexGrid2");
    list()->setRow(1);
    m_window->OpenComplaintInPanel();
    // Opening row 1 lists its one attachment: the header row plus one file.
    QCOMPARE(files->rows(), 2);
    // The listing fails: its table is gone (past the statement rules, straight to SQLite).
    QSqlQuery drop(m_db->db().database());
    QVERIFY(drop.exec(QStringLiteral("ALTER TABLE 投诉资料 RENAME TO 投诉资料旧")));
    list()->setRow(2);
    m_window->OpenComplaintInPanel();
    // The failed listing is reported once through the seam.
    QCOMPARE(m_seam->messages.size(), 1);
    // no file of the other complaint stays to be opened or deleted
    QCOMPARE(files->rows(), 1);
}

void TestReceptionEntry::listOfTheMonth() {
    QVERIFY(open({
        complaint("00000003", "D1", "2024-05-20 14:30:00", "处理完成",
                  "处理时间, 结果满意度, 管理处代号", "'2024-05-21 09:00:00', 1, 'G01'"),
        complaint("00000001", "D1", "2024-05-01 00:00:00", "尚未受理"),
        complaint("00000002", "D1", "2024-06-01 00:00:00", "已受理", "ZH_ID, 微信号, AppID",
                  "501, 'wx1', 'app1'"),
        complaint("00000004", "D1", "2024-04-30 23:59:00", "尚未受理"), // last month
        complaint("00000005", "D2", "2024-05-05 10:00:00", "尚未受理"), // other department
        complaint("00000006", "D1", "2024-05-06 10:00:00", "尚未受理", "撤销时间",
                  "'2024-05-07 10:00:00'"), // voided
        complaint("00000008", "D1", "2024-05-09 10:00:00", "处理完成", "处理时间, 结果满意度",
                  "'2024-05-10 10:00:00', 0"),
    }));
    controls::FlexGrid* grid = list();
    QStringList numbers;
    // Column 1 holds the number and row 0 is the header. 00000004 (April), 00000005 (D2) and
    // 00000006 (voided) are left out.
    for (int r = 1; r < grid->rows(); ++r)
        numbers << grid->textMatrix(r, 1);
    // the first of next month at midnight still counts as this month
    QCOMPARE(numbers, QStringList({"00000001", "00000002", "00000003", "00000008"}));
    // The order is by number, not by insertion or time: 00000003 was inserted first and 00000002
    // has the latest time. Column 0 counts the rows from 1.
    QCOMPARE(grid->textMatrix(1, 0), QStringLiteral("1"));
    // Times are shown to the minute.
    QCOMPARE(grid->textMatrix(1, 4), QStringLiteral("2024-05-01 00:00"));
    // The office is shown as its code and its name from 设置管理处.
    QCOMPARE(grid->textMatrix(3, 9), QStringLiteral("G01 翠苑小区"));
    // A 结果满意度 of 1 reads 满意, 0 reads 不满意, and no value leaves the cell empty.
    QCOMPARE(grid->textMatrix(3, 12), QStringLiteral("满意"));
    QCOMPARE(grid->textMatrix(4, 12), QStringLiteral("不满意"));
    QCOMPARE(grid->textMatrix(1, 12), QString());
    QCOMPARE(grid->textMatrix(3, 13), QStringLiteral("2024-05-21 09:00"));
    // Row 2 is 00000002, the one with an occupant and an origin: its 查看 cell and its hidden
    // columns.
    QCOMPARE(grid->textMatrix(2, 14), QStringLiteral("查看"));
    QCOMPARE(grid->textMatrix(2, 15), QStringLiteral("501"));
    QCOMPARE(grid->textMatrix(2, 16), QStringLiteral("wx1"));
    QCOMPARE(grid->textMatrix(2, 17), QStringLiteral("app1"));
    // Unfinished rows are tinted, here 尚未受理 in row 1 and 已受理 in row 2; the finished 00000003 is
    // not.
    const QColor unfinished(255, 238, 228);
    QCOMPARE(grid->cellBackColor(1, 5), unfinished);
    QCOMPARE(grid->cellBackColor(2, 0), unfinished);
    QVERIFY(grid->cellBackColor(3, 5) != unfinished);

    // the chosen date range instead of the month
    ctl<QWidget>("Option1(1)")->setProperty("checked", true);
    // A one-day range from 2024-04-30 to 2024-04-30: it finds 00000004 at 23:59, and also 00000001
    // at 2024-05-01 00:00.
    ctl<QDateEdit>("DTPicker1(0)")->setDate(QDate(2024, 4, 30));
    ctl<QDateEdit>("DTPicker1(1)")->setDate(QDate(2024, 4, 30));
    m_window->RefreshComplaintList();
    numbers.clear();
    for (int r = 1; r < grid->rows(); ++r)
        numbers << grid->textMatrix(r, 1);
    // both bounds inclusive: midnight of the following day is in the range
    QCOMPARE(numbers, QStringList({"00000001", "00000004"}));
}

void TestReceptionEntry::newComplaintKeepsChoices() {
    QVERIFY(open({complaint("00000001", "D1", "2024-05-02 08:00:00", "尚未受理",
                            "ZH_ID, 管理处代号", "502, 'G02'")}));
    list()->setRow(1);
    m_window->OpenComplaintInPanel();
    // Opening the row carries its occupant id 502 into the window.
    QCOMPARE(m_window->ownerIdentifier(), QStringLiteral("502"));
    ctl<QComboBox>("Combo4")->setCurrentIndex(2);
    ctl<QComboBox>("Combo5")->setCurrentIndex(0);
    ctl<QComboBox>("Combo2")->setCurrentIndex(1);

    // Command3 starts a new complaint while another one is open in the panel.
    QTest::mouseClick(ctl<QPushButton>("Command3"), Qt::LeftButton);
    // Fields 1, 2, 3, 4 and 6 must be emptied; 4 is a plain-text editor and the others are line
    // edits.
    for (int i : {1, 2, 3, 4, 6})
        QVERIFY2(i == 4 ? ctl<QPlainTextEdit>("Text1(4)")->toPlainText().isEmpty()
                        : text1(i)->text().isEmpty(),
                 qPrintable(QString::number(i)));
    // The time defaults to the seam clock, cut to the minute: 10:07:42 shows as 10:07.
    QCOMPARE(text1(0)->text(), QStringLiteral("2024-05-15 10:07"));
    QCOMPARE(text1(5)->text(), QStringLiteral("<保存时自动生成>"));
    // The origin note that openComplaint shows in Label1(18) is cleared too.
    QCOMPARE(ctl<QLabel>("Label1(18)")->text(), QString());
    // the earlier complaint's occupant does not travel with the new one
    QCOMPARE(m_window->ownerIdentifier(), QString());
    QCOMPARE(m_window->entryMode(), QStringLiteral("New"));
    QVERIFY(ctl<QWidget>("Picture1")->isVisible());
    // the choices stay; no attachments before the complaint is stored
    QCOMPARE(ctl<QComboBox>("Combo4")->currentIndex(), 2);
    QCOMPARE(ctl<QComboBox>("Combo5")->currentIndex(), 0);
    QCOMPARE(ctl<QComboBox>("Combo2")->currentText(), QStringLiteral("李四"));
    QVERIFY(!ctl<QPushButton>("Command10(0)")->isEnabled());
    QVERIFY(!ctl<QPushButton>("Command10(1)")->isEnabled());
    QVERIFY(ctl<QPushButton>("Command4")->isEnabled());
    QVERIFY(ctl<QPushButton>("Command13")->isEnabled());
    QCOMPARE(ctl<controls::FlexGrid>("MSFlexGrid2")->rows(), 1);
}

void TestReceptionEntry::openComplaint_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("origin"); // 微信号, AppID
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("note");
    // Only the complaint that is not yet accepted can be edited. A 微信号 alone gives the WeChat note
    // naming it, and an AppID as well gives the App note naming the AppID.
    QTest::newRow("not accepted") << "尚未受理"
                                  << "NULL, NULL" << true << "";
    QTest::newRow("accepted") << "已受理"
                              << "'wx7', NULL" << false << "本投诉来之微信平台。网友：wx7";
    QTest::newRow("waiting") << "等待 工程部 处理"
                             << "'wx7', 'app7'" << false << "本投诉来之App平台。网友：app7";
}

void TestReceptionEntry::openComplaint() {
    QFETCH(QString, status);
    QFETCH(QString, origin);
    QFETCH(bool, editable);
    QFETCH(QString, note);
    // The origin values are appended after the address, the telephone and the office.
    QVERIFY(open({complaint("00000009", "D1", "2024-05-03 16:45:00", status,
                            "地址, 联系电话, 管理处代号, 微信号, AppID",
                            "'A座', '8888', 'G02', " + origin)}));
    QCOMPARE(list()->rows(), 2);
    // a click in the "查看" column opens the row
    emit list()->gridClick(1, 14);
    QVERIFY(ctl<QWidget>("Picture1")->isVisible());
    // Opening a stored complaint leaves the entry mode empty, unlike the New of 新投诉.
    QCOMPARE(m_window->entryMode(), QString());
    QCOMPARE(text1(0)->text(), QStringLiteral("2024-05-03 16:45"));
    QCOMPARE(text1(1)->text(), QStringLiteral("客户9"));
    QCOMPARE(text1(2)->text(), QStringLiteral("A座"));
    QCOMPARE(text1(3)->text(), QStringLiteral("8888"));
    QCOMPARE(ctl<QPlainTextEdit>("Text1(4)")->toPlainText(), QStringLiteral("内容9"));
    QCOMPARE(text1(5)->text(), QStringLiteral("00000009"));
    QCOMPARE(text1(6)->text(), QStringLiteral("G02 滨江花园"));
    // Office G02 shows both in the text field and in the office combo.
    QCOMPARE(ctl<QComboBox>("Combo3")->currentText(), QStringLiteral("G02 滨江花园"));
    QCOMPARE(ctl<QComboBox>("Combo4")->currentText(), QStringLiteral("02 环境卫生"));
    QCOMPARE(ctl<QComboBox>("Combo5")->currentText(), QStringLiteral("02 来访"));
    QCOMPARE(ctl<QComboBox>("Combo2")->currentText(), QStringLiteral("李四"));
    QCOMPARE(ctl<QLabel>("Label1(18)")->text(), note);
    QCOMPARE(ctl<QPushButton>("Command4")->isEnabled(), editable);
    QCOMPARE(ctl<QPushButton>("Command13")->isEnabled(), editable);
    QCOMPARE(ctl<QPushButton>("Command10(0)")->isEnabled(), editable);
    // Command10(1) stays disabled even when the complaint can be edited.
    QVERIFY(!ctl<QPushButton>("Command10(1)")->isEnabled());

    // a click elsewhere in the list hides the panels
    emit list()->gridClick(1, 3);
    QVERIFY(!ctl<QWidget>("Picture1")->isVisible());
}

void TestReceptionEntry::recordThroughTheWindow() {
    QVERIFY(open({complaint("00000001", "D1", "2024-05-02 08:00:00", "尚未受理")}));
    QTest::mouseClick(ctl<QPushButton>("Command3"), Qt::LeftButton);
    text1(1)->setText(QStringLiteral("赵女士"));
    // keyClicks types the telephone one key at a time, through the field's own key handling.
    QTest::keyClicks(text1(3), QStringLiteral("13500000000"));
    ctl<QPlainTextEdit>("Text1(4)")->setPlainText(QStringLiteral("电梯异响"));
    ctl<QComboBox>("Combo4")->setCurrentIndex(0);
    ctl<QComboBox>("Combo5")->setCurrentIndex(0);
    // Command4 saves: no message may be shown, and the window leaves New mode.
    QTest::mouseClick(ctl<QPushButton>("Command4"), Qt::LeftButton);
    QCOMPARE(m_seam->texts(), QStringList());
    QCOMPARE(m_window->entryMode(), QString());
    // Activation reads the list again, now with the new complaint as 00000002, at the clock's
    // minute and with status 尚未受理.
    m_window->activate();
    QCOMPARE(list()->rows(), 3);
    QCOMPARE(list()->textMatrix(2, 1), QStringLiteral("00000002"));
    QCOMPARE(list()->textMatrix(2, 4), QStringLiteral("2024-05-15 10:07"));
    QCOMPARE(list()->textMatrix(2, 5), QStringLiteral("赵女士"));
    QCOMPARE(list()->textMatrix(2, 11), QStringLiteral("尚未受理"));

    // "新投诉" after opening a row inserts another complaint, it does not overwrite the row
    list()->setRow(2);
    m_window->OpenComplaintInPanel();
    QTest::mouseClick(ctl<QPushButton>("Command3"), Qt::LeftButton);
    text1(1)->setText(QStringLiteral("钱先生"));
    ctl<QPlainTextEdit>("Text1(4)")->setPlainText(QStringLiteral("噪音"));
    QTest::mouseClick(ctl<QPushButton>("Command4"), Qt::LeftButton);
    // Three rows: the second 新投诉 inserted 00000003, and 00000002 still holds 赵女士.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM 投诉信息").toInt(), 3);
    QCOMPARE(m_db->scalar("SELECT 投诉人 FROM 投诉信息 WHERE 投诉编号 = '00000002'").toString(),
             QStringLiteral("赵女士"));
}

void TestReceptionEntry::loadTime_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::newRow("a time") << "2024-03-08 08:35"
                            << "2024-03-08" << 8 << 35;
    // Empty or unparsable text falls back to the seam clock, 2024-05-15 10:07.
    QTest::newRow("empty") << ""
                           << "2024-05-15" << 10 << 7;
    QTest::newRow("not a date") << "下午三点"
                                << "2024-05-15" << 10 << 7;
}

void TestReceptionEntry::loadTime() {
    QFETCH(QString, text);
    QFETCH(QString, date);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QVERIFY(open());
    // LoadTime fills the date field, and the hour and minute fields as two digits each.
    m_window->LoadTime(text);
    QCOMPARE(ctl<QLineEdit>("Text3(0)")->text(), date);
    QCOMPARE(ctl<QLineEdit>("Text3(1)")->text(),
             QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')));
    QCOMPARE(ctl<QLineEdit>("Text3(2)")->text(),
             QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0')));
    const QColor blue(0, 0, 255), white(255, 255, 255);
    const QColor text0 = m_window->palette().color(QPalette::WindowText);
    // 24 hour cells: the chosen one is blue with white text, the others are cyan with the window's
    // text colour.
    for (int h = 0; h < 24; ++h) {
        QLabel* cell = ctl<QLabel>(QStringLiteral("Label2(%1)").arg(h));
        QCOMPARE(cell->text(), QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')));
        QCOMPARE(cell->palette().color(QPalette::Window), h == hour ? blue : QColor(0, 255, 255));
        QCOMPARE(cell->palette().color(QPalette::WindowText), h == hour ? white : text0);
    }
    // 60 minute cells: the chosen one is blue, each multiple of five is pale yellow, and the rest
    // are orange.
    for (int m = 0; m < 60; ++m) {
        QLabel* cell = ctl<QLabel>(QStringLiteral("Label3(%1)").arg(m));
        const QColor back = m == minute  ? blue
                            : m % 5 == 0 ? QColor(255, 255, 128)
                                         : QColor(255, 192, 128);
        QCOMPARE(cell->palette().color(QPalette::Window), back);
    }
}

void TestReceptionEntry::timePanelSetsTheTime() {
    QVERIFY(open());
    m_window->newComplaint();
    text1(0)->setText(QStringLiteral("2024-05-01 08:30"));
    // Command9 opens the time panel below the entry panel, aligned to its left edge.
    QTest::mouseClick(ctl<QPushButton>("Command9"), Qt::LeftButton);
    QWidget* panel = ctl<QWidget>("Picture4");
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->x(), ctl<QWidget>("Picture1")->x());
    QVERIFY(panel->y() > ctl<QWidget>("Picture1")->y());

    QLabel* hour = ctl<QLabel>("Label2(14)");
    // Clicking hour 14 moves the blue mark away from 8, the hour that was in the field.
    QTest::mouseClick(hour, Qt::LeftButton);
    QCOMPARE(hour->palette().color(QPalette::Window), QColor(0, 0, 255));
    QCOMPARE(ctl<QLabel>("Label2(8)")->palette().color(QPalette::Window), QColor(0, 255, 255));
    QLabel* minute = ctl<QLabel>("Label3(5)");
    // Minute 5 looks pressed only while the button is down. The release picks it, so minute 30,
    // the field's minute, falls back to the five-minute yellow.
    QTest::mousePress(minute, Qt::LeftButton);
    QCOMPARE(minute->frameShape(), QFrame::Box); // pressed look
    QTest::mouseRelease(minute, Qt::LeftButton);
    QCOMPARE(minute->frameShape(), QFrame::NoFrame);
    QCOMPARE(ctl<QLabel>("Label3(30)")->palette().color(QPalette::Window), QColor(255, 255, 128));

    // a day from the calendar
    QTest::mouseClick(ctl<QPushButton>("Command6"), Qt::LeftButton);
    QCalendarWidget* calendar = ctl<QCalendarWidget>("MonthView1");
    QVERIFY(calendar->isVisible());
    // The calendar opens on the date in the field, 2024-05-01.
    QCOMPARE(calendar->selectedDate(), QDate(2024, 5, 1));
    emit calendar->clicked(QDate(2024, 4, 28));
    QVERIFY(!calendar->isVisible());

    // Command7 writes the picked date, hour and minute back as 2024-04-28 14:05 and closes the
    // panel.
    QTest::mouseClick(ctl<QPushButton>("Command7"), Qt::LeftButton);
    QCOMPARE(text1(0)->text(), QStringLiteral("2024-04-28 14:05"));
    QVERIFY(!panel->isVisible());
}

void TestReceptionEntry::panelsFollowTheMouse() {
    QVERIFY(open());
    m_window->newComplaint();
    QWidget* entry = ctl<QWidget>("Picture1");
    const QPoint before = entry->pos();
    // a point of the panel's own background, between the fields
    const QPoint grab(entry->width() - 4, entry->height() - 4);
    // A press, a move of (30, 20) with the button held and a release drag the panel by the same
    // offset.
    QTest::mousePress(entry, Qt::LeftButton, {}, grab);
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(30, 20)),
                     QPointF(entry->mapToGlobal(grab + QPoint(30, 20))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(entry, &move);
    QTest::mouseRelease(entry, Qt::LeftButton, {}, grab + QPoint(30, 20));
    QCOMPARE(entry->pos(), before + QPoint(30, 20));

    // the close icon: pressed look while the button is down, then the panel is gone
    QLabel* close = ctl<QLabel>("Image2");
    QTest::mousePress(close, Qt::LeftButton);
    QCOMPARE(close->frameShape(), QFrame::Box);
    QTest::mouseRelease(close, Qt::LeftButton);
    QCOMPARE(close->frameShape(), QFrame::NoFrame);
    QVERIFY(!entry->isVisible());
    // Closing the panel keeps the entry mode New.
    QCOMPARE(m_window->entryMode(), QStringLiteral("New"));
}

QTEST_MAIN(TestReceptionEntry)
#include "tst_receptionentry.moc"
