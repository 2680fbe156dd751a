// The processing window driven through its controls on the offscreen platform: a complaint's
// whole life from reception to the department's finish, paging, activation, the calendar and
// the checks that keep the panel as it was.

#include "attachments/attachmentpanel.h"
#include "common/widgetdriver.h"
#include "controls/flexgrid.h"
#include "platform/activation.h"
#include "processing/processingwindow.h"
#include "controls/pagedlist.h"
#include "processingfixture.h"
#include "reception/receptionwindow.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

using drive::clickLabel;
using drive::column;
using drive::ctl;

controls::FlexGrid* grid(QWidget* w, const char* name) {
    return ctl<controls::FlexGrid>(w, QString::fromUtf8(name));
}

// Clicks a cell of a grid; `twice` as the desktop delivers a double click.
void clickCell(controls::FlexGrid* g, int row, int col, bool twice = false) {
    if (twice)
        drive::doubleClickCell(g, row, col);
    else
        drive::clickCell(g, row, col);
}

// Saves a picture of a widget when DESK_SCREENSHOTS names a folder.
void screenshot(QWidget* widget, const QString& name) {
    const QString folder = qEnvironmentVariable("DESK_SCREENSHOTS");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

class TestProcessingWindow : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_seam = std::make_unique<FakeSeam>();
        m_seam->clock = QDateTime(QDate(2024, 5, 15), QTime(10, 7, 42));
        m_db = std::make_unique<ProcessingDb>();
    }
    void cleanup() {
        m_window.reset();
        m_db.reset();
        m_seam.reset();
    }

    void lifeCycle();
    void paging();
    void activationReloadsBothLists();
    void calendarAndDateRange();
    void refusedFinishKeepsPanel();
    void stalePanel_data();
    void stalePanel();
    void transferBelowAnotherOpenStep();
    void failedOpenIsReported();
    void panelsOnTheDesk_data();
    void panelsOnTheDesk();
    void mistypedRangeSaidOnce();

private:
    ProcessingWindow* open(const QString& position) {
        ProcessingDb::loginAs(position);
        m_window = std::make_unique<ProcessingWindow>();
        m_window->resize(1500, 900);
        m_window->show();
        Platform::sendChildActivated(m_window.get());
        return m_window.get();
    }
    QString store(const QString& number, int seq, const QString& dept, const QString& pos) {
        return ProcessingDb::step(number, seq, dept, pos);
    }
    // Every row of the complaint tables, to show that a refused action wrote nothing.
    QString snapshot() {
        QStringList out;
        for (const char* sql : {"Select * From 投诉信息 Order By ID", "Select * From 投诉信息处理 Order By ID"}) {
            const desk::Recordset rs = m_db->db().query(QString::fromUtf8(sql));
            for (int r = 0; r < rs.size(); ++r)
                for (int c = 0; c < rs.fieldCount(); ++c)
                    out << rs.text(r, c);
        }
        return out.join(QLatin1Char('|'));
    }
    // Fills the transfer panel for the security department's head and sends it.
    void sendTransfer(ProcessingWindow* w) {
        ctl<QPushButton>(w, "Command8")->click();
        ctl<QLineEdit>(w, "Text2(2)")->setText(QStringLiteral("D3 保安部 夜班组"));
        ctl<QLineEdit>(w, "Text2(3)")->setText(QStringLiteral("6 安全主管 [钱七]"));
        ctl<QPushButton>(w, "Command12(0)")->click();
    }

    std::unique_ptr<FakeSeam> m_seam;
    std::unique_ptr<ProcessingDb> m_db;
    std::unique_ptr<ProcessingWindow> m_window;
};

