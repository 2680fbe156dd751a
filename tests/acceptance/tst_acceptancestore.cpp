// The acceptance desk's statements on a real SQLite database, without a window: the three
// lists, acceptance with its guard, dispatch, the processing record and the reply.

#include "acceptance/acceptancestore.h"
#include "acceptancefixture.h"

using namespace acceptance;
using acceptancetest::complaint;

namespace {
const QDateTime kAt(QDate(2024, 5, 15), QTime(10, 7, 42));
const QDateTime kLater(QDate(2024, 5, 15), QTime(10, 7, 43));

// Keeps the list's order, so each comparison checks both which complaints come back and in what
// order.
QStringList numbers(const QVector<desk::ComplaintListRow>& rows) {
    QStringList out;
    for (const auto& r : rows)
        out << r.number;
    return out;
}
} // namespace

class TestAcceptanceStore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pendingListOnlyOpenComplaintsOfTheDesk();
    void acceptOpensStepOneOnce();
    void dispatchChecks_data();
    void dispatchChecks();
    void dispatchWritesNextStep_data();
    void dispatchWritesNextStep();
    void dispatchWithoutStepIsRefused();
    void inProcessKeepsDispatchedComplaint();
    void processedListCoversBothEndsOfTheRange();
    void replyChecks_data();
    void replyChecks();
    void replyCloses_data();
    void replyCloses();
    void replyTwiceWritesOnce();
    void processingRecordWithMissingParts();

private:
    // Desk D1, position 1: the complaint's acceptance time becomes kAt and step 1 opens at kLater.
    void accept(const QString& number) {
        QVERIFY(m_store.accept(number, "D1", "1", kAt, kLater).ok());
    }
    // Drafts as a panel opened now would send them.
    DispatchDraft draft(const QString& investigation = QString()) {
        DispatchDraft d{"00000001", "请工程部处理", "D2 工程 维修部", "3 维修员 [王五]",
                        investigation};
        d.seen = m_store.seenNow(d.number);
        return d;
    }
    // Fields in order: investigation, answer, method, reply date, satisfied, reason when
    // unsatisfied, and the handler written to step 1.
    ReplyDraft reply(bool satisfied) {
        ReplyDraft r{"00000001", "灯已修好", "已电话告知", "电话回复", "2024-05-16",
                     satisfied,  "仍有意见", "张三"};
        r.seen = m_store.seenNow(r.number);
        return r;
    }
    // The department holding step 2 finishes it.
    void departmentFinishes(const QString& investigation) {
        // Closes every open step numbered above 1 with the given findings, then sets the complaint
        // to wait for the desk's reply, which is what reply and a further dispatch expect.
        Connection::SharedConnection().execute(
            "Update 投诉信息处理 Set 处理结束时间='2024-05-15 12:00:00', 调查情况='" +
            investigation + "' Where 投诉编号='00000001' And 处理结束时间 Is Null And 顺序号 > 1");
        Connection::SharedConnection().execute(
            "Update 投诉信息 Set 处理状态='处理完成，等待答复' Where 投诉编号='00000001'");
    }

    std::unique_ptr<acceptancetest::AcceptanceDb> m_db;
    AcceptanceStore m_store;
};

// Only 1 and 5 are open complaints of the desk: 2 is voided by its 撤销时间, 3 already has an
// acceptance time, and 4 belongs to D2.
void TestAcceptanceStore::init() {
    m_db = std::make_unique<acceptancetest::AcceptanceDb>();
    QVERIFY(m_db->create({
        complaint("00000001", "D1", "微信"),
        complaint("00000002", "D1", "电话", "撤销时间", "'2024-05-14 10:00:00'"),
        complaint("00000003", "D1", "电话", "受理时间", "'2024-05-14 10:00:00'"),
        complaint("00000004", "D2", "电话"),
        complaint("00000005", "D1", "App"),
    }));
}

void TestAcceptanceStore::cleanup() {
    m_db.reset();
}

