// The connection: its string, the engine it names, opening and re-opening, batches that are
// all or nothing, rows inserted and updated field by field, the SQL log and the settings.

#include "common/testdb.h"
#include "data/connection.h"
#include "data/fileidentity.h"
#include "data/settings.h"
#include "platform/fileidentity.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using desk::DbError;
using desk::Engine;
using Field = QPair<QString, QVariant>;

class TestConnection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connectionString_data();
    void connectionString();
    void engineChoice_data();
    void engineChoice();
    void odbcString_data();
    void odbcString();

    void connectRefusesWhatIsNoDatabase_data();
    void connectRefusesWhatIsNoDatabase();
    void noDeskDatabaseIsLeftAsItIs_data();
    void noDeskDatabaseIsLeftAsItIs();
    void connectAndReopen();
    void replacedFileIsFollowed();
    void closedConnectionRefusesWork();

    void batchIsAllOrNothing_data();
    void batchIsAllOrNothing();
    void insertRowKeepsBinaryAndGivesIdentity();
    void textColumnsJoinByTheSchema();
    void busyDatabaseWaitsOnce();
    void busyAtOpenIsNotABrokenFile();
    void engineErrors_data();
    void engineErrors();
    void insertRowStoresDateTimesCanonically();
    void updateRows();
    void recordset();

    void sqlLog();
    void settingsRoundTrip();
#ifndef Q_OS_WIN
    void handWrittenSettings();
#endif

private:
    QString makeDatabase(const QString& name = QStringLiteral("desk.db"));
    // Holds every database, the SQL log and, unless the environment names a settings folder, the
    // settings too; it is deleted with its files when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestConnection::initTestCase() {
    // The file identity probe is registered once, before any connection is opened.
    desk::setFileIdentityProbe(&Platform::fileIdentity);
    // Never the developer's own settings: without a settings folder of the test's own, use one
    // in the temporary folder.
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"))
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("xdg"))));
}

void TestConnection::init() {
    QVERIFY(m_dir.isValid());
}

void TestConnection::cleanup() {
    // The shared connection is closed after each test so no test keeps the previous one's file
    // open, and the log variable is cleared so only sqlLog writes a log.
    desk::SqlConnection& shared = Connection::SharedConnection();
    shared.close();
    qunsetenv("COMPLAINT_DESK_SQL_LOG");
}

// A database file with the complaint tables the tests use.
QString TestConnection::makeDatabase(const QString& name) {
    const QString path = m_dir.filePath(name);
    // The file is removed first so each call gets a fresh database; on any failure the path
    // returned is empty.
    QFile::remove(path);
    // Statements run in order; the seeded complaint '00000001' means counts start at 1 and the
    // next inserted complaint gets ID 2.
    const bool made = testdb::run(
        path, {QStringLiteral("CREATE TABLE 投诉信息 (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "投诉编号 TEXT UNIQUE, 处理状态 TEXT, 投诉时间 DATETIME, 受理时间 "
                              "DATETIME, 地址 TEXT)"),
               QStringLiteral("CREATE TABLE 投诉信息处理 (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "投诉编号 TEXT NOT NULL, 顺序号 INTEGER, 接受时间 DATETIME)"),
               QStringLiteral("CREATE TABLE 投诉资料 (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "投诉编号 TEXT, 文件名 TEXT, 文件 BLOB, CZYDH TEXT, updatedate "
                              "DATETIME)"),
               QStringLiteral("INSERT INTO 投诉信息 (投诉编号, 处理状态) VALUES ('00000001', "
                              "'尚未受理')")});
    return made ? path : QString();
}

void TestConnection::connectionString_data() {
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("pwd");
    QTest::addColumn<QString>("db");
    QTest::addColumn<QString>("svr");
    QTest::addColumn<QString>("expected");

    // Password and User ID are written bare, Initial Catalog and Data Source in single quotes.
    QTest::newRow("plain") << "sa"
                           << "pw"
                           << "Desk"
                           << "SRV01"
                           << "Provider=SQLOLEDB.1;Password=pw;Persist Security Info=False;User "
                              "ID=sa;Initial Catalog='Desk';Data Source='SRV01'";
    // Semicolons, quotes and surrounding blanks are copied into the string as they are, with no
    // escaping, yet each value must still read back unchanged below.
    QTest::newRow("separators and quotes kept")
        << "a;b'"
        << " p;w'd; "
        << "D'b;x"
        << "s;'v"
        << "Provider=SQLOLEDB.1;Password= p;w'd; ;Persist Security Info=False;User ID=a;b';"
           "Initial Catalog='D'b;x';Data Source='s;'v'";
    // Empty values still produce every key.
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << ""
                               << "Provider=SQLOLEDB.1;Password=;Persist Security Info=False;User "
                                  "ID=;Initial Catalog='';Data Source=''";
}

