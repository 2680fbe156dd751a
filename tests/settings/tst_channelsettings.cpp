// frm投诉方式设置 on a real database: the channel half, and the receiving-department grid with
// its empty row, the picker button and the department tree.

#include "controls/flexgrid.h"
#include "processing/picker/departmentpicker.h"
#include "settings/channels/channelwindow.h"
#include "settingsfixture.h"

#include <QToolButton>
#include <QTreeWidget>
#include <memory>

using settings::ChannelWindow;

// In the fixture, 电话 (01) is received by D1 and by D3, which has ended; the other channels have no
// receiving department.
class TestChannelSettings : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_seam = std::make_unique<FakeSeam>();
        QVERIFY(m_db.create());
        m_window = std::make_unique<ChannelWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The widgets are looked up by object name once per test; child warns and returns null
        // when a name is missing.
        m_list = child<QListWidget>(m_window.get(), "List9");
        m_grid = child<controls::FlexGrid>(m_window.get(), "MSFlexGrid1");
        m_tree = child<QTreeWidget>(m_window.get(), "TreeView1");
        m_pick = child<QToolButton>(m_window.get(), "Command2");
    }
    void cleanup() {
        m_window.reset();
        m_seam.reset();
    }

    void gridOfTheSelectedChannel() {
        // 电话 is selected at load: D1, the ended D3 with an empty cell, the empty row.
        QCOMPARE(gridRows(), QStringList({"1|D1 客服中心|删除|id", "2||删除|id", "|||"}));
        // The code field is read-only while an existing channel is being edited.
        QVERIFY(child<QLineEdit>(m_window.get(), "Text7(0)")->isReadOnly());

        clickLine(m_list, 1); // 来访 has none: the header and the empty row
        // rows() counts the header, so 2 means the header plus the empty row.
        QCOMPARE(m_grid->rows(), 2);
        QCOMPARE(gridRows(), QStringList{"|||"});
        QVERIFY(m_pick->isVisible());
        // The picker button is aligned with the right edge and the top of the department cell of
        // the current row.
        const QRect cell = cellRect(1, 1);
        QCOMPARE(m_pick->geometry().right(), cell.right());
        QCOMPARE(m_pick->geometry().top(), cell.top());
        QVERIFY(m_tree->isHidden());
    }

    void picksAreStoredAtOnce() {
        clickLine(m_list, 1);
        // A pick on the empty row is stored at once as 02|D1. The grid gains the row, keeps an
        // empty row below it, and the tree closes.
        pick("D1");
        QCOMPARE(m_db.rows("SELECT 编号, 部门 FROM 投诉接待部门设置 WHERE 编号 = '02'"),
                 QStringList{"02|D1"});
        QCOMPARE(gridRows(), QStringList({"1|D1 客服中心|删除|id", "|||"}));
        QVERIFY(m_tree->isHidden());

        // Picking on a stored row replaces its department instead of adding a new row.
        clickCell(1, 1); // the stored row: the pick changes it
        QVERIFY(m_pick->isVisible());
        QCOMPARE(m_pick->geometry().top(), cellRect(1, 1).top());
        pick("D2");
        QCOMPARE(m_db.rows("SELECT 编号, 部门 FROM 投诉接待部门设置 WHERE 编号 = '02'"),
                 QStringList{"02|D2"});
        QCOMPARE(gridRows(), QStringList({"1|D2 工程部|删除|id", "|||"}));
        QVERIFY(m_seam->texts().isEmpty());
    }

    void deleteFromTheGrid() {
        // For 电话, row 3 is the empty row: clicking its delete column asks nothing but moves the
        // picker there.
        clickCell(3, 2); // the empty row: nothing to delete, nothing asked
        QVERIFY(m_seam->questions.isEmpty());
        QVERIFY(m_pick->isVisible());

        m_seam->answers << true;
        // Row 2 is D3, whose name is empty, so the question has two spaces and no icon. Only D3's
        // row is removed.
        clickCell(2, 2); // the ended department: empty cell, still deletable
        QCOMPARE(m_seam->questions, QStringList{"确认要删除  这个处理部门？"});
        QCOMPARE(m_seam->questionIcons, QList<Platform::Icon>{Platform::Icon::None});
        QCOMPARE(m_db.rows("SELECT 部门 FROM 投诉接待部门设置 WHERE 编号 = '01'"),
                 QStringList{"D1"});
        QCOMPARE(gridRows(), QStringList({"1|D1 客服中心|删除|id", "|||"}));
    }

    void channelSaveAndDelete() {
        auto* code = child<QLineEdit>(m_window.get(), "Text7(0)");
        auto* name = child<QLineEdit>(m_window.get(), "Text7(1)");
        name->setText("电话投诉");
        click(m_window.get(), "SSCommand2");
        QCOMPARE(m_list->item(0)->text(), QStringLiteral("01 电话投诉"));

        // In new mode the code becomes editable, the grid shows only its header and the picker is
        // hidden.
        click(m_window.get(), "Command3D16");
        QVERIFY(!code->isReadOnly());
        QCOMPARE(m_grid->rows(), 1);
        QVERIFY(!m_pick->isVisible());
        code->setText("02");
        name->setText("上门");
        click(m_window.get(), "SSCommand2");
        // 02 is taken and refused; 04 is then saved and selected, the code turns read-only, and
        // the grid shows only the empty row.
        QCOMPARE(m_seam->texts(), QStringList{"代号重复，请重新输入！"});
        code->setText("04");
        click(m_window.get(), "SSCommand2");
        QCOMPARE(m_list->currentItem()->text(), QStringLiteral("04 上门"));
        QVERIFY(code->isReadOnly());
        QCOMPARE(gridRows(), QStringList{"|||"});
        QCOMPARE(m_db.rows("SELECT 编号, 方式 FROM 投诉方式 ORDER BY 编号"),
                 QStringList({"01|电话投诉", "02|来访", "03|微信", "04|上门"}));

        // Deleting a channel keeps its receiving departments.
        clickLine(m_list, 0);
        m_seam->answers << true;
        click(m_window.get(), "Command3D18");
        QCOMPARE(m_seam->questions, QStringList{"确信要删除01 电话投诉"});
        QCOMPARE(m_seam->questionIcons, QList<Platform::Icon>{Platform::Icon::Warning});
        QCOMPARE(m_db.rows("SELECT count(*) FROM 投诉方式 WHERE 编号 = '01'"), QStringList{"0"});
        QCOMPARE(m_db.rows("SELECT count(*) FROM 投诉接待部门设置 WHERE 编号 = '01'"),
                 QStringList{"2"});
    }

    // Another desk was first: nothing is written, the operator is told, the window shows
    // what is stored.
    void anotherDeskFirst() {
        // D1's row is deleted behind the window, which still shows it on row 1. The pick there is
        // refused, the grid is reloaded with D3 on row 1, and only D3 stays stored.
        QVERIFY(testdb::run(m_db.path(), {"DELETE FROM 投诉接待部门设置 WHERE 部门 = 'D1'"}));
        clickCell(1, 1);
        pick("D2"); // the row deleted meanwhile
        QCOMPARE(m_seam->texts(), QStringList{"这个处理部门已被其他用户删除，表格已重新读取。"});
        QCOMPARE(gridRows(), QStringList({"1||删除|id", "|||"}));
        QCOMPARE(m_db.rows("SELECT 部门 FROM 投诉接待部门设置"), QStringList{"D3"});

        m_seam->clear();
        // Channel 01 is deleted behind the window. Saving the rename reports this, reloads the
        // list and creates no row named 电话投诉.
        QVERIFY(testdb::run(m_db.path(), {"DELETE FROM 投诉方式 WHERE 编号 = '01'"}));
        child<QLineEdit>(m_window.get(), "Text7(1)")->setText("电话投诉");
        click(m_window.get(), "SSCommand2");
        QCOMPARE(m_seam->texts(),
                 QStringList{"投诉方式“01 电话”已被其他用户删除，列表已重新读取。"});
        QCOMPARE(lines(m_list), QStringList({"02 来访", "03 微信"}));
        QCOMPARE(m_db.rows("SELECT count(*) FROM 投诉方式 WHERE 方式 = '电话投诉'"),
                 QStringList{"0"});
    }

