// Every action applies only to the state its operator saw. Each case opens a complaint as a
// desk would (the status and last step it shows, or the operator's own step), lets another
// desk act on it through the stores, then sends the action: it is written when the complaint
// is still as seen, and otherwise writes nothing and says what happened.

#include "concurrency/deskactions.h"
#include "concurrency/deskfixture.h"
#include "data/lifecycle.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A fixed clock is passed to every action, so the writes do not depend on when the test runs.
const QDateTime kNow(QDate(2024, 5, 15), QTime(9, 30));

// Reads the first column of the first row through the shared connection, or an empty string when
// no row comes back.
QString scalar(const QString& sql) {
    const desk::Recordset rs = Connection::SharedConnection().query(sql);
    return rs.isEmpty() ? QString() : rs.text(0, 0);
}

// The open department step of a complaint (0 when none).
qint32 openDepartmentStep(const QString& number) {
    // 顺序号 > 1 skips the complaint's first step. Max over no rows gives NULL, which reads as empty
    // text and becomes 0 through toInt.
    return scalar(QStringLiteral("Select Max(ID) From 投诉信息处理 Where 投诉编号='%1' And 顺序号 > "
                                 "1 And 处理结束时间 Is Null")
                      .arg(number))
        .toInt();
}

// Another desk's action, through the stores; "finish" finishes the open department step.
void meanwhile(const QString& action, const QString& number) {
    // Voiding has no store action here, so it is written directly by setting 撤销时间.
    if (action == QLatin1String("void")) {
        Connection::SharedConnection().execute(
            QStringLiteral("Update 投诉信息 Set 撤销时间='2024-05-15 09:00:00' Where 投诉编号='%1'")
                .arg(number));
        return;
    }
    // Every other action goes through the stores against the step that is open at that moment. It
    // must report DONE, so a broken scene fails as such rather than as a guard result.
    const QString outcome = desktest::perform(action, number, openDepartmentStep(number));
    QVERIFY2(outcome.startsWith(QLatin1String("DONE")), qPrintable(action + ": " + outcome));
}

} // namespace

class TestActionGuards : public QObject {
    Q_OBJECT
private slots:
    void init();
    // Dropping the directory deletes the row's database, so each row starts from a fresh file made
    // in init.
    void cleanup() { m_dir.reset(); }
    void staleOrNot_data();
    void staleOrNot();
    void serverGetsEachBatchWhole();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

// Runs before every row. It builds the fixture file, connects the shared connection to it and logs
// in a desk clerk, so rows never see each other's writes.
void TestActionGuards::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    // 00000003 as a dispatch leaves it: waiting for the works department's step 2 (ID 32)
    m_file = testdb::create(m_dir->path(),
                            desktest::fixture() +
                                QStringList{QStringLiteral(
                                    "UPDATE 投诉信息 SET 处理状态='等待 工程 处理' WHERE "
                                    "投诉编号='00000003'")});
    // An empty path means the file could not be built.
    QVERIFY(!m_file.isEmpty());
    QVERIFY(Connection::ConnectDatabase(QString(), QString(), QString(), m_file));
    testdb::logInDeskClerk();
}