// Reception records the complaint; the desk accepts and dispatches it to the repairman
// (the acceptance window's statements); the repairman investigates, attaches a photo and
// passes it to the head of engineering, who finishes it.
void TestProcessingWindow::lifeCycle() {
    QVERIFY(m_db->create());
    desk::SqlConnection& db = m_db->db();

    ProcessingDb::loginAs(QStringLiteral("1"));
    QString number;
    {
        ReceptionWindow reception;
        reception.show();
        reception.activate();
        reception.newComplaint();
        ctl<QLineEdit>(&reception, "Text1(1)")->setText(QStringLiteral("陈大文"));
        ctl<QPlainTextEdit>(&reception, "Text1(4)")
            ->setPlainText(QStringLiteral("卫生间天花板漏水"));
        ctl<QComboBox>(&reception, "Combo4")->setCurrentIndex(0);
        ctl<QComboBox>(&reception, "Combo5")->setCurrentIndex(0);
        ctl<QPushButton>(&reception, "Command4")->click();
        QVERIFY2(m_seam->messages.isEmpty(), qPrintable(m_seam->texts().join('|')));
        number = m_db->scalar(QStringLiteral("Select 投诉编号 From 投诉信息")).toString();
        QCOMPARE(number, QStringLiteral("00000001"));
    }
    const QString now = QStringLiteral("2024-05-15 10:07:42");
    db.execute(
        QStringLiteral("Update 投诉信息 Set 处理状态='已受理', 受理时间 = '%2' Where 投诉编号='%1' "
                       "Insert Into 投诉信息处理 (投诉编号, 处理部门, 处理岗位, 顺序号, 接受时间) "
                       "Values ('%1', 'D1', '1', 1, '%2')")
            .arg(number, now));
    db.execute(
        QStringLiteral("Update 投诉信息 Set 处理状态='等待 工程部 处理' Where 投诉编号='%1' "
                       "Insert Into 投诉信息处理 (投诉编号, 转呈原因, 处理部门, 处理岗位, 顺序号, "
                       "接受时间) Values ('%1',  '请上门查看', 'D2',  '3', 2, '%2') "
                       "Update 投诉信息处理 Set  调查情况 =Null Where 投诉编号='%1' And 顺序号 = 1")
            .arg(number, now));

    // ---- the repairman
    ProcessingWindow* w = open(QStringLiteral("3"));
    controls::FlexGrid* pending = grid(w, "MSFlexGrid1");
    controls::FlexGrid* completed = grid(w, "MSFlexGrid2");
    QCOMPARE(column(pending, 1), QStringList{number});
    QCOMPARE(pending->textMatrix(1, 11), QStringLiteral("处理"));
    QCOMPARE(pending->cellForeColor(1, 11), QColor(0, 0, 255));
    QCOMPARE(ctl<QLabel>(w, "Label1(5)")->text(), QStringLiteral("第 1 页 共 1 页"));
    QCOMPARE(completed->rows(), 1);

    clickCell(pending, 1, 11);
    auto* panel = ctl<QWidget>(w, "Picture5");
    QVERIFY(panel->isVisible());
    QCOMPARE(ctl<QLabel>(w, "Label1(11)")->text(),
             QStringLiteral("正在处理：编号为【00000001】的投诉 "));
    QVERIFY(ctl<QPushButton>(w, "Command2")->isEnabled());
    QVERIFY(ctl<QPushButton>(w, "Command8")->isEnabled());
    QVERIFY(ctl<QPlainTextEdit>(w, "Text2(0)")->toPlainText().isEmpty());
    ctl<QPlainTextEdit>(w, "Text2(0)")->setPlainText(QStringLiteral("楼上卫生间防水层开裂"));
    ctl<QPlainTextEdit>(w, "Text3(0)")->setPlainText(QStringLiteral("需重做防水，请主管安排"));

    // the detail panel: the complaint's particulars
    clickLabel(ctl<QWidget>(w, "Label3"));
    QVERIFY(ctl<QWidget>(w, "Picture3")->isVisible());
    QCOMPARE(ctl<QLineEdit>(w, "Text1(0)")->text(), number);
    QCOMPARE(ctl<QPlainTextEdit>(w, "Text1(7)")->toPlainText(), QStringLiteral("卫生间天花板漏水"));
    QCOMPARE(ctl<QLabel>(w, "Label1(18)")->text(), ctl<QLabel>(w, "Label1(11)")->text());
    QCOMPARE(grid(w, "MSFlexGrid4")->rows(), 1);
    screenshot(w, QStringLiteral("detail-panel"));
    clickLabel(ctl<QWidget>(w, "Image2(0)"));
    QVERIFY(!ctl<QWidget>(w, "Picture3")->isVisible());

    // a photo of the investigation
    QTemporaryDir files;
    const QString photo = files.filePath(QStringLiteral("现场.jpg"));
    {
        QFile f(photo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("jpeg");
    }
    m_seam->files.enqueue({false, photo});
    ctl<QPushButton>(w, "Command10(0)")->click();
    QCOMPARE(grid(w, "MSFlexGrid5")->rows(), 2);
    QCOMPARE(grid(w, "MSFlexGrid5")->textMatrix(1, 2), QStringLiteral("现场.jpg"));
    screenshot(w, QStringLiteral("processing-panel"));

    // the transfer panel, reason taken from the opinion, the picker's choices
    ctl<QPushButton>(w, "Command8")->click();
    auto* transfer = ctl<QWidget>(w, "Picture6");
    QVERIFY(transfer->isVisible());
    QCOMPARE(ctl<QPlainTextEdit>(w, "Text2(1)")->toPlainText(),
             QStringLiteral("需重做防水，请主管安排"));
    ctl<QPushButton>(w, "Command12(0)")->click();
    QCOMPARE(m_seam->texts(), QStringList{"请选择部门"});
    m_seam->clear();
    ctl<QPushButton>(w, "Command3(0)")->click();
    auto* tree = ctl<QTreeWidget>(w, "TreeView1");
    QVERIFY(tree->isVisible());
    QTreeWidgetItem* engineering =
        tree->findItems(QStringLiteral("D2 工程部"), Qt::MatchExactly | Qt::MatchRecursive)
            .value(0);
    QVERIFY(engineering);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(engineering).center());
    auto* positions = ctl<QListWidget>(w, "List1");
    QVERIFY(positions->isVisible());
    QCOMPARE(positions->item(0)->text(), QStringLiteral("4 工程主管 [赵六]"));
    screenshot(w, QStringLiteral("transfer-panel"));
    QTest::mouseClick(positions->viewport(), Qt::LeftButton, {},
                      positions->visualItemRect(positions->item(0)).center());
    QCOMPARE(ctl<QLineEdit>(w, "Text2(2)")->text(), QStringLiteral("D2 工程部"));
    QCOMPARE(ctl<QLineEdit>(w, "Text2(3)")->text(), QStringLiteral("4 工程主管 [赵六]"));
    m_seam->clock = QDateTime(QDate(2024, 5, 15), QTime(11, 0, 0));
    ctl<QPushButton>(w, "Command12(0)")->click();
    QVERIFY2(m_seam->messages.isEmpty(), qPrintable(m_seam->texts().join('|')));
    QVERIFY(!panel->isVisible() && !transfer->isVisible());
    QCOMPARE(pending->rows(), 1);
    QCOMPARE(column(completed, 1), QStringList{number});
    QCOMPARE(completed->textMatrix(1, 10), now);
    QCOMPARE(completed->textMatrix(1, 11), QStringLiteral("2024-05-15 11:00:00"));
    QCOMPARE(m_db->scalar("Select 处理状态 From 投诉信息").toString(),
             QStringLiteral("等待 工程部 处理"));

    // ---- the head of engineering
    w = open(QStringLiteral("4"));
    pending = grid(w, "MSFlexGrid1");
    QCOMPARE(column(pending, 1), QStringList{number});
    clickCell(pending, 1, 3, true);
    QVERIFY(ctl<QWidget>(w, "Picture5")->isVisible());
    QVERIFY(ctl<QPlainTextEdit>(w, "Text2(0)")->toPlainText().isEmpty());
    QVERIFY(ctl<QPlainTextEdit>(w, "Text3(0)")->toPlainText().isEmpty());
    // the repairman's photo is listed, but is not the head's to delete
    controls::FlexGrid* photos = grid(w, "MSFlexGrid5");
    QCOMPARE(photos->rows(), 2);
    clickCell(photos, 1, 1);
    ctl<QPushButton>(w, "Command10(1)")->click();
    QCOMPARE(m_seam->texts(), QStringList{"非您添加的资料，不能删除"});
    m_seam->clear();

    ctl<QPlainTextEdit>(w, "Text2(0)")->setPlainText(QStringLiteral("已重做防水层"));
    ctl<QPlainTextEdit>(w, "Text3(0)")->setPlainText(QStringLiteral("完工，可答复业主"));
    ctl<QPushButton>(w, "Command2")->click();
    QVERIFY2(m_seam->messages.isEmpty(), qPrintable(m_seam->texts().join('|')));
    QCOMPARE(m_db->scalar("Select 处理状态 From 投诉信息").toString(),
             QStringLiteral("处理完成，等待答复"));
    QCOMPARE(m_db->scalar("Select Count(*) From 投诉信息处理 Where 处理结束时间 Is Null").toInt(),
             1);
    QCOMPARE(pending->rows(), 1);
    completed = grid(w, "MSFlexGrid2");
    QCOMPARE(column(completed, 1), QStringList{number});

    // viewing the completed step: nothing to change, the history to read
    clickLabel(ctl<QWidget>(w, "Label2(1)"));
    QVERIFY(ctl<QWidget>(w, "Picture2(1)")->isVisible());
    QVERIFY(!ctl<QWidget>(w, "Picture2(0)")->isVisible());
    clickCell(completed, 1, 12);
    QCOMPARE(ctl<QLabel>(w, "Label1(11)")->text(),
             QStringLiteral("正在查看：编号为【00000001】的投诉 "));
    QCOMPARE(ctl<QPlainTextEdit>(w, "Text2(0)")->toPlainText(), QStringLiteral("已重做防水层"));
    QVERIFY(!ctl<QPushButton>(w, "Command2")->isEnabled());
    QVERIFY(!ctl<QPushButton>(w, "Command8")->isEnabled());
    QVERIFY(!ctl<QPushButton>(w, "Command10(0)")->isEnabled());
    QVERIFY(ctl<QPushButton>(w, "Command4")->isEnabled());
    QStringList history;
    QTimer::singleShot(0, [&] {
        QWidget* review = QApplication::activeModalWidget();
        QVERIFY(review);
        auto* lines = ctl<QListWidget>(review, "List1");
        for (int i = 0; i < lines->count(); ++i)
            history << lines->item(i)->text();
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {},
                          lines->visualItemRect(lines->item(1)).center());
        screenshot(review, QStringLiteral("review-window"));
        ctl<QPushButton>(review, "Command1")->click();
    });
    ctl<QPushButton>(w, "Command4")->click();
    QCOMPARE(history, (QStringList{"客服中心 接待员 [张三]", "工程部 维修员 [王五]",
                                   "工程部 工程主管 [赵六]"}));
}

