// The acceptance window driven as the desk uses it, offscreen, on a real SQLite file: a
// complaint accepted, dispatched, finished by the department and replied to; the paged
// lists; the processing panel's modes; particulars and the calendar.

#include "acceptance/acceptancewindow.h"
#include "attachments/detailpanel.h"
#include "controls/pagedlist.h"
#include "processing/picker/pickerpanel.h"
#include "acceptance/processingpanel.h"
#include "acceptancefixture.h"
#include "common/widgetdriver.h"
#include "controls/flexgrid.h"
#include "controls/panelwidgets.h"
#include "controls/twips.h"
#include "platform/activation.h"
#include "reception/receptionwindow.h"
#include "statistics/statisticsstore.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using acceptance::AcceptanceWindow;
using acceptancetest::complaint;
using drive::clickCell;
using drive::clickLabel;
using drive::ctl;
using drive::doubleClickCell;

namespace {

// Under DESK_SHOTS=folder the test leaves pictures of the window there.
void shoot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("DESK_SHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

// Each private slot is a QtTest test function, run in declaration order. The fields hold the state
// of one test: init builds it before each function, cleanup drops it after, so no window, database
// or recorded message carries over to the next test.
class TestAcceptanceWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each one starts with an empty message
    // log, a new database helper and a fixed clock.
    void init();
    // Runs after every test function. It resets the window first, then the database helper, then
    // the seam, so the window is gone before the data it may still use.
    void cleanup();

    void lifeCycle();
    void pendingClicks();
    void acceptFindsPageOfInProcessList();
    // Supplies the screen sizes; QtTest runs fitsTheDesk once for each row added here.
    void fitsTheDesk_data();
    void fitsTheDesk();
    void particularsOfTheOpenComplaint();
    void doubleClickOpensOnlyTheDetail();
    void replyMethodAsTyped();
    void panelModes_data();
    void panelModes();
    void acceptedMeanwhileElsewhere();
    void stalePanel_data();
    void stalePanel();
    void secondDispatchKeepsDepartmentFindings();
    void calendarServesThreeBoxes();
    void investigationFileListedAgain();
    void replyWhileTheFileIsGone();

private:
    // Builds the database from the fixture plus the extra SQL statements, then shows a fresh
    // window. The && stops at a failed create, so no window is shown over a missing database.
    bool open(const QStringList& extra, const QSize& size = QSize(1500, 900)) {
        return m_db->create(extra) && showWindow(size);
    }
    // Assigning a new window destroys any earlier one, which lets a test call open twice, as
    // pendingClicks does. Returns true only when showing and activating the window raised no
    // message in the seam.
    bool showWindow(const QSize& size = QSize(1500, 900)) {
        m_window = std::make_unique<AcceptanceWindow>();
        // The review opener only records the complaint number it was asked for, so the tests can
        // check which review was requested without opening one.
        m_window->setReviewOpener([this](QWidget*, const QString& no) { m_reviewed << no; });
        m_window->resize(size);
        m_window->show();
        // Activates the window as the main window would. pendingClicks checks that a later
        // activation does not reload the lists; only the refresh button does.
        Platform::sendChildActivated(m_window.get());
        return m_seam->messages.isEmpty();
    }
    // Finds a named child control of the current window through the driver's lookup.
    template <class T> T* c(const QString& name) { return ctl<T>(m_window.get(), name); }
    // i is one of AcceptanceWindow's list indexes (Pending, InProcess, Processed), and the grid
    // belongs to that tab's paged list.
    controls::FlexGrid* grid(int i) { return m_window->list(i)->grid(); }
    // Returns the query result as one string. The expected values show rows joined by ';', columns
    // by '|' and NULL as '~'. For example, two processing steps with an empty reason and end time
    // read "1|D1|1|~|灯管坏了|~;2|D2|3|请派人维修|~|~".
    QString db(const QString& sql) { return m_db->rows(sql); }

    // Collects the messages the window would have shown; texts() lists their wording, and clear()
    // empties the log between steps.
    std::unique_ptr<FakeSeam> m_seam;
    std::unique_ptr<acceptancetest::AcceptanceDb> m_db;
    std::unique_ptr<AcceptanceWindow> m_window;
    // The complaint numbers passed to the review opener, in call order.
    QStringList m_reviewed;
};

void TestAcceptanceWindow::init() {
    m_seam = std::make_unique<FakeSeam>();
    // Every time the window stamps comes from this clock. lifeCycle expects the accepted time
    // "2024-05-15 10:07:42", and calendarServesThreeBoxes expects the default range to run from
    // 2024-04-15 to this day.
    m_seam->clock = QDateTime(QDate(2024, 5, 15), QTime(10, 7, 42));
    m_db = std::make_unique<acceptancetest::AcceptanceDb>();
    // The test object lives through every test function, so the review log has to be emptied here.
    m_reviewed.clear();
}

void TestAcceptanceWindow::cleanup() {
    m_window.reset();
    m_db.reset();
    m_seam.reset();
}

// Recorded at reception, accepted, dispatched, finished by the department, replied to.
void TestAcceptanceWindow::lifeCycle() {
    // Besides a pending complaint of department D2, it adds one complaint category and one
    // complaint method, so that index 0 of the reception window's two combo boxes holds an entry.
    QVERIFY(m_db->create({complaint("90000001", "D2", "电话"),
                          "INSERT INTO 投诉类别 (编号, 类别) VALUES ('01','物业服务')",
                          "INSERT INTO 投诉方式 (编号, 方式) VALUES ('01','电话')"}));
    // Declared outside the block so the number outlives the reception window, which is destroyed
    // at the closing brace before the acceptance window opens.
    QString no;
    {
        ReceptionWindow reception;
        reception.resize(1400, 900);
        reception.show();
        reception.newComplaint();
        ctl<QLineEdit>(&reception, "Text1(1)")->setText("陈大文");
        ctl<QLineEdit>(&reception, "Text1(2)")->setText("1栋101室");
        ctl<QPlainTextEdit>(&reception, "Text1(4)")->setPlainText("楼道灯不亮");
        ctl<QComboBox>(&reception, "Combo4")->setCurrentIndex(0);
        ctl<QComboBox>(&reception, "Combo5")->setCurrentIndex(0);
        // SaveData has to succeed and raise no message; on failure the joined message texts are
        // printed to help find the cause.
        QVERIFY(reception.SaveData());
        QVERIFY2(m_seam->messages.isEmpty(), qPrintable(m_seam->texts().join('|')));
        // The fixture's complaint belongs to D2, so the only D1 row is the one just saved. Its
        // number has to be eight characters long.
        no = db("Select 投诉编号 From 投诉信息 Where 部门编号 = 'D1'");
        QCOMPARE(no.size(), 8);
    }
    // Attaches a file submitted by the complainant. The detail panel's file grid should list it by
    // name, and the processing panel's grid should later show its type.
    Connection::SharedConnection().execute(
        "INSERT INTO 投诉资料 (投诉编号, 类型, 文件名, CZYDH) VALUES ('" + no +
        "', '投诉人提交', '照片.jpg', 'E01')");
    // The acceptance window is opened only now, so its first load already sees the new complaint
    // and the file.
    QVERIFY(showWindow());
    // The reception window stamped the recorded time itself, so it is read back for the final
    // comparison rather than assumed.
    const QString recorded = db("Select 投诉时间 From 投诉信息 Where 部门编号 = 'D1'");

    controls::FlexGrid* pending = grid(AcceptanceWindow::Pending);
    // Two rows means the header plus the new D1 complaint. The D2 complaint is not in this desk's
    // pending list.
    QCOMPARE(pending->rows(), 2);
    // Column 11 holds the action word a click acts on, as pendingClicks shows for the detail
    // panel.
    QCOMPARE(pending->textMatrix(1, 11), QStringLiteral("受理"));
    QCOMPARE(c<QLabel>("Label1(12)")->text(), QStringLiteral("第 1 页 共 1 页"));
    shoot(m_window.get(), "tab-pending");

    // the detail panel, read-only, with the complainant's file
    doubleClickCell(pending, 1, 3);
    attachments::DetailPanel* detail = m_window->detailPanel();
    QVERIFY(detail->isVisible());
    QCOMPARE(detail->field(0), no);
    QCOMPARE(detail->field(4), QStringLiteral("陈大文"));
    QCOMPARE(detail->field(7), QStringLiteral("楼道灯不亮"));
    QCOMPARE(detail->field(9), QStringLiteral("张三"));
    // A phone complaint has no origin text; pendingClicks shows that App and WeChat complaints do.
    QCOMPARE(detail->origin(), QString());
    QCOMPARE(c<controls::FlexGrid>("MSFlexGrid4")->textMatrix(1, 1), QStringLiteral("照片.jpg"));
    shoot(m_window.get(), "detail-panel");

    // accept: the in-process tab with the complaint's processing panel open
    c<QPushButton>("Command8")->click();
    QVERIFY(m_seam->messages.isEmpty());
    // Only the header row is left, because the accepted complaint moved to the in-process list.
    QCOMPARE(pending->rows(), 1);
    QVERIFY(m_window->list(AcceptanceWindow::InProcess)->isVisible());
    // The tab markers: the current tab's shape is the darker green (0,0x80,0) and the pending
    // tab's the lighter (0,0xC0,0).
    QCOMPARE(c<QFrame>("Shape1(1)")->palette().color(QPalette::Window), QColor(0, 0x80, 0));
    QCOMPARE(c<QFrame>("Shape1(0)")->palette().color(QPalette::Window), QColor(0, 0xC0, 0));
    acceptance::ProcessingPanel* panel = m_window->processingPanel();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->statusLine(), "正在处理：编号为【" + no + "】的投诉 ");
    // Command1, Command2 and Command4 are the done, dispatch and review buttons, as panelModes
    // maps them. While the desk works on a complaint, done and dispatch are enabled and review is
    // not.
    QVERIFY(c<QPushButton>("Command1")->isEnabled());
    QVERIFY(c<QPushButton>("Command2")->isEnabled());
    QVERIFY(!c<QPushButton>("Command4")->isEnabled());
    shoot(m_window.get(), "processing-working");

