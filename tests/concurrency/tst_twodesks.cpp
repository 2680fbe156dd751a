// Two desks acting on the same data at the same moment, each in its own process on one
// SQLite file: the database keeps exactly one effect, the other desk gets a clear message,
// and nothing is half-written. A lock held longer than the wait gives a message, and the
// action goes through once the lock is gone.

#include "../common/testdb.h"
#include "data/connection.h"
#include "deskfixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

QString actorProgram() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/deskactor");
}

QString one(const QString& file, const QString& sql) {
    return testdb::scalar(file, sql).toString();
}

} // namespace

class TestTwoDesks : public QObject {
    Q_OBJECT

    // Starts one actor per argument list, lets them all go at once and returns each one's
    // outcome line.
    QStringList race(const QList<QStringList>& actors, const QString& goFile);

private slots:
    void atTheSameMoment_data();
    void atTheSameMoment();
    void replyAndDispatchAtOnce();
    void lockHeldLongerThanTheWait();
};

QStringList TestTwoDesks::race(const QList<QStringList>& actors, const QString& goFile) {
    QFile::remove(goFile);
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList& args : actors) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(actorProgram(), args + QStringList{QStringLiteral("--go"), goFile});
        processes.push_back(std::move(p));
    }
    QStringList out;
    for (auto& p : processes) {
        QByteArray ready;
        while (!ready.contains("\n") && p->waitForReadyRead(20000))
            ready += p->readLine();
        if (!ready.startsWith("READY")) {
            out << QStringLiteral("NOT READY ") + QString::fromUtf8(ready + p->readAll());
            p->kill();
        }
    }
    QFile go(goFile);
    go.open(QIODevice::WriteOnly);
    go.close();
    for (auto& p : processes) {
        if (!p->waitForFinished(30000))
            p->kill();
        out << QString::fromUtf8(p->readAllStandardOutput()).trimmed();
    }
    return out;
}

void TestTwoDesks::atTheSameMoment_data() {
    QTest::addColumn<QStringList>("actor"); // employee, action, complaint, step
    QTest::addColumn<int>("fewestDone");    // how many of the two may take effect
    QTest::addColumn<int>("mostDone");
    // what the database holds afterwards, each query's value (as text) to be "ok"; %1 is
    // the number of desks whose action took effect
    QTest::addColumn<QStringList>("checks");

    const QString noDuplicateStep = QStringLiteral(
        "SELECT CASE WHEN Count(*) = Count(DISTINCT 投诉编号 || '/' || 顺序号) THEN 'ok' END "
        "FROM 投诉信息处理");
    QTest::newRow("two receptions save")
        << QStringList{"E01", "reception"} << 2 << 2
        << QStringList{
               "SELECT CASE WHEN Count(*) = 5 AND Count(DISTINCT 投诉编号) = 5 AND "
               "Count(DISTINCT 流水号) = 5 THEN 'ok' END FROM 投诉信息",
               "SELECT CASE WHEN Count(*) = 2 THEN 'ok' END FROM 投诉信息 WHERE 投诉人='陈先生' "
               "AND 投诉内容='楼道灯坏了' AND 处理状态='尚未受理'"};
    QTest::newRow("two accepts of one complaint")
        << QStringList{"E01", "accept", "00000001"} << 1 << 1
        << QStringList{
               "SELECT CASE WHEN Count(*) = 1 AND Max(顺序号) = 1 THEN 'ok' END FROM 投诉信息处理 "
               "WHERE 投诉编号='00000001'",
               "SELECT CASE WHEN 处理状态 = '已受理' AND 受理时间 IS NOT NULL THEN 'ok' END FROM "
               "投诉信息 WHERE 投诉编号='00000001'"};
    // Whichever way they meet, one dispatch gets the step: the other desk either saw the
    // complaint before it was dispatched (stale) or finds a department holding it.
    QTest::newRow("two dispatches of one complaint")
        << QStringList{"E01", "dispatch", "00000002"} << 1 << 1
        << QStringList{noDuplicateStep,
                       "SELECT CASE WHEN Count(*) = 1 + %1 THEN 'ok' END FROM 投诉信息处理 WHERE "
                       "投诉编号='00000002'",
                       "SELECT CASE WHEN 处理状态 = '等待 保安部 处理' THEN 'ok' END FROM 投诉信息 "
                       "WHERE 投诉编号='00000002'"};
    QTest::newRow("two replies to one complaint")
        << QStringList{"E01", "reply", "00000002"} << 1 << 1
        << QStringList{
               "SELECT CASE WHEN 处理结束时间 IS NOT NULL AND 处理结果 = '已更换灯管' THEN 'ok' END "
               "FROM 投诉信息处理 WHERE ID = 21",
               "SELECT CASE WHEN 处理状态 = '处理完成' AND 答复内容 = '已更换灯管' THEN 'ok' END "
               "FROM 投诉信息 WHERE 投诉编号='00000002'"};
    QTest::newRow("two transfers of one step")
        << QStringList{"E03", "transfer", "00000003", "32"} << 1 << 1
        << QStringList{noDuplicateStep,
                       "SELECT CASE WHEN Count(*) = 3 AND Sum(处理结束时间 IS NULL) = 2 THEN 'ok' "
                       "END FROM 投诉信息处理 WHERE 投诉编号='00000003'",
                       "SELECT CASE WHEN 处理结束时间 IS NOT NULL THEN 'ok' END FROM 投诉信息处理 "
                       "WHERE ID = 32"};
    QTest::newRow("two finishes of one step")
        << QStringList{"E03", "finish", "00000003", "32"} << 1 << 1
        << QStringList{"SELECT CASE WHEN Count(*) = 2 THEN 'ok' END FROM 投诉信息处理 WHERE "
                       "投诉编号='00000003'",
                       "SELECT CASE WHEN 处理结束时间 IS NOT NULL AND 处理意见 = '已更换' THEN 'ok' "
                       "END FROM 投诉信息处理 WHERE ID = 32",
                       "SELECT CASE WHEN 处理状态 = '处理完成，等待答复' THEN 'ok' END FROM 投诉信息 "
                       "WHERE 投诉编号='00000003'"};
}

