// The installers' command deskdb, run as a separate process: database creation, the
// demonstration data, the client's settings and the SQL Server script.

#include "data/connection.h"
#include "data/indexes.h"
#include "data/settings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

namespace {

// Outcome of one deskdb run, filled in by the deskdb() helper below.
struct Run {
    // Stays -1 when the run did not finish within the wait or did not exit normally, so a test
    // expecting 0, 1 or 2 fails in that case too.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs deskdb; `dbDir` replaces the folder of the scripts when given.
Run deskdb(const QStringList& args, const QString& dbDir = QString(),
           const QString& workDir = QString()) {
    QProcess p;
    // Starts from this process's whole environment so the XDG_CONFIG_HOME set in initTestCase
    // reaches the child, and the child reads and writes the same settings file as this process.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // DESK_DB_DIR is added only when a folder is given; otherwise whatever this process has is
    // passed on unchanged.
    if (!dbDir.isEmpty())
        env.insert(QStringLiteral("DESK_DB_DIR"), dbDir);
    p.setProcessEnvironment(env);
    // The working directory matters to the configure test with a relative path, and to usage,
    // which checks that no a.db appears in the test folder.
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    // The DESKDB_EXE macro names the program to run; args are passed as separate arguments, so
    // values with spaces or quotes need no shell quoting.
    p.start(QStringLiteral(DESKDB_EXE), args);
    Run r;
    // Waits up to 120 seconds, which must cover generating 5000 complaints. On timeout the Run
    // comes back with exitCode -1 and no output.
    if (!p.waitForFinished(120000))
        return r;
    // A crash gives -1 rather than whatever exit code QProcess reports for it.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Both streams are read only after the process has finished and are decoded as UTF-8, so
    // Chinese messages compare correctly.
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A database file opened for the length of one test function.
class Db {
public:
    // Each Db gets a fresh UUID as its connection name, so two Db objects open at once (as in
    // generatedComplaints) and the tests' own connections never share an entry in Qt's connection
    // registry.
    explicit Db(const QString& file) : m_name(QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        // Opened read-only so that checks cannot change the file under test. The result of open()
        // is not checked; a failed open shows up later as query warnings and "<no row>" values.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
    }
    // Closes first, then removes the connection. Each handle returned by database() is a temporary
    // that is gone by the end of its statement, so removeDatabase finds no live handle.
    ~Db() {
        QSqlDatabase::database(m_name).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Looks the connection up by name on every call instead of storing a QSqlDatabase member, so
    // no copy outlives the destructor's removeDatabase.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name); }
    // All rows of a query, each as its columns' texts ("" for null).
    QList<QStringList> rows(const QString& sql) const {
        // A failed query logs the SQL and the error, then yields an empty list, so the caller's
        // comparison fails instead of indexing into missing rows.
        QList<QStringList> out;
        QSqlQuery q(db());
        if (!q.exec(sql)) {
            qWarning() << sql << q.lastError().text();
            return out;
        }
        while (q.next()) {
            QStringList row;
            // Every column goes through toString(), so numbers come back as their text, e.g.
            // COUNT(*) as "0".
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            out << row;
        }
        return out;
    }
    // Returns the first column of the first row. "<no row>" makes any comparison with an expected
    // count fail visibly when the query failed or matched nothing.
    QString value(const QString& sql) const {
        const auto r = rows(sql);
        return r.isEmpty() ? QStringLiteral("<no row>") : r.first().value(0);
    }

private:
    QString m_name;
};

// Uses QVERIFY inside a void helper: a failed open returns from this helper only and marks the
// test failed, while the calling test goes on.
void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is closed and flushed when f goes out of scope.
    f.write(content);
}

// The columns of each CREATE TABLE of a SQL Server script, by table.
QHash<QString, QStringList> sqlServerColumns(const QString& script) {
    QHash<QString, QStringList> tables;
    // The lazy body runs to the first newline followed by ")", so a table ends at a closing
    // parenthesis at the start of a line. For "CREATE TABLE t (\n ID INT IDENTITY(1,1) PRIMARY
    // KEY,\n a NVARCHAR(10)\n)" the result is t -> [ID, a]. DotMatchesEverythingOption lets the
    // body span several lines.
    static const QRegularExpression table(QStringLiteral(R"(CREATE TABLE (\S+) \((.*?)\n\))"),
                                          QRegularExpression::DotMatchesEverythingOption);
    auto it = table.globalMatch(script);
    while (it.hasNext()) {
        const auto m = it.next();
        QStringList columns;
        // Each non-blank line of the body counts as one column, except a table-level PRIMARY KEY
        // line. The column name is the text before the first space, so "a NVARCHAR(10)," gives
        // "a".
        for (const QString& line : m.captured(2).split(QLatin1Char('\n'))) {
            const QString def = line.trimmed();
            if (!def.isEmpty() && !def.startsWith(QLatin1String("PRIMARY KEY")))
                columns << def.section(QLatin1Char(' '), 0, 0);
        }
        // A table declared twice keeps only the columns of its last declaration.
        tables.insert(m.captured(1), columns);
    }
    return tables;
}

// The six kinds checkStates records. Every waiting status collapses to "等待", and each replied
// complaint carries its 结果满意度 flag, giving 处理完成1 or 处理完成0.
const QSet<QString> kEveryKindOfStatus = {
    QStringLiteral("尚未受理"),           QStringLiteral("已受理"),    QStringLiteral("等待"),
    QStringLiteral("处理完成，等待答复"), QStringLiteral("处理完成1"), QStringLiteral("处理完成0")};

// Columns and processing steps agree with every complaint's status; `kinds` gets the kinds
// of status seen ("等待" for every waiting status, "处理完成" with the satisfaction flag).
// Complaints not yet accepted and still live are checked to be made from `liveSince` on.
void checkStates(const Db& db, QSet<QString>* kinds, const QString& liveSince = QString()) {
    // Steps are grouped by 投诉编号, with the number itself dropped. In each step, index 0 is 顺序号, 1
    // 处理结束时间, 2 the department's name (empty when the LEFT JOIN finds no department), 3 转呈原因, 4
    // 处理人.
    QHash<QString, QList<QStringList>> stepsOf;
    for (const QStringList& step : db.rows(
             QStringLiteral("SELECT 投诉编号, 顺序号, 处理结束时间, 职能部门名称, 转呈原因, 处理人 "
                            "FROM 投诉信息处理 LEFT JOIN 职能部门new ON 处理部门 = 职能部门编号 "
                            "ORDER BY 投诉编号, 顺序号")))
        stepsOf[step[0]].append(step.mid(1));
    // Column indexes used below: 0 投诉编号, 1 处理状态, 2 受理时间, 3 撤销时间, 4 处理时间, 5 结果满意度, 6 原因, 7 投诉方式,
    // 8-9 微信号/微信名, 10-11 AppID/APP名, 12 投诉时间, 13 答复内容, 14 答复方式.
    const auto complaints = db.rows(QStringLiteral(
        "SELECT 投诉编号, 处理状态, 受理时间, 撤销时间, 处理时间, 结果满意度, 原因, 投诉方式, "
        "微信号, 微信名, AppID, APP名, 投诉时间, 答复内容, 答复方式 FROM 投诉信息"));
    for (const QStringList& c : complaints) {
        const QString& no = c[0];
        const QString& status = c[1];
        const QList<QStringList> steps = stepsOf.value(no);
        for (int i = 0; i < steps.size(); ++i) {
            // Sequence numbers must run 1, 2, 3 … in order, so a gap or a duplicate 顺序号 fails
            // here.
            QCOMPARE(steps[i][0], QString::number(i + 1));
            // A department step is there because someone sent it; a closed one names who
            // closed it.
            QVERIFY2((i > 0) != steps[i][3].isEmpty(), qPrintable(no));
            // The acceptance step (i = 0) is exempt: a closed first step need not name a 处理人.
            if (i > 0 && !steps[i][1].isEmpty())
                QVERIFY2(!steps[i][4].isEmpty(), qPrintable(no));
        }
        QStringList openDepartments; // open steps after the acceptance step
        // Only the first space-separated word of the department name is kept, the same form that
        // appears inside "等待 X 处理".
        for (int i = 1; i < steps.size(); ++i)
            if (steps[i][1].isEmpty())
                openDepartments << steps[i][2].section(QLatin1Char(' '), 0, 0);
        // False when the complaint has no steps at all.
        const bool step1Open = !steps.isEmpty() && steps[0][1].isEmpty();
        // Only a complaint still 尚未受理 may carry a 撤销时间.
        if (!c[3].isEmpty())
            QCOMPARE(status, QStringLiteral("尚未受理"));
        // Each channel needs its own identity fields: 微信 needs both 微信号 and 微信名, and App needs
        // both AppID and APP名.
        if (c[7] == QStringLiteral("微信"))
            QVERIFY2(!c[8].isEmpty() && !c[9].isEmpty(), qPrintable(no));
        if (c[7] == QLatin1String("App"))
            QVERIFY2(!c[10].isEmpty() && !c[11].isEmpty(), qPrintable(no));
        // Plain text comparison works as a time comparison because checkComplaints has already
        // required the fixed "YYYY-MM-DD hh:mm:ss" form.
        if (!c[2].isEmpty())
            QVERIFY2(c[2] >= c[12], qPrintable(no));
        // 处理时间, 答复内容 and 答复方式 must all be filled exactly when the status is 处理完成, and all empty
        // otherwise.
        const bool replied = status == QStringLiteral("处理完成");
        QVERIFY2(c[4].isEmpty() != replied && c[13].isEmpty() != replied &&
                     c[14].isEmpty() != replied,
                 qPrintable(no));

        // A complaint not yet accepted has neither steps nor 受理时间. With liveSince "2024-03-01", a
        // live complaint dated "2024-02-29 23:00:00" fails the check.
        if (status == QStringLiteral("尚未受理")) {
            QVERIFY2(steps.isEmpty() && c[2].isEmpty(), qPrintable(no));
            if (c[3].isEmpty() && !liveSince.isEmpty())
                QVERIFY2(c[12] >= liveSince, qPrintable(no));
            *kinds << status;
            continue;
        }
        // Every later status needs steps and a 受理时间, and no 撤销时间.
        QVERIFY2(!steps.isEmpty() && !c[2].isEmpty() && c[3].isEmpty(), qPrintable(no));
        if (status == QStringLiteral("已受理")) {
            // Accepted but not yet sent on: the only step is the acceptance step, still open.
            QVERIFY2(steps.size() == 1 && step1Open, qPrintable(no));
        } else if (status.startsWith(QStringLiteral("等待 "))) {
            // Exactly one department step is open, and the status names it. Example: an open step
            // in "工程部" requires "等待 工程部 处理". The `continue` skips the plain status insert at the
            // end.
            QCOMPARE(openDepartments.size(), 1);
            QCOMPARE(status, QStringLiteral("等待 %1 处理").arg(openDepartments.first()));
            QVERIFY2(step1Open, qPrintable(no));
            *kinds << QStringLiteral("等待");
            continue;
        } else if (status == QStringLiteral("处理完成，等待答复")) {
            // Finished but not yet answered: at least one department step, all of them closed,
            // while the acceptance step stays open until the reply.
            QVERIFY2(steps.size() > 1 && openDepartments.isEmpty() && step1Open, qPrintable(no));
        } else if (replied) {
            // A replied complaint has every step closed. 原因 is empty exactly when 结果满意度 is "1",
            // and the recorded kind gains the flag, e.g. "处理完成0".
            QVERIFY2(openDepartments.isEmpty() && !step1Open, qPrintable(no));
            QVERIFY2(c[5] == QLatin1String("1") || c[5] == QLatin1String("0"), qPrintable(no));
            QCOMPARE(c[6].isEmpty(), c[5] == QLatin1String("1"));
            *kinds << status + c[5];
            continue;
        } else {
            // Any other status fails. QFAIL returns from checkStates, so callers test
            // currentTestFailed() before they go on.
            QFAIL(qPrintable(no + QStringLiteral(": status ") + status));
        }
        *kinds << status;
    }
}

// Numbers, times and references of the complaints, whatever made them.
void checkComplaints(const Db& db) {
    // No processing step may belong to a complaint that does not exist.
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM 投诉信息处理 WHERE 投诉编号 NOT IN "
                                     "(SELECT 投诉编号 FROM 投诉信息)")),
             QStringLiteral("0"));
    // 投诉编号 must be 流水号 zero-padded to eight digits: 流水号 42 gives "00000042".
    QCOMPARE(db.value(QStringLiteral(
                 "SELECT COUNT(*) FROM 投诉信息 WHERE 投诉编号 <> printf('%08d', 流水号)")),
             QStringLiteral("0"));
    // Every date-time in the canonical form, so no placeholder was left.
    const QString canonical = QStringLiteral(
        "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'");
    // %1 replaces every occurrence with the GLOB pattern. A NULL time makes its NOT GLOB test
    // NULL, so empty 受理时间, 处理时间, 撤销时间 or 处理结束时间 are allowed. 接受时间 is tested for NULL explicitly
    // because it is required.
    for (const char* check :
         {"SELECT COUNT(*) FROM 投诉信息 WHERE 投诉时间 NOT GLOB %1 OR 受理时间 NOT GLOB %1"
          " OR 处理时间 NOT GLOB %1 OR 撤销时间 NOT GLOB %1",
          "SELECT COUNT(*) FROM 投诉信息处理 WHERE 接受时间 IS NULL OR 接受时间 NOT GLOB %1"
          " OR 处理结束时间 NOT GLOB %1"})
        QCOMPARE(db.value(QString::fromUtf8(check).arg(canonical)), QStringLiteral("0"));
}