    // dispatch to the works department's repairman
    c<QPushButton>("Command2")->click();
    picker::PickerPanel* dispatch = m_window->dispatchPanel();
    QVERIFY(dispatch->isVisible());
    // Confirming without a reason must only raise the message asking for one. The log is then
    // cleared so the later isEmpty checks cover the next click alone.
    c<QPushButton>("Command12(0)")->click();
    QCOMPARE(m_seam->texts(), QStringList{"请输入您转呈处理的原因"});
    m_seam->clear();
    c<QPlainTextEdit>("Text2(1)")->setPlainText("请派人维修");
    // Text2(1) takes the dispatch reason and Text2(0) the desk's own findings. The database check
    // below finds them in step 2 and step 1.
    c<QPlainTextEdit>("Text2(0)")->setPlainText("灯管坏了");
    // Command3(0) opens the department tree. The tree is searched recursively because the
    // department may sit below a top-level item.
    c<QPushButton>("Command3(0)")->click();
    QTreeWidget* tree = dispatch->tree();
    QVERIFY(tree->isVisible());
    shoot(m_window.get(), "dispatch-tree");
    const auto works = tree->findItems("D2 工程 维修部", Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(works.size(), 1);
    // Emitting itemClicked stands for the operator's choice. It fills Text2(2) with the item's
    // text and hides the tree.
    emit tree->itemClicked(works[0], 0);
    QCOMPARE(c<QLineEdit>("Text2(2)")->text(), QStringLiteral("D2 工程 维修部"));
    QVERIFY(!tree->isVisible());
    // The positions list stays hidden until Command3(1) is pressed.
    QVERIFY(!dispatch->positions()->isVisible());
    c<QPushButton>("Command3(1)")->click();
    QVERIFY(dispatch->positions()->isVisible());
    // The leading number of the position item becomes the step's position. Step 2 below is stored
    // with position 3.
    const auto repairman = dispatch->positions()->findItems("3 维修员 [王五]", Qt::MatchExactly);
    QCOMPARE(repairman.size(), 1);
    emit dispatch->positions()->itemClicked(repairman[0]);
    c<QPushButton>("Command12(0)")->click();
    QVERIFY(m_seam->messages.isEmpty());
    QVERIFY(!dispatch->isVisible());
    QVERIFY(!panel->isVisible());
    controls::FlexGrid* inProcess = grid(AcceptanceWindow::InProcess);
    // After the dispatch the list reloads with the complaint as its current row.
    QCOMPARE(inProcess->row(), 1);
    QCOMPARE(inProcess->textMatrix(1, 11), QStringLiteral("等待 工程 处理"));
    shoot(m_window.get(), "tab-inprocess");
    // Step 1 belongs to the desk (D1, position 1) and holds the findings. Step 2 belongs to D2,
    // position 3, and holds the reason. Neither step has an end time yet.
    QCOMPARE(db("Select 顺序号, 处理部门, 处理岗位, 转呈原因, 调查情况, 处理结束时间 From 投诉信息处理 "
                "Order By 顺序号"),
             QStringLiteral("1|D1|1|~|灯管坏了|~;2|D2|3|请派人维修|~|~"));

    // while the department works on it only the review opens
    doubleClickCell(inProcess, 1, 2);
    QCOMPARE(panel->statusLine(),
             "编号为【" + no + "】的投诉已转到 工程 维修部 进行处理");
    QVERIFY(!c<QPushButton>("Command1")->isEnabled());
    QVERIFY(c<QPushButton>("Command4")->isEnabled());
    shoot(m_window.get(), "processing-dispatched");
    // Review goes through the opener set in showWindow, so only the complaint number is recorded.
    c<QPushButton>("Command4")->click();
    QCOMPARE(m_reviewed, QStringList{no});

    // the department finishes (the processing window's part), the desk replies
    Connection::SharedConnection().execute(
        "Update 投诉信息 Set 处理状态='处理完成，等待答复' Where 投诉编号='" + no + "' "
        "Update 投诉信息处理 Set 处理结束时间='2024-05-15 15:00:00', 处理意见='已更换' Where 顺序号=2");
    // Command5 reloads the lists so the row shows the new status.
    c<QPushButton>("Command5")->click();
    // A click on column 12 of an in-process row opens its processing panel.
    clickCell(inProcess, 1, 12);
    QVERIFY(panel->isVisible());
    QVERIFY(c<QPushButton>("Command1")->isEnabled());
    QVERIFY(c<QPushButton>("Command4")->isEnabled());
    // The desk's findings from step 1 are shown again in the panel.
    QCOMPARE(c<QPlainTextEdit>("Text2(0)")->toPlainText(), QStringLiteral("灯管坏了"));
    c<QPlainTextEdit>("Text3(0)")->setPlainText("已为您更换灯管");
    c<QComboBox>("Combo1")->setCurrentText("电话回复");
    // With Check1 cleared, the reply needs a reason for dissatisfaction and is refused with a
    // message. Check1 is stored as 结果满意度 1 when ticked.
    c<QCheckBox>("Check1")->setChecked(false);
    c<QPushButton>("Command1")->click();
    QCOMPARE(m_seam->texts(), QStringList{"必须输入不满意的原因"});
    m_seam->clear();
    c<QCheckBox>("Check1")->setChecked(true);
    // Text6(2) is the reply date. It becomes the processing time at midnight, "2024-05-15
    // 00:00:00".
    c<QLineEdit>("Text6(2)")->setText("2024-05-15");
    c<QPushButton>("Command1")->click();
    QVERIFY(m_seam->messages.isEmpty());
    QVERIFY(!panel->isVisible());
    // Only the header is left, because the replied complaint left the in-process list.
    QCOMPARE(inProcess->rows(), 1);

    // The new complaint is closed with the clock's accept time, the reply, the reply date at
    // midnight, the method and the satisfaction flag. The D2 complaint is untouched.
    QCOMPARE(db("Select 投诉编号, 部门编号, 投诉时间, 处理状态, 受理时间, 答复内容, 处理时间, 答复方式, "
                "结果满意度, 原因 From 投诉信息 Order By 部门编号"),
             no + "|D1|" + recorded + "|处理完成|2024-05-15 10:07:42|已为您更换灯管|2024-05-15 "
                  "00:00:00|电话回复|1|~;90000001|D2|2024-05-14 09:30:00|尚未受理|~|~|~|~|~|~");
    QCOMPARE(db("Select distinct 投诉编号 From 投诉信息处理"), no);
    // The reply closes step 1 at the reply date, with the reply as its result and the operator's
    // name as handler. Step 2 keeps the end time the department wrote.
    QCOMPARE(db("Select 顺序号, 处理部门, 处理岗位, 接受时间, 处理结束时间, 调查情况, 处理结果, 处理人 "
                "From 投诉信息处理 Order By 顺序号"),
             QStringLiteral("1|D1|1|2024-05-15 10:07:42|2024-05-15 00:00:00|灯管坏了|已为您更换灯管|"
                            "张三;2|D2|3|2024-05-15 10:07:42|2024-05-15 15:00:00|~|~|~"));

    // the statistics count it as closed on the day it was recorded
    const QDate day = QDate::fromString(recorded.left(10), "yyyy-MM-dd");
    // A breakdown by status over a range of that single day. The expected list has exactly one
    // group with one complaint.
    const statistics::BreakdownTable byStatus =
        statistics::StatisticsStore().breakdown(statistics::ByStatus, day, day);
    QStringList counted;
    for (const statistics::GroupCount& g : byStatus.groups)
        counted << g.name + ":" + QString::number(g.count);
    QCOMPARE(counted, QStringList{"处理完成:1"});

    // listed, read-only, among the processed complaints of the range
    clickLabel(c<QLabel>("Label2(2)"));
    controls::FlexGrid* processed = grid(AcceptanceWindow::Processed);
    QCOMPARE(processed->rows(), 2);
    // Column 10 shows the reply and column 12 the tick for a satisfied result.
    QCOMPARE(processed->textMatrix(1, 10), QStringLiteral("已为您更换灯管"));
    QCOMPARE(processed->textMatrix(1, 12), QStringLiteral("√"));
    shoot(m_window.get(), "tab-processed");
    // A processed complaint opens read-only: all three buttons are disabled and the satisfaction
    // tick is shown but locked.
    doubleClickCell(processed, 1, 1);
    QCOMPARE(panel->statusLine(), "编号为【" + no + "】的投诉，已经处理完毕 ");
    QVERIFY(!c<QPushButton>("Command1")->isEnabled());
    QVERIFY(!c<QPushButton>("Command2")->isEnabled());
    QVERIFY(!c<QPushButton>("Command4")->isEnabled());
    QVERIFY(c<QCheckBox>("Check1")->isChecked());
    QVERIFY(!c<QCheckBox>("Check1")->isEnabled());
    // The processing panel's file grid shows the type of the file attached at the start.
    QCOMPARE(c<controls::FlexGrid>("MSFlexGrid5")->textMatrix(1, 1), QStringLiteral("投诉人提交"));
    shoot(m_window.get(), "processing-readonly");

    // particulars: no accept button, the status line as origin, the receiver from the cache
    clickLabel(c<QLabel>("Label3"));
    QVERIFY(detail->isVisible());
    QVERIFY(!c<QPushButton>("Command8")->isVisible());
    QCOMPARE(detail->origin(), panel->statusLine());
    QCOMPARE(detail->field(0), no);
    QCOMPARE(detail->field(9), QStringLiteral("张三"));
}

// On an empty database the page label reads page 1 of 0.
void TestAcceptanceWindow::pendingClicks() {
    QVERIFY(open({}));
    controls::FlexGrid* pending = grid(AcceptanceWindow::Pending);
    QCOMPARE(c<QLabel>("Label1(12)")->text(), QStringLiteral("第 1 页 共 0 页"));
    // Clicks on an empty grid, and a double click reported on header row 0, must not open the
    // detail panel.
    QTest::mouseClick(pending->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseDClick(pending->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    emit pending->gridDoubleClick(0, 1); // the header row
    QVERIFY(!m_window->detailPanel()->isVisible());

    // Opens a second time. This rebuilds the database with three complaints from three channels
    // and replaces the window.
    QVERIFY(open({complaint("00000001", "D1", "App"), complaint("00000002", "D1", "电话"),
                  complaint("00000003", "D1", "微信")}));
    pending = grid(AcceptanceWindow::Pending);
    // A click on the action column (11) opens the detail panel for that row's complaint.
    clickCell(pending, 2, 11);
    QVERIFY(m_window->detailPanel()->isVisible());
    QCOMPARE(m_window->detailPanel()->number(), QStringLiteral("00000002"));
    QCOMPARE(m_window->detailPanel()->origin(), QString());
    clickCell(pending, 1, 11);
    // App and WeChat complaints carry an origin text naming the account; a phone complaint has
    // none.
    QCOMPARE(m_window->detailPanel()->origin(), QStringLiteral("App名:App用户"));
    clickCell(pending, 3, 11);
    QCOMPARE(m_window->detailPanel()->origin(), QStringLiteral("微信名:微信用户"));
    // elsewhere: selects the row and closes the panel
    clickCell(pending, 2, 4);
    QVERIFY(!m_window->detailPanel()->isVisible());
    QCOMPARE(pending->row(), 2);
    // a tab click closes an open panel
    clickCell(pending, 1, 11);
    clickLabel(c<QLabel>("Label2(1)"));
    QVERIFY(!m_window->detailPanel()->isVisible());

    // later activations reload nothing; refresh does
    Connection::SharedConnection().execute(complaint("00000004", "D1", "电话"));
    Platform::sendChildActivated(m_window.get());
    QCOMPARE(pending->rows(), 4);
    c<QPushButton>("Command5")->click();
    QCOMPARE(pending->rows(), 5);
}

// Builds 40 complaints, 00000001 to 00000040. Every one but the last is accepted, with step 1 open
// at the desk, so 39 are in process and 00000040 is pending.
void TestAcceptanceWindow::acceptFindsPageOfInProcessList() {
    QStringList extra;
    for (int i = 1; i <= 40; ++i) {
        // Pads the counter to eight digits with zeros, for example 7 becomes "00000007".
        const QString no = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        extra << complaint(no, "D1", "电话");
        if (i < 40)
            extra << QStringLiteral("UPDATE 投诉信息 SET 受理时间='2024-05-14 11:00:00', 处理状态='已受理' "
                                    "WHERE 投诉编号='%1'").arg(no)
                  << QStringLiteral("INSERT INTO 投诉信息处理 (投诉编号, 顺序号, 处理部门, 处理岗位) "
                                    "VALUES ('%1', 1, 'D1', '1')").arg(no);
    }
    // The shorter window makes the page size smaller than 39, so the list spans several pages.
    QVERIFY(open(extra, QSize(1200, 600)));
    controls::PagedList* list = m_window->list(AcceptanceWindow::InProcess);
    const int size = list->pageSize();
    QVERIFY(size < 39);
    // Ceiling division. With a page size of 15, (39 + 14) / 15 gives 3 pages.
    const int pages = (39 + size - 1) / size;
    QCOMPARE(c<QLabel>("Label1(13)")->text(), QStringLiteral("第 1 页 共 %1 页").arg(pages));

    // The only pending complaint is 00000040. Double-clicking it opens the detail panel, whose
    // accept button is pressed next.
    doubleClickCell(grid(AcceptanceWindow::Pending), 1, 1);
    c<QPushButton>("Command8")->click();
    // Forty complaints are now in process, so the page with the newest one is the last page. With
    // a size of 15 that is page 3, also the total page count, and the row is 40 - 30 = 10.
    const int page = (40 + size - 1) / size;
    QCOMPARE(list->currentPage(), page);
    QCOMPARE(c<QLabel>("Label1(13)")->text(), QStringLiteral("第 %1 页 共 %1 页").arg(page));
    const int gridRow = 40 - (page - 1) * size;
    QCOMPARE(list->grid()->row(), gridRow);
    QCOMPARE(list->grid()->textMatrix(gridRow, 1), QStringLiteral("00000040"));
    // Column 0 holds the running row number over all pages, not over one page.
    QCOMPARE(list->grid()->textMatrix(gridRow, 0), QStringLiteral("40"));
    QCOMPARE(m_window->processingPanel()->complaintNumber(), QStringLiteral("00000040"));

    // the page images
    clickLabel(c<QLabel>("Image1(4)"));
    QCOMPARE(list->grid()->textMatrix(1, 0), QStringLiteral("1"));
    QCOMPARE(c<QLabel>("Label1(13)")->text(), QStringLiteral("第 1 页 共 %1 页").arg(page));
    clickLabel(c<QLabel>("Image1(5)")); // no page before the first
    QCOMPARE(list->currentPage(), 1);
    clickLabel(c<QLabel>("Image1(6)"));
    // The first row of page 2 is the entry after a full first page, for example 16 when the page
    // size is 15.
    QCOMPARE(list->grid()->textMatrix(1, 0), QString::number(size + 1));
    clickLabel(c<QLabel>("Image1(7)"));
    QCOMPARE(list->currentPage(), page);
    // The last page holds what is left, for example 40 - 30 = 10 entries.
    QCOMPARE(list->grid()->rows() - 1, 40 - (page - 1) * size);
    clickLabel(c<QLabel>("Image1(6)")); // no page after the last
    QCOMPARE(list->currentPage(), page);
    clickLabel(c<QLabel>("Image1(5)"));
    QCOMPARE(list->currentPage(), page - 1);
    // a row of another page opens the complaint it shows
    doubleClickCell(list->grid(), 1, 1);
    QCOMPARE(m_window->processingPanel()->complaintNumber(),
             QStringLiteral("%1").arg((page - 2) * size + 1, 8, 10, QLatin1Char('0')));
}

void TestAcceptanceWindow::fitsTheDesk_data() {
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1366 x 768") << QSize(1366, 768);
    QTest::newRow("1024 x 768") << QSize(1024, 768);
    QTest::newRow("1000 x 600") << QSize(1000, 600);
}

// At a desk's screen, the window maximised in the main window (its title, menu, banner and
// status bar take about 170 pixels): every row of a page in view, no number, time, status
// or action word cut, at 1366 the number, complainant, status and action word in view
// without scrolling sideways, the content cut only with its tooltip, the panels inside the
// list area, a calendar gone with its panel and its tab.
void TestAcceptanceWindow::fitsTheDesk() {
    QFETCH(QSize, screen);
    QStringList extra;
    const QString content = QStringLiteral("楼道灯不亮，业主多次反映无人处理，要求尽快派人维修并答复");
    // 30 complaints of each list
    for (int i = 1; i <= 90; ++i) {
        const QString no = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        extra << complaint(no, "D1", "电话");
        if (i > 30)
            extra << QStringLiteral("UPDATE 投诉信息 SET 受理时间='2024-05-14 11:00:00', 处理状态='%2', "
                                    "投诉内容='%3', 处理时间='2024-05-15 09:00:00', 答复内容='已修复' "
                                    "WHERE 投诉编号='%1'")
                         .arg(no, i % 2 ? "处理完成，等待答复" : "等待 工程 维修部 处理", content)
                  << QStringLiteral("INSERT INTO 投诉信息处理 (投诉编号, 顺序号, 处理部门, 处理岗位, "
                                    "处理结束时间) VALUES ('%1', 1, 'D1', '1', %2)")
                         .arg(no, i > 60 ? "'2024-05-15 09:00:00'" : "NULL");
    }
    QVERIFY(open(extra, screen - QSize(0, 170)));
    const QRect area = m_window->listArea();
    QVERIFY(area.width() > 0 && area.height() > 0);
    // For each tab, the columns that must never be cut: number, time, status and action columns.
    // status gives the status column that must stay in view at 1366 pixels, where -1 skips the
    // check for that tab.
    const QList<QList<int>> whole = {{0, 1, 4, 11}, {0, 1, 4, 10, 11, 12}, {0, 1, 4, 11, 12, 13}};
    const QList<int> status = {-1, 11, -1};
    for (int i = 0; i < 3; ++i) {
        clickLabel(c<QLabel>(QStringLiteral("Label2(%1)").arg(i)));
        controls::PagedList* list = m_window->list(i);
        controls::FlexGrid* g = list->grid();
        // The cache holds more rows than one page, so every page check below is made on a full
        // page.
        const int rows = int(list->cache().size());
        QVERIFY2(rows > list->pageSize(), qPrintable(QString::number(list->pageSize())));
        // Grid rows minus the header must equal the page size.
        QCOMPARE(g->rows() - 1, list->pageSize());
        const int bottom = g->viewport()->height();
        // Model rows are grid rows without the header, so model row rows - 2 is the last data row.
        // Its bottom edge must lie inside the viewport.
        QVERIFY(g->visualRect(g->model()->index(g->rows() - 2, 0)).bottom() < bottom);
        // one row more would not have been in view
        QVERIFY(bottom - g->visualRect(g->model()->index(g->rows() - 2, 0)).bottom() <
                g->verticalHeader()->defaultSectionSize());
        const QFontMetrics metrics(g->font());
        for (int r = 1; r < g->rows(); ++r)
            for (int col : whole[i])
                QVERIFY2(g->columnWidth(col) >= metrics.horizontalAdvance(g->textMatrix(r, col)) + 6,
                         qPrintable(QStringLiteral("list %1 column %2: %3").arg(i).arg(col).arg(
                             g->textMatrix(r, col))));
        if (screen.width() >= 1366) {
            // Number, complainant, status and the last (action) column must end within the
            // viewport width, so no sideways scroll is needed.
            for (int col : {1, 5, status[i], g->cols() - 1}) {
                if (col < 0)
                    continue;
                QVERIFY2(g->columnViewportPosition(col) + g->columnWidth(col) <= g->viewport()->width(),
                         qPrintable(QStringLiteral("list %1 column %2").arg(i).arg(col)));
            }
        }
        // the content is cut only after the other free texts gave up the room they do not use
        bool contentCut = false;
        for (int r = 1; r < g->rows(); ++r)
            contentCut |= g->columnWidth(8) < metrics.horizontalAdvance(g->textMatrix(r, 8)) + 6;
        if (contentCut) {
            // Column 8 is the content. When it is cut, every other free-text column, from 2 up to
            // the column before the last, may keep at most 30 pixels beyond its widest text,
            // header included.
            for (int col = 2; col < g->cols() - 1; ++col) {
                if (col == 8 || whole[i].contains(col))
                    continue;
                int widest = metrics.horizontalAdvance(g->textMatrix(0, col));
                for (int r = 1; r < g->rows(); ++r)
                    widest = qMax(widest, metrics.horizontalAdvance(g->textMatrix(r, col)));
                QVERIFY2(g->columnWidth(col) <= widest + 30,
                         qPrintable(QStringLiteral("list %1 column %2 keeps %3 px beside a cut "
                                                   "content")
                                        .arg(i)
                                        .arg(col)
                                        .arg(g->columnWidth(col) - widest)));
            }
        }
        // a cut content reads whole in its tooltip
        const QRect cell = g->visualRect(g->model()->index(0, 8));
        // Only the accepted complaints (number 31 on) were given the long content, so the pending
        // tab (i = 0) is skipped.
        if (i > 0 && cell.isValid() && g->columnWidth(8) < metrics.horizontalAdvance(content)) {
            // A tooltip help event at the cell's centre, in viewport and global coordinates, has
            // to show the whole content.
            QHelpEvent help(QEvent::ToolTip, cell.center(), g->viewport()->mapToGlobal(cell.center()));
            QApplication::sendEvent(g->viewport(), &help);
            QCOMPARE(QToolTip::text(), content);
        }
    }

    // the panels inside the list area
    clickLabel(c<QLabel>("Label2(1)"));
    doubleClickCell(grid(AcceptanceWindow::InProcess), 1, 1);
    QVERIFY(m_window->processingPanel()->isVisible());
    QVERIFY(area.contains(m_window->processingPanel()->geometry()));
    clickLabel(c<QLabel>("Label3"));
    QVERIFY(m_window->detailPanel()->isVisible());
    QVERIFY(area.contains(m_window->detailPanel()->geometry()));
    c<QPushButton>("Command2")->click();
    QVERIFY(m_window->dispatchPanel()->isVisible());
    QVERIFY(area.contains(m_window->dispatchPanel()->geometry()));
    // Each button of the processing panel must end, with its bottom-right corner, inside the list
    // area.
    for (QPushButton* b : m_window->processingPanel()->findChildren<QPushButton*>())
        QVERIFY(area.contains(b->mapTo(m_window.get(), b->rect().bottomRight())));

    // the reply date's calendar closes with its panel, the range's with the tab
    c<QPushButton>("Command7(2)")->click();
    QVERIFY(m_window->calendar()->isVisible());
    QVERIFY(m_window->rect().contains(m_window->calendar()->geometry()));
    clickLabel(c<QLabel>("Image2(1)"));
    QVERIFY(!m_window->calendar()->isVisible());
    // Command7(0) opens the range calendar, which a change of tab hides.
    c<QPushButton>("Command7(0)")->click();
    QVERIFY(m_window->calendar()->isVisible());
    clickLabel(c<QLabel>("Label2(0)"));
    QVERIFY(!m_window->calendar()->isVisible());

    // a window too low for one row still pages by one
    m_window->resize(900, 120);
    QCOMPARE(m_window->list(AcceptanceWindow::Pending)->pageSize(), 1);
}

// "投诉详情" shows the complaint open in the processing panel, whichever row is current,
// also after the lists were reloaded.
void TestAcceptanceWindow::particularsOfTheOpenComplaint() {
    // Two in-process complaints. The second gets another complainant, so the detail panel shows
    // which one it took.
    QVERIFY(open({complaint("00000001", "D1", "电话", "受理时间", "'2024-05-14 10:00:00'"),
                  complaint("00000002", "D1", "电话", "受理时间", "'2024-05-14 10:00:00'"),
                  "UPDATE 投诉信息 SET 处理状态='已受理'",
                  "UPDATE 投诉信息 SET 投诉人='李四' WHERE 投诉编号='00000002'",
                  "INSERT INTO 投诉信息处理 (投诉编号, 顺序号, 处理部门, 处理岗位) VALUES "
                  "('00000001', 1, 'D1', '1'), ('00000002', 1, 'D1', '1')"}));
    clickLabel(c<QLabel>("Label2(1)"));
    controls::FlexGrid* inProcess = grid(AcceptanceWindow::InProcess);
    doubleClickCell(inProcess, 1, 1);
    // Moving the current row to complaint 2 leaves the processing panel on complaint 1, and the
    // particulars must follow the panel.
    clickCell(inProcess, 2, 2);
    clickLabel(c<QLabel>("Label3"));
    attachments::DetailPanel* detail = m_window->detailPanel();
    QVERIFY(detail->isVisible());
    QCOMPARE(detail->number(), QStringLiteral("00000001"));
    QCOMPARE(detail->field(4), QStringLiteral("陈大文"));
    // Closes the detail panel, then reloads the lists before asking for the particulars again.
    clickLabel(c<QLabel>("Image2(0)"));
    c<QPushButton>("Command5")->click();
    clickLabel(c<QLabel>("Label3"));
    QVERIFY(detail->isVisible());
    QCOMPARE(detail->number(), QStringLiteral("00000001"));
    QCOMPARE(detail->origin(), m_window->processingPanel()->statusLine());
}

// The detail panel opened by the first click on "受理" takes no click from the second click
// of the double click, whatever lies under the pointer; a click of its own accepts.
void TestAcceptanceWindow::doubleClickOpensOnlyTheDetail() {
    QVERIFY(open({complaint("00000001", "D1", "电话")}));
    clickCell(grid(AcceptanceWindow::Pending), 1, 11);
    QVERIFY(m_window->detailPanel()->isVisible());
    QPushButton* accept = c<QPushButton>("Command8");
    // The double click and the stray release must write no processing step and open no processing
    // panel.
    QTest::mouseDClick(accept, Qt::LeftButton);
    QTest::mouseRelease(accept, Qt::LeftButton);
    QCOMPARE(db("Select count(*) From 投诉信息处理"), QStringLiteral("0"));
    QVERIFY(!m_window->processingPanel()->isVisible());
    // A click of its own accepts: one step is written and the processing panel opens, not the
    // dispatch panel.
    QTest::mouseClick(accept, Qt::LeftButton);
    QCOMPARE(db("Select count(*) From 投诉信息处理"), QStringLiteral("1"));
    QVERIFY(m_window->processingPanel()->isVisible());
    QVERIFY(!m_window->dispatchPanel()->isVisible());
}

// A reply method is what the operator typed, even the start of a listed one.
void TestAcceptanceWindow::replyMethodAsTyped() {
    QVERIFY(open({complaint("00000001", "D1", "电话", "受理时间", "'2024-05-14 10:00:00'"),
                  "UPDATE 投诉信息 SET 处理状态='已受理'",
                  "INSERT INTO 投诉信息处理 (投诉编号, 顺序号, 处理部门, 处理岗位) VALUES "
                  "('00000001', 1, 'D1', '1')"}));
    clickLabel(c<QLabel>("Label2(1)"));
    doubleClickCell(grid(AcceptanceWindow::InProcess), 1, 1);
    QComboBox* method = c<QComboBox>("Combo1");
    method->lineEdit()->clear();
    // typed as a keyboard types it (an input method's text arrives the same way)
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("电"));
    QApplication::sendEvent(method->lineEdit(), &key);
    // The text stays the typed prefix. It is not completed to a listed method, neither in the
    // combo box nor in the panel's reply draft.
    QCOMPARE(method->currentText(), QStringLiteral("电"));
    QCOMPARE(m_window->processingPanel()->replyDraft().method, QStringLiteral("电"));
}

// done, dispatch and review are the expected enabled states of Command1, Command2 and Command4.
// line is the expected status line.
void TestAcceptanceWindow::panelModes_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("dispatch");
    QTest::addColumn<bool>("review");
    QTest::newRow("accepted") << "已受理" << "正在处理：编号为【00000001】的投诉 " << true << true
                              << false;
    QTest::newRow("finished by the department")
        << "处理完成，等待答复" << "正在处理：编号为【00000001】的投诉 " << true << true << true;
    QTest::newRow("with a department") << "等待 保安部 处理"
                                       << "编号为【00000001】的投诉已转到 保安部 进行处理" << false
                                       << false << true;
    // the open step's department is gone from the organisation: no name, no failure
    QTest::newRow("no open step found") << "等待 某部 处理" << "编号为【00000001】的投诉已转到 "
                                        << false << false << true;
}

void TestAcceptanceWindow::panelModes() {
    QFETCH(QString, status);
    QFETCH(QString, line);
    QFETCH(bool, done);
    QFETCH(bool, dispatch);
    QFETCH(bool, review);
    // The security department rows store D3 for step 2. The others use D9, which the last row's
    // comment says is missing from the organisation, so its name is empty.
    const QString department = line.contains("保安部") ? "D3" : "D9";
    // complaint 2 was replied to (ticked); complaint 1 has no step 1 of its own
    QVERIFY(open({complaint("00000001", "D1", "电话", "受理时间", "'2024-05-14 10:00:00'"),
                  QStringLiteral("UPDATE 投诉信息 SET 处理状态='%1'").arg(status),
                  QStringLiteral("INSERT INTO 投诉信息处理 (投诉编号, 顺序号, 处理部门, 处理岗位) VALUES "
                                 "('00000001', 1, 'D1', '1'), ('00000001', 2, '%1', '5')")
                      .arg(department),
                  complaint("00000002", "D1", "电话", "受理时间, 处理时间, 结果满意度",
                            "'2024-05-14 10:00:00', '2024-05-15 09:00:00', 1"),
                  "INSERT INTO 投诉信息处理 (投诉编号, 顺序号, 处理部门, 处理结束时间) VALUES "
                  "('00000002', 1, 'D1', '2024-05-15 09:00:00')"}));
    // a replied complaint seen first leaves no tick behind
    clickLabel(c<QLabel>("Label2(2)"));
    // Opening the processed complaint first ticks Check1. The checks below prove that opening
    // another complaint clears and unlocks it.
    doubleClickCell(grid(AcceptanceWindow::Processed), 1, 1);
    QVERIFY(c<QCheckBox>("Check1")->isChecked());

    clickLabel(c<QLabel>("Label2(1)"));
    doubleClickCell(grid(AcceptanceWindow::InProcess), 1, 1);
    acceptance::ProcessingPanel* panel = m_window->processingPanel();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->statusLine(), line);
    QCOMPARE(c<QPushButton>("Command1")->isEnabled(), done);
    QCOMPARE(c<QPushButton>("Command2")->isEnabled(), dispatch);
    QCOMPARE(c<QPushButton>("Command4")->isEnabled(), review);
    QVERIFY(!c<QCheckBox>("Check1")->isChecked());
    QVERIFY(c<QCheckBox>("Check1")->isEnabled());
    // Command10(2), which adds a file, is enabled. Command10(1) waits for a file row to be
    // clicked.
    QVERIFY(c<QPushButton>("Command10(2)")->isEnabled());
    QVERIFY(!c<QPushButton>("Command10(1)")->isEnabled()); // until a file is clicked
    QVERIFY(m_seam->messages.isEmpty());
}