private:
    QStringList gridRows() const {
        QStringList out;
        // Row 0 is the header, so reading starts at 1.
        for (int r = 1; r < m_grid->rows(); ++r)
            out << QStringList{m_grid->textMatrix(r, 0), m_grid->textMatrix(r, 1),
                               m_grid->textMatrix(r, 2),
                               m_grid->textMatrix(r, 3).isEmpty() ? QString() : QString("id")}
                       .join('|');
        return out;
    }
    QRect cellRect(int row, int col) const {
        // Grid rows count the header but model rows do not, so grid row r is model row r - 1.
        return m_grid->visualRect(m_grid->model()->index(row - 1, col));
    }
    void clickCell(int row, int col) {
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cellRect(row, col).center());
    }
    // Opens the tree with the button in the current cell and clicks a department.
    void pick(const QString& code) {
        // Clicking the button in the current cell opens the department tree. expandAll makes sure
        // the node has a visible rectangle that can be clicked.
        QTest::mouseClick(m_pick, Qt::LeftButton);
        QVERIFY(m_tree->isVisible());
        m_tree->expandAll();
        QTreeWidgetItem* node = picker::findDepartmentNode(m_tree, code);
        QVERIFY(node);
        QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {},
                          m_tree->visualItemRect(node).center());
    }

    SettingsDb m_db;
    std::unique_ptr<FakeSeam> m_seam;
    std::unique_ptr<ChannelWindow> m_window;
    QListWidget* m_list = nullptr;
    controls::FlexGrid* m_grid = nullptr;
    QTreeWidget* m_tree = nullptr;
    QToolButton* m_pick = nullptr;
};

QTEST_MAIN(TestChannelSettings)
#include "tst_channelsettings.moc"
