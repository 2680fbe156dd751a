// frm投诉类别设置 on a real database: renaming and adding with the code checks, the two
// modes, deleting.

#include "settings/categories/categorywindow.h"
#include "settingsfixture.h"

#include <memory>

using settings::CategoryWindow;

// Each test function gets a new FakeSeam, a new copy of the fixture database and a new window
// shown on screen. The seam's texts, questions and icons are checked in place of real message
// boxes.
class TestCategorySettings : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_seam = std::make_unique<FakeSeam>();
        QVERIFY(m_db.create());
        m_window = std::make_unique<CategoryWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() {
        m_window.reset();
        m_seam.reset();
    }

    void saveInEditMode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // empty: stored
        QTest::addColumn<QStringList>("stored");
        const QStringList before{"01|物业服务", "02|环境卫生", "03|设施设备"};
        QTest::newRow("unchanged code renames")
            << "02"
            << "环境"
            << "" << QStringList{"01|物业服务", "02|环境", "03|设施设备"};
        // A code no other category uses moves the row to that code, so it now sorts after 03.
        QTest::newRow("free code changes the code")
            << "04"
            << "环境卫生"
            << "" << QStringList{"01|物业服务", "03|设施设备", "04|环境卫生"};
        // A code held by another category, a blank inside the code and an empty name are each
        // refused with their own message, and the table stays as it was.
        QTest::newRow("code of another category") << "03"
                                                  << "环境"
                                                  << "代号重复，请重新输入！" << before;
        QTest::newRow("code with a blank") << "0 2"
                                           << "环境"
                                           << "代号不能包含空格，请重新输入！" << before;
        QTest::newRow("empty name") << "02"
                                    << ""
                                    << "请输入代号及性质！" << before;
    }
    void saveInEditMode() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        auto* list = child<QListWidget>(m_window.get(), "List9");
        clickLine(list, 1);
        QCOMPARE(child<QLineEdit>(m_window.get(), "Text7(1)")->text(), QStringLiteral("环境卫生"));
        child<QLineEdit>(m_window.get(), "Text7(0)")->setText(code);
        child<QLineEdit>(m_window.get(), "Text7(1)")->setText(name);
        click(m_window.get(), "SSCommand2");

        QCOMPARE(m_db.rows("SELECT 编号, 类别 FROM 投诉类别 ORDER BY 编号"), stored);
        QCOMPARE(m_seam->texts(), message.isEmpty() ? QStringList() : QStringList{message});
        const QString line = message.isEmpty() ? code + " " + name : QStringLiteral("02 环境卫生");
        QCOMPARE(list->item(1)->text(), line);
        QCOMPARE(list->currentRow(), 1);
    }

    void newModeAndCancel() {
        auto* list = child<QListWidget>(m_window.get(), "List9");
        auto* newButton = child<QAbstractButton>(m_window.get(), "Command3D16");
        auto* code = child<QLineEdit>(m_window.get(), "Text7(0)");
        auto* name = child<QLineEdit>(m_window.get(), "Text7(1)");
        QCOMPARE(code->text(), QStringLiteral("01")); // the first line is selected at load
        clickLine(list, 2);
        newButton->click();
        // The same button switches into new mode, changing its caption to 取消 and clearing both
        // fields; a second click cancels.
        QCOMPARE(newButton->text(), QStringLiteral("取消"));
        QVERIFY(code->text().isEmpty() && name->text().isEmpty());
        newButton->click(); // cancel: the selected category again
        QCOMPARE(newButton->text(), QStringLiteral("新增"));
        QCOMPARE(code->text() + " " + name->text(), QStringLiteral("03 设施设备"));

        // A new category goes to the end of the list, selected; order by code at the next load.
        newButton->click();
        code->setText("00");
        name->setText("其它");
        auto* save = child<QAbstractButton>(m_window.get(), "SSCommand2");
        save->setFocus();
        QTest::keyClick(save, Qt::Key_Return); // Enter presses the focused button
        QVERIFY(m_seam->texts().isEmpty());
        // A new category is appended at the end of the list and selected, not sorted into place;
        // the window leaves new mode.
        QCOMPARE(lines(list).last(), QStringLiteral("00 其它"));
        QCOMPARE(list->currentRow(), 3);
        QCOMPARE(newButton->text(), QStringLiteral("新增"));
        QCOMPARE(code->text(), QStringLiteral("00"));
        // The same code again is refused.
        newButton->click();
        code->setText("00");
        name->setText("别的");
        click(m_window.get(), "SSCommand2");
        // The repeated code is refused and the window stays in new mode, so the table still holds
        // four categories.
        QCOMPARE(m_seam->texts(), QStringList{"代号重复，请重新输入！"});
        QCOMPARE(newButton->text(), QStringLiteral("取消"));
        QCOMPARE(m_db.rows("SELECT count(*) FROM 投诉类别"), QStringList{"4"});
        // FWXZCL reloads the list in code order, so 00 now comes first.
        m_window->FWXZCL();
        QCOMPARE(lines(list).first(), QStringLiteral("00 其它"));
    }

    void deleteKeepsComplaints() {
        auto* list = child<QListWidget>(m_window.get(), "List9");
        clickLine(list, 1);
        // The first answer is no: the warning question names the code and the category, and
        // nothing is deleted.
        m_seam->answers << false;
        click(m_window.get(), "Command3D18");
        QCOMPARE(m_seam->questions, QStringList{"确信要删除02 环境卫生"});
        QCOMPARE(m_seam->questionIcons, QList<Platform::Icon>{Platform::Icon::Warning});
        QCOMPARE(list->count(), 3);

        m_seam->answers << true;
        click(m_window.get(), "Command3D18");
        // After the deletion nothing is selected and the fields are empty. The complaint 00000001
        // still stores 环境卫生 by name.
        QCOMPARE(lines(list), QStringList({"01 物业服务", "03 设施设备"}));
        QCOMPARE(list->selectedItems().size(), 0);
        QVERIFY(child<QLineEdit>(m_window.get(), "Text7(0)")->text().isEmpty());
        QCOMPARE(m_db.rows("SELECT 编号 FROM 投诉类别 ORDER BY 编号"), QStringList({"01", "03"}));
        QCOMPARE(m_db.rows("SELECT 投诉类别 FROM 投诉信息 WHERE 投诉编号 = '00000001'"),
                 QStringList{"环境卫生"});
    }

    // Codes left by earlier programs: one with a blank, one repeated. Each line acts on its
    // own row only.
    void linesOfOlderCodes() {
        // The table is rewritten through the file, then FWXZCL reloads it. The code K 2 contains a
        // blank, and D appears twice.
        QVERIFY(testdb::run(m_db.path(), {"DELETE FROM 投诉类别",
                                          "INSERT INTO 投诉类别 (编号, 类别) VALUES ('K','甲类'), "
                                          "('K 2','乙类'), ('D','丙类'), ('D','丁类')"}));
        m_window->FWXZCL();
        auto* list = child<QListWidget>(m_window.get(), "List9");
        auto* code = child<QLineEdit>(m_window.get(), "Text7(0)");
        auto* name = child<QLineEdit>(m_window.get(), "Text7(1)");
        QCOMPARE(lines(list), QStringList({"D 丙类", "D 丁类", "K 甲类", "K 2 乙类"}));
        clickLine(list, 3);
        QCOMPARE(code->text() + "|" + name->text(), QStringLiteral("K 2|乙类"));
        name->setText("乙类改"); // the code keeps its blank: it was stored so
        click(m_window.get(), "SSCommand2");
        QVERIFY(m_seam->texts().isEmpty());
        // Unlike the new code "0 2" refused earlier, the stored code with a blank saves without a
        // message.
        QCOMPARE(list->item(3)->text(), QStringLiteral("K 2 乙类改"));

        clickLine(list, 1);
        m_seam->answers << true;
        click(m_window.get(), "Command3D18");
        QCOMPARE(m_db.rows("SELECT 编号, 类别 FROM 投诉类别 ORDER BY id"),
                 QStringList({"K|甲类", "K 2|乙类改", "D|丙类"}));
    }

    // Another desk deletes 02 after it is selected. The save reports this with the old code and
    // name, reloads the list and writes no renamed row.
    void entryDeletedByAnotherDesk() {
        auto* list = child<QListWidget>(m_window.get(), "List9");
        clickLine(list, 1);
        QVERIFY(testdb::run(m_db.path(), {"DELETE FROM 投诉类别 WHERE 编号 = '02'"}));
        child<QLineEdit>(m_window.get(), "Text7(1)")->setText("环境");
        click(m_window.get(), "SSCommand2");
        QCOMPARE(m_seam->texts(),
                 QStringList{"投诉类别“02 环境卫生”已被其他用户删除，列表已重新读取。"});
        QCOMPARE(lines(list), QStringList({"01 物业服务", "03 设施设备"}));
        QCOMPARE(m_db.rows("SELECT 类别 FROM 投诉类别 ORDER BY 编号"),
                 QStringList({"物业服务", "设施设备"}));
    }

    // With the table dropped, the save fails. The one message ends with the routine's name, and
    // the list line is left unchanged.
    void failedSaveNamesTheRoutine() {
        auto* list = child<QListWidget>(m_window.get(), "List9");
        QVERIFY(testdb::run(m_db.path(), {"DROP TABLE 投诉类别"}));
        child<QLineEdit>(m_window.get(), "Text7(1)")->setText("改名");
        click(m_window.get(), "SSCommand2");
        QCOMPARE(m_seam->texts().size(), 1);
        QVERIFY2(m_seam->texts().first().endsWith(" SSCommand2_Click"),
                 qPrintable(m_seam->texts().first()));
        QCOMPARE(list->item(0)->text(), QStringLiteral("01 物业服务"));
    }

private:
    SettingsDb m_db;
    std::unique_ptr<FakeSeam> m_seam;
    std::unique_ptr<CategoryWindow> m_window;
};

// The windows need a QApplication, so QTEST_MAIN is used rather than the GUI-less variant.
QTEST_MAIN(TestCategorySettings)
#include "tst_categorysettings.moc"