void TestAcceptanceWindow::acceptedMeanwhileElsewhere() {
    // The detail panel is opened before the database changes, so the panel still offers the
    // accept.
    QVERIFY(open({complaint("00000001", "D1", "电话")}));
    doubleClickCell(grid(AcceptanceWindow::Pending), 1, 1);
    // another desk accepts it first
    Connection::SharedConnection().execute(
        "Update 投诉信息 Set 处理状态='已受理', 受理时间='2024-05-15 10:00:00' "
        "Insert Into 投诉信息处理 (投诉编号, 处理部门, 处理岗位, 顺序号) Values ('00000001', 'D1', '2', 1)");
    // The accept checks the database again. It raises exactly one message, writes no second step
    // and keeps the accept time the other desk stored.
    c<QPushButton>("Command8")->click();
    QCOMPARE(m_seam->messages.size(), 1);
    QCOMPARE(m_seam->messages[0].text,
             QStringLiteral("编号为【00000001】的投诉已由其他工作站受理，不能再次受理。"));
    QCOMPARE(db("Select count(*) From 投诉信息处理"), QStringLiteral("1"));
    QCOMPARE(db("Select 受理时间 From 投诉信息"), QStringLiteral("2024-05-15 10:00:00"));
    // The pending list is reloaded and shows only its header, and the window stays on the pending
    // tab.
    QCOMPARE(grid(AcceptanceWindow::Pending)->rows(), 1);
    QVERIFY(m_window->list(AcceptanceWindow::Pending)->isVisible());
}

