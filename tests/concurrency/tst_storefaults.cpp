// Faults under the stores' actions: a later statement of a batch failing, and the database
// file going away in the middle of a session. The action reports the failure, the file
// keeps what it held, and the action goes through once the fault is gone.

#include "../common/testdb.h"
#include "../common/testoperator.h"
#include "deskactions.h"
#include "deskfixture.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The operator of an action: the desk (E01) or the works department (E03).
void logIn(const QString& employee) {
    if (employee == QLatin1String("E01"))
        testdb::logInDeskClerk();
    else
        testdb::logIn(employee, QStringLiteral("王五"), QStringLiteral("D2"),
                      QStringLiteral("工程 维修部"), QStringLiteral("3"), QStringLiteral("维修员"));
}

// The action's outcome line, or "ERROR description" for a DbError.
QString attempt(const QStringList& action) {
    try {
        return desktest::perform(action.value(0), action.value(1), action.value(2).toInt());
    } catch (const desk::DbError& e) {
        return QStringLiteral("ERROR ") + e.description;
    }
}

} // namespace

class TestStoreFaults : public QObject {
    Q_OBJECT
private slots:
    void init();
    void laterStatementFails_data();
    void laterStatementFails();
    void databaseFileGone_data();
    void databaseFileGone();
    void databaseFileReadOnly();
    void dispatchAfterTheStepWasTaken();

private:
    void actions();
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

void TestStoreFaults::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = testdb::create(m_dir->path(), desktest::fixture());
    QVERIFY(!m_file.isEmpty());
    QVERIFY(Connection::ConnectDatabase(QString(), QString(), QString(), m_file));
}

// Every action whose batch holds more than one statement, with the table its later
// statement writes.
void TestStoreFaults::actions() {
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QStringList>("action");
    QTest::addColumn<QString>("failingTable");
    QTest::addColumn<QString>("failingWrite");
    QTest::newRow("accept: the step 1 after the status")
        << "E01" << QStringList{"accept", "00000001"} << "投诉信息处理" << "INSERT";
    QTest::newRow("dispatch: the new step after the status")
        << "E01" << QStringList{"dispatch", "00000002"} << "投诉信息处理" << "INSERT";
    QTest::newRow("dispatch: the investigation after the new step")
        << "E01" << QStringList{"dispatch", "00000002"} << "投诉信息处理" << "UPDATE";
    QTest::newRow("reply: the complaint after step 1")
        << "E01" << QStringList{"reply", "00000002"} << "投诉信息" << "UPDATE";
    QTest::newRow("transfer: the new step after the status")
        << "E03" << QStringList{"transfer", "00000003", "32"} << "投诉信息处理" << "INSERT";
    QTest::newRow("transfer: closing the step after the new one")
        << "E03" << QStringList{"transfer", "00000003", "32"} << "投诉信息处理" << "UPDATE";
    QTest::newRow("finish: the steps after the status")
        << "E03" << QStringList{"finish", "00000003", "32"} << "投诉信息处理" << "UPDATE";
}

void TestStoreFaults::laterStatementFails_data() {
    actions();
}

void TestStoreFaults::laterStatementFails() {
    QFETCH(QString, employee);
    QFETCH(QStringList, action);
    QFETCH(QString, failingTable);
    QFETCH(QString, failingWrite);
    logIn(employee);
    QVERIFY(testdb::run(m_file, {QStringLiteral("CREATE TRIGGER injected BEFORE %1 ON %2 BEGIN "
                                                "SELECT RAISE(ABORT, 'injected failure'); END")
                                     .arg(failingWrite, failingTable)}));
    const QString before = desktest::snapshot(m_file);

    const QString outcome = attempt(action);
    QVERIFY2(outcome.startsWith(QLatin1String("ERROR ")) && outcome.contains("injected failure"),
             qPrintable(outcome));
    QCOMPARE(desktest::snapshot(m_file), before);

    // the same action, the fault gone, on the same connection
    QVERIFY(testdb::run(m_file, {QStringLiteral("DROP TRIGGER injected")}));
    QCOMPARE(attempt(action), QStringLiteral("DONE"));
    QVERIFY(desktest::snapshot(m_file) != before);
}

