// frm回复方式设置 on a real database: the repetition check against the list, trimming, the
// button states, deleting and the selection after it.

#include "settings/replymethods/replymethodwindow.h"
#include "settingsfixture.h"

#include <memory>

using settings::ReplyMethodWindow;

// Each test gets a freshly created database and a new window, so the seeded lines 电话, 上门 and 短信,
// in id order, are what every test starts from.
class TestReplyMethodSettings : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // The seam is made before the window so that every message and question the window raises
        // is recorded from the start.
        m_seam = std::make_unique<FakeSeam>();
        QVERIFY(m_db.create());
        m_window = std::make_unique<ReplyMethodWindow>();
        m_window->show();
        // Waiting for exposure makes the clicks and focus changes below reach a window that is
        // really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_list = child<QListWidget>(m_window.get(), "List1");
        m_box = child<QLineEdit>(m_window.get(), "Text1");
    }
    void cleanup() {
        // The window is destroyed while the seam it reports through still exists, then the seam.
        m_window.reset();
        m_seam.reset();
    }

    void repetitionSelectsTheExistingLine_data() {
        QTest::addColumn<bool>("newMode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("existing");
        // "  短信 " is trimmed to 短信, which already stands in row 2, so the save is refused although
        // the typed text differs.
        QTest::newRow("new, blanks around") << true << "  短信 "
                                            << "短信";
        QTest::newRow("rename to another's name") << false << "上门"
                                                  << "上门";
        // Renaming the selected 电话 to its own name still counts as a repetition and brings the
        // same message.
        QTest::newRow("rename to its own name") << false << "电话"
                                                << "电话";
    }
    void repetitionSelectsTheExistingLine() {
        QFETCH(bool, newMode);
        QFETCH(QString, typed);
        QFETCH(QString, existing);
        // Row 0 (电话) is selected in every case; in new mode Command1 then starts a fresh entry,
        // otherwise the save renames 电话.
        clickLine(m_list, 0);
        if (newMode)
            click(m_window.get(), "Command1");
        m_box->setText(typed);
        click(m_window.get(), "Command2");
        // Exactly one message is shown, naming the line that already holds the name.
        QCOMPARE(m_seam->texts(), QStringList{"答复方式［" + existing + "］已存在"});
        // The refusal moves the selection to that line and fills the box with its stored text,
        // replacing what was typed.
        QCOMPARE(m_list->currentItem()->text(), existing);
        QCOMPARE(m_box->text(), existing);
        // The table keeps its three rows unchanged: a refused save writes nothing.
        QCOMPARE(m_db.rows("SELECT 回复方式 FROM 投诉回复方式 ORDER BY id"),
                 QStringList({"电话", "上门", "短信"}));
    }

    void newAndRenameTrimmed() {
        auto* save = child<QAbstractButton>(m_window.get(), "Command2");
        auto* remove = child<QAbstractButton>(m_window.get(), "Command3");
        QVERIFY(save->isEnabled() && remove->isEnabled()); // the first line is selected

        click(m_window.get(), "Command1");
        // A new entry has nothing stored to delete, so only saving stays enabled.
        QVERIFY(save->isEnabled() && !remove->isEnabled());
        // Leaving the box blank disables saving; typing and saving goes on as before.
        m_window->activateWindow();
        // The window must be active for the focus moves that follow to take effect, since the
        // blank box is judged when focus leaves it.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_box->setFocus();
        m_box->setText("  ");
        m_list->setFocus(Qt::TabFocusReason);
        QVERIFY(!save->isEnabled());
        QTest::keyClicks(m_box, "Fax"); // a name typed afterwards can be saved
        QVERIFY(save->isEnabled() && !remove->isEnabled());
        click(m_window.get(), "Command1");
        click(m_window.get(), "Command1");
        QVERIFY(save->isEnabled());
        // Trimmed to 邮件, it is appended as the fourth row and selected at row 3.
        m_box->setText("  邮件 ");
        click(m_window.get(), "Command2");
        QCOMPARE(lines(m_list), QStringList({"电话", "上门", "短信", "邮件"}));
        QCOMPARE(m_list->currentRow(), 3);
        QVERIFY(!save->isEnabled() && !remove->isEnabled()); // after a save

        clickLine(m_list, 1);
        QVERIFY(save->isEnabled() && remove->isEnabled());
        // " 上门服务" is trimmed and renames row 1 in place: the line keeps its position and id, and
        // no message is shown.
        m_box->setText(" 上门服务");
        click(m_window.get(), "Command2");
        QVERIFY(m_seam->texts().isEmpty());
        QCOMPARE(lines(m_list), QStringList({"电话", "上门服务", "短信", "邮件"}));
        QCOMPARE(m_db.rows("SELECT 回复方式 FROM 投诉回复方式 ORDER BY id"),
                 QStringList({"电话", "上门服务", "短信", "邮件"}));
    }

    void deleteLastThenOnly() {
        auto* save = child<QAbstractButton>(m_window.get(), "Command2");
        auto* remove = child<QAbstractButton>(m_window.get(), "Command3");
        // Row 2, 短信, is the last line.
        clickLine(m_list, 2);
        m_box->setText("微信回复"); // the question names the line that is deleted
        // Three answers are queued, one for each delete click below.
        m_seam->answers << true << true << true;
        click(m_window.get(), "Command3");
        // Only one question so far; it names the stored line 短信, not the box's text, and carries a
        // warning icon.
        QCOMPARE(m_seam->questions, QStringList{"答复方式【短信】的将被删除，您确定吗？"});
        QCOMPARE(m_seam->questionIcons, QList<Platform::Icon>{Platform::Icon::Warning});
        QCOMPARE(m_db.rows("SELECT 回复方式 FROM 投诉回复方式 ORDER BY id"),
                 QStringList({"电话", "上门"}));
        QCOMPARE(m_list->currentRow(), 1); // the new last line
        QCOMPARE(m_box->text(), QStringLiteral("上门"));
        // Deleting the first of two lines selects the one that moves into its place rather than
        // the last line.
        clickLine(m_list, 0);
        click(m_window.get(), "Command3");
        QCOMPARE(lines(m_list), QStringList{"上门"});
        QCOMPARE(m_list->currentRow(), 0); // the line now at the removed one's place
        // Deleting the only line leaves an empty list, a cleared box, both buttons disabled and an
        // empty table.
        click(m_window.get(), "Command3");
        QCOMPARE(m_list->count(), 0);
        QVERIFY(m_box->text().isEmpty());
        QVERIFY(!save->isEnabled() && !remove->isEnabled());
        QCOMPARE(m_db.rows("SELECT count(*) FROM 投诉回复方式"), QStringList{"0"});
    }

    void renamedByAnotherDesk() {
        clickLine(m_list, 1);
        // testdb::run changes the row outside the window, as another desk would, after the window
        // listed 上门.
        QVERIFY(testdb::run(m_db.path(), {"UPDATE 投诉回复方式 SET 回复方式 = '上门服务' WHERE "
                                          "回复方式 = '上门'"}));
        m_box->setText("到访");
        // The rename to 到访 is refused because the stored name no longer matches the one the window
        // listed.
        click(m_window.get(), "Command2");
        QCOMPARE(m_seam->texts(), QStringList{"答复方式“上门”已被其他用户修改，列表已重新读取，"
                                              "请核对后再操作。"});
        // The list is read again; the selection stays at row 1, now showing the other desk's 上门服务,
        // and the box shows that name instead of 到访.
        QCOMPARE(lines(m_list), QStringList({"电话", "上门服务", "短信"}));
        QCOMPARE(m_list->currentRow(), 1);
        QCOMPARE(m_box->text(), QStringLiteral("上门服务"));
    }

private:
    // Declared first, the database outlives the seam and window, as members are destroyed in
    // reverse order.
    SettingsDb m_db;
    std::unique_ptr<FakeSeam> m_seam;
    std::unique_ptr<ReplyMethodWindow> m_window;
    // The list and box are children owned by the window; init fetches them again for each new
    // window.
    QListWidget* m_list = nullptr;
    QLineEdit* m_box = nullptr;
};

QTEST_MAIN(TestReplyMethodSettings)
#include "tst_replymethodsettings.moc"