// The processing panel left open while another desk dispatched or replied to the complaint:
// "处理完成" and "确定" of the dispatch write nothing, say what happened, the panels close and
// the in-process list shows the complaint as it is now.
void TestAcceptanceWindow::stalePanel_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("meanwhile");
    QTest::addColumn<QString>("message");
    // When listed is empty, the in-process grid holds only its header afterwards. Otherwise row
    // 1's status column must read listed.
    QTest::addColumn<QString>("listed"); // the in-process row's status afterwards; empty: gone
    const QStringList dispatched{
        "Update 投诉信息 Set 处理状态='等待 工程 处理' Where 投诉编号='00000001'",
        "INSERT INTO 投诉信息处理 (投诉编号, 处理部门, 处理岗位, 顺序号, 接受时间) VALUES "
        "('00000001','D2','3',2,'2024-05-15 09:00:00')"};
    // Builds on the dispatch: step 2 is ended with findings, and the status says the reply is
    // awaited.
    const QStringList finished = dispatched + QStringList{
        "Update 投诉信息处理 Set 处理结束时间='2024-05-15 09:30:00', 调查情况='灯管坏' Where 顺序号=2",
        "Update 投诉信息 Set 处理状态='处理完成，等待答复'"};
    const QStringList replied{
        "Update 投诉信息 Set 处理状态='处理完成', 答复内容='别处答复', 处理时间='2024-05-15 "
        "00:00:00', 结果满意度=1",
        "Update 投诉信息处理 Set 处理结束时间='2024-05-15 00:00:00', 处理结果='别处答复'"};
    const QString no = QStringLiteral("编号为【00000001】的投诉");
    QTest::newRow("reply, dispatched elsewhere")
        << "reply" << dispatched << no + "已由其他工作站转到 工程 处理，不能答复。"
        << "等待 工程 处理";
    QTest::newRow("reply, dispatched and finished elsewhere")
        << "reply" << finished << no + "已由其他工作站转呈并已处理完成，请重新打开后再答复。"
        << "处理完成，等待答复";
    QTest::newRow("dispatch, dispatched elsewhere")
        << "dispatch" << dispatched << no + "已由其他工作站转到 工程 处理，不能转呈。"
        << "等待 工程 处理";
    QTest::newRow("dispatch, replied elsewhere")
        << "dispatch" << replied << no + "已由其他工作站答复，不能再转呈。" << "";
}