void TestActionGuards::staleOrNot_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("before");    // actions that set the scene, before it is seen
    QTest::addColumn<QStringList>("meanwhile"); // another desk's actions after it was seen
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("refusal");       // empty: written
    const QString no2 = QStringLiteral("编号为【00000002】的投诉");
    const QString no3 = QStringLiteral("编号为【00000003】的投诉");
    const QStringList none;

    QTest::newRow("reply, as seen") << "00000002" << none << none << "reply" << "";
    QTest::newRow("reply, dispatched meanwhile")
        << "00000002" << none << QStringList{"dispatch"} << "reply"
        << no2 + "已由其他工作站转到 保安部 处理，不能答复。";
    QTest::newRow("reply, dispatched and finished meanwhile")
        << "00000002" << none << QStringList{"dispatch", "finish"} << "reply"
        << no2 + "已由其他工作站转呈并已处理完成，请重新打开后再答复。";
    QTest::newRow("reply, replied meanwhile")
        << "00000002" << none << QStringList{"reply"} << "reply"
        << no2 + "已由其他工作站答复，不能再答复。";
    // The before actions run ahead of seenNow, so here the desk sees 00000003 with its department
    // step already finished.
    QTest::newRow("reply after the department finished, as seen")
        << "00000003" << QStringList{"finish"} << none << "reply" << "";
    QTest::newRow("reply, sent on again and finished meanwhile")
        << "00000003" << QStringList{"finish"} << QStringList{"dispatch", "finish"} << "reply"
        << no3 + "在您打开后已由其他工作站再次转呈并处理完成，请重新打开后再答复。";

    QTest::newRow("dispatch, as seen") << "00000002" << none << none << "dispatch" << "";
    QTest::newRow("dispatch, dispatched meanwhile")
        << "00000002" << none << QStringList{"dispatch"} << "dispatch"
        << no2 + "已由其他工作站转到 保安部 处理，不能转呈。";
    QTest::newRow("dispatch, replied meanwhile")
        << "00000002" << none << QStringList{"reply"} << "dispatch"
        << no2 + "已由其他工作站答复，不能再转呈。";
    QTest::newRow("dispatch after the department finished, as seen")
        << "00000003" << QStringList{"finish"} << none << "dispatch" << "";
    QTest::newRow("dispatch, sent on again and finished meanwhile")
        << "00000003" << QStringList{"finish"} << QStringList{"dispatch", "finish"} << "dispatch"
        << no3 + "在您打开后已由其他工作站再次转呈并处理完成，请重新打开后再转呈。";
    // Nothing happens meanwhile. The refusal comes from the seen state itself, with the department
    // still holding the complaint.
    QTest::newRow("dispatch while a department holds it")
        << "00000003" << none << none << "dispatch"
        << no3 + "已由其他工作站转到 工程 处理，不能转呈。";

    QTest::newRow("finish, as seen") << "00000003" << none << none << "finish" << "";
    QTest::newRow("finish, passed on meanwhile")
        << "00000003" << none << QStringList{"transfer"} << "finish"
        << no3 + "已由其他工作站转到 保安部 处理，不能处理。";
    QTest::newRow("finish, finished meanwhile")
        << "00000003" << none << QStringList{"finish"} << "finish"
        << no3 + "已由其他工作站处理完成，不能再处理。";
    QTest::newRow("transfer, as seen") << "00000003" << none << none << "transfer" << "";
    QTest::newRow("transfer, finished meanwhile")
        << "00000003" << none << QStringList{"finish"} << "transfer"
        << no3 + "已由其他工作站处理完成，不能再转呈。";

    QTest::newRow("accept, as seen") << "00000001" << none << none << "accept" << "";
    QTest::newRow("accept, accepted meanwhile")
        << "00000001" << none << QStringList{"accept"} << "accept"
        << "编号为【00000001】的投诉已由其他工作站受理，不能再次受理。";
    QTest::newRow("accept, voided meanwhile")
        << "00000001" << none << QStringList{"void"} << "accept"
        << "编号为【00000001】的投诉已由其他工作站作废，不能受理。";
}