void TestConnection::connectionString() {
    QFETCH(QString, uid);
    QFETCH(QString, pwd);
    QFETCH(QString, db);
    QFETCH(QString, svr);
    QFETCH(QString, expected);
    const QString cs = Connection::BuildConnectionString(uid, pwd, db, svr);
    QCOMPARE(cs, expected);
    // Each value reads back as it went in.
    QCOMPARE(desk::connectionStringValue(cs, QStringLiteral("Password")), pwd);
    // The key is matched without regard to letter case: "user id" finds "User ID".
    QCOMPARE(desk::connectionStringValue(cs, QStringLiteral("user id")), uid);
    QCOMPARE(desk::connectionStringValue(cs, QStringLiteral("Initial Catalog")), db);
    QCOMPARE(desk::connectionStringValue(cs, QStringLiteral("Data Source")), svr);
}

void TestConnection::engineChoice_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<Engine>("engine");
    // The choice rests on the data source's ending: ".db", ".sqlite3" and ".sqlite" in any letter
    // case mean a SQLite file; anything else, including ".dbx" or a host with a port or an
    // instance, means a server.
    QTest::newRow("db") << "/srv/desk/desk.db" << Engine::Sqlite;
    QTest::newRow("SQLite3, any case") << "C:\\Desk\\Data.SQLite3" << Engine::Sqlite;
    QTest::newRow("sqlite") << "desk.sqlite" << Engine::Sqlite;
    QTest::newRow("host") << "SRV01" << Engine::SqlServer;
    QTest::newRow("host and port") << "10.0.0.5,1433" << Engine::SqlServer;
    QTest::newRow("instance") << "SRV01\\SQLEXPRESS" << Engine::SqlServer;
    QTest::newRow("look-alike") << "desk.dbx" << Engine::SqlServer;
}

void TestConnection::engineChoice() {
    QFETCH(QString, source);
    QFETCH(Engine, engine);
    QCOMPARE(desk::engineForDataSource(source), engine);
}

void TestConnection::odbcString_data() {
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("svr");
    QTest::addColumn<QString>("pwd");
    QTest::addColumn<QString>("expected");
    // For FreeTDS the ODBC string gets the TDS version and a UTF-8 client charset added.
    QTest::newRow("FreeTDS")
        << "FreeTDS"
        << "SRV01"
        << "pw"
        << "DRIVER={FreeTDS};SERVER=SRV01;DATABASE=Desk;UID=sa;PWD=pw;TDS_Version=7.4;"
           "ClientCharset=UTF-8";
    // A "host,port" source is split into SERVER and PORT; a password with ';' or '}' is wrapped in
    // braces with each '}' doubled, so "a;b}c" becomes {a;b}}c}.
    QTest::newRow("FreeTDS, port apart, braced password")
        << "FreeTDS"
        << "10.0.0.5,1433"
        << "a;b}c"
        << "DRIVER={FreeTDS};SERVER=10.0.0.5;PORT=1433;DATABASE=Desk;UID=sa;PWD={a;b}}c};"
           "TDS_Version=7.4;ClientCharset=UTF-8";
    // Other drivers get the whole source in braces, port included, and no extra keys.
    QTest::newRow("Microsoft driver")
        << "ODBC Driver 18 for SQL Server"
        << "10.0.0.5,1433"
        << "pw"
        << "DRIVER={ODBC Driver 18 for SQL Server};SERVER={10.0.0.5,1433};DATABASE=Desk;UID=sa;"
           "PWD=pw";
}

void TestConnection::odbcString() {
    QFETCH(QString, driver);
    QFETCH(QString, svr);
    QFETCH(QString, pwd);
    QFETCH(QString, expected);
    // The ODBC string is derived from the string BuildConnectionString makes, not from the
    // separate values.
    const QString cs =
        Connection::BuildConnectionString(QStringLiteral("sa"), pwd, QStringLiteral("Desk"), svr);
    QCOMPARE(desk::odbcConnectionString(cs, driver), expected);
}

void TestConnection::connectRefusesWhatIsNoDatabase_data() {
    QTest::addColumn<QString>("file"); // created with `content` unless empty
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason"); // part of the message
    QTest::newRow("missing file") << "missing.db" << QByteArray() << "数据库文件不存在";
    QTest::newRow("not a database")
        << "notes.db" << QByteArray(4096, 'x') << "不是有效的数据库文件";
    // With every setting empty the message names the Svr setting.
    QTest::newRow("all settings empty") << "" << QByteArray() << "Svr";
}