void TestAcceptanceWindow::stalePanel() {
    QFETCH(QString, action);
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, message);
    QFETCH(QString, listed);
    QVERIFY(open({complaint("00000001", "D1", "电话", "受理时间", "'2024-05-14 10:00:00'"),
                  "Update 投诉信息 Set 处理状态='已受理'",
                  "INSERT INTO 投诉信息处理 (投诉编号, 处理部门, 处理岗位, 顺序号, 接受时间) VALUES "
                  "('00000001','D1','1',1,'2024-05-14 10:00:00')"}));
    clickLabel(c<QLabel>("Label2(1)"));
    controls::FlexGrid* inProcess = grid(AcceptanceWindow::InProcess);
    QCOMPARE(inProcess->rows(), 2);
    doubleClickCell(inProcess, 1, 2);
    QVERIFY(c<QPushButton>("Command1")->isEnabled());
    c<QPlainTextEdit>("Text2(0)")->setPlainText("我方查过");
    // Applies the other desk's changes straight to the database file, while the panel stays open
    // with typed findings.
    QVERIFY(testdb::run(m_db->path(), meanwhile));
    // A full snapshot of both tables. The same text afterwards proves the refused action wrote
    // nothing.
    const QString before = db("Select * From 投诉信息 Order By ID") + "/" +
                           db("Select * From 投诉信息处理 Order By ID");
    // The reply path fills every field a valid reply needs, so the only reason for refusal is the
    // changed state.
    if (action == QLatin1String("reply")) {
        c<QPlainTextEdit>("Text3(0)")->setPlainText("已为您处理");
        c<QCheckBox>("Check1")->setChecked(true);
        c<QLineEdit>("Text6(2)")->setText("2024-05-15");
        c<QPushButton>("Command1")->click();
    } else {
        c<QPushButton>("Command2")->click();
        c<QPlainTextEdit>("Text2(1)")->setPlainText("请派人维修");
        // Types department and position into the boxes directly instead of picking them, so the
        // confirm meets a complete form.
        c<QLineEdit>("Text2(2)")->setText("D3 保安部");
        c<QLineEdit>("Text2(3)")->setText("2 主管 [李四]");
        c<QPushButton>("Command12(0)")->click();
    }
    QCOMPARE(m_seam->texts(), QStringList{message});
    QCOMPARE(db("Select * From 投诉信息 Order By ID") + "/" +
                 db("Select * From 投诉信息处理 Order By ID"),
             before);
    QVERIFY(!m_window->processingPanel()->isVisible());
    QVERIFY(!m_window->dispatchPanel()->isVisible());
    // Two rows means the header plus the complaint as it now stands.
    QCOMPARE(inProcess->rows(), listed.isEmpty() ? 1 : 2);
    if (!listed.isEmpty())
        QCOMPARE(inProcess->textMatrix(1, 11), listed);
}

