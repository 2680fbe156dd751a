// The indexes of the complaint tables: the list the client adds to an older SQLite file is
// the schema's own, the SQL Server script for existing databases creates the schema's
// indexes and only those missing, and opening an older file adds what it lacks without
// touching its rows or waiting for another desk.

#include "common/testdb.h"
#include "data/connection.h"
#include "data/indexes.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class TestIndexes : public QObject {
    Q_OBJECT

private slots:
    void listIsTheSqliteSchemas();
    void sqlServerScriptCreatesEachMissingSchemaIndex();
    void openingAnOlderFileAddsTheMissingIndexes();
    void lockedFileIsLeftForTheNextOpening();

private:
    static QString read(const QString& name);
    static QString oneLine(QString statement);
    static QStringList indexNames(const QString& file);
    QString olderFile(const QString& name);
    QTemporaryDir m_dir;
};

QString TestIndexes::read(const QString& name) {
    QFile f(testdb::dbDir() + QLatin1Char('/') + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString TestIndexes::oneLine(QString statement) {
    return statement.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "))
        .trimmed();
}

QStringList TestIndexes::indexNames(const QString& file) {
    QStringList names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name "
                                   "LIKE 'IX_%' ORDER BY name"),
                    db);
        while (q.next())
            names << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
    return names;
}

// A file made from the schema, less three of its indexes, with a complaint in it.
QString TestIndexes::olderFile(const QString& name) {
    const QString file = testdb::create(m_dir.path(), {}, name);
    if (!testdb::run(file, {QStringLiteral("DROP INDEX IX_complaint_pending"),
                            QStringLiteral("DROP INDEX IX_complaint_counts"),
                            QStringLiteral("DROP INDEX IX_step_department"),
                            QStringLiteral("INSERT INTO 投诉信息 (投诉编号, 部门编号) VALUES "
                                           "('00000001', '210')")}))
        return QString();
    return file;
}

void TestIndexes::listIsTheSqliteSchemas() {
    QStringList schema;
    for (const QString& s : testdb::splitScript(read(QStringLiteral("schema-sqlite.sql"))))
        if (oneLine(s).startsWith(QLatin1String("CREATE INDEX")))
            schema << oneLine(s);
    QStringList listed;
    for (const QString& s : desk::sqliteIndexStatements())
        listed << oneLine(s);
    QVERIFY(schema.size() >= 8);
    QCOMPARE(listed, schema);
}

void TestIndexes::sqlServerScriptCreatesEachMissingSchemaIndex() {
    const QRegularExpression go(QStringLiteral("^\\s*GO\\s*$"),
                                QRegularExpression::MultilineOption);
    const QRegularExpression create(QStringLiteral("CREATE INDEX (\\S+) ON (\\S+) \\(([^)]*)\\)"));
    auto creates = [&](const QString& script) {
        QMap<QString, QString> out; // name -> the statement, on one line
        for (const QString& batch : script.split(go)) {
            const QRegularExpressionMatch m = create.match(oneLine(batch));
            if (m.hasMatch())
                out.insert(m.captured(1), m.captured(0));
        }
        return out;
    };
    const QMap<QString, QString> schema = creates(read(QStringLiteral("schema-sqlserver.sql")));
    QVERIFY(schema.contains(QStringLiteral("IX_complaint_pending")));
    // The two schemas declare the same indexes.
    QMap<QString, QString> sqlite;
    for (const QString& statement : desk::sqliteIndexStatements()) {
        const QRegularExpressionMatch m = create.match(oneLine(statement));
        sqlite.insert(m.captured(1), m.captured(0));
    }
    QCOMPARE(schema, sqlite);
    const QString script = read(QStringLiteral("indexes-sqlserver.sql"));
    const QMap<QString, QString> added = creates(script);
    // Every index of the complaint tables, exactly as the schema creates it.
    for (auto it = schema.cbegin(); it != schema.cend(); ++it) {
        const bool complaintTable = it.value().contains(QStringLiteral(" ON 投诉"));
        QCOMPARE(added.value(it.key()), complaintTable ? it.value() : QString());
    }
    // Each one only when its table has none of that name.
    for (const QString& batch : script.split(go)) {
        const QRegularExpressionMatch m = create.match(oneLine(batch));
        if (!m.hasMatch())
            continue;
        const QString guard = QStringLiteral("IF OBJECT_ID(N'%1') IS NOT NULL AND NOT EXISTS "
                                             "(SELECT 1 FROM sys.indexes WHERE object_id = "
                                             "OBJECT_ID(N'%1') AND name = N'%2') CREATE INDEX")
                                  .arg(m.captured(2), m.captured(1));
        QVERIFY2(oneLine(batch).contains(guard), qPrintable(batch));
    }
}

void TestIndexes::openingAnOlderFileAddsTheMissingIndexes() {
    const QString file = olderFile(QStringLiteral("older.db"));
    QVERIFY(!file.isEmpty());
    QVERIFY(!indexNames(file).contains(QStringLiteral("IX_complaint_pending")));

    QString error;
    QVERIFY2(Connection::ConnectDatabase(QString(), QString(), QString(), file, &error),
             qPrintable(error));
    QStringList all;
    for (const QString& s : desk::sqliteIndexStatements())
        all << s.section(QLatin1Char(' '), 2, 2);
    all.sort();
    QCOMPARE(indexNames(file), all);
    // The rows stay, the statements are served.
    desk::SqlConnection& shared = Connection::SharedConnection();
    QCOMPARE(shared
                 .query(QStringLiteral("Select 投诉编号 From 投诉信息 Where 部门编号 = '210' And "
                                       "受理时间 Is Null And 撤销时间 Is Null"))
                 .size(),
             1);
    {
        QSqlDatabase db = shared.database();
        QStringList created;
        QVERIFY(desk::addMissingIndexes(db, &created));
        QVERIFY(created.isEmpty());
    }
    shared.close();
}

// Another desk holds the file for writing: the opening does not wait for it, the file works
// without the index, and a later opening adds it.
void TestIndexes::lockedFileIsLeftForTheNextOpening() {
    const QString file = olderFile(QStringLiteral("locked.db"));
    QVERIFY(!file.isEmpty());
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QSqlQuery hold(other);
        QVERIFY(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));

        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("desk"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout = 20000")));
        QStringList created;
        QVERIFY(!desk::addMissingIndexes(db, &created));
        QVERIFY(created.isEmpty());
        // The desk's own waiting time is left as it was.
        QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next());
        QCOMPARE(q.value(0).toInt(), 20000);

        QVERIFY(hold.exec(QStringLiteral("COMMIT")));
        QVERIFY(desk::addMissingIndexes(db, &created));
        created.sort();
        QCOMPARE(created, QStringList({QStringLiteral("IX_complaint_counts"),
                                       QStringLiteral("IX_complaint_pending"),
                                       QStringLiteral("IX_step_department")}));
        db.close();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("desk"));
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

QTEST_GUILESS_MAIN(TestIndexes)
#include "tst_indexes.moc"