// The page images page through the list; opening a row on page 2 opens that row's step.
void TestProcessingWindow::paging() {
    QStringList fixture;
    for (int i = 1; i <= 60; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        fixture << ProcessingDb::complaint(number, QStringLiteral("等待 工程部 处理"))
                << ProcessingDb::step(number, 2, "D2", "3", "", "",
                                      QStringLiteral("意见%1").arg(i));
    }
    QVERIFY(m_db->create(fixture));
    ProcessingWindow* w = open(QStringLiteral("3"));
    auto* list = w->pendingList();
    const int size = list->pageSize();
    QVERIFY2(size > 1 && size < 60, qPrintable(QString::number(size)));
    const int pages = (60 + size - 1) / size;
    controls::FlexGrid* pending = grid(w, "MSFlexGrid1");
    QCOMPARE(pending->rows(), size + 1);
    QCOMPARE(ctl<QLabel>(w, "Label1(5)")->text(), QStringLiteral("第 1 页 共 %1 页").arg(pages));

    clickLabel(ctl<QWidget>(w, "Image1(2)")); // next
    QCOMPARE(pending->textMatrix(1, 0), QString::number(size + 1));
    QCOMPARE(ctl<QLabel>(w, "Label1(5)")->text(), QStringLiteral("第 2 页 共 %1 页").arg(pages));
    const QString second = pending->textMatrix(2, 1);
    clickCell(pending, 2, 11);
    QCOMPARE(ctl<QLabel>(w, "Label1(11)")->text(),
             QStringLiteral("正在处理：编号为【%1】的投诉 ").arg(second));
    QCOMPARE(ctl<QPlainTextEdit>(w, "Text3(0)")->toPlainText(),
             QStringLiteral("意见%1").arg(second.toInt()));

    clickLabel(ctl<QWidget>(w, "Image1(3)")); // last
    QCOMPARE(pending->rows() - 1, 60 - (pages - 1) * size);
    clickLabel(ctl<QWidget>(w, "Image1(2)")); // next on the last page stays there
    QCOMPARE(list->currentPage(), pages);
    clickLabel(ctl<QWidget>(w, "Image1(1)")); // previous
    QCOMPARE(list->currentPage(), pages - 1);
    clickLabel(ctl<QWidget>(w, "Image1(0)")); // first
    QCOMPARE(pending->textMatrix(1, 0), QStringLiteral("1"));

    // a taller window holds more rows per page; the rows shown still match the cache
    clickLabel(ctl<QWidget>(w, "Image1(2)"));
    w->resize(1500, 1400);
    QCoreApplication::processEvents();
    QVERIFY(list->pageSize() > size);
    for (int r = 1; r < pending->rows(); ++r)
        QCOMPARE(pending->textMatrix(r, 1), list->recordAt(r)->number);
}