void TestAcceptanceStore::pendingListOnlyOpenComplaintsOfTheDesk() {
    // The office name comes from 设置管理处 by office code G01; each channel's user name column is
    // carried on every row.
    const auto rows = m_store.pending("D1");
    QCOMPARE(numbers(rows), QStringList({"00000001", "00000005"}));
    QCOMPARE(rows[0].officeName, QStringLiteral("翠苑小区"));
    QCOMPARE(rows[0].complaintTime, QStringLiteral("2024-05-14 09:30:00"));
    QCOMPARE(rows[0].messagingName, QStringLiteral("微信用户"));
    QCOMPARE(rows[1].appName, QStringLiteral("App用户"));
    QVERIFY(rows[0].id > 0);
}

void TestAcceptanceStore::acceptOpensStepOneOnce() {
    accept("00000001");
    QCOMPARE(m_db->rows("Select 处理状态, 受理时间 From 投诉信息 Where 投诉编号='00000001'"),
             QStringLiteral("已受理|2024-05-15 10:07:42"));
    const QString step = "Select 处理部门, 处理岗位, 顺序号, 接受时间, 处理结束时间 From 投诉信息处理";
    QCOMPARE(m_db->rows(step), QStringLiteral("D1|1|1|2024-05-15 10:07:43|~"));

    // A second desk accepting the same complaint finds it accepted and writes nothing.
    const Result again = m_store.accept("00000001", "D1", "2", kLater.addSecs(60), kLater);
    QCOMPARE(again.outcome, Outcome::Conflict);
    QVERIFY(again.message.contains("00000001"));
    QCOMPARE(m_db->rows(step), QStringLiteral("D1|1|1|2024-05-15 10:07:43|~"));
    QCOMPARE(m_db->rows("Select 受理时间 From 投诉信息 Where 投诉编号='00000001'"),
             QStringLiteral("2024-05-15 10:07:42"));
    // Nor is a voided complaint accepted.
    QCOMPARE(m_store.accept("00000002", "D1", "1", kAt, kAt).outcome, Outcome::Conflict);
    QCOMPARE(m_db->rows("Select count(*) From 投诉信息处理"), QStringLiteral("1"));
    QCOMPARE(numbers(m_store.pending("D1")), QStringList{"00000005"});
}

// In each row only one field is bad, except the third, where the position "3 维修员 []" is also odd;
// its department message shows that the department is checked before the position. A code missing
// before the first blank counts as no choice.
void TestAcceptanceStore::dispatchChecks_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("message");
    QTest::newRow("no reason") << "" << "D2 工程" << "3 维修员 [王五]" << "请输入您转呈处理的原因";
    QTest::newRow("no department") << "原因" << "" << "3 维修员 [王五]" << "请选择部门";
    QTest::newRow("department not code and name") << "原因" << "D2" << "3 维修员 []" << "请选择部门";
    QTest::newRow("no position") << "原因" << "D2 工程" << "" << "请选择处理人";
    QTest::newRow("position not code and name") << "原因" << "D2 工程" << " 维修员" << "请选择处理人";
}

void TestAcceptanceStore::dispatchChecks() {
    QFETCH(QString, reason);
    QFETCH(QString, department);
    QFETCH(QString, position);
    QFETCH(QString, message);
    // The refused dispatch adds no step and leaves the status at 已受理.
    accept("00000001");
    const Result r = m_store.dispatch({"00000001", reason, department, position, ""}, kAt);
    QCOMPARE(r.outcome, Outcome::Refused);
    QCOMPARE(r.message, message);
    QCOMPARE(m_db->rows("Select count(*) From 投诉信息处理"), QStringLiteral("1"));
    QCOMPARE(m_db->rows("Select 处理状态 From 投诉信息 Where 投诉编号='00000001'"),
             QStringLiteral("已受理"));
}

// An empty investigation is stored as Null rather than as an empty string; a quote is stored as
// typed.
void TestAcceptanceStore::dispatchWritesNextStep_data() {
    QTest::addColumn<QString>("investigation");
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty investigation writes Null") << "" << "~";
    QTest::newRow("investigation with a quote") << "现场'灯坏" << "现场'灯坏";
}