// Sent on again after the department finished: the desk's box (step 1's text) goes back to
// step 1; the department's findings in step 2 stay as it wrote them.
void TestAcceptanceWindow::secondDispatchKeepsDepartmentFindings() {
    // The department has ended step 2 with its findings, and the desk's step 1 holds its first
    // findings. The complaint is waiting for the reply.
    QVERIFY(open({complaint("00000001", "D1", "电话", "受理时间", "'2024-05-14 10:00:00'"),
                  "Update 投诉信息 Set 处理状态='处理完成，等待答复'",
                  "INSERT INTO 投诉信息处理 (投诉编号, 处理部门, 处理岗位, 顺序号, 接受时间, 调查情况) "
                  "VALUES ('00000001','D1','1',1,'2024-05-14 10:00:00','我方初查')",
                  "INSERT INTO 投诉信息处理 (投诉编号, 处理部门, 处理岗位, 顺序号, 接受时间, 处理结束时间, "
                  "调查情况) VALUES ('00000001','D2','3',2,'2024-05-14 11:00:00','2024-05-14 "
                  "12:00:00','部门查明')"}));
    clickLabel(c<QLabel>("Label2(1)"));
    doubleClickCell(grid(AcceptanceWindow::InProcess), 1, 2);
    QCOMPARE(c<QPlainTextEdit>("Text2(0)")->toPlainText(), QStringLiteral("我方初查"));
    // The desk edits its own box before dispatching again.
    c<QPlainTextEdit>("Text2(0)")->setPlainText("我方复查");
    c<QPushButton>("Command2")->click();
    c<QPlainTextEdit>("Text2(1)")->setPlainText("请保安部协助");
    c<QLineEdit>("Text2(2)")->setText("D3 保安部");
    c<QLineEdit>("Text2(3)")->setText("2 主管 [李四]");
    c<QPushButton>("Command12(0)")->click();
    QVERIFY2(m_seam->messages.isEmpty(), qPrintable(m_seam->texts().join('|')));
    // Step 1 takes the new text, step 2 keeps the department's findings and end time, and step 3
    // is a new open step for D3.
    QCOMPARE(db("Select 顺序号, 处理部门, 调查情况, 处理结束时间 From 投诉信息处理 Order By 顺序号"),
             QStringLiteral("1|D1|我方复查|~;2|D2|部门查明|2024-05-14 12:00:00;3|D3|~|~"));
    QCOMPARE(grid(AcceptanceWindow::InProcess)->textMatrix(1, 11), QStringLiteral("等待 保安部 处理"));
}