// A change of the main window's active child reloads both lists; the program regaining the
// focus reloads nothing and leaves the open panel.
void TestProcessingWindow::activationReloadsBothLists() {
    QVERIFY(m_db->create({ProcessingDb::complaint("00000001"), store("00000001", 2, "D2", "3")}));
    ProcessingWindow* w = open(QStringLiteral("3"));
    controls::FlexGrid* pending = grid(w, "MSFlexGrid1");
    QCOMPARE(pending->rows(), 2);
    clickCell(pending, 1, 11);
    m_db->run({ProcessingDb::complaint("00000002"), store("00000002", 2, "D2", "3"),
               ProcessingDb::step("00000001", 3, "D2", "3", "2024-05-15 09:00:00", "王五")});

    QEvent focus(QEvent::WindowActivate);
    QApplication::sendEvent(w, &focus);
    QCOMPARE(pending->rows(), 2);
    QCOMPARE(grid(w, "MSFlexGrid2")->rows(), 1);

    Platform::sendChildActivated(w);
    QCOMPARE(pending->rows(), 3);
    QCOMPARE(grid(w, "MSFlexGrid2")->rows(), 2);
    QVERIFY(ctl<QWidget>(w, "Picture5")->isVisible());
}

void TestProcessingWindow::calendarAndDateRange() {
    QVERIFY(m_db->create());
    ProcessingWindow* w = open(QStringLiteral("3"));
    auto* from = ctl<QLineEdit>(w, "Text6(0)");
    auto* to = ctl<QLineEdit>(w, "Text6(1)");
    QCOMPARE(from->text(), QStringLiteral("2024-04-15"));
    QCOMPARE(to->text(), QStringLiteral("2024-05-15"));
    auto* calendar = ctl<QCalendarWidget>(w, "MonthView1");
    ctl<QPushButton>(w, "Command7(0)")->click();
    QVERIFY(calendar->isVisible());
    QCOMPARE(calendar->selectedDate(), QDate(2024, 4, 15));
    QVERIFY(calendar->y() > from->mapTo(w, QPoint(0, from->height())).y());
    ctl<QPushButton>(w, "Command7(1)")->click(); // moves to the other box
    QVERIFY(calendar->isVisible());
    QCOMPARE(calendar->selectedDate(), QDate(2024, 5, 15));
    ctl<QPushButton>(w, "Command7(1)")->click(); // closes
    QVERIFY(!calendar->isVisible());
    ctl<QPushButton>(w, "Command7(0)")->click();
    emit calendar->clicked(QDate(2024, 3, 1));
    QCOMPARE(from->text(), QStringLiteral("2024-03-01"));
    QVERIFY(!calendar->isVisible());

    // a typed date that is none: a message, the list as it was
    from->setText(QStringLiteral("3月1日"));
    ctl<QPushButton>(w, "Command5")->click();
    QCOMPARE(m_seam->messages.size(), 1);
    QVERIFY(m_seam->messages.first().text.contains(QStringLiteral("3月1日")));
}