void TestAcceptanceStore::dispatchWritesNextStep() {
    QFETCH(QString, investigation);
    QFETCH(QString, stored);
    accept("00000001");
    // Step 2 opens at the time passed to dispatch, and the investigation lands in the desk's step
    // 1.
    QVERIFY(m_store.dispatch(draft(investigation), kLater).ok());
    // The status names the department by the first word of its name.
    QCOMPARE(m_db->rows("Select 处理状态 From 投诉信息 Where 投诉编号='00000001'"),
             QStringLiteral("等待 工程 处理"));
    QCOMPARE(m_db->rows("Select 顺序号, 处理部门, 处理岗位, 转呈原因, 接受时间, 处理结束时间, 调查情况 "
                        "From 投诉信息处理 Order By 顺序号"),
             QStringLiteral("1|D1|1|~|2024-05-15 10:07:43|~|%1;"
                            "2|D2|3|请工程部处理|2024-05-15 10:07:43|~|~")
                 .arg(stored));

    // Once the department finished, the next dispatch opens step 3 and writes the desk's
    // box to the desk's own step 1: the department's findings stay as it wrote them.
    departmentFinishes("水管破裂");
    // This dispatch goes to D3, whose name has no blank, so its whole name appears in the status;
    // the new step is numbered 3, one past the last.
    DispatchDraft next = draft("复查");
    next.departmentItem = "D3 保安部";
    next.positionItem = "2 主管 [李四]";
    QVERIFY(m_store.dispatch(next, kLater).ok());
    QCOMPARE(m_db->rows("Select 顺序号, 处理部门, 调查情况 From 投诉信息处理 Order By 顺序号"),
             QStringLiteral("1|D1|复查;2|D2|水管破裂;3|D3|~"));
    QCOMPARE(m_db->rows("Select 处理状态 From 投诉信息 Where 投诉编号='00000001'"),
             QStringLiteral("等待 保安部 处理"));
}

// Without an accepted step 1, dispatch reports Conflict, writes no step and leaves the status at
// 尚未受理.
void TestAcceptanceStore::dispatchWithoutStepIsRefused() {
    const Result r = m_store.dispatch(draft(), kAt);
    QCOMPARE(r.outcome, Outcome::Conflict);
    QCOMPARE(r.message, QStringLiteral("尚未受理，系统错误"));
    QCOMPARE(m_db->rows("Select count(*) From 投诉信息处理"), QStringLiteral("0"));
    QCOMPARE(m_db->rows("Select 处理状态 From 投诉信息 Where 投诉编号='00000001'"),
             QStringLiteral("尚未受理"));
}

// Accepted complaints of the desk stay in process after being dispatched. D2 has none, because
// complaint 00000004 was never accepted.
void TestAcceptanceStore::inProcessKeepsDispatchedComplaint() {
    accept("00000001");
    accept("00000005");
    QVERIFY(m_store.dispatch(draft("查过"), kLater).ok());
    const auto rows = m_store.inProcess("D1");
    QCOMPARE(numbers(rows), QStringList({"00000001", "00000005"}));
    QCOMPARE(rows[0].status, QStringLiteral("等待 工程 处理"));
    QCOMPARE(rows[0].investigation, QStringLiteral("查过"));
    QCOMPARE(rows[0].acceptanceTime, QStringLiteral("2024-05-15 10:07:42"));
    QCOMPARE(rows[1].status, QStringLiteral("已受理"));
    QVERIFY(m_store.inProcess("D2").isEmpty());
}

// Step 1 of each complaint ended at 16:30 on the 9th, 10th, 20th and 21st. The range from the 10th
// to the 20th takes both end days whole, so 3 and 5 are listed, and 16:30 on the 20th still
// counts.
void TestAcceptanceStore::processedListCoversBothEndsOfTheRange() {
    const QStringList days = {"2024-05-09", "2024-05-10", "2024-05-20", "2024-05-21"};
    const QStringList list = {"00000001", "00000003", "00000005", "00000006"};
    QStringList extra;
    for (int i = 0; i < 4; ++i) {
        extra << QStringLiteral("INSERT INTO 投诉信息处理 (投诉编号, 顺序号, 处理部门, 处理结束时间) "
                                "VALUES ('%1', 1, 'D1', '%2 16:30:00')")
                     .arg(list[i], days[i]);
    }
    for (const QString& no : {"00000001", "00000003", "00000005"})
        extra << complaint(no, "D1", "电话");
    // Only 00000006 has 结果满意度 1; the list shows it as "√" and shows nothing for a null value.
    extra << complaint("00000006", "D1", "电话", "结果满意度", "1");
    QVERIFY(m_db->create(extra));
    const auto rows = m_store.processed("D1", QDate(2024, 5, 10), QDate(2024, 5, 20));
    QCOMPARE(numbers(rows), QStringList({"00000003", "00000005"}));
    QVERIFY(m_store.inProcess("D1").isEmpty());
    const auto all = m_store.processed("D1", QDate(2024, 5, 1), QDate(2024, 5, 31));
    QCOMPARE(all.last().satisfied, QStringLiteral("√"));
    QCOMPARE(all.first().satisfied, QString());
}