void TestAcceptanceWindow::calendarServesThreeBoxes() {
    QVERIFY(open({}));
    QCalendarWidget* calendar = m_window->calendar();
    QLineEdit* from = c<QLineEdit>("Text6(0)");
    QLineEdit* to = c<QLineEdit>("Text6(1)");
    // The range defaults to one month before the fixed clock's day, up to that day.
    QCOMPARE(from->text(), QStringLiteral("2024-04-15"));
    QCOMPARE(to->text(), QStringLiteral("2024-05-15"));

    c<QPushButton>("Command7(0)")->click();
    QVERIFY(calendar->isVisible());
    QCOMPARE(calendar->selectedDate(), QDate(2024, 4, 15));
    // The calendar opens under the from-box, 15 twips lower, converted to pixels for this window.
    QCOMPARE(calendar->y(), from->mapTo(m_window.get(), QPoint(0, from->height())).y() +
                                controls::twipsToPixelsY(15, m_window.get()));
    // the other box's button moves it there and keeps it open
    c<QPushButton>("Command7(1)")->click();
    QVERIFY(calendar->isVisible());
    QVERIFY(calendar->y() > to->mapTo(m_window.get(), QPoint(0, 0)).y());
    // Choosing a date fills the box whose button opened the calendar, in yyyy-MM-dd form, and
    // hides the calendar.
    emit calendar->clicked(QDate(2024, 5, 1));
    QCOMPARE(to->text(), QStringLiteral("2024-05-01"));
    QVERIFY(!calendar->isVisible());
    // the same button twice closes it again
    c<QPushButton>("Command7(1)")->click();
    c<QPushButton>("Command7(1)")->click();
    QVERIFY(!calendar->isVisible());

    // the range applies at the next reload; a box that holds no date is said so
    to->setText("五月");
    c<QPushButton>("Command5")->click();
    QCOMPARE(m_seam->messages.size(), 1);

    // the reply date: above its box, right edges aligned
    m_window->processingPanel()->showInFront();
    QLineEdit* reply = c<QLineEdit>("Text6(2)");
    c<QPushButton>("Command7(2)")->click();
    QVERIFY(calendar->isVisible());
    const QPoint box = reply->mapTo(m_window.get(), QPoint(0, 0));
    // QRect::right() is inclusive, so the box's right edge is x + width - 1.
    QCOMPARE(calendar->geometry().right(), box.x() + reply->width() - 1);
    QVERIFY(calendar->geometry().bottom() < box.y());
    emit calendar->clicked(QDate(2024, 5, 16));
    QCOMPARE(reply->text(), QStringLiteral("2024-05-16"));
}

