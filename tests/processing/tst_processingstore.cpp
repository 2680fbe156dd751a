// The processing store on a small organisation: the queue and the completed list, the step
// record, finish and transfer with their checks and guards. No window.

#include "processing/processingstore.h"
#include "processingfixture.h"

#include <QtTest>

using processing::FinishDraft;
using processing::Outcome;
using processing::ProcessingStore;
using processing::TransferDraft;

namespace {

// Written by finish as '2024-05-15 16:20:05', which the queries below compare against.
const QDateTime kNow(QDate(2024, 5, 15), QTime(16, 20, 5));

QString value(ProcessingDb& db, const QString& sql) {
    return db.scalar(sql).toString();
}

// Keeps the list's order; callers that do not check order sort the result first.
QStringList numbers(const QVector<desk::ComplaintListRow>& rows) {
    QStringList out;
    for (const auto& r : rows)
        out << r.number;
    return out;
}

// The number and the sequence are pasted into the SQL, so only the fixture's own values are passed
// here.
qint32 stepId(ProcessingDb& db, const QString& number, int seq) {
    return db
        .scalar(QStringLiteral("Select ID From 投诉信息处理 Where 投诉编号='%1' And 顺序号=%2")
                    .arg(number)
                    .arg(seq))
        .toInt();
}

// Every row of the two complaint tables, to show that a refused action wrote nothing.
QString snapshot(ProcessingDb& db) {
    // Both tables are ordered on their keys and every column is joined with '|', so any changed,
    // added or removed row changes the string.
    QStringList out;
    for (const QString& sql :
         {QStringLiteral("Select * From 投诉信息 Order By 投诉编号"),
          QStringLiteral("Select * From 投诉信息处理 Order By 投诉编号, 顺序号, ID")}) {
        const desk::Recordset rs = db.db().query(sql);
        for (int r = 0; r < rs.size(); ++r)
            for (int c = 0; c < rs.fieldCount(); ++c)
                out << rs.text(r, c);
    }
    return out.join(QLatin1Char('|'));
}

} // namespace

class TestProcessingStore : public QObject {
    Q_OBJECT
private slots:
    // Seven complaints from 00000011 to 00000017, all waiting for engineering, each with its own
    // step layout: 11 has an open step 2 for D2/3; 12 has only a step 1; 13 belongs to position 4;
    // 14 to position 3 of D1; 15 was closed by 王五; 16 uses code A5 in D3; 17 has open steps for
    // D2/3 and D2/4.
    void init() {
        m_db = std::make_unique<ProcessingDb>();
        // c.arg(1) gives "00000011" and c.arg(7) gives "00000017".
        const QString c = QStringLiteral("0000001%1");
        QStringList fixture;
        for (int i = 1; i <= 7; ++i)
            fixture << ProcessingDb::complaint(c.arg(i), QStringLiteral("等待 工程部 处理"));
        fixture << ProcessingDb::step(c.arg(1), 1, "D1", "1")
                << ProcessingDb::step(c.arg(1), 2, "D2", "3")
                // accepted by the repairman's own department: step 1 is the desk's
                << ProcessingDb::step(c.arg(2), 1, "D2", "3")
                << ProcessingDb::step(c.arg(3), 1, "D1", "1")
                << ProcessingDb::step(c.arg(3), 2, "D2", "4")
                // the same position code in another department
                << ProcessingDb::step(c.arg(4), 1, "D1", "1")
                << ProcessingDb::step(c.arg(4), 2, "D1", "3")
                << ProcessingDb::step(c.arg(5), 1, "D1", "1")
                << ProcessingDb::step(c.arg(5), 2, "D2", "3", "2024-05-14 23:59:59", "王五",
                                      "转主管")
                // a position code that is no number
                << ProcessingDb::step(c.arg(6), 1, "D1", "1")
                << ProcessingDb::step(c.arg(6), 2, "D3", "A5")
                // two open department steps, the higher one the head of engineering's
                << ProcessingDb::step(c.arg(7), 1, "D1", "1")
                << ProcessingDb::step(c.arg(7), 2, "D2", "3")
                << ProcessingDb::step(c.arg(7), 3, "D2", "4");
        // If the database cannot be built, the failed check here stops the test function before it
        // runs against a half-built fixture.
        QVERIFY(m_db->create(fixture));
    }
    void cleanup() { m_db.reset(); }