// Every FormName that GroupPrivilege rows may name, checked in demoOrganisation.
const QStringList kMenuItems = {
    QStringLiteral("投诉管理"),     QStringLiteral("投诉接待"),     QStringLiteral("投诉受理"),
    QStringLiteral("投诉处理C"),    QStringLiteral("投诉信息统计"), QStringLiteral("基础设置TS"),
    QStringLiteral("投诉类别设置"), QStringLiteral("投诉方式设置"), QStringLiteral("投诉回复设置")};

// The positions a login offers: current assignments of an employee who has not left.
const char* const kPositionsOf =
    "Select 职能部门new.职能部门名称, 岗位信息new.岗位名称, 岗位员工new.主要岗位 From 岗位员工new"
    " Inner joIn 岗位信息new on 岗位员工new.岗位代号 = 岗位信息new.岗位代号"
    " Inner joIn 职能部门new on 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
    " Inner joIn 岗位类别 on 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号"
    " Inner joIn 职能部门类别 on 职能部门new.职能部门类别代号 = 职能部门类别.部门类别代号"
    " Inner joIn 员工档案 on 岗位员工new.员工代号 = 员工档案.工号"
    " Where 岗位员工new.员工代号='%1' and 帐号密码 = '1234'"
    " and 员工档案.离职日期 is null AND (岗位员工new.离岗日期 IS NULL)"
    " Order By 岗位员工new.主要岗位 Desc";

} // namespace