// A refused finish says why and leaves the panel and the texts as they were.
void TestProcessingWindow::refusedFinishKeepsPanel() {
    QVERIFY(m_db->create({ProcessingDb::complaint("00000001"), store("00000001", 2, "D2", "3")}));
    ProcessingWindow* w = open(QStringLiteral("3"));
    clickCell(grid(w, "MSFlexGrid1"), 1, 11);
    ctl<QPlainTextEdit>(w, "Text3(0)")->setPlainText(QStringLiteral("同意"));
    // Enter on the focused button presses it
    QTest::keyClick(ctl<QPushButton>(w, "Command2"), Qt::Key_Return);
    QCOMPARE(m_seam->texts(), QStringList{"必须输入调查或了解到的情况"});
    QVERIFY(ctl<QWidget>(w, "Picture5")->isVisible());
    QCOMPARE(ctl<QPlainTextEdit>(w, "Text3(0)")->toPlainText(), QStringLiteral("同意"));

    // meanwhile someone else finished it: refused, nothing written over their step
    m_seam->clear();
    m_db->run({"Update 投诉信息处理 Set 处理结束时间='2024-05-15 09:00:00', 处理人='李四'"});
    ctl<QPlainTextEdit>(w, "Text2(0)")->setPlainText(QStringLiteral("查看过"));
    ctl<QPushButton>(w, "Command2")->click();
    QCOMPARE(m_seam->messages.size(), 1);
    QCOMPARE(m_db->scalar("Select 处理人 From 投诉信息处理").toString(), QStringLiteral("李四"));
    QCOMPARE(m_db->scalar("Select 处理状态 From 投诉信息").toString(), QStringLiteral("尚未受理"));
    QCOMPARE(grid(w, "MSFlexGrid1")->rows(), 1);
    QVERIFY(!ctl<QWidget>(w, "Picture5")->isVisible());
}