// Checks run in the order investigation, answer, reason (only when unsatisfied), then date. A
// blank date counts as none, and a text that is not a date, or an impossible day, is quoted back
// in the message.
void TestAcceptanceStore::replyChecks_data() {
    QTest::addColumn<QString>("investigation");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("satisfied");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::newRow("no investigation") << "" << "答" << true << "" << "2024-05-16" << "必须输入调查情况";
    QTest::newRow("no answer") << "查" << "" << true << "" << "2024-05-16" << "必须输入答复";
    QTest::newRow("unsatisfied without reason")
        << "查" << "答" << false << "" << "2024-05-16" << "必须输入不满意的原因";
    QTest::newRow("no date") << "查" << "答" << true << "" << " " << "请输入答复的日期";
    QTest::newRow("no date but a text")
        << "查" << "答" << true << "" << "明天" << "答复的日期“明天”不是有效的日期";
    QTest::newRow("impossible day")
        << "查" << "答" << true << "" << "2024-02-30" << "答复的日期“2024-02-30”不是有效的日期";
}

void TestAcceptanceStore::replyChecks() {
    QFETCH(QString, investigation);
    QFETCH(QString, answer);
    QFETCH(bool, satisfied);
    QFETCH(QString, reason);
    QFETCH(QString, date);
    QFETCH(QString, message);
    // The complaint is only accepted; a refused reply leaves the status, the reply time and step
    // 1's end time as they were.
    accept("00000001");
    const Result r = m_store.reply(
        {"00000001", investigation, answer, "电话回复", date, satisfied, reason, "张三"});
    QCOMPARE(r.outcome, Outcome::Refused);
    QCOMPARE(r.message, message);
    QCOMPARE(m_db->rows("Select 处理状态, 处理时间 From 投诉信息 Where 投诉编号='00000001'"),
             QStringLiteral("已受理|~"));
    QCOMPARE(m_db->rows("Select 处理结束时间 From 投诉信息处理"), QStringLiteral("~"));
}

// A satisfied reply keeps the complaint's existing reason; an unsatisfied one overwrites it. An
// empty method is stored as an empty string, not as Null.
void TestAcceptanceStore::replyCloses_data() {
    QTest::addColumn<bool>("satisfied");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("complaintRow");
    QTest::newRow("satisfied leaves the reason") << true << "电话回复"
                                                 << "处理完成|已电话告知|2024-05-16 00:00:00|电话回复|1|旧意见";
    QTest::newRow("unsatisfied writes the reason, empty method") << false << ""
                                                  << "处理完成|已电话告知|2024-05-16 00:00:00||0|仍有意见";
}

void TestAcceptanceStore::replyCloses() {
    QFETCH(bool, satisfied);
    QFETCH(QString, method);
    QFETCH(QString, complaintRow);
    // A new database whose complaint already carries the reason 旧意见, so the satisfied row can show
    // that the reason is kept.
    QVERIFY(m_db->create({complaint("00000001", "D1", "微信", "原因", "'旧意见'")}));
    accept("00000001");
    QVERIFY(m_store.dispatch(draft(), kLater).ok());
    departmentFinishes("换了灯泡");
    ReplyDraft r = reply(satisfied);
    r.method = method;
    // A date with slashes and no leading zeros is accepted and stored as midnight of 2024-05-16.
    r.replyDate = "2024/5/16";
    QVERIFY(m_store.reply(r).ok());
    QCOMPARE(m_db->rows("Select 处理状态, 答复内容, 处理时间, 答复方式, 结果满意度, 原因 From 投诉信息"),
             complaintRow);
    // Step 1 closed; the department's step left as it was.
    QCOMPARE(m_db->rows("Select 顺序号, 调查情况, 处理结果, 处理结束时间, 处理人 From 投诉信息处理 "
                        "Order By 顺序号"),
             QStringLiteral("1|灯已修好|已电话告知|2024-05-16 00:00:00|张三;"
                            "2|换了灯泡|~|2024-05-15 12:00:00|~"));
    // The closed complaint leaves the in-process list and is found by the reply day, which became
    // step 1's end time.
    QVERIFY(m_store.inProcess("D1").isEmpty());
    QCOMPARE(numbers(m_store.processed("D1", QDate(2024, 5, 16), QDate(2024, 5, 16))),
             QStringList{"00000001"});
}