void TestActionGuards::staleOrNot() {
    QFETCH(QString, number);
    QFETCH(QStringList, before);
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, action);
    QFETCH(QString, refusal);
    // Scene-setting actions run first, so they become part of what the desk sees.
    for (const QString& a : before)
        ::meanwhile(a, number);

    // what the operator's panel shows
    acceptance::AcceptanceStore desk;
    // Captures the status and last step the operator's panel would show; the drafts carry it so
    // each guard can compare against it.
    const desk::SeenState seen = desk.seenNow(number);
    // The department step that finish and transfer act on is also fixed at seeing time. After a
    // meanwhile finish or transfer, that step is no longer the open one.
    const qint32 ownStep = openDepartmentStep(number);

    for (const QString& a : meanwhile)
        ::meanwhile(a, number);
    // The snapshot is taken after the other desk's actions, so the comparison below covers only
    // the action under test.
    const QString beforeAction = desktest::snapshot(m_file);

    QString said;
    bool done = false;
    if (action == QLatin1String("reply") || action == QLatin1String("dispatch")) {
        acceptance::Result r;
        if (action == QLatin1String("reply")) {
            acceptance::ReplyDraft d{number, "查明", "已答复", "电话回复", "2024-05-16",
                                     true,   "",     "张三"};
            d.seen = seen;
            r = desk.reply(d);
        } else {
            acceptance::DispatchDraft d{number, "请复查", "D2 工程 维修部", "3 维修员 [王五]",
                                        "desk box"};
            d.seen = seen;
            r = desk.dispatch(d, kNow);
        }
        done = r.ok();
        said = r.message;
        // A draft that fails its own checks would be Refused. Stale rows must be stopped by the
        // guard and so come back with a different outcome.
        QVERIFY(r.outcome != acceptance::Outcome::Refused); // no check failed
    } else if (action == QLatin1String("accept")) {
        const acceptance::Result r = desk.accept(number, "D1", "1", kNow, kNow);
        done = r.ok();
        said = r.message;
    } else {
        processing::ProcessingStore works;
        processing::Outcome o;
        if (action == QLatin1String("finish")) {
            o = works.finish({number, ownStep, "查明", "结案", "王五", kNow}, &said);
        } else {
            o = works.transfer({number, ownStep, "请保安部处理", "D3 保安部", "3 维修员 [王五]",
                                "查明", "王五", kNow},
                               &said);
        }
        done = o == processing::Outcome::Done;
        // Invalid would mean a bad draft, not a stale state.
        QVERIFY(o != processing::Outcome::Invalid);
    }

    // A written action must change the file. A refusal must give the exact message and leave the
    // snapshot equal to the one taken before the action.
    if (refusal.isEmpty()) {
        QVERIFY2(done, qPrintable(said));
        QVERIFY(desktest::snapshot(m_file) != beforeAction);
    } else {
        QVERIFY(!done);
        QCOMPARE(said, refusal);
        QCOMPARE(desktest::snapshot(m_file), beforeAction);
    }
}

// SQL Server is sent each guarded batch as one text, the lock first, with the date-time
// columns known: nothing in the guards is refused or rewritten there.
void TestActionGuards::serverGetsEachBatchWhole() {
    // The batches are only built, never run, from a seen state of 已受理 with last step 1.
    desk::SeenState seen;
    seen.status = QStringLiteral("已受理");
    seen.lastStep = 1;
    acceptance::DispatchDraft dispatch{"00000002", "请复查", "D2 工程 维修部", "3 维修员 [王五]", ""};
    dispatch.seen = seen;
    acceptance::ReplyDraft reply{"00000002", "查明", "已答复", "电话回复", "2024-05-16",
                                 false,      "不满意", "张三"};
    reply.seen = seen;
    const processing::FinishDraft finish{"00000003", 32, "查明", "结案", "王五", kNow};
    const processing::TransferDraft transfer{"00000003", 32, "请保安部处理", "D3 保安部",
                                             "3 维修员 [王五]", "", "王五", kNow};
    // The dialect is given the date-time column names so it knows those columns when it rewrites a
    // batch for SQL Server.
    const auto server = desk::makeDialect(
        desk::Engine::SqlServer,
        QStringList{"受理时间", "撤销时间", "处理时间", "接受时间", "处理结束时间"});
    for (const QString& batch :
         {acceptance::acceptBatch("00000001", "D1", "1", kNow, kNow),
          acceptance::dispatchBatch(dispatch, kNow),
          acceptance::replyBatch(reply, acceptance::replyDateOf(reply.replyDate)),
          processing::finishBatch(finish), processing::transferBatch(transfer, 3)}) {
        QStringList sent;
        try {
            sent = server->statements(batch);
        } catch (const desk::DbError& e) {
            QFAIL(qPrintable(e.description));
        }
        // Exactly one statement means the dialect kept the guarded batch whole instead of
        // splitting it.
        QCOMPARE(sent.size(), 1);
        // Each batch must start with the no-op update of 投诉信息, the lock that comes before the
        // guard checks.
        QVERIFY2(sent.first().startsWith("Update 投诉信息 Set 处理状态 = 处理状态 Where"),
                 qPrintable(sent.first()));
    }
}

QTEST_GUILESS_MAIN(TestActionGuards)
#include "tst_actionguards.moc"