    void pending_data() {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QStringList>("expected");
        // not 00000012 (step 1), 00000013 (another position), 00000014 (another
        // department), 00000015 (closed)
        QTest::newRow("repairman") << "3"
                                   << "D2" << QStringList{"00000011", "00000017"};
        QTest::newRow("code with letters") << "A5"
                                           << "D3" << QStringList{"00000016"};
        // Step 1 is never pending, even for position 1 of D1, whose step 1 is open in every
        // complaint but 12.
        QTest::newRow("desk sees no step 1") << "1"
                                             << "D1" << QStringList{};
        // A quote in the position code finds nothing, and the query still runs.
        QTest::newRow("quote in code") << "3'"
                                       << "D2" << QStringList{};
    }
    void pending() {
        QFETCH(QString, position);
        QFETCH(QString, department);
        QFETCH(QStringList, expected);
        // Sorted because pending gives no guaranteed order.
        QStringList got = numbers(ProcessingStore().pending(position, department));
        got.sort();
        QCOMPARE(got, expected);
    }

    void pendingRowFields() {
        // 00000016 is the only step held by A5 in D3. Its row carries the step's ID rather than
        // the complaint's, and the complaint's particulars as the fixture writes them.
        const auto rows = ProcessingStore().pending("A5", "D3");
        QCOMPARE(rows.size(), 1);
        const desk::ComplaintListRow& r = rows.first();
        QCOMPARE(r.id, stepId(*m_db, "00000016", 2));
        QCOMPARE(r.officeName, QStringLiteral("翠苑小区"));
        QCOMPARE(r.complainant, QStringLiteral("陈大文"));
        QCOMPARE(r.complaintTime, QStringLiteral("2024-05-10 09:30:00"));
        QCOMPARE(r.receiver, QStringLiteral("张三"));
        // A pending row has no end time and no status text.
        QVERIFY(r.handledTime.isEmpty());
        QVERIFY(r.status.isEmpty());
    }