// The second draft's seen value is taken before the first reply is written; when that draft is
// sent later, it is refused with Conflict, and every stored value is still the first reply's.
void TestAcceptanceStore::replyTwiceWritesOnce() {
    accept("00000001");
    // a second desk opened the same complaint before the first one replied
    ReplyDraft second = reply(false);
    QVERIFY(m_store.reply(reply(true)).ok());
    second.answer = "第二次答复";
    second.replyDate = "2024-05-18";
    const Result r = m_store.reply(second);
    QCOMPARE(r.outcome, Outcome::Conflict);
    QCOMPARE(r.message, QStringLiteral("编号为【00000001】的投诉已由其他工作站答复，不能再答复。"));
    QCOMPARE(m_db->rows("Select 答复内容, 处理时间, 结果满意度 From 投诉信息 Where 投诉编号='00000001'"),
             QStringLiteral("已电话告知|2024-05-16 00:00:00|1"));
    QCOMPARE(m_db->rows("Select 处理结果, 处理结束时间 From 投诉信息处理"),
             QStringLiteral("已电话告知|2024-05-16 00:00:00"));
}

// The complaint has reply fields but no processing step. Of the three files, the one belonging to
// 00000009 is left out, and the other two come back in insertion order with type, name and
// uploader code.
void TestAcceptanceStore::processingRecordWithMissingParts() {
    QVERIFY(m_db->create({
        complaint("00000001", "D1", "微信", "处理时间, 结果满意度, 答复内容",
                  "'2024-05-16 00:00:00', 0, '答'"),
        "INSERT INTO 投诉资料 (投诉编号, 类型, 文件名, CZYDH) VALUES ('00000001', '投诉人提交', "
        "'a.jpg', 'E02'), ('00000001', '调查处理', 'b.pdf', 'E01'), ('00000009', '调查处理', "
        "'c.pdf', 'E01')",
    }));
    // No step 1 at all: an empty investigation, every file with its type, the reply fields.
    const ProcessingRecord r = m_store.processingRecord("00000001");
    QVERIFY(!r.stepOneFound);
    QCOMPARE(r.lastStep, 0);
    QCOMPARE(r.investigation, QString());
    QCOMPARE(r.attachments.size(), 2);
    QCOMPARE(r.attachments[0].type, QStringLiteral("投诉人提交"));
    QCOMPARE(r.attachments[1].fileName, QStringLiteral("b.pdf"));
    QCOMPARE(r.attachments[1].uploader, QStringLiteral("E01"));
    QCOMPARE(r.replyTime, QStringLiteral("2024-05-16 00:00:00"));
    QVERIFY(!r.satisfied);
    // No open step: no department.
    QCOMPARE(m_store.currentDepartmentName("00000001"), QString());
    // An unknown number is reported through complaintFound, not as an empty record.
    QVERIFY(!m_store.processingRecord("99999999").complaintFound);

    accept("00000001"); // the acceptance time is null in this fixture
    // Acceptance opens step 1, and each dispatch raises the last step by one. The open step's
    // department name is read in full, blank included.
    QCOMPARE(m_store.processingRecord("00000001").lastStep, 1);
    QVERIFY(m_store.dispatch(draft(), kLater).ok());
    QCOMPARE(m_store.processingRecord("00000001").lastStep, 2);
    QCOMPARE(m_store.currentDepartmentName("00000001"), QStringLiteral("工程 维修部"));
}

QTEST_GUILESS_MAIN(TestAcceptanceStore)
#include "tst_acceptancestore.moc"