void TestConnection::connectRefusesWhatIsNoDatabase() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    // An empty file name stands for an empty data source.
    const QString path = file.isEmpty() ? QString() : m_dir.filePath(file);
    if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QString error;
    // ConnectDatabase reports failure through its return value and writes the reason into error.
    QVERIFY(!Connection::ConnectDatabase(QString(), QString(), QString(), path, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // The new string is kept even though the open failed.
    QCOMPARE(Connection::ConnectionString(),
             Connection::BuildConnectionString(QString(), QString(), QString(), path));
    // The shared connection is left closed.
    QVERIFY(!Connection::SharedConnection().isOpen());
    // A missing file must not be created by the attempt, and a file that is no database keeps the
    // size it was written with.
    if (content.isEmpty() && !path.isEmpty())
        QVERIFY2(!QFile::exists(path), "an empty database was created");
    else if (!content.isEmpty())
        QCOMPARE(QFile(path).size(), qint64(content.size()));
}

// An empty file or another program's database: the login says there is no desk database
// and how to make one, and the file stays exactly as it was.
void TestConnection::noDeskDatabaseIsLeftAsItIs_data() {
    QTest::addColumn<QStringList>("statements"); // none: a zero-length file
    QTest::newRow("zero-length file") << QStringList();
    QTest::newRow("another program's database")
        << QStringList{QStringLiteral("CREATE TABLE notes (id INTEGER, text TEXT)"),
                       QStringLiteral("INSERT INTO notes VALUES (1, 'x')")};
}

void TestConnection::noDeskDatabaseIsLeftAsItIs() {
    QFETCH(QStringList, statements);
    const QString path = m_dir.filePath(QStringLiteral("other.sqlite"));
    QFile::remove(path);
    // Opening for writing and closing at once leaves a zero-length file.
    if (statements.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(testdb::run(path, statements));
    }
    // Reads the whole file so its bytes can be compared before and after the attempt.
    const auto bytes = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    };
    const QByteArray before = bytes();
    QString error;
    QVERIFY(!Connection::ConnectDatabase(QString(), QString(), QString(), path, &error));
    // The message names the path, says there is no complaint database there and mentions the
    // deskdb init command.
    QVERIFY2(error.contains(path) && error.contains(QStringLiteral("没有投诉数据库")) &&
                 error.contains(QStringLiteral("deskdb init")),
             qPrintable(error));
    QCOMPARE(bytes(), before);
    // No -wal file appears beside it either.
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
}

void TestConnection::connectAndReopen() {
    const QString path = makeDatabase();
    QString error;
    QVERIFY(Connection::ConnectDatabase(QStringLiteral("sa"), QStringLiteral("pw"),
                                        QStringLiteral("Desk"), path, &error));
    // A successful connect leaves error empty.
    QVERIFY(error.isEmpty());
    desk::SqlConnection& shared = Connection::SharedConnection();
    QVERIFY(shared.isOpen());
    // A ".db" data source selects the SQLite engine.
    QCOMPARE(shared.engine(), Engine::Sqlite);
    QCOMPARE(shared.connectionString(), Connection::ConnectionString());

    shared.execute(
        QStringLiteral("Update 投诉信息 Set 处理状态='已受理' Where 投诉编号='00000001'"));
    // Reopening with the stored string keeps the change written before it.
    Connection::ReopenConnection();
    QVERIFY(shared.isOpen());
    QCOMPARE(shared.query(QStringLiteral("Select 处理状态 From 投诉信息"))
                 .text(0, QStringLiteral("处理状态")),
             QStringLiteral("已受理"));

    // A second connect replaces the connection; a failing one leaves it closed.
    QVERIFY(
        !Connection::ConnectDatabase(QString(), QString(), QString(), m_dir.filePath("gone.db")));
    QVERIFY(!shared.isOpen());
    // The stored string now names the missing file, so a reopen throws DbError, and the failed
    // connect did not create the file.
    QVERIFY_THROWS_EXCEPTION(DbError, Connection::ReopenConnection());
    QVERIFY(!QFile::exists(m_dir.filePath("gone.db")));
}