    // Whole days: a step closed at any time of the last day counts.
    void completedRange_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("listed");
        // Step 2 of 00000015 closed at 23:59:59 on the 14th. A range ending on the 14th must still
        // include it, and one starting on the 14th must include it too; a range ending on the 13th
        // or starting on the 15th must not.
        QTest::newRow("last day, one second before midnight")
            << QDate(2024, 4, 14) << QDate(2024, 5, 14) << true;
        QTest::newRow("first day") << QDate(2024, 5, 14) << QDate(2024, 6, 1) << true;
        QTest::newRow("day before") << QDate(2024, 4, 14) << QDate(2024, 5, 13) << false;
        QTest::newRow("day after") << QDate(2024, 5, 15) << QDate(2024, 6, 15) << false;
    }
    void completedRange() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, listed);
        const auto rows = ProcessingStore().completed("3", "D2", from, to);
        QCOMPARE(numbers(rows), listed ? QStringList{"00000015"} : QStringList{});
        if (listed) {
            QCOMPARE(rows.first().handledTime, QStringLiteral("2024-05-14 23:59:59"));
            // The acceptance time is the step's own time as the fixture writes it, listed next to
            // the end time.
            QCOMPARE(rows.first().acceptanceTime, QStringLiteral("2024-05-10 10:00:00"));
        }
    }

    // The investigation is checked before the opinion, so with both empty the investigation's
    // message is the one given.
    void finishChecks_data() {
        QTest::addColumn<QString>("investigation");
        QTest::addColumn<QString>("opinion");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "必须输入调查或了解到的情况";
        QTest::newRow("opinion only") << ""
                                      << "已修复"
                                      << "必须输入调查或了解到的情况";
        QTest::newRow("investigation only") << "水管破裂"
                                            << ""
                                            << "必须输入您的意见";
    }
    void finishChecks() {
        QFETCH(QString, investigation);
        QFETCH(QString, opinion);
        QFETCH(QString, message);
        const QString before = snapshot(*m_db);
        QString said;
        // Step 2 of 00000017 is open, so only the text checks can refuse it.
        const FinishDraft d{
            "00000017", stepId(*m_db, "00000017", 2), investigation, opinion, "王五", kNow};
        QCOMPARE(ProcessingStore().finish(d, &said), Outcome::Invalid);
        QCOMPARE(said, message);
        QCOMPARE(snapshot(*m_db), before);
    }

    // Both open department steps are closed alike; the desk's step 1 stays open.
    void finishClosesEveryDepartmentStep() {
        // The draft names step 2 only. Step 3 is also an open D2 step of the same complaint, and
        // both must be closed.
        const FinishDraft d{"00000017",
                            stepId(*m_db, "00000017", 2),
                            "水管破裂，已更换",
                            "同意结案，费用由业主承担",
                            "王五",
                            kNow};
        QCOMPARE(ProcessingStore().finish(d), Outcome::Done);
        QCOMPARE(value(*m_db, "Select 处理状态 From 投诉信息 Where 投诉编号='00000017'"),
                 QStringLiteral("处理完成，等待答复"));
        // A count of 2 means steps 2 and 3 both took kNow, the operator and both texts.
        QCOMPARE(value(*m_db,
                       "Select Count(*) From 投诉信息处理 Where 投诉编号='00000017' And "
                       "顺序号>1 And 处理结束时间='2024-05-15 16:20:05' And 处理人='王五' "
                       "And 调查情况='水管破裂，已更换' And 处理意见='同意结案，费用由业主承担'"),
                 QStringLiteral("2"));
        // The desk's step 1 keeps a null end time.
        QVERIFY(m_db->scalar("Select 处理结束时间 From 投诉信息处理 Where 投诉编号='00000017' And "
                             "顺序号=1")
                    .isNull());
        // the closed step is now in the completed list of the day
        QCOMPARE(numbers(ProcessingStore().completed("3", "D2", kNow.date(), kNow.date())),
                 QStringList{"00000017"});
    }

    // A finish after someone else closed the operator's step writes nothing.
    void finishOfClosedStepIsRefused() {
        const QString before = snapshot(*m_db);
        QString said;
        // The fixture already closed step 2 of 00000015, so the finish is refused with a non-empty
        // message and nothing is written.
        const FinishDraft d{"00000015", stepId(*m_db, "00000015", 2), "x", "y", "王五", kNow};
        QCOMPARE(ProcessingStore().finish(d, &said), Outcome::StepClosed);
        QVERIFY(!said.isEmpty());
        QCOMPARE(snapshot(*m_db), before);
    }

    // Checked in the order reason, department, position. A department item of only a code, such as
    // "D2", counts as no department.
    void transferChecks_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("message");
        QTest::newRow("no reason") << ""
                                   << ""
                                   << ""
                                   << "请输入您转呈处理的原因";
        QTest::newRow("no department") << "请复核"
                                       << ""
                                       << "4 工程主管 [赵六]"
                                       << "请选择部门";
        QTest::newRow("department without name") << "请复核"
                                                 << "D2"
                                                 << "4 工程主管 [赵六]"
                                                 << "请选择部门";
        QTest::newRow("no position") << "请复核"
                                     << "D2 工程部"
                                     << ""
                                     << "请选择处理人";
    }
    void transferChecks() {
        QFETCH(QString, reason);
        QFETCH(QString, department);
        QFETCH(QString, position);
        QFETCH(QString, message);
        const QString before = snapshot(*m_db);
        QString said;
        // Step 2 of 00000011 is open, so only the checks can refuse the transfer.
        const TransferDraft d{"00000011", stepId(*m_db, "00000011", 2),
                              reason,     department,
                              position,   "查看现场",
                              "王五",     kNow};
        QCOMPARE(ProcessingStore().transfer(d, &said), Outcome::Invalid);
        QCOMPARE(said, message);
        QCOMPARE(snapshot(*m_db), before);
    }

    // Step 3 closed (null investigation, the reason as opinion), step 4 opened for the
    // chosen position, the status naming the department's first word; the new holder sees
    // it pending.
    void transferOpensNextStep() {
        // Step 3 is added for D2/4 and step 2 is closed, so position 4 holds the complaint's only
        // open department step.
        m_db->run({ProcessingDb::step("00000011", 3, "D2", "4")});
        m_db->run({"Update 投诉信息处理 Set 处理结束时间='2024-05-12 09:00:00' Where 投诉编号="
                   "'00000011' And 顺序号=2"});
        ProcessingDb::loginAs("4");
        // The draft's investigation is empty, and the closed step 3 is expected to hold null
        // rather than an empty string.
        const TransferDraft d{"00000011",
                              stepId(*m_db, "00000011", 3),
                              "夜间噪音，请保安部处理",
                              "D3 保安部 夜班组",
                              "6 安全主管 [钱七]",
                              "",
                              "赵六",
                              kNow};
        QCOMPARE(ProcessingStore().transfer(d), Outcome::Done);
        // The status is built from the department item "D3 保安部 夜班组": "等待 " + 保安部 + " 处理".
        QCOMPARE(value(*m_db, "Select 处理状态 From 投诉信息 Where 投诉编号='00000011'"),
                 QStringLiteral("等待 保安部 处理"));
        const desk::Recordset closed = m_db->db().query(
            "Select 调查情况, 处理结束时间, 处理意见, 处理人 From 投诉信息处理 Where 投诉编号="
            "'00000011' And 顺序号=3");
        QVERIFY(closed.isNull(0, "调查情况"));
        QCOMPARE(closed.text(0, "处理结束时间"), QStringLiteral("2024-05-15 16:20:05"));
        QCOMPARE(closed.text(0, "处理意见"), QStringLiteral("夜间噪音，请保安部处理"));
        QCOMPARE(closed.text(0, "处理人"), QStringLiteral("赵六"));
        const desk::Recordset opened = m_db->db().query(
            "Select 转呈原因, 处理部门, 处理岗位, 接受时间, 处理结束时间 From 投诉信息处理 Where "
            "投诉编号='00000011' And 顺序号=4");
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.text(0, "转呈原因"), QStringLiteral("夜间噪音，请保安部处理"));
        // Only the code before the first space is stored: "D3" from the department item and "6"
        // from "6 安全主管 [钱七]".
        QCOMPARE(opened.text(0, "处理部门"), QStringLiteral("D3"));
        QCOMPARE(opened.text(0, "处理岗位"), QStringLiteral("6"));
        QCOMPARE(opened.text(0, "接受时间"), QStringLiteral("2024-05-15 16:20:05"));
        QVERIFY(opened.isNull(0, "处理结束时间"));
        QCOMPARE(numbers(ProcessingStore().pending("6", "D3")), QStringList{"00000011"});
        // Position 4 keeps the fixture's 00000013 and 00000017 pending, while 00000011 moves to
        // its completed list for today.
        QStringList stillPending = numbers(ProcessingStore().pending("4", "D2"));
        stillPending.sort();
        QCOMPARE(stillPending, (QStringList{"00000013", "00000017"}));
        QCOMPARE(numbers(ProcessingStore().completed("4", "D2", kNow.date(), kNow.date())),
                 QStringList{"00000011"});
    }

    // Refused transfers write nothing and say why: a complaint without steps, a step someone
    // else closed (the message names where the complaint went).
    void transferGuards_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        // 00000099 has no rows at all, so stepId gives 0 and the transfer reports the complaint as
        // not accepted.
        QTest::newRow("no steps") << "00000099" << int(Outcome::NotAccepted)
                                  << "尚未受理，系统错误";
        QTest::newRow("closed by someone else")
            << "00000015" << int(Outcome::StepClosed)
            << "编号为【00000015】的投诉已由其他工作站转到 工程部 处理，不能转呈。";
    }
    void transferGuards() {
        QFETCH(QString, number);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        const QString before = snapshot(*m_db);
        QString said;
        const TransferDraft d{number,
                              stepId(*m_db, number, 2),
                              "请复核",
                              "D2 工程部",
                              "4 工程主管 [赵六]",
                              "x",
                              "王五",
                              kNow};
        // Compared as int because the data column stores the outcome as int.
        QCOMPARE(int(ProcessingStore().transfer(d, &said)), outcome);
        QCOMPARE(said, message);
        QCOMPARE(snapshot(*m_db), before);
    }

    // Two departments working in parallel (older data): the lower step's holder can still
    // pass it on. Its own step is closed by its identity, the next number follows the
    // highest, and the other department's step is left as it was.
    void transferBelowAnotherOpenStep() {
        // Step 2 of 00000017 is transferred while step 3 (D2/4) stays open above it.
        const TransferDraft d{"00000017",          stepId(*m_db, "00000017", 2),
                              "请保安部协助",      "D3 保安部 夜班组",
                              "6 安全主管 [钱七]", "阀门已关",
                              "王五",              kNow};
        QCOMPARE(ProcessingStore().transfer(d), Outcome::Done);
        // Four rows: the new step takes 4, one past the highest step 3, and not 3 from the step
        // being closed.
        QCOMPARE(value(*m_db, "Select Count(*) From 投诉信息处理 Where 投诉编号='00000017'"),
                 QStringLiteral("4"));
        // The step that is closed is step 2, the one named by its ID, and it takes the draft's
        // investigation.
        QCOMPARE(value(*m_db, "Select 调查情况 From 投诉信息处理 Where 投诉编号='00000017' And "
                              "顺序号=2 And 处理结束时间 Is Not Null"),
                 QStringLiteral("阀门已关"));
        // The other department's step 3 is still open.
        QVERIFY(m_db->scalar("Select 处理结束时间 From 投诉信息处理 Where 投诉编号='00000017' And "
                             "顺序号=3")
                    .isNull());
        QCOMPARE(value(*m_db, "Select 处理部门 From 投诉信息处理 Where 投诉编号='00000017' And "
                              "顺序号=4 And 处理结束时间 Is Null"),
                 QStringLiteral("D3"));
        QCOMPARE(value(*m_db, "Select 处理状态 From 投诉信息 Where 投诉编号='00000017'"),
                 QStringLiteral("等待 保安部 处理"));
    }

    // Two transfers of one step read the same highest number; the one written second finds
    // the step closed and the number taken, and writes nothing.
    void simultaneousTransfersMakeOneStep() {
        // Both batches are built with 3 as the next number, as if both transfers had read highest
        // step 2 before either wrote.
        const qint32 step = stepId(*m_db, "00000011", 2);
        const TransferDraft first{"00000011",          step, "请主管复核", "D2 工程部",
                                  "4 工程主管 [赵六]", "",   "王五",       kNow};
        TransferDraft second = first;
        second.departmentItem = "D3 保安部 夜班组";
        second.positionItem = "6 安全主管 [钱七]";
        desk::SqlConnection& db = m_db->db();
        // The first batch writes rows; the second then affects none and leaves the snapshot
        // unchanged, so it is refused as a whole.
        QVERIFY(db.execute(processing::transferBatch(first, 3)) > 0);
        const QString after = snapshot(*m_db);
        QCOMPARE(db.execute(processing::transferBatch(second, 3)), 0);
        QCOMPARE(snapshot(*m_db), after);
        // Exactly one step 3 exists, and it is the first transfer's.
        QCOMPARE(value(*m_db,
                       "Select Count(*) From 投诉信息处理 Where 投诉编号='00000011' And 顺序号=3"),
                 QStringLiteral("1"));
        // The status is still the first transfer's engineering department, not the second's
        // security department.
        QCOMPARE(value(*m_db, "Select 处理状态 From 投诉信息 Where 投诉编号='00000011'"),
                 QStringLiteral("等待 工程部 处理"));
    }

    // A step number taken by a dispatch between the read and the write: nothing written,
    // the operator's step stays open.
    void numberTakenMeanwhileIsRefused() {
        // Step 3 is taken before the batch is built with 3 as its number, so the batch must fail
        // and step 2 must stay open.
        m_db->run({ProcessingDb::step("00000011", 3, "D2", "4")});
        const QString before = snapshot(*m_db);
        const TransferDraft d{"00000011",
                              stepId(*m_db, "00000011", 2),
                              "请复核",
                              "D3 保安部 夜班组",
                              "6 安全主管 [钱七]",
                              "",
                              "王五",
                              kNow};
        QCOMPARE(m_db->db().execute(processing::transferBatch(d, 3)), 0);
        QCOMPARE(snapshot(*m_db), before);
    }

    void stepRecord() {
        // Complaint 00000018 has only this step: no end time, so it is open, with opinion 先换阀门 and
        // investigation 阀门老化.
        m_db->run({ProcessingDb::step("00000018", 2, "D2", "3", "", "", "先换阀门", "阀门老化")});
        const auto record = ProcessingStore().stepRecord(stepId(*m_db, "00000018", 2));
        QVERIFY(record.found && record.open);
        QCOMPARE(record.investigation, QStringLiteral("阀门老化"));
        QCOMPARE(record.opinion, QStringLiteral("先换阀门"));
        // Step 2 of 00000011 has neither text written, so both come back empty.
        const auto transferred = ProcessingStore().stepRecord(stepId(*m_db, "00000011", 2));
        QVERIFY(transferred.investigation.isEmpty() && transferred.opinion.isEmpty());
    }

    // Investigation files of every department, not the complainant's.
    void investigationFiles() {
        // Two investigation files for 00000011 come from different uploaders. One file is the
        // complainant's and one belongs to 00000012; only the first two may be listed.
        m_db->run({"INSERT INTO 投诉资料 (投诉编号, 类型, 文件名, CZYDH) VALUES "
                   "('00000011','调查处理','现场.jpg','E03'), ('00000011','投诉人提交','照片.jpg',"
                   "'E01'), ('00000011','调查处理','报价.xlsx','E05'), ('00000012','调查处理',"
                   "'别的.doc','E03')"});
        const auto files = ProcessingStore().investigationFiles("00000011");
        QCOMPARE(files.size(), 2);
        QCOMPARE(files[0].fileName, QStringLiteral("现场.jpg"));
        QCOMPARE(files[0].uploader, QStringLiteral("E03"));
        QCOMPARE(files[1].fileName, QStringLiteral("报价.xlsx"));
        // Listed in ID order, which is their insertion order here.
        QVERIFY(files[1].id > files[0].id);
    }

private:
    std::unique_ptr<ProcessingDb> m_db;
};

QTEST_MAIN(TestProcessingStore)
#include "tst_processingstore.moc"
