// One complaint's whole life through the real windows, offscreen, on one SQLite file: the
// reception records it, the desk accepts it and dispatches it to the repairman, who passes
// it to the head of engineering, who finishes it; the desk replies and the statistics count
// it. Each window acts as the operator who holds the position.

#include "acceptance/acceptancefixture.h"
#include "acceptance/acceptancewindow.h"
#include "processing/picker/pickerpanel.h"
#include "controls/pagedlist.h"
#include "acceptance/processingpanel.h"
#include "common/testoperator.h"
#include "common/widgetdriver.h"
#include "platform/activation.h"
#include "processing/processingwindow.h"
#include "reception/receptionwindow.h"
#include "statistics/statisticspanels.h"
#include "statistics/statisticswindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using acceptance::AcceptanceWindow;
using drive::clickCell;
using drive::clickLabel;
using drive::clickListItem;
using drive::clickTreeItem;
using drive::column;
using drive::ctl;
using drive::doubleClickCell;

namespace {

// The operator holding a position of the desk fixture.
void actAs(const QString& no, const QString& name, const QString& dept, const QString& deptName,
           const QString& position, const QString& positionName) {
    // The test calls this before opening each processing window and before the reply, so each
    // stage runs under the operator whose position now holds the complaint.
    testdb::logIn(no, name, dept, deptName, position, positionName);
}
// Reception and the desk both run under this login; the final rows expect 张三 as 接待人 and as the
// handler of step 1.
void actAsClerk() {
    testdb::logInDeskClerk();
}

// The window lives behind a unique_ptr so a caller can keep it across stages, as the desk does,
// and destroy it at a chosen point with reset(). The window is sized, shown, and sent the
// activation a host gives a child window; the test then expects its lists to be filled at once.
template <class W> std::unique_ptr<W> openWindow() {
    auto w = std::make_unique<W>();
    w->resize(1500, 900);
    w->show();
    Platform::sendChildActivated(w.get());
    return w;
}

} // namespace

// m_seam is declared before m_db, so it is built first and destroyed last, around the database.
class TestLifeCycle : public QObject {
    Q_OBJECT
private slots:
    void wholeLife();

private:
    // Joins every text the seam has collected with '|', so a failing QVERIFY2 shows what was said.
    QString said() const { return m_seam.texts().join(QLatin1Char('|')); }
    // The test sets this clock before each stage. The times in the final rows match those
    // settings, except where a date is typed into the reply.
    FakeSeam m_seam;
    acceptancetest::AcceptanceDb m_db;
};