// Another file put in the place of the open database (its -wal and -shm gone with the old
// one): the write that finds it is refused, not taken into the replaced file; the session
// then works on the file now at the path.
void TestConnection::replacedFileIsFollowed() {
    // Connection c belongs to this test alone, apart from the shared connection.
    const QString file = makeDatabase(QStringLiteral("replaced.db"));
    desk::SqlConnection c;
    c.open(Connection::BuildConnectionString(QString(), QString(), QString(), file));
    QCOMPARE(c.query(QStringLiteral("Select count(*) As n From 投诉信息")).text(0, "n"),
             QStringLiteral("1"));

    const QString other = makeDatabase(QStringLiteral("replacement.db"));
    QVERIFY(testdb::run(other, {QStringLiteral("INSERT INTO 投诉信息 (投诉编号, 处理状态) "
                                               "VALUES ('00000002', '尚未受理')")}));
    // The open file and its -wal and -shm companions are removed while c holds them, then the
    // replacement is renamed onto the same path.
    for (const QString& end : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(file + end);
    QVERIFY(QFile::rename(other, file));

    const QString update =
        QStringLiteral("Update 投诉信息 Set 处理状态='已受理' Where 投诉编号='00000001'");
    try {
        // The first write after the swap must throw DbError with the replaced-file message instead
        // of reporting success.
        c.execute(update);
        QFAIL("a write into the replaced file was reported as done");
    } catch (const DbError& e) {
        QVERIFY2(e.description.contains(QStringLiteral("换成另一个文件")),
                 qPrintable(e.description));
    }
    // The next query already reads the replacement, with its two complaints.
    QCOMPARE(c.query(QStringLiteral("Select count(*) As n From 投诉信息")).text(0, "n"),
             QStringLiteral("2"));
    // Retried, the update changes the one matching row.
    QCOMPARE(c.execute(update), 1);
    c.close();
    // A fresh connection confirms that the write reached the file now at the path.
    desk::SqlConnection check;
    check.open(Connection::BuildConnectionString(QString(), QString(), QString(), file));
    QCOMPARE(check.query(QStringLiteral("Select 处理状态 From 投诉信息 Where 投诉编号='00000001'"))
                 .text(0, QStringLiteral("处理状态")),
             QStringLiteral("已受理"));
}

void TestConnection::closedConnectionRefusesWork() {
    desk::SqlConnection c;
    try {
        // A query on a connection that was never opened throws DbError numbered NotOpen; execute
        // throws too.
        c.query(QStringLiteral("Select 1"));
        QFAIL("a closed connection ran a query");
    } catch (const DbError& e) {
        QCOMPARE(e.number, int(DbError::NotOpen));
    }
    QVERIFY_THROWS_EXCEPTION(DbError, c.execute(QStringLiteral("Delete 投诉信息 Where ID=1")));
}

void TestConnection::batchIsAllOrNothing_data() {
    QTest::addColumn<QString>("failing");
    // Each row appends one failing statement to the batch below; this one puts a NULL into a NOT
    // NULL column.
    QTest::newRow("constraint") << "Insert Into 投诉信息处理 (投诉编号, 顺序号) Values (Null, 1)";
    QTest::newRow("unknown column") << "Update 投诉信息 Set 没有 = 1 Where ID=1";
    // a form the SQLite adaptation refuses: 地址 is a text column of the schema
    QTest::newRow("refused form") << "Update 投诉信息 Set 地址 = 地址 + 1 Where ID=1";
}

void TestConnection::batchIsAllOrNothing() {
    QFETCH(QString, failing);
    desk::SqlConnection c;
    c.open(Connection::BuildConnectionString(QString(), QString(), QString(), makeDatabase()));
    // One execute call runs a sound update first and the failing statement after it, the two
    // separated only by a blank.
    const QString batch = QStringLiteral("Update 投诉信息 Set 处理状态='已受理', 受理时间 = "
                                         "'2026-01-05 10:00:00' Where 投诉编号='00000001' ") +
                          failing;
    try {
        c.execute(batch);
        QFAIL("the failing batch was reported as done");
    } catch (const DbError& e) {
        QVERIFY(!e.description.isEmpty());
        QVERIFY(e.number != 0);
    }
    // The first update was undone as well: the state is as seeded, the acceptance time still null,
    // and no processing row exists.
    const desk::Recordset rs = c.query(QStringLiteral("Select 处理状态, 受理时间 From 投诉信息"));
    QCOMPARE(rs.text(0, QStringLiteral("处理状态")), QStringLiteral("尚未受理"));
    QVERIFY(rs.isNull(0, QStringLiteral("受理时间")));
    QCOMPARE(c.query(QStringLiteral("Select count(*) As n From 投诉信息处理")).text(0, "n"),
             QStringLiteral("0"));

    // The connection stays usable, and a sound batch writes both tables.
    c.execute(QStringLiteral("Update 投诉信息 Set 处理状态='已受理' Where 投诉编号='00000001' "
                             "Insert Into 投诉信息处理 (投诉编号, 顺序号) Values ('00000001', 1)"));
    // Both statements of the sound batch were written: one processing row now.
    QCOMPARE(c.query(QStringLiteral("Select count(*) As n From 投诉信息处理")).text(0, "n"),
             QStringLiteral("1"));
}

// The kinds of the columns come from the database's schema: + of two text columns joins them.
void TestConnection::textColumnsJoinByTheSchema() {
    desk::SqlConnection c;
    c.open(Connection::BuildConnectionString(QString(), QString(), QString(), makeDatabase()));
    c.execute(QStringLiteral("Update 投诉信息 Set 地址 = '12' Where ID = 1"));
    // + joins text when the schema types both operands as text, isnull(x, '') keeps that for
    // nullable columns, and ID + 1 stays arithmetic; for example '12' + '00000001' gives
    // '1200000001' and 1 + 1 gives 2.
    const desk::Recordset rs = c.query(QStringLiteral(
        "Select 处理状态 + 地址 As s, isnull(地址,'') + isnull(投诉编号,'') As t, ID + 1 As n "
        "From 投诉信息"));
    QCOMPARE(rs.text(0, QStringLiteral("s")), QStringLiteral("尚未受理12"));
    QCOMPARE(rs.text(0, QStringLiteral("t")), QStringLiteral("1200000001"));
    QCOMPARE(rs.text(0, QStringLiteral("n")), QStringLiteral("2"));
}

// Another program holds the write lock: reads go on (WAL), a write waits one time-out in
// all and is then reported as a busy database, nothing written; later it goes through.
void TestConnection::busyDatabaseWaitsOnce() {
    const QString file = makeDatabase();
    desk::SqlConnection c;
    // The second argument, 1, is the time-out: the blocked write below must give up after about
    // one second.
    c.open(Connection::BuildConnectionString(QString(), QString(), QString(), file), 1);
    {
        QSqlQuery mode(c.database());
        // The connection runs in WAL journal mode, which lets it read while another connection
        // holds the write lock.
        QVERIFY(mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next());
        QCOMPARE(mode.value(0).toString(), QStringLiteral("wal"));
    }
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "other");
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QSqlQuery hold(other);
        // BEGIN IMMEDIATE takes the write lock at once, and the uncommitted update keeps it until
        // ROLLBACK.
        QVERIFY(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(hold.exec(QStringLiteral("UPDATE 投诉信息 SET 地址 = 'x'")));

        // The read goes on and sees the committed value, not the held change.
        QCOMPARE(c.query(QStringLiteral("Select 处理状态 From 投诉信息")).text(0, 0),
                 QStringLiteral("尚未受理"));
        QElapsedTimer clock;
        clock.start();
        try {
            c.execute(
                QStringLiteral("Update 投诉信息 Set 处理状态='已受理' Where ID=1 "
                               "Insert Into 投诉信息处理 (投诉编号, 顺序号) Values ('1', 1)"));
            QFAIL("a write went through a held lock");
        } catch (const DbError& e) {
            QCOMPARE(e.number, int(DbError::Busy));
            QVERIFY2(e.description.contains(QStringLiteral("数据库正忙")),
                     qPrintable(e.description));
        }
        // Between 0.9 and 1.9 seconds: one time-out for the whole two-statement batch, not one per
        // statement.
        QVERIFY2(clock.elapsed() >= 900 && clock.elapsed() < 1900,
                 qPrintable(QString::number(clock.elapsed())));
        QVERIFY(hold.exec(QStringLiteral("ROLLBACK")));
        other.close();
    }
    // removeDatabase comes only after the block's QSqlDatabase and QSqlQuery objects are gone, as
    // Qt requires before removing a named connection without a still-in-use warning.
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // Once the lock is released, the same write succeeds.
    QCOMPARE(c.execute(QStringLiteral("Update 投诉信息 Set 处理状态='已受理' Where ID=1")), 1);
}