void TestStoreFaults::databaseFileGone_data() {
    actions();
    QTest::newRow("reception: a new complaint")
        << "E01" << QStringList{"reception"} << QString() << QString();
}

void TestStoreFaults::databaseFileGone() {
    QFETCH(QString, employee);
    QFETCH(QStringList, action);
    logIn(employee);
    // the session has read the database before the file goes
    QVERIFY(!Connection::SharedConnection().query("SELECT 投诉编号 FROM 投诉信息").isEmpty());
    const QString backup = m_dir->filePath(QStringLiteral("backup.db"));
    QVERIFY(QFile::copy(m_file, backup));
    const QString before = desktest::snapshot(m_file);
    QVERIFY(QFile::remove(m_file));

    const QString outcome = attempt(action);
    QVERIFY2(outcome.startsWith(QLatin1String("ERROR ")), qPrintable(outcome));

    // the file is back: what it held is all there is, and the action now goes through
    QVERIFY(QFile::copy(backup, m_file));
    QCOMPARE(desktest::snapshot(m_file), before);
    const QString again = attempt(action);
    QVERIFY2(again.startsWith(QLatin1String("DONE")), qPrintable(again));
    QVERIFY(desktest::snapshot(m_file) != before);
}

// The interleaving two desks dispatching at once can meet: both read step 1 as the last,
// the other desk stores step 2 first. Ours must then write nothing.
void TestStoreFaults::dispatchAfterTheStepWasTaken() {
    QVERIFY(testdb::run(m_file, {QStringLiteral(
                                    "INSERT INTO 投诉信息处理 (投诉编号, 处理部门, 处理岗位, 顺序号, "
                                    "接受时间) VALUES ('00000002','D2','3',2,'2024-05-15 09:00:00')")}));
    const QString before = desktest::snapshot(m_file);
    acceptance::DispatchDraft d;
    d.number = QStringLiteral("00000002");
    d.reason = QStringLiteral("需保安部处理");
    d.departmentItem = QStringLiteral("D3 保安部");
    d.positionItem = QStringLiteral("3 维修员 [王五]");
    d.investigation = QStringLiteral("现场查看");
    d.seen.status = QStringLiteral("已受理");
    d.seen.lastStep = 1;
    QCOMPARE(Connection::SharedConnection().execute(
                 acceptance::dispatchBatch(d, QDateTime(QDate(2024, 5, 15), QTime(9, 5)))),
             0);
    QCOMPARE(desktest::snapshot(m_file), before);
}

// Made read-only under a running session: the actions that re-open say so; the file is
// unchanged; writable again, the action goes through.
void TestStoreFaults::databaseFileReadOnly() {
    logIn(QStringLiteral("E01"));
    const QStringList accept{QStringLiteral("accept"), QStringLiteral("00000001")};
    const QString before = desktest::snapshot(m_file);
    const QFile::Permissions writable = QFile::permissions(m_file);
    QVERIFY(QFile::setPermissions(m_file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    if (QFileInfo(m_file).isWritable()) {
        QFile::setPermissions(m_file, writable);
        QSKIP("this user may write read-only files");
    }
    const QString outcome = attempt(accept);
    QFile::setPermissions(m_file, writable);
    QVERIFY2(outcome.startsWith(QLatin1String("ERROR ")), qPrintable(outcome));
    QCOMPARE(desktest::snapshot(m_file), before);
    QCOMPARE(attempt(accept), QStringLiteral("DONE"));
}

QTEST_GUILESS_MAIN(TestStoreFaults)
#include "tst_storefaults.moc"