void TestLifeCycle::wholeLife() {
    m_seam.clock = QDateTime(QDate(2024, 5, 15), QTime(9, 0, 0));
    // Extra rows on top of the desk fixture. There is one category and one channel, which the
    // reception combos pick at index 0. 赵六 is added as E04 and made the holder of position 4, so
    // the repairman's list later shows "4 经理 [赵六]".
    QVERIFY(m_db.create({"INSERT INTO 投诉类别 (编号, 类别) VALUES ('01','物业服务')",
                         "INSERT INTO 投诉方式 (编号, 方式) VALUES ('01','电话')",
                         "INSERT INTO 员工档案 (工号, 姓名) VALUES ('E04','赵六')",
                         "UPDATE 岗位信息new SET 工号 = 'E04' WHERE 岗位代号 = '4'"}));

    // ---- reception: the clerk records the complaint (no office: the address is typed)
    actAsClerk();
    // Declared outside the block so the number survives the reception window and can be compared
    // in every later stage.
    QString no;
    {
        // Scoped so the reception window is gone before the desk opens on the same database.
        ReceptionWindow reception;
        reception.resize(1400, 900);
        reception.show();
        reception.activate();
        // Starts a blank record before the fields are filled; the typed address stands in for an
        // office, which stays empty.
        reception.newComplaint();
        ctl<QLineEdit>(&reception, "Text1(1)")->setText("陈大文");
        ctl<QLineEdit>(&reception, "Text1(2)")->setText("1栋101室");
        ctl<QPlainTextEdit>(&reception, "Text1(4)")->setPlainText("卫生间天花板漏水");
        // Index 0 is the only entry each table holds, so the final row reads 物业服务 and 电话.
        ctl<QComboBox>(&reception, "Combo4")->setCurrentIndex(0);
        ctl<QComboBox>(&reception, "Combo5")->setCurrentIndex(0);
        ctl<QPushButton>(&reception, "Command4")->click();
        QVERIFY2(m_seam.messages.isEmpty(), qPrintable(said()));
        // rows joins fields with '|' and rows with ';', as the comparisons at the end show. An
        // 8-character result therefore means exactly one complaint with an 8-character number.
        no = m_db.rows("Select 投诉编号 From 投诉信息");
        QCOMPARE(no.size(), 8);
    }

    // ---- acceptance: the clerk accepts it and dispatches it to the repairman
    m_seam.clock = QDateTime(QDate(2024, 5, 15), QTime(9, 30, 0));
    auto desk = openWindow<AcceptanceWindow>();
    // A do-nothing opener replaces whatever the desk would open for a review, so no extra window
    // appears.
    desk->setReviewOpener([](QWidget*, const QString&) {});
    controls::FlexGrid* pending = desk->list(AcceptanceWindow::Pending)->grid();
    QCOMPARE(column(pending, 1), QStringList{no});
    // Choosing the row by double-click; Command8 then accepts it and shows the processing panel.
    doubleClickCell(pending, 1, 3);
    ctl<QPushButton>(desk.get(), "Command8")->click();
    QVERIFY2(m_seam.messages.isEmpty(), qPrintable(said()));
    QVERIFY(desk->processingPanel()->isVisible());
    ctl<QPushButton>(desk.get(), "Command2")->click();
    picker::PickerPanel* dispatch = desk->dispatchPanel();
    QVERIFY(dispatch->isVisible());
    // Text2(1) becomes the transfer reason of step 2 and Text2(0) the investigation of step 1, as
    // the final step rows show.
    ctl<QPlainTextEdit>(desk.get(), "Text2(1)")->setPlainText("请上门查看");
    ctl<QPlainTextEdit>(desk.get(), "Text2(0)")->setPlainText("业主称楼上漏水");
    // The first button shows the department tree and the second the position list; a department
    // must be chosen before its positions are listed.
    ctl<QPushButton>(desk.get(), "Command3(0)")->click();
    QVERIFY(clickTreeItem(dispatch->tree(), "D2 工程 维修部"));
    ctl<QPushButton>(desk.get(), "Command3(1)")->click();
    QVERIFY(clickListItem(dispatch->positions(), "3 维修员 [王五]"));
    ctl<QPushButton>(desk.get(), "Command12(0)")->click();
    QVERIFY2(m_seam.messages.isEmpty(), qPrintable(said()));
    QVERIFY(!dispatch->isVisible());
    controls::FlexGrid* inProcess = desk->list(AcceptanceWindow::InProcess)->grid();
    // Column 11 of the in-process list holds the status text.
    QCOMPARE(column(inProcess, 11), QStringList{"等待 工程 处理"});

    // ---- processing: the repairman investigates and passes it to the head of engineering
    m_seam.clock = QDateTime(QDate(2024, 5, 15), QTime(11, 0, 0));
    // E03 holds position 3, the line chosen in the dispatch list.
    actAs("E03", "王五", "D2", "工程 维修部", "3", "维修员");
    {
        auto w = openWindow<ProcessingWindow>();
        controls::FlexGrid* queue = ctl<controls::FlexGrid>(w.get(), "MSFlexGrid1");
        QCOMPARE(column(queue, 1), QStringList{no});
        // A single click on column 11 opens the investigation panel, Picture5; Command8 then moves
        // on to the pass-on panel, Picture6.
        clickCell(queue, 1, 11);
        QVERIFY(ctl<QWidget>(w.get(), "Picture5")->isVisible());
        // These become step 2's investigation and opinion; the opinion is also carried over as
        // step 3's transfer reason.
        ctl<QPlainTextEdit>(w.get(), "Text2(0)")->setPlainText("楼上卫生间防水层开裂");
        ctl<QPlainTextEdit>(w.get(), "Text3(0)")->setPlainText("需重做防水，请主管安排");
        ctl<QPushButton>(w.get(), "Command8")->click();
        QVERIFY(ctl<QWidget>(w.get(), "Picture6")->isVisible());
        ctl<QPushButton>(w.get(), "Command3(0)")->click();
        QVERIFY(clickTreeItem(ctl<QTreeWidget>(w.get(), "TreeView1"), "D2 工程 维修部"));
        QVERIFY(clickListItem(ctl<QListWidget>(w.get(), "List1"), "4 经理 [赵六]"));
        ctl<QPushButton>(w.get(), "Command12(0)")->click();
        QVERIFY2(m_seam.messages.isEmpty(), qPrintable(said()));
        // Row 0 is left alone once the complaint has gone, because data rows start at 1. The
        // complaint then appears in MSFlexGrid2.
        QCOMPARE(queue->rows(), 1);
        QCOMPARE(column(ctl<controls::FlexGrid>(w.get(), "MSFlexGrid2"), 1), QStringList{no});
    }

    // ---- processing: the new holder finishes it
    m_seam.clock = QDateTime(QDate(2024, 5, 15), QTime(15, 0, 0));
    // 赵六 was made the holder of position 4 by the fixture statements at the start.
    actAs("E04", "赵六", "D2", "工程 维修部", "4", "经理");
    {
        auto w = openWindow<ProcessingWindow>();
        controls::FlexGrid* queue = ctl<controls::FlexGrid>(w.get(), "MSFlexGrid1");
        QCOMPARE(column(queue, 1), QStringList{no});
        // A double-click on column 3 opens the complaint for finishing, and Command2 closes step 3
        // at 15:00 with the texts below.
        doubleClickCell(queue, 1, 3);
        ctl<QPlainTextEdit>(w.get(), "Text2(0)")->setPlainText("已重做防水层");
        ctl<QPlainTextEdit>(w.get(), "Text3(0)")->setPlainText("完工，可答复业主");
        ctl<QPushButton>(w.get(), "Command2")->click();
        QVERIFY2(m_seam.messages.isEmpty(), qPrintable(said()));
        QCOMPARE(queue->rows(), 1);
    }

    // ---- acceptance: the clerk replies; the complainant is satisfied
    m_seam.clock = QDateTime(QDate(2024, 5, 16), QTime(10, 0, 0));
    actAsClerk();
    // The desk was opened as the clerk and kept open; it is activated again under the clerk's
    // login before it is refreshed.
    Platform::sendChildActivated(desk.get());
    ctl<QPushButton>(desk.get(), "Command5")->click(); // refresh
    // inProcess is the same grid object fetched before, so the refresh is read through the old
    // pointer.
    QCOMPARE(column(inProcess, 11), QStringList{"处理完成，等待答复"});
    clickCell(inProcess, 1, 12);
    QVERIFY(desk->processingPanel()->isVisible());
    QVERIFY(ctl<QPushButton>(desk.get(), "Command1")->isEnabled());
    // The reply text becomes 答复内容 and also step 1's 处理结果.
    ctl<QPlainTextEdit>(desk.get(), "Text3(0)")->setPlainText("已重做防水层，业主确认不再漏水");
    ctl<QComboBox>(desk.get(), "Combo1")->setCurrentText("电话回复");
    // Checked means satisfied, which is stored as 结果满意度 1.
    ctl<QCheckBox>(desk.get(), "Check1")->setChecked(true);
    ctl<QLineEdit>(desk.get(), "Text6(2)")->setText("2024-05-16");
    ctl<QPushButton>(desk.get(), "Command1")->click();
    QVERIFY2(m_seam.messages.isEmpty(), qPrintable(said()));
    QCOMPARE(inProcess->rows(), 1);
    // Destroys the desk before the database is read directly and the statistics window opens.
    desk.reset();

    // ---- what the database holds at the end
    const QString recorded = m_db.rows("Select 投诉时间 From 投诉信息");
    QCOMPARE(recorded, QStringLiteral("2024-05-15 09:00:00"));
    // The expected rows show '~' wherever a field was never filled: no office, no reason, no
    // revocation time.
    QCOMPARE(m_db.rows("Select 投诉编号, 部门编号, 管理处代号, 投诉人, 地址, 投诉类别, 投诉方式, "
                       "投诉内容, 接待人, 处理状态, 受理时间, 答复内容, 答复方式, 处理时间, "
                       "结果满意度, 原因, 撤销时间 From 投诉信息"),
             no + "|D1|~|陈大文|1栋101室|物业服务|电话|卫生间天花板漏水|张三|处理完成|"
                  "2024-05-15 09:30:00|已重做防水层，业主确认不再漏水|电话回复|"
                  "2024-05-16 00:00:00|1|~|~");
    // Step 1 is the desk's own step. It was opened at acceptance and closed by the reply date.
    // Steps 2 and 3 are the two passes through engineering, each closed when the next opened.
    QCOMPARE(m_db.rows("Select 投诉编号, 顺序号, 处理部门, 处理岗位, 转呈原因, 接受时间, "
                       "处理结束时间, 调查情况, 处理意见, 处理结果, 处理人 From 投诉信息处理 "
                       "Order By 顺序号"),
             QStringList({no + "|1|D1|1|~|2024-05-15 09:30:00|2024-05-16 00:00:00|业主称楼上漏水|"
                               "~|已重做防水层，业主确认不再漏水|张三",
                          no + "|2|D2|3|请上门查看|2024-05-15 09:30:00|2024-05-15 11:00:00|"
                               "楼上卫生间防水层开裂|需重做防水，请主管安排|~|王五",
                          no + "|3|D2|4|需重做防水，请主管安排|2024-05-15 11:00:00|"
                               "2024-05-15 15:00:00|已重做防水层|完工，可答复业主|~|赵六"})
                 .join(QLatin1Char(';')));

    // ---- statistics: counted as closed on the day it was recorded
    statistics::StatisticsWindow stats;
    stats.resize(1400, 900);
    stats.show();
    // A single-day range on the 15th still counts the complaint that was finished on the 16th,
    // because it is filed by the day it was recorded.
    stats.dateBar()->setRange(QDate(2024, 5, 15), QDate(2024, 5, 15));
    ctl<QPushButton>(&stats, "Command1")->click();
    QVERIFY2(m_seam.messages.isEmpty(), qPrintable(said()));
    const controls::FlexGrid* byStatus = stats.grid(statistics::ByStatus);
    QCOMPARE(byStatus->textMatrix(1, 1).trimmed(), QStringLiteral("处理完成"));
    QCOMPARE(byStatus->textMatrix(1, 2).trimmed(), QStringLiteral("1"));
    // An empty second row shows that there is only one status line.
    QCOMPARE(byStatus->textMatrix(2, 1).trimmed(), QString());
    // without an office, under the recording department
    const controls::FlexGrid* byOffice = stats.grid(statistics::ByOffice);
    // The complaint has no office, so it is counted under the name of D1, the department that
    // recorded it.
    QCOMPARE(byOffice->textMatrix(1, 1).trimmed(), QStringLiteral("客服中心"));
    QCOMPARE(byOffice->textMatrix(1, 2).trimmed(), QStringLiteral("1"));
}

QTEST_MAIN(TestLifeCycle)
#include "tst_lifecycle.moc"