// A panel left open while another desk (the same position elsewhere) finished or passed the
// step on: the action writes nothing, says what happened, the lists show the present state
// and the panels of the departed step close.
void TestProcessingWindow::stalePanel_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("meanwhile");
    QTest::addColumn<QString>("message");
    const QStringList finished{
        "Update 投诉信息处理 Set 处理结束时间='2024-05-15 09:00:00', 处理人='李四', "
        "调查情况='李四查过' Where 顺序号=2",
        "Update 投诉信息 Set 处理状态='处理完成，等待答复'"};
    const QStringList passedOn{
        "Update 投诉信息处理 Set 处理结束时间='2024-05-15 09:00:00', 处理人='李四' Where 顺序号=2",
        ProcessingDb::step("00000001", 3, "D3", "6"),
        "Update 投诉信息 Set 处理状态='等待 保安部 处理'"};
    QTest::newRow("finish, finished elsewhere")
        << "finish" << finished << "编号为【00000001】的投诉已由其他工作站处理完成，不能再处理。";
    QTest::newRow("transfer, finished elsewhere")
        << "transfer" << finished << "编号为【00000001】的投诉已由其他工作站处理完成，不能再转呈。";
    QTest::newRow("finish, passed on elsewhere")
        << "finish" << passedOn << "编号为【00000001】的投诉已由其他工作站转到 保安部 处理，不能处理。";
    QTest::newRow("transfer, passed on elsewhere")
        << "transfer" << passedOn << "编号为【00000001】的投诉已由其他工作站转到 保安部 处理，不能转呈。";
}