void TestTwoDesks::atTheSameMoment() {
    QFETCH(QStringList, actor);
    QFETCH(int, fewestDone);
    QFETCH(int, mostDone);
    QFETCH(QStringList, checks);
    // A few rounds, each on a fresh file, to meet more than one interleaving.
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir dir;
        const QString file = testdb::create(dir.path(), desktest::fixture());
        QVERIFY(!file.isEmpty());
        const QStringList args = QStringList{file} + actor;
        const QStringList outcomes = race({args, args}, dir.filePath(QStringLiteral("go")));
        const QString shown = outcomes.join(QStringLiteral(" || "));
        const int done = outcomes.filter(QRegularExpression(QStringLiteral("^DONE"))).size();
        QVERIFY2(done >= fewestDone && done <= mostDone, qPrintable(shown));
        // the other desk is told why, in words
        const QStringList told = outcomes.filter(QRegularExpression(QStringLiteral("^CONFLICT .+")));
        QVERIFY2(told.size() == 2 - done, qPrintable(shown));
        if (actor.value(1) == QLatin1String("reception"))
            QVERIFY2(outcomes[0] != outcomes[1], qPrintable(shown)); // distinct numbers
        for (const QString& check : checks)
            QVERIFY2(one(file, QString(check).replace(QLatin1String("%1"), QString::number(done))) ==
                         QLatin1String("ok"),
                     qPrintable(check + "\n" + shown));
    }
}

// One desk replies while another dispatches the same complaint: exactly one of them takes
// effect, the other is told, and the complaint is never closed with a department step open.
void TestTwoDesks::replyAndDispatchAtOnce() {
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir dir;
        const QString file = testdb::create(dir.path(), desktest::fixture());
        QVERIFY(!file.isEmpty());
        const QStringList outcomes =
            race({{file, "E01", "reply", "00000002"}, {file, "E01", "dispatch", "00000002"}},
                 dir.filePath(QStringLiteral("go")));
        const QString shown = outcomes.join(QStringLiteral(" || "));
        QVERIFY2(outcomes.filter(QRegularExpression(QStringLiteral("^DONE$"))).size() == 1,
                 qPrintable(shown));
        QVERIFY2(outcomes.filter(QRegularExpression(QStringLiteral("^CONFLICT .+"))).size() == 1,
                 qPrintable(shown));
        const QString state = one(file, QStringLiteral(
            "SELECT 处理状态 || '/' || (SELECT Count(*) FROM 投诉信息处理 WHERE 投诉编号='00000002' "
            "AND 处理结束时间 IS NULL) || '/' || (SELECT Count(*) FROM 投诉信息处理 WHERE "
            "投诉编号='00000002') FROM 投诉信息 WHERE 投诉编号='00000002'"));
        QVERIFY2(state == (outcomes[0] == QLatin1String("DONE") ? QStringLiteral("处理完成/0/1")
                                                                 : QStringLiteral("等待 保安部 处理/2/2")),
                 qPrintable(state + "\n" + shown));
    }
}

void TestTwoDesks::lockHeldLongerThanTheWait() {
    QTemporaryDir dir;
    const QString file = testdb::create(dir.path(), desktest::fixture());
    QVERIFY(!file.isEmpty());
    const QString before = desktest::snapshot(file);
    const QStringList reply{file, "E01", "reply", "00000002", "--wait", "1"};
    const QString goFile = dir.filePath(QStringLiteral("go"));

    QProcess desk;
    desk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    desk.start(actorProgram(), reply + QStringList{"--go", goFile});
    QVERIFY(desk.waitForReadyRead(20000));
    QCOMPARE(desk.readLine().trimmed(), QByteArray("READY"));
    {
        // another program holds the file while the desk acts
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "holder");
        holder.setDatabaseName(file);
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QFile go(goFile);
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        QVERIFY(desk.waitForFinished(20000));
        const QString outcome = QString::fromUtf8(desk.readAllStandardOutput()).trimmed();
        QCOMPARE(outcome, QStringLiteral("ERROR %1 %2").arg(desk::DbError::Busy).arg(desk::busyText()));
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        holder.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    QCOMPARE(desktest::snapshot(file), before);

    // repeated once the lock is gone, the reply goes through
    const QStringList again = race({reply}, goFile);
    QCOMPARE(again, QStringList{"DONE"});
    QCOMPARE(one(file, "SELECT 处理状态 FROM 投诉信息 WHERE 投诉编号='00000002'"),
             QStringLiteral("处理完成"));
}

QTEST_GUILESS_MAIN(TestTwoDesks)
#include "tst_twodesks.moc"