// A file added in the processing panel is stored as investigation material of the complaint
// and listed with its source when the panel opens again.
void TestAcceptanceWindow::investigationFileListedAgain() {
    QVERIFY(open({complaint("00000001", "D1", "电话", "受理时间", "'2024-05-14 10:00:00'"),
                  "UPDATE 投诉信息 SET 处理状态='已受理'",
                  "INSERT INTO 投诉信息处理 (投诉编号, 顺序号, 处理部门, 处理岗位) VALUES "
                  "('00000001', 1, 'D1', '1')"}));
    // The temporary directory and the file in it are removed when the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath("现场.txt");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("灯管");
    out.close();
    clickLabel(c<QLabel>("Label2(1)"));
    doubleClickCell(grid(AcceptanceWindow::InProcess), 1, 1);
    // Queues the answer the seam gives to the window's next file request: this file.
    m_seam->files.enqueue({false, file});
    c<QPushButton>("Command10(2)")->click();
    // The file is stored under its name only, with the investigation type and operator E01.
    QCOMPARE(db("Select 投诉编号, 类型, 文件名, CZYDH From 投诉资料"),
             QStringLiteral("00000001|调查处理|现场.txt|E01"));
    // Image2(1) closes the processing panel. Reopening it reloads the file grid from the database.
    clickLabel(c<QLabel>("Image2(1)"));
    QVERIFY(!m_window->processingPanel()->isVisible());
    doubleClickCell(grid(AcceptanceWindow::InProcess), 1, 1);
    controls::FlexGrid* files = c<controls::FlexGrid>("MSFlexGrid5");
    QCOMPARE(files->rows(), 2);
    QCOMPARE(files->textMatrix(1, 1), QStringLiteral("调查处理"));
    QCOMPARE(files->textMatrix(1, 2), QStringLiteral("现场.txt"));
}

// The database file removed under an open reply: the error in the window's form, nothing
// written, the panel still there as filled in; with the file back, the same click goes
// through.
void TestAcceptanceWindow::replyWhileTheFileIsGone() {
    QVERIFY(open({complaint("00000005", "D1", "电话"),
                  "UPDATE 投诉信息 SET 处理状态='处理完成，等待答复', 受理时间='2024-05-14 10:00:00'",
                  "INSERT INTO 投诉信息处理 (投诉编号, 处理部门, 处理岗位, 顺序号, 接受时间, 调查情况) "
                  "VALUES ('00000005','D1','1',1,'2024-05-14 10:00:00','灯管坏了')"}));
    // Index 1 is the in-process list, which grid(AcceptanceWindow::InProcess) returns in the other
    // tests.
    controls::FlexGrid* inProcess = grid(1);
    // A click on the action column opens the panel of the complaint awaiting its reply.
    clickCell(inProcess, 1, 12);
    c<QPlainTextEdit>("Text3(0)")->setPlainText("已为您更换灯管");
    c<QCheckBox>("Check1")->setChecked(true);
    c<QLineEdit>("Text6(2)")->setText("2024-05-15");
    // The panel is taken as the done button's parent, to check that it stays visible.
    QWidget* panel = c<QPushButton>("Command1")->parentWidget();
    QVERIFY(panel->isVisible());
    // A copy is kept so the file can be put back for the second attempt.
    const QString backup = m_db->path() + ".backup";
    QVERIFY(QFile::copy(m_db->path(), backup));
    QVERIFY(QFile::remove(m_db->path()));

    // With the file gone, the click raises a single message that begins with the error number and
    // names the missing database file. The panel stays open with what was typed.
    c<QPushButton>("Command1")->click();
    QCOMPARE(m_seam->texts().size(), 1);
    QVERIFY2(m_seam->texts().first().startsWith("错误号：") &&
                 m_seam->texts().first().contains("数据库文件不存在"),
             qPrintable(m_seam->texts().join('|')));
    QVERIFY(panel->isVisible());

    m_seam->clear();
    // With the file restored, the same click saves the reply and closes the panel.
    QVERIFY(QFile::copy(backup, m_db->path()));
    c<QPushButton>("Command1")->click();
    QVERIFY2(m_seam->messages.isEmpty(), qPrintable(m_seam->texts().join('|')));
    QVERIFY(!panel->isVisible());
    QCOMPARE(db("Select 处理状态, 答复内容 From 投诉信息"), QStringLiteral("处理完成|已为您更换灯管"));
}

// Creates the application and runs every test slot. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestAcceptanceWindow)
#include "tst_acceptancewindow.moc"