// QtTest runs the slots in declaration order, with initTestCase first. Every file the tests create
// lives in m_dir and is removed with it.
class TestDeskdb : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_demo; // built once with today's date

    // Joins a name onto the temporary folder. Names are shared between data rows, so a file like
    // plain.db is reused across the rows of one test.
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Before anything reads settings: the tool and this process use this folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("xdg"))));
        // This demonstration file is read by demoLogins, demoOrganisation and configure. Unlike
        // demoComplaints, it passes no --today.
        m_demo = path(QStringLiteral("demo.db"));
        const Run r = deskdb({QStringLiteral("init"), m_demo, QStringLiteral("--demo")});
        // Without this file, every later test that reads m_demo has nothing to check.
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }

    // Per table: its name, the expected columns in declared order as one space-separated string,
    // and the identity column, or "" for none.
    void schemaTable_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("identity");
        // The table name doubles as the row tag, and the column string is split on single spaces.
        auto row = [](const char* table, const char* columns, const char* identity) {
            QTest::newRow(table) << QString::fromUtf8(table)
                                 << QString::fromUtf8(columns).split(QLatin1Char(' '))
                                 << QString::fromUtf8(identity);
        };
        row("投诉信息",
            "ID 投诉编号 流水号 部门编号 部门名称 管理处代号 ZH_ID 投诉人 地址 联系电话 投诉类别 "
            "投诉方式 投诉时间 投诉内容 接待人 处理状态 受理时间 撤销时间 答复内容 答复方式 "
            "处理时间 "
            "结果满意度 原因 处理结果 微信号 微信名 AppID APP名",
            "ID");
        row("投诉信息处理",
            "ID 投诉编号 顺序号 处理部门 处理岗位 接受时间 处理结束时间 处理意见 调查情况 处理人 "
            "转呈原因 处理结果",
            "ID");
        row("投诉资料", "ID 投诉编号 类型 文件名 文件 CZYDH updatedate", "ID");
        row("员工档案", "工号 姓名 帐号密码 离职日期", "");
        row("岗位信息new", "岗位代号 岗位名称 职能部门代号 岗位类别代号 工号 部门主管 终止日期",
            "");
        row("岗位员工new", "员工代号 岗位代号 主要岗位 离岗日期", "");
        row("岗位类别", "岗位类别编号 岗位类别名称", "");
        row("职能部门new", "职能部门编号 职能部门名称 职能部门类别代号 终止日期", "");
        row("职能部门类别", "部门类别代号 部门类别名称", "");
        row("上级部门new", "职能部门编号 上级部门编号 起始日期", "");
        row("设置管理处", "GYD_DH GYD_Name GYD_DZ GYD_TEL 对应部门代号", "");
        row("楼表", "L_ID 管理处 地址1 字1 地址2 字2 地址3 字3 地址4 字4", "");
        row("室表", "S_ID L_ID 室 字 房屋性质", "");
        row("业主表", "ZH_ID S_ID 姓名 联系方式 说明", "");
        row("FWXZK", "FWXZ_dh FWXZ_xz", "");
        row("投诉类别", "id 编号 类别", "id");
        row("投诉方式", "id 编号 方式", "id");
        row("投诉接待部门设置", "ID 编号 部门", "ID");
        row("投诉回复方式", "id 回复方式", "id");
        row("岗位权限设置", "ID 组代号 岗位代号 授权", "ID");
        row("GroupPrivilege", "GroupID FormName Popedom", "");
        row("专项审核权限表", "ID 类型 部门代号 岗位代号", "ID");
    }
    // Both engines' scripts declare each table with exactly these columns, and the same
    // identity assigned by the database.
    void schemaTable() {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(QString, identity);

        // The first data row creates plain.db, without demonstration data, and the later rows
        // reuse it.
        const QString file = path(QStringLiteral("plain.db"));
        if (!QFile::exists(file)) {
            const Run r = deskdb({QStringLiteral("init"), file});
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        }
        Db db(file);
        // QSqlRecord lists the columns in declared order. A missing table gives an empty record,
        // which fails the comparison.
        QSqlRecord record = db.db().record(table);
        QStringList sqlite;
        for (int i = 0; i < record.count(); ++i)
            sqlite << record.fieldName(i);
        QCOMPARE(sqlite, columns);

        // The SQL Server script is printed to standard output and parsed with sqlServerColumns.
        const Run schema = deskdb({QStringLiteral("schema"), QStringLiteral("sqlserver")});
        QCOMPARE(schema.exitCode, 0);
        QCOMPARE(sqlServerColumns(schema.out).value(table), columns);

        // sqlite_master keeps each CREATE TABLE statement as it was written, so its text can be
        // searched for AUTOINCREMENT.
        const QString sqliteDef =
            db.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(table));
        // Picks out this table's own definition in the SQL Server script, from CREATE TABLE
        // through the line that closes it.
        const QRegularExpression sqlServerDef(
            QStringLiteral(R"(CREATE TABLE %1 \(.*?\n\))").arg(table),
            QRegularExpression::DotMatchesEverythingOption);
        const QString serverDef = sqlServerDef.match(schema.out).captured(0);
        // With no identity, neither engine may generate keys. Otherwise the identity column must
        // be declared the engine's way. The \b keeps "ID" from matching inside a longer name such
        // as "AppID".
        if (identity.isEmpty()) {
            QVERIFY(!sqliteDef.contains(QLatin1String("AUTOINCREMENT")));
            QVERIFY(!serverDef.contains(QLatin1String("IDENTITY")));
        } else {
            QVERIFY(QRegularExpression(
                        QStringLiteral(R"(\b%1\s+INTEGER PRIMARY KEY AUTOINCREMENT)").arg(identity))
                        .match(sqliteDef)
                        .hasMatch());
            QVERIFY(QRegularExpression(
                        QStringLiteral(R"(\b%1\s+INT IDENTITY\(1,1\) PRIMARY KEY)").arg(identity))
                        .match(serverDef)
                        .hasMatch());
        }
    }

    // The complaint number is unique; identities come from the database.
    void complaintNumberUnique() {
        const QString file = path(QStringLiteral("unique.db"));
        // Runs once with a new file, since init without --force refuses an existing one.
        QCOMPARE(deskdb({QStringLiteral("init"), file}).exitCode, 0);
        const QString name = QUuid::createUuid().toString();
        {
            // A writable connection of its own, because Db opens read-only.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery q(db);
            const QString insert =
                QStringLiteral("INSERT INTO 投诉信息 (投诉编号, 流水号) VALUES ('%1', %2)");
            // ID is left out of the inserts, so the database assigns 1 and then 2. The third
            // insert repeats 投诉编号 "00000001" and must be rejected even with a new 流水号.
            QVERIFY(q.exec(insert.arg(QStringLiteral("00000001")).arg(1)));
            QCOMPARE(q.lastInsertId().toInt(), 1);
            QVERIFY(q.exec(insert.arg(QStringLiteral("00000002")).arg(2)));
            QCOMPARE(q.lastInsertId().toInt(), 2);
            QVERIFY(!q.exec(insert.arg(QStringLiteral("00000001")).arg(3)));
            // The braces end q and db before removeDatabase, so no handle is still open on the
            // connection when it is removed.
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // An existing file is kept unless --force, which replaces it whole.
    void existingFile() {
        const QString file = path(QStringLiteral("existing.db"));
        QCOMPARE(deskdb({QStringLiteral("init"), file, QStringLiteral("--demo")}).exitCode, 0);
        // Snapshot of the demonstration file's bytes; empty if the file could not be read.
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        // Without --force, an existing file means exit 1, a hint naming --force, and the file
        // byte-for-byte unchanged.
        const Run refused = deskdb({QStringLiteral("init"), file});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QLatin1String("--force")), qPrintable(refused.err));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        f.close();

        // --force may come before the file name. The new file replaces the old one whole:
        // demonstration rows are gone, and no FILE.tmp stays beside it.
        const Run forced = deskdb({QStringLiteral("init"), QStringLiteral("--force"), file});
        QVERIFY2(forced.exitCode == 0, qPrintable(forced.err));
        QVERIFY(!QFile::exists(file + QStringLiteral(".tmp")));
        Db db(file);
        QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM 投诉信息")), QStringLiteral("0"));
        QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM 员工档案")), QStringLiteral("0"));
    }

    // --force beside a database a desk has open, then beside the -wal and -shm a killed desk
    // left: the first is refused with the file untouched; the second removes them, so that
    // the new file is not read together with the old file's journal.
    void forceBesideJournals() {
        // The file starts with demonstration data, so the final zero count of 员工档案 shows the file
        // was rebuilt.
        const QString file = path(QStringLiteral("journals.db"));
        QCOMPARE(deskdb({QStringLiteral("init"), file, QStringLiteral("--demo")}).exitCode, 0);
        const QString saved = path(QStringLiteral("saved"));
        QVERIFY(QDir().mkpath(saved));
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase desk = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            desk.setDatabaseName(file);
            QVERIFY(desk.open());
            QSqlQuery q(desk);
            // WAL mode with automatic checkpoints off keeps the committed UPDATE in FILE-wal
            // instead of the main file. The saved journals therefore hold a change the main file
            // lacks.
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
            QVERIFY(q.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
            QVERIFY(q.exec(QStringLiteral("UPDATE 员工档案 SET 姓名 = '旧库' ")));
            // The journals are copied while the connection is open, because closing the last
            // connection can checkpoint them away.
            for (const QString& end : {QStringLiteral("-wal"), QStringLiteral("-shm")})
                QVERIFY(QFile::copy(file + end, saved + QLatin1Char('/') + end));

            // With the database open, even --force is refused with exit 1, and the open connection
            // still sees its own update.
            const Run refused = deskdb({QStringLiteral("init"), file, QStringLiteral("--force")});
            QCOMPARE(refused.exitCode, 1);
            QVERIFY2(refused.err.contains(QLatin1String("open in another program")),
                     qPrintable(refused.err));
            QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM 员工档案 WHERE 姓名 = '旧库'")) &&
                    q.next());
            QVERIFY(q.value(0).toInt() > 0);
            // Releases the query's statement before close, so the connection closes with nothing
            // active.
            q.finish();
            desk.close();
        }
        QSqlDatabase::removeDatabase(name);
        // The desk killed: its journals stay beside the file.
        for (const QString& end : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            QVERIFY(QFile::copy(saved + QLatin1Char('/') + end, file + end));

        // The old journals now sit beside the file as a killed program would leave them. Forced
        // init must delete FILE-wal and FILE-shm, so SQLite does not read the new file together
        // with the old file's journal. The integrity check and the empty 员工档案 confirm this.
        const Run forced = deskdb({QStringLiteral("init"), file, QStringLiteral("--force")});
        QVERIFY2(forced.exitCode == 0, qPrintable(forced.err));
        QVERIFY(forced.out.contains(QLatin1String("created")));
        QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(file + QStringLiteral("-shm")));
        Db db(file);
        QCOMPARE(db.value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM 员工档案")), QStringLiteral("0"));
    }

    // Each row gives the contents of schema-sqlite.sql and demo-data.sql (an empty value means the
    // file is not written) and text the error output must contain.
    void failedInit_data() {
        QTest::addColumn<QByteArray>("schema");
        QTest::addColumn<QByteArray>("demo");
        QTest::addColumn<QString>("message");
        // A schema that succeeds, so the failure under test happens in the demonstration data.
        const QByteArray good = "CREATE TABLE t (a TEXT);\n";
        QTest::newRow("bad statement")
            << QByteArray("CREATE TABLE t (a TEXT);\n\n-- the next one fails\nINSERT INTO nowhere "
                          "VALUES (1);\n")
            << QByteArray() << "line 4";
        QTest::newRow("literal not closed")
            << QByteArray("CREATE TABLE t (a TEXT);\nINSERT INTO t VALUES ('open;\n")
            << QByteArray() << "line 2";
        // The second statement gives two values to a one-column table. The message names the
        // demonstration script and the statement's line.
        QTest::newRow("failure in the demo data")
            << good << QByteArray("INSERT INTO t VALUES ('x');\nINSERT INTO t VALUES (1, 2);\n")
            << "demo-data.sql, statement at line 2";
        // A placeholder the tool does not know is reported by its name.
        QTest::newRow("unknown placeholder")
            << good << QByteArray("INSERT INTO t VALUES ('{{YESTERDAY}}');\n") << "{{YESTERDAY}}";
        // Neither script is written, so the folder is empty and the message must name the missing
        // schema script.
        QTest::newRow("scripts missing") << QByteArray() << QByteArray() << "schema-sqlite.sql";
    }
    // A failed init reports where, and leaves neither a new file nor a changed old one.
    void failedInit() {
        QFETCH(QByteArray, schema);
        QFETCH(QByteArray, demo);
        QFETCH(QString, message);
        // A fresh script folder per row, passed to the tool as DESK_DB_DIR.
        QTemporaryDir scripts;
        if (!schema.isEmpty())
            writeFile(scripts.filePath(QStringLiteral("schema-sqlite.sql")), schema);
        if (!demo.isEmpty())
            writeFile(scripts.filePath(QStringLiteral("demo-data.sql")), demo);

        // Every row uses the same fresh.db name. That works because a failed run must leave
        // neither the file nor FILE.tmp behind.
        const QString fresh = path(QStringLiteral("fresh.db"));
        Run r = deskdb({QStringLiteral("init"), fresh, QStringLiteral("--demo")}, scripts.path());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(fresh));
        QVERIFY(!QFile::exists(fresh + QStringLiteral(".tmp")));

        // kept.db is not even a database. A failed --force run must still leave its bytes exactly
        // as they were.
        const QString kept = path(QStringLiteral("kept.db"));
        writeFile(kept, "old content");
        r = deskdb(
            {QStringLiteral("init"), kept, QStringLiteral("--demo"), QStringLiteral("--force")},
            scripts.path());
        QCOMPARE(r.exitCode, 1);
        QFile f(kept);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old content"));
        QVERIFY(!QFile::exists(kept + QStringLiteral(".tmp")));
    }

    // Semicolons, quotes and dashes inside literals belong to the text; comments go.
    void scriptSplitting() {
        // The script mixes a line comment holding ";" and a quote, a block comment, ";" and "--"
        // inside literals, a doubled quote, a literal spanning two lines, a ";" at the start of a
        // line, and a last statement with no ";".
        QTemporaryDir scripts;
        writeFile(scripts.filePath(QStringLiteral("schema-sqlite.sql")),
                  "-- a comment; with a semicolon and a quote '\n"
                  "CREATE TABLE t (n INTEGER, a TEXT); /* block; 'comment' */\n"
                  "INSERT INTO t VALUES (1, 'x;y'), (2, 'it''s -- kept');\n"
                  "INSERT INTO t VALUES (3, 'two\nlines;')\n"
                  ";INSERT INTO t VALUES (4, '{{TODAY}}')");
        const QString file = path(QStringLiteral("split.db"));
        const Run r = deskdb({QStringLiteral("init"), file}, scripts.path());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        Db db(file);
        const QList<QStringList> expected = {{"1", "x;y"},
                                             {"2", "it's -- kept"},
                                             {"3", "two\nlines;"},
                                             {"4", "{{TODAY}}"}}; // only the demo is dated
        // ORDER BY n keeps the comparison independent of insert order. 'it''s' must be stored as
        // it's.
        QCOMPARE(db.rows(QStringLiteral("SELECT n, a FROM t ORDER BY n")), expected);
    }

    // Month edges: on 2024-03-01 the month start is today itself; on 2025-01-01 it is also the
    // first day of a year, and the day after is 2025-01-02.
    void demoComplaints_data() {
        QTest::addColumn<QDate>("today");
        QTest::newRow("first day of a month") << QDate(2024, 3, 1);
        QTest::newRow("late in a month") << QDate(2024, 7, 28);
        QTest::newRow("new year's day") << QDate(2025, 1, 1);
    }
    // Numbers, statuses and processing steps of the demonstration complaints agree.
    void demoComplaints() {
        QFETCH(QDate, today);
        // One file per date, e.g. demo-2024-07-28.db, so the data rows do not collide.
        const QString file = path(QStringLiteral("demo-%1.db").arg(today.toString(Qt::ISODate)));
        const Run r = deskdb({QStringLiteral("init"), file, QStringLiteral("--demo"),
                              QStringLiteral("--today"), today.toString(Qt::ISODate)});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        Db db(file);
        checkComplaints(db);
        // Later checks compare times as text, which only holds once the canonical form has passed.
        if (QTest::currentTestFailed())
            return;

        // For 2024-07-28: monthStart "2024-07-01", dayAfter "2024-07-29". Any 投诉时间 on the 29th
        // compares >= "2024-07-29" as text, so it is counted as a complaint in the future.
        const QString monthStart = QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
        const QString dayAfter = today.addDays(1).toString(Qt::ISODate);
        QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM 投诉信息 WHERE 投诉时间 >= '%1'")
                              .arg(dayAfter)),
                 QStringLiteral("0"));
        // At least three live complaints not yet accepted must fall within this month, even when
        // today is its first day.
        const int thisMonth =
            db.value(QStringLiteral("SELECT COUNT(*) FROM 投诉信息 WHERE 处理状态 "
                                    "= '尚未受理' AND 撤销时间 IS NULL AND 投诉时间 "
                                    ">= '%1'")
                         .arg(monthStart))
                .toInt();
        QVERIFY(thisMonth >= 3);

        // Complaints not yet accepted were all made this month.
        QSet<QString> kinds;
        checkStates(db, &kinds, monthStart);
        if (QTest::currentTestFailed())
            return;
        // The demonstration data must show all six kinds of status.
        QCOMPARE(kinds, kEveryKindOfStatus);
        // Exactly one demonstration complaint is withdrawn.
        QCOMPARE(
            db.value(QStringLiteral("SELECT COUNT(*) FROM 投诉信息 WHERE 撤销时间 IS NOT NULL")),
            QStringLiteral("1"));
    }

    // Made-up complaints in bulk: consistent like the demonstration's, spread over the two
    // years up to the day, tied to the organisation and the lists, the same every time.
    void generatedComplaints() {
        // A fixed day and count for both files, so the two runs can be compared row by row.
        const QString day = QStringLiteral("2025-03-15");
        const QStringList files = {path(QStringLiteral("generated-1.db")),
                                   path(QStringLiteral("generated-2.db"))};
        for (const QString& file : files) {
            const Run r = deskdb({QStringLiteral("generate"), file, QStringLiteral("5000"),
                                  QStringLiteral("--today"), day});
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        }
        // The full checks run on the first file; the second file serves only to show that a second
        // run gives the same rows.
        Db db(files[0]);
        QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM 投诉信息")), QStringLiteral("5000"));
        checkComplaints(db);
        if (QTest::currentTestFailed())
            return;
        QSet<QString> kinds;
        checkStates(db, &kinds);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(kinds, kEveryKindOfStatus);

        // Each query counts rows that break a rule, so each must return 0. Text bounds:
        // "2023-03-15 23:59:59" < "2023-03-16" is rejected. IS NOT also catches a step whose
        // position is unknown, or a later step accepted while the previous one is still open.
        const char* const none[] = {
            // made in the two years up to noon of the day, accepted after being made
            "SELECT COUNT(*) FROM 投诉信息 WHERE 投诉时间 < '2023-03-16' OR 投诉时间 > "
            "'2025-03-15 12:00:00' OR 受理时间 < 投诉时间 OR 受理时间 > '2025-03-15 12:00:00'",
            // each step in its position's department, the acceptance step at the desk
            "SELECT COUNT(*) FROM 投诉信息处理 s LEFT JOIN 岗位信息new p ON s.处理岗位 = p.岗位代号"
            " WHERE p.职能部门代号 IS NOT s.处理部门",
            "SELECT COUNT(*) FROM 投诉信息处理 s JOIN 投诉信息 c ON s.投诉编号 = c.投诉编号"
            " WHERE s.顺序号 = 1 AND s.处理部门 <> c.部门编号",
            // a step starts when the one before it was sent on
            "SELECT COUNT(*) FROM 投诉信息处理 s JOIN 投诉信息处理 b ON s.投诉编号 = b.投诉编号"
            " AND b.顺序号 = s.顺序号 - 1 WHERE s.接受时间 < b.接受时间"
            " OR (b.顺序号 > 1 AND b.处理结束时间 IS NOT s.接受时间)",
            // names from the lists, offices and occupants that exist
            "SELECT COUNT(*) FROM 投诉信息 WHERE 投诉类别 NOT IN (SELECT 类别 FROM 投诉类别)"
            " OR 投诉方式 NOT IN (SELECT 方式 FROM 投诉方式)"
            " OR 答复方式 NOT IN (SELECT 回复方式 FROM 投诉回复方式)"
            " OR 管理处代号 NOT IN (SELECT GYD_DH FROM 设置管理处)"
            " OR ZH_ID NOT IN (SELECT ZH_ID FROM 业主表)",
            "SELECT COUNT(*) FROM 投诉资料 WHERE 投诉编号 NOT IN (SELECT 投诉编号 FROM 投诉信息)"
            " OR LENGTH(文件) = 0 OR 类型 NOT IN ('投诉人提交', '调查处理')"};
        // The query's own text is the failure message.
        for (const char* check : none)
            QVERIFY2(db.value(QString::fromUtf8(check)) == QLatin1String("0"), check);
        // Each feature must appear at least once among the 5000 complaints: a third step, a
        // withdrawal, a WeChat complaint, and an investigation attachment.
        const char* const some[] = {
            "SELECT COUNT(*) FROM 投诉信息处理 WHERE 顺序号 = 3", // passed on
            "SELECT COUNT(*) FROM 投诉信息 WHERE 撤销时间 IS NOT NULL",
            "SELECT COUNT(*) FROM 投诉信息 WHERE 微信号 IS NOT NULL",
            "SELECT COUNT(*) FROM 投诉资料 WHERE 类型 = '调查处理'"};
        for (const char* check : some)
            QVERIFY2(db.value(QString::fromUtf8(check)).toInt() > 0, check);
        // The indexes, set aside for the bulk load, are all there again.
        QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = "
                                         "'index' AND name LIKE 'IX_%'")),
                 QString::number(desk::sqliteIndexStatements().size()));

        Db again(files[1]);
        // ORDER BY ID lines up both files. Equal rows, IDs included, show that generate gives the
        // same data for the same day and count.
        for (const char* table : {"投诉信息", "投诉信息处理", "投诉资料"}) {
            const QString all =
                QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QString::fromUtf8(table));
            QVERIFY2(db.rows(all) == again.rows(all), table);
        }
    }

    // Each expected line is "department position 主要岗位". Lines with 主要岗位 1 come first, matching the
    // query's descending order. Employee 1009 has left and gets none.
    void demoLogins_data() {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QStringList>("positions");
        QTest::newRow("desk clerk") << "1001" << QStringList{"翠湖苑管理处 客服前台 1"};
        QTest::newRow("two positions")
            << "1002" << QStringList{"客户服务中心 客服专员 1", "金桂园管理处 客服前台 0"};
        QTest::newRow("processing department") << "1003" << QStringList{"工程部 工程部经理 1"};
        QTest::newRow("supervisor") << "1004" << QStringList{"品质管理部 品质主管 1"};
        QTest::newRow("earlier assignment ended") << "1006" << QStringList{"工程部 维修技工 1"};
        QTest::newRow("has left") << "1009" << QStringList{};
    }
    // The logins listed in the demonstration file give these positions.
    void demoLogins() {
        QFETCH(QString, employee);
        QFETCH(QStringList, positions);
        Db db(m_demo);
        QStringList got;
        // Fills the employee into kPositionsOf and joins each row with spaces to match the
        // expected form.
        for (const QStringList& row : db.rows(QString::fromUtf8(kPositionsOf).arg(employee)))
            got << row.join(QLatin1Char(' '));
        QCOMPARE(got, positions);
    }

    // Privileges, special rights, occupants and the department tree of the demonstration.
    void demoOrganisation() {
        Db db(m_demo);
        // Every privilege row must name one of kMenuItems.
        for (const QStringList& row :
             db.rows(QStringLiteral("SELECT FormName FROM GroupPrivilege")))
            QVERIFY2(kMenuItems.contains(row.first()), qPrintable(row.first()));
        // Exactly one position-to-group row withholds its grant.
        QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM 岗位权限设置 WHERE 授权 = 0")),
                 QStringLiteral("1"));
        // The only special right of type 投诉处理 belongs to department 150, position 151.
        QCOMPARE(
            db.rows(QStringLiteral("SELECT 部门代号, 岗位代号 FROM 专项审核权限表 WHERE 类型 = "
                                   "'投诉处理'")),
            (QList<QStringList>{{"150", "151"}}));
        // The comparison gives 0 or 1 per occupant. Both groups must exist, and a NULL 说明 would
        // add a third group that sorts first and breaks the match.
        QCOMPARE(db.rows(QStringLiteral(
                     "SELECT 说明 = '新进户', COUNT(*) > 0 FROM 业主表 GROUP BY 1 ORDER BY 1")),
                 (QList<QStringList>{{"0", "1"}, {"1", "1"}}));
        // Each office belongs to an existing department; position codes are plain numbers.
        QCOMPARE(
            db.value(QStringLiteral("SELECT COUNT(*) FROM 设置管理处 WHERE 对应部门代号 NOT IN "
                                    "(SELECT 职能部门编号 FROM 职能部门new)")),
            QStringLiteral("0"));
        // The cast round trip only returns the same text for plain decimal numbers: "0151" gives
        // "151" and "A1" gives "0", so either fails.
        QCOMPARE(
            db.value(QStringLiteral("SELECT COUNT(*) FROM 岗位信息new WHERE CAST(CAST(岗位代号 "
                                    "AS INTEGER) AS TEXT) <> 岗位代号")),
            QStringLiteral("0"));
        // The department that moved hangs under its later parent.
        QCOMPARE(db.value(QStringLiteral(
                     "SELECT 上级部门编号 FROM 上级部门new WHERE 职能部门编号 = '130' "
                     "ORDER BY 起始日期 DESC LIMIT 1")),
                 QStringLiteral("160"));
    }

    void configure_data() {
        QTest::addColumn<bool>("relative");
        // Each row runs configure on the same m_demo file, once by absolute path and once by a
        // relative path.
        QTest::newRow("absolute path") << false;
        QTest::newRow("relative path") << true;
    }
    // The client reads back a data source that names the file and opens it as SQLite.
    void configure() {
        QFETCH(bool, relative);
        // Server-style settings are written first. That configure clears all three of uid, pwd and
        // dbname shows it replaced the whole set rather than just the server.
        desk::writeDbSettings({QStringLiteral("old-server"), QStringLiteral("sa"),
                               QStringLiteral("secret"), QStringLiteral("desk")});
        // The relative "demo.db" is resolved against the working directory m_dir, where m_demo
        // lives.
        const Run r = relative ? deskdb({QStringLiteral("configure"), QStringLiteral("demo.db")},
                                        QString(), m_dir.path())
                               : deskdb({QStringLiteral("configure"), m_demo});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const desk::DbSettings s = desk::readDbSettings();
        // The data source is stored as an absolute path. Canonical paths make the comparison
        // independent of separators and links.
        QVERIFY(QFileInfo(s.svr).isAbsolute());
        QCOMPARE(QFileInfo(s.svr).canonicalFilePath(), QFileInfo(m_demo).canonicalFilePath());
        QVERIFY(s.uid.isEmpty() && s.pwd.isEmpty() && s.dbname.isEmpty());
        QCOMPARE(desk::engineForDataSource(s.svr), desk::Engine::Sqlite);
        // The settings live under the folder initTestCase put in XDG_CONFIG_HOME, and the tool's
        // output names that location with native separators.
        QVERIFY(desk::dbSettingsLocation().startsWith(path(QStringLiteral("xdg"))));
        QVERIFY2(r.out.contains(QDir::toNativeSeparators(desk::dbSettingsLocation())),
                 qPrintable(r.out));
    }

    void configureServer_data() {
        QTest::addColumn<QStringList>("values"); // server, login, password, database
        // Values that are awkward in a connection string or a settings file: backslashes, commas,
        // ";" and "=", both quote kinds, surrounding blanks, Chinese text, brackets, a leading
        // "--", a "#", and an empty password.
        QTest::newRow("named instance, backslash")
            << QStringList{"SRV01\\SQLEXPRESS", "desk", "secret", "TS2011"};
        QTest::newRow("port after a comma") << QStringList{"10.0.0.5,1433", "sa", "pw", "db"};
        QTest::newRow("semicolon and equals") << QStringList{"srv", "a;b", "pa;ss=1", "x;y"};
        QTest::newRow("both quotes") << QStringList{"srv", "o'neil", "p\"w'd\"", "d\"b"};
        QTest::newRow("blanks around") << QStringList{" srv ", "  u", "pw  ", " 库 "};
        QTest::newRow("Chinese") << QStringList{"服务器", "用户", "密码，；", "投诉库"};
        QTest::newRow("looks like an option, hash, brackets")
            << QStringList{"[srv]", "--uid", "#;pw\\", "=db"};
        QTest::newRow("empty password") << QStringList{"srv", "sa", "", "db"};
    }
    // Every value reads back exactly, and reaches the connection string unchanged.
    void configureServer() {
        QFETCH(QStringList, values);
        // Each value is its own argument, so "--uid" as a value after --uid must be taken as the
        // login, not as an option.
        const Run r = deskdb({QStringLiteral("configure"), QStringLiteral("--server"), values[0],
                              QStringLiteral("--uid"), values[1], QStringLiteral("--pwd"),
                              values[2], QStringLiteral("--db"), values[3]});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The printed summary masks the password as "PWD = ***" only when a password was given.
        QCOMPARE(r.out.contains(QLatin1String("PWD = ***")), !values[2].isEmpty());
        const desk::DbSettings s = desk::readDbSettings();
        QCOMPARE(s.svr, values[0]);
        QCOMPARE(s.uid, values[1]);
        QCOMPARE(s.pwd, values[2]);
        QCOMPARE(s.dbname, values[3]);
        // Building a connection string from the stored values and reading each key back must
        // return the original value, so any quoting the builder adds must be undone on reading.
        const QString cs = Connection::BuildConnectionString(s.uid, s.pwd, s.dbname, s.svr);
        QCOMPARE(desk::connectionStringValue(cs, QStringLiteral("Data Source")), values[0]);
        QCOMPARE(desk::connectionStringValue(cs, QStringLiteral("User ID")), values[1]);
        QCOMPARE(desk::connectionStringValue(cs, QStringLiteral("Password")), values[2]);
        QCOMPARE(desk::connectionStringValue(cs, QStringLiteral("Initial Catalog")), values[3]);
#ifndef Q_OS_WIN
        // The file holds the password: its owner's alone.
        QCOMPARE(QFile::permissions(desk::dbSettingsLocation()) &
                     ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
    }

    void configureRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("create");
        // With create set, an empty file of that name exists, so the refusal comes from the name
        // itself rather than from a missing file.
        QTest::newRow("missing file") << "missing.db" << false;
        QTest::newRow("not a database name") << "desk.txt" << true;
        QTest::newRow("quote in the path") << "o'neil.db" << true;
    }
    // A refused file leaves the settings as they were.
    void configureRefused() {
        QFETCH(QString, name);
        QFETCH(bool, create);
        if (create)
            writeFile(path(name), "");
        const desk::DbSettings before{QStringLiteral("server1"), QStringLiteral("sa"),
                                      QStringLiteral("pw"), QStringLiteral("desk")};
        // Known settings written beforehand. The server and database must survive the refused run.
        desk::writeDbSettings(before);
        const Run r = deskdb({QStringLiteral("configure"), path(name)});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.err.isEmpty());
        const desk::DbSettings after = desk::readDbSettings();
        QCOMPARE(after.svr, before.svr);
        QCOMPARE(after.dbname, before.dbname);
    }

    // Exit code 0 is for --help and 2 for wrong usage. Each case must print the usage text, which
    // contains "deskdb init FILE".
    void usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("help") << QStringList{"--help"} << 0;
        QTest::newRow("nothing") << QStringList{} << 2;
        QTest::newRow("unknown command") << QStringList{"create", "x.db"} << 2;
        QTest::newRow("init without file") << QStringList{"init", "--demo"} << 2;
        QTest::newRow("init with two files") << QStringList{"init", "a.db", "b.db"} << 2;
        QTest::newRow("init unknown option") << QStringList{"init", "a.db", "--demos"} << 2;
        // 30 February does not exist, so the date is rejected as wrong usage.
        QTest::newRow("bad day") << QStringList{"init", "a.db", "--today", "2024-02-30"} << 2;
        QTest::newRow("generate without count") << QStringList{"generate", "a.db"} << 2;
        // A count of 0 is refused just like a non-numeric count.
        QTest::newRow("generate nothing") << QStringList{"generate", "a.db", "0"} << 2;
        QTest::newRow("generate a word") << QStringList{"generate", "a.db", "many"} << 2;
        QTest::newRow("configure without file") << QStringList{"configure"} << 2;
        QTest::newRow("configure without server")
            << QStringList{"configure", "--uid", "sa", "--pwd", "x"} << 2;
        QTest::newRow("configure option without value")
            << QStringList{"configure", "--server"} << 2;
        QTest::newRow("unknown engine") << QStringList{"schema", "oracle"} << 2;
    }
    void usage() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        // Runs in m_dir, so any a.db an argument error wrongly created would show up there.
        const Run r = deskdb(args, QString(), m_dir.path());
        QCOMPARE(r.exitCode, exitCode);
        // The usage text goes to standard output for --help and to standard error for errors.
        QVERIFY((exitCode == 0 ? r.out : r.err).contains(QLatin1String("deskdb init FILE")));
        QVERIFY(!QFile::exists(path(QStringLiteral("a.db"))));
    }
};

// A test main with a QCoreApplication and no GUI. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDeskdb)
#include "tst_deskdb.moc"