// A file another program holds exclusively at start-up is busy, not "no database".
void TestConnection::busyAtOpenIsNotABrokenFile() {
    const QString file = makeDatabase();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "other");
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QSqlQuery hold(other);
        // An exclusive transaction with a pending write keeps even readers out, so the open below
        // cannot read the file.
        QVERIFY(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QVERIFY(hold.exec(QStringLiteral("UPDATE 投诉信息 SET 地址 = 'x'")));
        desk::SqlConnection c;
        try {
            c.open(Connection::BuildConnectionString(QString(), QString(), QString(), file), 1);
            QFAIL("opened a file held exclusively");
        } catch (const DbError& e) {
            // The open fails as Busy, and its message must not be the one for a file that is no
            // database.
            QCOMPARE(e.number, int(DbError::Busy));
            QVERIFY2(!e.description.contains(QStringLiteral("不是有效的数据库文件")),
                     qPrintable(e.description));
        }
        // A failed open leaves the connection closed.
        QVERIFY(!c.isOpen());
        QVERIFY(hold.exec(QStringLiteral("ROLLBACK")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

void TestConnection::engineErrors_data() {
    QTest::addColumn<QString>("native");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("said"); // the Chinese sentence's beginning; empty for none
    // SQLite's code 5, the server's lock time-out 1222, and an ODBC time-out with native code 0
    // that is recognised only by its text all map to Busy.
    QTest::newRow("SQLite busy") << "5"
                                 << "database is locked Unable to fetch row" << int(DbError::Busy)
                                 << "";
    QTest::newRow("SQL Server lock time-out")
        << "1222"
        << "[FreeTDS][SQL Server]Lock request time out period exceeded." << int(DbError::Busy)
        << "";
    QTest::newRow("ODBC statement time-out")
        << "0"
        << "[Microsoft][ODBC Driver 17 for SQL Server]Query timeout expired" << int(DbError::Busy)
        << "";
    // Any other native number is kept as it is.
    QTest::newRow("other error keeps its number")
        << "2627"
        << "Violation of UNIQUE KEY constraint" << 2627 << "";
    // With neither a number nor a text the error is Generic.
    QTest::newRow("no number, no text") << ""
                                        << "" << int(DbError::Generic) << "";
    // SQLite's common failures by their result codes, as the driver reports them.
    QTest::newRow("SQLite read-only (8)")
        << "8"
        << "Unable to fetch row attempt to write a readonly database" << 8 << "数据库是只读的";
    QTest::newRow("SQLite I/O error (10)")
        << "10"
        << "Unable to fetch row disk I/O error" << 10 << "读写数据库文件时出错";
    QTest::newRow("SQLite malformed (11)")
        << "11"
        << "database disk image is malformed" << 11 << "数据库文件已损坏";
    QTest::newRow("SQLite disk full (13)") << "13"
                                           << "database or disk is full" << 13 << "磁盘已满";
    QTest::newRow("SQLite cannot open (14)")
        << "14"
        << "unable to open database file" << 14 << "无法打开数据库文件";
    QTest::newRow("SQLite not a database (26)")
        << "26"
        << "file is not a database" << 26 << "这个文件不是投诉数据库";
    // Code 1 covers several failures, and the text tells them apart: an unrecognised token against
    // a missing table.
    QTest::newRow("SQLite NUL in a statement (1)")
        << "1"
        << "Unable to execute statement unrecognized token: \"'abc\"" << 1
        << "语句中有无法识别的字符";
    QTest::newRow("SQLite missing table (1)")
        << "1"
        << "no such table: 员工档案" << 1 << "数据库里缺少投诉系统的表";
    QTest::newRow("SQL Server read-only database")
        << "3906"
        << "Failed to update database \"Desk\" because the database is read-only." << 3906
        << "数据库是只读的";
    QTest::newRow("SQL Server out of space")
        << "1105"
        << "Could not allocate space for object 'dbo.投诉资料' in database 'Desk'" << 1105
        << "数据库已满";
}

// The engines' errors as the windows show them: a busy database in Chinese, as what it is.
void TestConnection::engineErrors() {
    QFETCH(QString, native);
    QFETCH(QString, text);
    QFETCH(int, number);
    QFETCH(QString, said);
    // dbErrorFrom builds the error from the driver's native code and its text.
    const DbError e = desk::dbErrorFrom(native, text);
    QCOMPARE(e.number, number);
    if (number == DbError::Busy) {
        // Every busy case gets the same busyText(), whatever the engine said.
        QCOMPARE(e.description, desk::busyText());
    } else if (said.isEmpty()) {
        QVERIFY(!e.description.isEmpty());
    } else {
        // What happened and what to do, then the engine's own words for the administrator.
        QVERIFY2(e.description.startsWith(said), qPrintable(e.description));
        // The engine's own text closes the description inside full-width parentheses.
        QVERIFY2(e.description.endsWith(QStringLiteral("（") + text + QStringLiteral("）")),
                 qPrintable(e.description));
    }
}

void TestConnection::insertRowKeepsBinaryAndGivesIdentity() {
    desk::SqlConnection c;
    c.open(Connection::BuildConnectionString(QString(), QString(), QString(), makeDatabase()));
    // Nine bytes including NULs and 0xff, which must come back byte for byte.
    const QByteArray binary("\0\x01\xff\0tail\0", 9);
    // A null QByteArray, an empty non-null one, and the binary one.
    const QList<QByteArray> contents{QByteArray(), QByteArray("", 0), binary};
    QList<qint64> ids;
    // The field named "CzyDH" finds the column CZYDH, and the quote in the file name is stored as
    // data.
    for (const QByteArray& content : contents)
        ids << c.insertRow(QStringLiteral("投诉资料"),
                           {Field(QStringLiteral("投诉编号"), QStringLiteral("00000001")),
                            Field(QStringLiteral("文件名"), QStringLiteral("a'b.bin")),
                            Field(QStringLiteral("文件"), content),
                            Field(QStringLiteral("CzyDH"), QStringLiteral("E01"))});
    // Each insert returns the new row's ID: 1, 2 and 3 on a fresh table.
    QCOMPARE(ids, (QList<qint64>{1, 2, 3}));
    for (int i = 0; i < contents.size(); ++i) {
        const desk::Recordset rs = c.query(QStringLiteral("Select 文件 From 投诉资料 Where ID = ") +
                                           desk::sqlNumber(ids[i]));
        QCOMPARE(rs.size(), 1);
        // Even the null QByteArray is stored as zero bytes rather than as NULL.
        QVERIFY2(!rs.isNull(0, QStringLiteral("文件")), "0 bytes came back as a null");
        QCOMPARE(rs.value(0, QStringLiteral("文件")).toByteArray(), contents[i]);
    }
}

void TestConnection::insertRowStoresDateTimesCanonically() {
    desk::SqlConnection c;
    c.open(Connection::BuildConnectionString(QString(), QString(), QString(), makeDatabase()));
    // The milliseconds are there to show they are dropped when stored.
    const QDateTime when(QDate(2026, 1, 5), QTime(9, 5, 7, 300));
    const qint64 id = c.insertRow(
        QStringLiteral("投诉信息"),
        {Field(QStringLiteral("投诉编号"), QStringLiteral("00000002")),
         Field(QStringLiteral("投诉时间"), QStringLiteral("2026-1-5 9:05")), // as typed
         Field(QStringLiteral("受理时间"), when),
         Field(QStringLiteral("地址"), QStringLiteral("2026-1-5 9:05"))}); // a text stays a text
    // ID 2, because the seeded complaint holds ID 1.
    QCOMPARE(id, qint64(2));
    const desk::Recordset rs =
        c.query(QStringLiteral("Select 投诉时间, 受理时间, 地址 From 投诉信息 Where ID = 2"));
    // A short typed form in a DATETIME column comes back padded and with seconds, the QDateTime to
    // whole seconds, while the same text in a TEXT column stays as typed.
    QCOMPARE(rs.text(0, QStringLiteral("投诉时间")), QStringLiteral("2026-01-05 09:05:00"));
    QCOMPARE(rs.text(0, QStringLiteral("受理时间")), QStringLiteral("2026-01-05 09:05:07"));
    QCOMPARE(rs.text(0, QStringLiteral("地址")), QStringLiteral("2026-1-5 9:05"));
    // A duplicate complaint number is refused with the driver's message.
    QVERIFY_THROWS_EXCEPTION(
        DbError, c.insertRow(QStringLiteral("投诉信息"),
                             {Field(QStringLiteral("投诉编号"), QStringLiteral("00000002"))}));
}

void TestConnection::updateRows() {
    desk::SqlConnection c;
    c.open(Connection::BuildConnectionString(QString(), QString(), QString(), makeDatabase()));
    c.insertRow(QStringLiteral("投诉信息"),
                {Field(QStringLiteral("投诉编号"), QStringLiteral("00000002"))});
    // The values are passed as data, so the caller does not escape the quote in the address; the
    // QDate is stored as midnight, and the result is the number of rows changed.
    const int n = c.updateRows(QStringLiteral("投诉信息"),
                               {Field(QStringLiteral("地址"), QStringLiteral("东区'3")),
                                Field(QStringLiteral("投诉时间"), QDate(2026, 2, 1))},
                               QStringLiteral("投诉编号 = N'00000002'"));
    QCOMPARE(n, 1);
    const desk::Recordset rs = c.query(QStringLiteral("Select * From 投诉信息 Order By ID"));
    QCOMPARE(rs.text(1, QStringLiteral("地址")), QStringLiteral("东区'3"));
    QCOMPARE(rs.text(1, QStringLiteral("投诉时间")), QStringLiteral("2026-02-01 00:00:00"));
    // The seeded row, first by ID, keeps its null address.
    QVERIFY(rs.isNull(0, QStringLiteral("地址")));
    // Without a condition nothing is changed.
    QVERIFY_THROWS_EXCEPTION(DbError, c.updateRows(QStringLiteral("投诉信息"),
                                                   {Field(QStringLiteral("地址"), QString("x"))},
                                                   QStringLiteral("  ")));
    // The refused call changed nothing.
    QCOMPARE(
        c.query(QStringLiteral("Select count(*) As n From 投诉信息 Where 地址 = 'x'")).text(0, "n"),
        QStringLiteral("0"));
}

void TestConnection::recordset() {
    desk::SqlConnection c;
    c.open(Connection::BuildConnectionString(QString(), QString(), QString(), makeDatabase()));
    const desk::Recordset rs =
        c.query(QStringLiteral("Select id, 投诉编号, 地址, 受理时间 From 投诉信息 Where ID = 1"));
    QCOMPARE(rs.size(), 1);
    // Field names are matched without regard to letter case: "ID" and "Id" both find the column
    // id.
    QCOMPARE(rs.fieldIndex(QStringLiteral("ID")), 0);
    QCOMPARE(rs.text(0, QStringLiteral("Id")), QStringLiteral("1"));
    // text() reads a NULL as an empty string, while isNull tells the two apart.
    QCOMPARE(rs.text(0, QStringLiteral("地址")), QString());
    QVERIFY(rs.isNull(0, QStringLiteral("受理时间")));
    // fieldIndex returns -1 for an unknown name, whereas text() throws ItemNotFound.
    QCOMPARE(rs.fieldIndex(QStringLiteral("没有")), -1);
    try {
        rs.text(0, QStringLiteral("没有"));
        QFAIL("an unknown field gave a value");
    } catch (const DbError& e) {
        QCOMPARE(e.number, int(DbError::ItemNotFound));
    }
    // A query is one statement.
    QVERIFY_THROWS_EXCEPTION(DbError, c.query(QStringLiteral("Select 1 Select 2")));
}

void TestConnection::sqlLog() {
    const QString log = m_dir.filePath(QStringLiteral("sql.log"));
    QFile::remove(log);
    // The log path comes from the environment; cleanup clears the variable again.
    qputenv("COMPLAINT_DESK_SQL_LOG", QFile::encodeName(log));
    desk::SqlConnection c;
    c.open(Connection::BuildConnectionString(QString(), QString(), QString(), makeDatabase()));
    // A batch with a line break inside a literal.
    const QString batch = QStringLiteral("Update 投诉信息 Set 地址 =N'一行\n二行' Where "
                                         "投诉编号='00000001' Delete 投诉信息处理 Where ID=0");
    c.execute(batch);
    // insertRow is logged as the statement it builds.
    c.insertRow(QStringLiteral("投诉资料"),
                {Field(QStringLiteral("文件名"), QStringLiteral("a'b")),
                 Field(QStringLiteral("文件"), QByteArray("\0\1\2", 3))});
    // A value passed as the query's second argument is masked wherever it appears quoted in the
    // log.
    const QString password = QStringLiteral("o'k");
    c.query(QStringLiteral("Select * From 投诉信息 Where 投诉编号 ='00000001' and 地址='") +
                desk::sqlText(password) + QStringLiteral("'"),
            password);
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // One line per statement: the line break inside the literal is written as \n, the inserted
    // quote doubled, the blob shown only as its length and the password as ***; the final empty
    // element comes from the closing newline.
    QCOMPARE(lines, (QStringList{
                        "Update 投诉信息 Set 地址 =N'一行\\n二行' Where 投诉编号='00000001' Delete "
                        "投诉信息处理 Where ID=0",
                        "INSERT INTO 投诉资料 (文件名, 文件) VALUES ('a''b', <3 bytes>)",
                        "Select * From 投诉信息 Where 投诉编号 ='00000001' and 地址='***'", ""}));
#ifndef Q_OS_WIN
    // It holds every complaint: its owner's alone.
    QCOMPARE(QFile::permissions(log) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
}

void TestConnection::settingsRoundTrip() {
    // When XDG_CONFIG_HOME is set, the settings file must lie under it.
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    if (!xdg.isEmpty())
        QVERIFY2(desk::dbSettingsLocation().startsWith(QFile::decodeName(xdg)),
                 qPrintable(desk::dbSettingsLocation()));
    // A missing file reads as all-empty settings.
    QFile::remove(desk::dbSettingsLocation());
    const desk::DbSettings empty = desk::readDbSettings();
    QVERIFY(empty.svr.isEmpty() && empty.uid.isEmpty() && empty.pwd.isEmpty() &&
            empty.dbname.isEmpty());
    desk::DbSettings s;
    s.svr = QStringLiteral("/srv/desk.db");
    s.uid = QStringLiteral("sa");
    // A semicolon, a quote and '=' in a value survive the round trip.
    s.pwd = QStringLiteral("p;w'd=");
    s.dbname = QStringLiteral("投诉");
    desk::writeDbSettings(s);
    const desk::DbSettings back = desk::readDbSettings();
    QCOMPARE(back.svr, s.svr);
    QCOMPARE(back.uid, s.uid);
    QCOMPARE(back.pwd, s.pwd);
    QCOMPARE(back.dbname, s.dbname);
    QFile file(desk::dbSettingsLocation());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The values are kept in a [DBConfig] group.
    QVERIFY(file.readAll().contains("[DBConfig]"));
    file.close();
    // A value with a line break cannot be kept on its line: refused, nothing changed.
    QString error;
    // The error names the refused key, Svr, and the file keeps the earlier values.
    QVERIFY(!desk::writeDbSettings({QStringLiteral("a\nb"), {}, {}, {}}, &error));
    QVERIFY(error.contains(QLatin1String("Svr")));
    QCOMPARE(desk::readDbSettings().svr, s.svr);
    QFile::remove(desk::dbSettingsLocation());
}

#ifndef Q_OS_WIN
// A file written by hand is read as written: each value is everything after the first '='
// of its line, the keys in any letter case, other groups and lines left alone by a write.
void TestConnection::handWrittenSettings() {
    const QString path = desk::dbSettingsLocation();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A byte-order mark, CRLF line ends, a Svr key in another group, a blank around '=',
        // mixed-case keys, quotes, a trailing blank and a note line.
        file.write("\xEF\xBB\xBF[General]\r\nSvr=other\r\n[DBConfig]\r\n"
                   "Svr=SRV01\\SQLEXPRESS,1433\r\nuid = sa\r\n"
                   "PWD=pa;ss\"w=rd \r\nDBname=\"TS\"\r\n; a note\r\n");
    }
    const desk::DbSettings s = desk::readDbSettings();
    // Only the [DBConfig] group counts, so the other group's Svr is ignored.
    QCOMPARE(s.svr, QStringLiteral("SRV01\\SQLEXPRESS,1433"));
    // The blank after '=' stays in the value, and "uid " with a blank before '=' still names uid.
    QCOMPARE(s.uid, QStringLiteral(" sa"));
    QCOMPARE(s.pwd, QStringLiteral("pa;ss\"w=rd "));
    QCOMPARE(s.dbname, QStringLiteral("\"TS\""));

    // A write replaces the four values and keeps the rest of the file.
    QVERIFY(desk::writeDbSettings(
        {QStringLiteral("srv2"), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("d")}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The other group and the note survive, with line ends now written as \n.
    QVERIFY2(written.contains("[General]\nSvr=other\n") && written.contains("; a note"),
             written.constData());
    QCOMPARE(desk::readDbSettings().svr, QStringLiteral("srv2"));
    QFile::remove(path);
}
#endif

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