void TestProcessingWindow::stalePanel() {
    QFETCH(QString, action);
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, message);
    QVERIFY(m_db->create({ProcessingDb::complaint("00000001", "等待 工程部 处理"),
                          store("00000001", 1, "D1", "1"), store("00000001", 2, "D2", "3")}));
    ProcessingWindow* w = open(QStringLiteral("3"));
    clickCell(grid(w, "MSFlexGrid1"), 1, 11);
    ctl<QPlainTextEdit>(w, "Text2(0)")->setPlainText(QStringLiteral("王五查过"));
    ctl<QPlainTextEdit>(w, "Text3(0)")->setPlainText(QStringLiteral("同意"));
    m_db->run(meanwhile);
    const QString before = snapshot();
    if (action == QLatin1String("finish"))
        ctl<QPushButton>(w, "Command2")->click();
    else
        sendTransfer(w);
    QCOMPARE(m_seam->texts(), QStringList{message});
    QCOMPARE(snapshot(), before);
    QVERIFY(!ctl<QWidget>(w, "Picture5")->isVisible());
    QVERIFY(!ctl<QWidget>(w, "Picture6")->isVisible());
    QCOMPARE(grid(w, "MSFlexGrid1")->rows(), 1);
    // reloaded: the step, closed by the position at the other desk, is among today's closed
    QCOMPARE(grid(w, "MSFlexGrid2")->rows(), 2);
}

// Two departments hold steps at once (older data); the holder of the lower one passes it on:
// its own step closes and the new one takes the next number after the highest.
void TestProcessingWindow::transferBelowAnotherOpenStep() {
    QVERIFY(m_db->create({ProcessingDb::complaint("00000001", "等待 工程部 处理"),
                          store("00000001", 1, "D1", "1"), store("00000001", 2, "D2", "3"),
                          store("00000001", 3, "D2", "4")}));
    ProcessingWindow* w = open(QStringLiteral("3"));
    clickCell(grid(w, "MSFlexGrid1"), 1, 11);
    ctl<QPlainTextEdit>(w, "Text3(0)")->setPlainText(QStringLiteral("请保安部协助"));
    sendTransfer(w);
    QVERIFY2(m_seam->messages.isEmpty(), qPrintable(m_seam->texts().join('|')));
    QVERIFY(!ctl<QWidget>(w, "Picture5")->isVisible());
    QCOMPARE(testdb::scalar(m_db->path(), "Select group_concat(顺序号 || 处理部门 || 处理岗位 || "
                          "Case When 处理结束时间 Is Null Then '开' Else '关' End, ',') From "
                          "(Select * From 投诉信息处理 Order By 顺序号)")
                 .toString(),
             QStringLiteral("1D11开,2D23关,3D24开,4D36开"));
    QCOMPARE(grid(w, "MSFlexGrid1")->rows(), 1);
}

// A step record that cannot be read is reported; no panel shows a half-loaded complaint.
void TestProcessingWindow::failedOpenIsReported() {
    QVERIFY(m_db->create({ProcessingDb::complaint("00000001"), store("00000001", 2, "D2", "3")}));
    ProcessingWindow* w = open(QStringLiteral("3"));
    clickCell(grid(w, "MSFlexGrid1"), 1, 11);
    QVERIFY(ctl<QWidget>(w, "Picture5")->isVisible());
    m_db->run({QStringLiteral("DROP TABLE 投诉资料")});
    clickCell(grid(w, "MSFlexGrid1"), 1, 11);
    QCOMPARE(m_seam->messages.size(), 1);
    QVERIFY(m_seam->messages.first().text.startsWith(QStringLiteral("错误号：")));
    QVERIFY(!ctl<QWidget>(w, "Picture5")->isVisible());
    // the window stays usable
    ctl<QPushButton>(w, "Command5")->click();
    QCOMPARE(grid(w, "MSFlexGrid1")->rows(), 2);
}

void TestProcessingWindow::panelsOnTheDesk_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1366 x 768") << QSize(1366, 598);
    QTest::newRow("1024 x 768") << QSize(1024, 598);
    QTest::newRow("1000 x 600") << QSize(1000, 430);
}

// The window as a maximised child of the main window on a desk's screen: every row of a
// page in view, the status-free lists' times and action word whole, the processing,
// transfer and detail panels with all their buttons inside the list area, the calendar
// gone with the tab.
void TestProcessingWindow::panelsOnTheDesk() {
    QFETCH(QSize, size);
    QStringList fixture;
    for (int i = 1; i <= 40; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        fixture << ProcessingDb::complaint(number, QStringLiteral("等待 工程部 处理"))
                << store(number, 2, "D2", "3");
    }
    QVERIFY(m_db->create(fixture));
    ProcessingDb::loginAs(QStringLiteral("3"));
    m_window = std::make_unique<ProcessingWindow>();
    m_window->resize(size);
    m_window->show();
    Platform::sendChildActivated(m_window.get());
    ProcessingWindow* w = m_window.get();
    const QRect area = w->listArea();
    controls::FlexGrid* pending = grid(w, "MSFlexGrid1");
    QCOMPARE(pending->rows() - 1, w->pendingList()->pageSize());
    QVERIFY(pending->visualRect(pending->model()->index(pending->rows() - 2, 0)).bottom() <
            pending->viewport()->height());
    const QFontMetrics metrics(pending->font());
    for (int r = 1; r < pending->rows(); ++r)
        for (int col : {0, 1, 4, 11})
            QVERIFY(pending->columnWidth(col) >=
                    metrics.horizontalAdvance(pending->textMatrix(r, col)) + 6);

    clickCell(pending, 1, 11);
    ctl<QPushButton>(w, "Command8")->click();
    clickLabel(ctl<QWidget>(w, "Label3"));
    for (const char* name : {"Picture5", "Picture6", "Picture3"}) {
        auto* panel = ctl<QWidget>(w, QString::fromLatin1(name));
        QVERIFY2(panel->isVisible(), name);
        QVERIFY2(area.contains(panel->geometry()), name);
        for (QPushButton* b : panel->findChildren<QPushButton*>())
            QVERIFY2(area.contains(QRect(b->mapTo(w, QPoint(0, 0)), b->size())),
                     qPrintable(b->objectName()));
    }
    // dragged by its background far to the lower right, the detail panel stays on the window
    auto* detail = ctl<QWidget>(w, "Picture3");
    const QPoint grip(detail->width() - 3, detail->height() - 3);
    QTest::mousePress(detail, Qt::LeftButton, {}, grip);
    QTest::mouseMove(detail, grip + QPoint(3000, 3000));
    QTest::mouseRelease(detail, Qt::LeftButton, {}, grip + QPoint(3000, 3000));
    QVERIFY(w->rect().contains(detail->geometry()));

    ctl<QPushButton>(w, "Command7(0)")->click();
    auto* calendar = ctl<QCalendarWidget>(w, "MonthView1");
    QVERIFY(calendar->isVisible());
    QVERIFY(w->rect().contains(calendar->geometry()));
    clickLabel(ctl<QWidget>(w, "Label2(1)"));
    QVERIFY(!calendar->isVisible());
}

// A date of the range that is none is said at 刷新, not again at every return to the window
// or after a finish; the completed list keeps the range it was read with.
void TestProcessingWindow::mistypedRangeSaidOnce() {
    QVERIFY(m_db->create({ProcessingDb::complaint("00000001"), store("00000001", 2, "D2", "3")}));
    ProcessingWindow* w = open(QStringLiteral("3"));
    ctl<QLineEdit>(w, "Text6(1)")->setText(QStringLiteral("五月"));
    ctl<QPushButton>(w, "Command5")->click();
    QCOMPARE(m_seam->messages.size(), 1);
    m_seam->clear();
    Platform::sendChildActivated(w);
    clickCell(grid(w, "MSFlexGrid1"), 1, 11);
    ctl<QPlainTextEdit>(w, "Text2(0)")->setPlainText(QStringLiteral("已查看"));
    ctl<QPlainTextEdit>(w, "Text3(0)")->setPlainText(QStringLiteral("已处理"));
    ctl<QPushButton>(w, "Command2")->click();
    QVERIFY2(m_seam->messages.isEmpty(), qPrintable(m_seam->texts().join('|')));
    QCOMPARE(column(grid(w, "MSFlexGrid2"), 1), QStringList{"00000001"});
}

QTEST_MAIN(TestProcessingWindow)
#include "tst_processingwindow.moc"
