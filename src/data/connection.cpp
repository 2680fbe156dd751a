// The database connection: the engine named by the connection string, the statement rules
// on top of it, and the process-wide connection of module Connection.

#include "connection.h"
#include "indexes.h"
#include "data/textlimits.h"
#include "data/fileidentity.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <optional>

namespace desk {

namespace {

const QLatin1String kProvider("Provider=SQLOLEDB.1;Password=");
const QLatin1String kAfterPassword(";Persist Security Info=False;User ID=");
const QLatin1String kAfterUser(";Initial Catalog='");
const QLatin1String kAfterCatalog("';Data Source='");

struct BuiltParts {
    bool ok = false;
    QString password, user, catalog, source;
};

// Reads a string laid out as BuildConnectionString() makes it. Each value runs up to the
// fixed piece that follows it, so a value may hold ';' or '\''.
BuiltParts splitBuilt(const QString& cs) {
    BuiltParts p;
    if (!cs.startsWith(kProvider) || !cs.endsWith(QLatin1Char('\'')))
        return p;
    const int passwordAt = kProvider.size();
    const int userPiece = cs.indexOf(kAfterPassword, passwordAt);
    if (userPiece < 0)
        return p;
    const int userAt = userPiece + kAfterPassword.size();
    const int catalogPiece = cs.indexOf(kAfterUser, userAt);
    if (catalogPiece < 0)
        return p;
    const int catalogAt = catalogPiece + kAfterUser.size();
    const int sourcePiece = cs.indexOf(kAfterCatalog, catalogAt);
    if (sourcePiece < 0)
        return p;
    const int sourceAt = sourcePiece + kAfterCatalog.size();
    if (sourceAt > cs.size() - 1)
        return p;
    p.password = cs.mid(passwordAt, userPiece - passwordAt);
    p.user = cs.mid(userAt, catalogPiece - userAt);
    p.catalog = cs.mid(catalogAt, sourcePiece - catalogAt);
    p.source = cs.mid(sourceAt, cs.size() - 1 - sourceAt);
    p.ok = true;
    return p;
}

// Any other "key=value;..." string; a value may stand in single or double quotes.
QString genericValue(const QString& cs, const QString& key) {
    int i = 0;
    while (i < cs.size()) {
        const int eq = cs.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString name = cs.mid(i, eq - i).trimmed();
        int j = eq + 1;
        while (j < cs.size() && cs[j] == QLatin1Char(' '))
            ++j;
        QString value;
        if (j < cs.size() && (cs[j] == QLatin1Char('\'') || cs[j] == QLatin1Char('"'))) {
            const QChar quote = cs[j];
            ++j;
            while (j < cs.size()) {
                if (cs[j] == quote) {
                    if (j + 1 < cs.size() && cs[j + 1] == quote) {
                        value += quote;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += cs[j++];
            }
            const int semi = cs.indexOf(QLatin1Char(';'), j);
            j = semi < 0 ? cs.size() : semi;
        } else {
            const int semi = cs.indexOf(QLatin1Char(';'), j);
            const int end = semi < 0 ? cs.size() : semi;
            value = cs.mid(j, end - j).trimmed();
            j = end;
        }
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
        i = j + 1;
    }
    return QString();
}

// An ODBC attribute value; one holding a separator stands in braces.
QString odbcValue(const QString& v) {
    static const QString special = QStringLiteral(";{}=[](),?*!@");
    bool needsBraces =
        !v.isEmpty() && (v.front() == QLatin1Char(' ') || v.back() == QLatin1Char(' '));
    for (QChar c : v)
        needsBraces = needsBraces || special.contains(c);
    if (!needsBraces)
        return v;
    QString inner = v;
    inner.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + inner + QLatin1Char('}');
}

DbError errorOf(const QSqlError& e, const QString& fallback = QString()) {
    return dbErrorFrom(e.nativeErrorCode(), e.text(), fallback);
}

QString nextConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("desk-connection-%1").arg(++counter);
}

QString quotedIdentifier(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// A value as the SQL log shows it, in the server's dialect.
QString loggedValue(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return QStringLiteral("<%1 bytes>").arg(v.toByteArray().size());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return v.toString();
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + sqlDateTime(v.toDateTime()) + QLatin1Char('\'');
    case QMetaType::QDate:
        return QLatin1Char('\'') + sqlDate(v.toDate()) + QLatin1Char('\'');
    default:
        return QLatin1Char('\'') + sqlText(v.toString()) + QLatin1Char('\'');
    }
}

// The kind of a column of the given declared SQLite type; none for a binary one.
std::optional<ColumnKind> columnKindOfType(const QString& declared) {
    const QString type = declared.toUpper();
    if (type.contains(QLatin1String("DATE")) || type.contains(QLatin1String("TIME")))
        return ColumnKind::DateTime;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT")) ||
        type.contains(QLatin1String("CLOB")))
        return ColumnKind::Text;
    for (const char* number : {"INT", "REAL", "FLOA", "DOUB", "NUM", "DEC", "BIT", "MONEY"})
        if (type.contains(QLatin1String(number)))
            return ColumnKind::Number;
    return std::nullopt;
}

QString columnList(const QList<QPair<QString, QVariant>>& fields) {
    QStringList names;
    for (const auto& f : fields)
        names << f.first;
    return names.join(QLatin1String(", "));
}

} // namespace

DbError dbErrorFrom(const QString& nativeCode, const QString& engineText, const QString& fallback) {
    bool numeric = false;
    const int native = nativeCode.section(QLatin1Char(';'), 0, 0).trimmed().toInt(&numeric);
    QString text = engineText.trimmed();
    const QString lower = text.toLower();
    // SQLite: SQLITE_BUSY (5) or SQLITE_LOCKED (6); SQL Server: 1222, a lock that outlasted
    // LOCK_TIMEOUT; ODBC: the statement's time-out.
    const bool busy = lower.contains(QLatin1String("database is locked")) ||
                      lower.contains(QLatin1String("database table is locked")) ||
                      lower.contains(QLatin1String("database is busy")) ||
                      lower.contains(QLatin1String("lock request time out")) ||
                      lower.contains(QLatin1String("query timeout expired")) ||
                      (numeric && native == 1222);
    if (busy)
        return DbError(DbError::Busy, busyText());
    if (text.isEmpty())
        text = fallback.isEmpty() ? QStringLiteral("数据库操作失败") : fallback;
    else if (const QString said = engineFailureSentence(text); !said.isEmpty())
        text = said + QStringLiteral("（") + text + QStringLiteral("）");
    // 0 would read as "no error" to the windows' error traps.
    return DbError(numeric && native != 0 ? native : int(DbError::Generic), text);
}

QString engineFailureSentence(const QString& engineText) {
    // What the engines say (SQLite's texts; SQL Server's for the same failures), in the order
    // tried: the first match gives the sentence.
    struct Failure {
        const char* said;
        const char* sentence;
    };
    static const Failure failures[] = {
        {"readonly database", "数据库是只读的，数据没有保存。请管理员检查数据库文件和它所在文件夹的写权限。"},
        {"database is read-only", "数据库是只读的，数据没有保存。请管理员检查数据库的设置。"},
        {"database or disk is full", "磁盘已满，数据没有保存。请管理员腾出磁盘空间后再试。"},
        {"could not allocate space", "数据库已满，数据没有保存。请管理员为数据库腾出空间后再试。"},
        {"transaction log for database", "数据库的事务日志已满，数据没有保存。请管理员处理后再试。"},
        {"disk i/o error", "读写数据库文件时出错（磁盘故障、磁盘已满或文件被移走），数据没有保存。请管理员检查磁盘后再试。"},
        {"malformed", "数据库文件已损坏，不能继续使用。请管理员用备份恢复数据库。"},
        {"consistency-based i/o error", "数据库文件已损坏，不能继续使用。请管理员用备份恢复数据库。"},
        {"file is not a database", "这个文件不是投诉数据库。请管理员用“deskdb init 文件名”创建数据库，再用“deskdb configure 文件名”设置。"},
        {"unable to open database", "无法打开数据库文件。请管理员检查文件是否存在以及它所在文件夹的权限。"},
        {"unrecognized token", "语句中有无法识别的字符（例如输入内容里的控制字符），没有执行。请删去这些字符后再试。"},
        {"no such table", "数据库里缺少投诉系统的表：它不是投诉数据库，或者不完整。请管理员用“deskdb init”创建数据库。"},
        {"invalid object name", "数据库里缺少投诉系统的表：它不是投诉数据库，或者不完整。请管理员检查数据库。"},
        {"no such column", "数据库的表缺少需要的列（数据库的版本不对）。请通知管理员。"},
        {"invalid column name", "数据库的表缺少需要的列（数据库的版本不对）。请通知管理员。"},
    };
    const QString lower = engineText.toLower();
    for (const Failure& f : failures)
        if (lower.contains(QLatin1String(f.said)))
            return QString::fromUtf8(f.sentence);
    return QString();
}

QString noDeskDatabase(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return QString(); // opening says what is wrong
    const QString advice =
        QStringLiteral("请管理员用“deskdb init 文件名”创建投诉数据库，再用“deskdb configure "
                       "文件名”让本程序使用它。");
    if (info.size() == 0)
        return QStringLiteral("数据库文件 ") + path + QStringLiteral(" 是空文件，里面没有投诉数据库。") +
               advice;
    bool hasComplaints = true;
    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(info.absoluteFilePath());
        // Read only: a file that is no desk database is left exactly as it is.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                      "AND name = '投诉信息'")) &&
                q.next())
                hasComplaints = q.value(0).toInt() > 0;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (hasComplaints)
        return QString(); // a damaged or busy file: opening says what is wrong
    return QStringLiteral("文件 ") + path +
           QStringLiteral(" 里没有投诉数据库（它是别的程序的数据库，或是一个空的数据库）。") + advice;
}

QString busyText() {
    return QStringLiteral("数据库正忙：另一个程序或用户正在使用数据库，请稍后再试。");
}

Engine engineForDataSource(const QString& dataSource) {
    const QString lower = dataSource.toLower();
    if (lower.endsWith(QLatin1String(".db")) || lower.endsWith(QLatin1String(".sqlite")) ||
        lower.endsWith(QLatin1String(".sqlite3")))
        return Engine::Sqlite;
    return Engine::SqlServer;
}

QString connectionStringValue(const QString& connectionString, const QString& key) {
    const BuiltParts p = splitBuilt(connectionString);
    if (!p.ok)
        return genericValue(connectionString, key);
    const QString k = key.trimmed();
    auto is = [&](const char* name) {
        return k.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("Provider"))
        return QStringLiteral("SQLOLEDB.1");
    if (is("Password") || is("PWD"))
        return p.password;
    if (is("Persist Security Info"))
        return QStringLiteral("False");
    if (is("User ID") || is("UID"))
        return p.user;
    if (is("Initial Catalog") || is("Database"))
        return p.catalog;
    if (is("Data Source") || is("Server"))
        return p.source;
    return QString();
}

QString odbcConnectionString(const QString& connectionString, const QString& driver) {
    QString name = driver;
    if (name.isEmpty())
        name = qEnvironmentVariable("COMPLAINT_DESK_ODBC_DRIVER");
    if (name.isEmpty()) {
#ifdef Q_OS_WIN
        name = QStringLiteral("SQL Server"); // the driver every Windows installation has
#else
        name = QStringLiteral("FreeTDS");
#endif
    }
    const bool freeTds = name.contains(QLatin1String("freetds"), Qt::CaseInsensitive) ||
                         name.contains(QLatin1String("tdsodbc"), Qt::CaseInsensitive);
    QString server = connectionStringValue(connectionString, QStringLiteral("Data Source"));
    QString port;
    if (freeTds && server.contains(QLatin1Char(','))) {
        // "host,port" as the server's own tools write it; FreeTDS takes the port apart.
        port = server.section(QLatin1Char(','), 1).trimmed();
        server = server.section(QLatin1Char(','), 0, 0).trimmed();
    }
    QString out =
        QStringLiteral("DRIVER={") + name + QStringLiteral("};SERVER=") + odbcValue(server);
    if (!port.isEmpty())
        out += QStringLiteral(";PORT=") + odbcValue(port);
    const QString catalog =
        connectionStringValue(connectionString, QStringLiteral("Initial Catalog"));
    if (!catalog.isEmpty())
        out += QStringLiteral(";DATABASE=") + odbcValue(catalog);
    out += QStringLiteral(";UID=") +
           odbcValue(connectionStringValue(connectionString, QStringLiteral("User ID")));
    out += QStringLiteral(";PWD=") +
           odbcValue(connectionStringValue(connectionString, QStringLiteral("Password")));
    if (freeTds)
        out += QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8");
    return out;
}

// ---- SqlConnection ----

struct SqlConnection::Impl {
    QString name; // the QSqlDatabase connection name; empty while none is registered
    Engine engine = Engine::None;
    std::unique_ptr<Dialect> dialect;
    int schemaVersion = -1;
    QHash<QString, QSet<QString>> dateColumnsOfTable; // table (lower case) -> columns
    // SQLite: one action (a query, a batch, an insert) waits for a busy database at most
    // `timeoutMs` in all, however many steps it takes.
    int timeoutMs = 30000;
    QElapsedTimer action;

    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }

    void release() {
        if (name.isEmpty())
            return;
        {
            QSqlDatabase d = db();
            if (d.isOpen())
                d.close();
        }
        QSqlDatabase::removeDatabase(name);
        name.clear();
    }

    // Drops the connection just registered and throws `e`; the handle goes first, as
    // removeDatabase() wants no handle left.
    [[noreturn]] void abandon(QSqlDatabase& handle, const DbError& e) {
        handle = QSqlDatabase();
        release();
        throw e;
    }

    // Registers a connection of its own name and opens it. On failure nothing stays
    // registered and `failure` describes what could not be opened.
    QSqlDatabase connect(const QString& driver, const QString& databaseName, const QString& options,
                         const QString& failure) {
        name = nextConnectionName();
        QSqlDatabase d = QSqlDatabase::addDatabase(driver, name);
        d.setDatabaseName(databaseName);
        d.setConnectOptions(options);
        if (!d.open())
            abandon(d, errorOf(d.lastError(), failure));
        return d;
    }

    // SQLite: the file opened and which file it was (see SqlConnection::followFile()).
    QString file;
    desk::FileIdentity identity;
    bool fileLost = false;
    // SQLite's limit on the length of one value, as the library was built.
    qint64 sqliteLengthLimit = 1000000000;

    // The first binary value larger than the engine holds, as the operator is told; empty
    // when there is none.
    QString tooLarge(const QList<QPair<QString, QVariant>>& fields, qint64 largest) const {
        for (const auto& [column, value] : fields)
            if (value.typeId() == QMetaType::QByteArray && value.toByteArray().size() > largest)
                return column + QStringLiteral("有 %1 字节，超过了数据库一个值能保存的上限 %2 字节。")
                                    .arg(value.toByteArray().size())
                                    .arg(largest);
        return QString();
    }

    QSqlDatabase requireOpen() const {
        QSqlDatabase d = db();
        if (name.isEmpty() || !d.isOpen())
            throw DbError(DbError::NotOpen, QStringLiteral("对象关闭时，不允许操作。"));
        return d;
    }

    // Starts an action's clock (SQLite).
    void startAction() { action.start(); }
    // Lets the next step wait for a busy SQLite database for what is left of the action's
    // time-out.
    void arm(QSqlDatabase& d) {
        if (engine != Engine::Sqlite)
            return;
        const int left = action.isValid() ? qMax(0, timeoutMs - int(action.elapsed())) : timeoutMs;
        QSqlQuery q(d);
        q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(left));
    }

    // The dialect learns the kinds of the columns from the schema; on SQLite it is read
    // again whenever the schema has changed. A schema that cannot be read (a busy database)
    // keeps the last good column set; with none yet, the statement fails.
    void refreshSchema(QSqlDatabase& d) {
        if (engine != Engine::Sqlite)
            return;
        arm(d);
        QSqlQuery version(d);
        if (!version.exec(QStringLiteral("PRAGMA schema_version")) || !version.next()) {
            if (dialect)
                return;
            throw errorOf(version.lastError(), QStringLiteral("无法读取数据库结构。"));
        }
        const int current = version.value(0).toInt();
        if (dialect && current == schemaVersion)
            return;
        QVector<ColumnRow> rows;
        QSqlQuery q(d);
        bool ok = q.exec(QStringLiteral(
            "SELECT m.name, p.name, p.type FROM sqlite_master AS m, pragma_table_info(m.name) "
            "AS p WHERE m.type = 'table'"));
        while (ok && q.next())
            rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
        if (!ok || q.lastError().isValid()) {
            if (dialect)
                return;
            throw errorOf(q.lastError(), QStringLiteral("无法读取数据库结构。"));
        }
        schemaVersion = current;
        learnColumns(rows);
    }

    struct ColumnRow {
        QString table, column, type;
    };
    // Builds the dialect from every column of the database.
    void learnColumns(const QVector<ColumnRow>& rows) {
        dateColumnsOfTable.clear();
        // A name of two kinds in different tables is of no known kind, except that a
        // date-time column anywhere makes the name's literals date-times.
        ColumnKinds kinds;
        QSet<QString> mixed;
        for (const ColumnRow& row : rows) {
            const QString name = row.column.toLower();
            const auto kind = columnKindOfType(row.type);
            if (!kind) {
                mixed.insert(name);
                continue;
            }
            if (*kind == ColumnKind::DateTime)
                dateColumnsOfTable[row.table.toLower()].insert(name);
            const auto known = kinds.constFind(name);
            if (known == kinds.constEnd() || *kind == ColumnKind::DateTime)
                kinds.insert(name, *kind);
            else if (*known != *kind && *known != ColumnKind::DateTime)
                mixed.insert(name);
        }
        for (const QString& name : mixed)
            if (kinds.value(name) != ColumnKind::DateTime)
                kinds.remove(name);
        dialect = makeDialect(engine, kinds);
    }

    QStringList adapt(QSqlDatabase& d, const QString& sql) {
        refreshSchema(d);
        QStringList out = dialect->statements(sql);
        if (engine == Engine::SqlServer)
            for (QString& statement : out)
                statement = nationalTextLiterals(statement);
        return out;
    }

    // Prepares a statement with one "?" per field and runs it with the fields' values bound.
    void execBound(QSqlQuery& q, const QString& sql, const QString& table,
                   const QList<QPair<QString, QVariant>>& fields) const {
        if (!q.prepare(sql))
            throw errorOf(q.lastError());
        for (int i = 0; i < fields.size(); ++i)
            q.bindValue(i, bindable(table, fields[i].first, fields[i].second));
        if (!q.exec())
            throw errorOf(q.lastError());
    }

    // A value as it is bound. SQLite keeps date-times as canonical text; a null binary is
    // stored as 0 bytes, not as a null.
    QVariant bindable(const QString& table, const QString& column, const QVariant& v) const {
        if (!v.isValid())
            return v;
        switch (v.typeId()) {
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            return bytes.isNull() ? QVariant(QByteArray("", 0)) : v;
        }
        case QMetaType::QDateTime: {
            QDateTime when = v.toDateTime();
            when.setTime(QTime(when.time().hour(), when.time().minute(), when.time().second()));
            return engine == Engine::Sqlite ? QVariant(sqlDateTime(when)) : QVariant(when);
        }
        case QMetaType::QDate: {
            const QDateTime midnight(v.toDate(), QTime(0, 0));
            return engine == Engine::Sqlite ? QVariant(sqlDateTime(midnight)) : QVariant(midnight);
        }
        case QMetaType::QString: {
            // A date-time typed as text: SQLite stores the canonical text, SQL Server gets
            // a date-time (it would read the text by the login's language).
            if (v.isNull())
                return v;
            const auto columns = dateColumnsOfTable.constFind(table.toLower());
            if (columns == dateColumnsOfTable.constEnd() || !columns->contains(column.toLower()))
                return v;
            const QDateTime when = parseSqlDateTime(v.toString().trimmed(), true);
            if (!when.isValid())
                return v;
            return engine == Engine::Sqlite ? QVariant(sqlDateTime(when)) : QVariant(when);
        }
        default:
            return v;
        }
    }
};

SqlConnection::SqlConnection() : d(std::make_unique<Impl>()) {}

SqlConnection::~SqlConnection() {
    d->release();
}

void SqlConnection::open(const QString& connectionString, int timeoutSeconds) {
    d->release();
    m_connectionString = connectionString;
    d->dialect.reset();
    d->schemaVersion = -1;
    d->timeoutMs = timeoutSeconds * 1000;
    d->fileLost = false;
    d->action.invalidate();
    const QString source = connectionStringValue(connectionString, QStringLiteral("Data Source"));
    d->engine = engineForDataSource(source);
    if (source.trimmed().isEmpty())
        throw DbError(DbError::Generic,
                      QStringLiteral("没有设置数据库服务器（Svr 为空），无法连接数据库。"));

    if (d->engine == Engine::Sqlite) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
            throw DbError(DbError::Generic, QStringLiteral("缺少 SQLite 数据库驱动（QSQLITE）。"));
        const QFileInfo file(source);
        // SQLite would create an empty database for a missing file; refuse that instead.
        if (!file.exists())
            throw DbError(DbError::Generic, QStringLiteral("数据库文件不存在：") + source);
        if (!file.isFile())
            throw DbError(DbError::Generic, QStringLiteral("不是数据库文件：") + source);
        QSqlDatabase db =
            d->connect(QStringLiteral("QSQLITE"), d->file = file.absoluteFilePath(),
                       QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(timeoutSeconds * 1000),
                       QStringLiteral("无法打开数据库文件：") + source);
        // Opening is lazy; reading the catalogue tells a database from any other file. A
        // file held by another program is busy, not broken.
        d->startAction();
        QSqlError problem;
        {
            QSqlQuery probe(db);
            if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
                problem = probe.lastError();
        }
        if (problem.isValid()) {
            const DbError e = errorOf(problem);
            if (e.number == DbError::Busy)
                d->abandon(db, e);
            // A full disk or an unreadable file is said as what it is, not as a wrong file.
            const QString engineText = problem.text().trimmed();
            const bool noDatabase =
                engineText.contains(QLatin1String("not a database"), Qt::CaseInsensitive);
            d->abandon(db, DbError(DbError::Generic,
                                   (noDatabase ? QStringLiteral("不是有效的数据库文件：")
                                               : QStringLiteral("无法打开数据库文件：")) +
                                       source + QStringLiteral("。") +
                                       engineFailureSentence(engineText) + QStringLiteral("（") +
                                       engineText + QStringLiteral("）")));
        }
        d->identity = desk::fileIdentity(d->file);
        {
            QSqlQuery options(db);
            if (options.exec(QStringLiteral("PRAGMA compile_options")))
                while (options.next()) {
                    const QString option = options.value(0).toString();
                    if (option.startsWith(QLatin1String("MAX_LENGTH=")))
                        d->sqliteLengthLimit = option.mid(11).toLongLong();
                }
        }
        // Readers never wait for a writer in WAL mode. The mode stays with the file; when it
        // cannot be set now (the file is busy, or on a share that has no WAL), the file works
        // as it is.
        {
            QSqlQuery wal(db);
            wal.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        }
        // A file made before the schema had every index gets the missing ones.
        {
            static QSet<QString> complete;
            if (!complete.contains(d->file) && addMissingIndexes(db))
                complete.insert(d->file);
        }
        try {
            d->refreshSchema(db);
        } catch (const DbError& e) {
            d->abandon(db, e);
        }
        return;
    }

    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        throw DbError(DbError::Generic,
                      QStringLiteral("缺少 ODBC 数据库驱动（QODBC），无法连接 SQL Server：") +
                          source);
    QSqlDatabase db = d->connect(QStringLiteral("QODBC"), odbcConnectionString(connectionString),
                                 QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(timeoutSeconds),
                                 QStringLiteral("无法连接数据库服务器：") + source);
    // A statement blocked by another session's locks gives up after the time-out (error
    // 1222, reported as a busy database) instead of waiting for ever.
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SET LOCK_TIMEOUT %1").arg(timeoutSeconds * 1000));
    }
    // The date-time columns, so that date-time literals are sent in a form that every
    // login language reads alike. Without them literals go as written.
    QVector<Impl::ColumnRow> rows;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral(
                "SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS")))
            while (q.next())
                rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    }
    d->learnColumns(rows);
}

void SqlConnection::close() {
    d->release();
}

bool SqlConnection::isOpen() const {
    return !d->name.isEmpty() && d->db().isOpen();
}

Engine SqlConnection::engine() const {
    return d->engine;
}

qint64 SqlConnection::largestBinary() const {
    return d->engine == Engine::Sqlite ? d->sqliteLengthLimit : qint64(2147483647);
}

QSqlDatabase SqlConnection::database() const {
    return d->db();
}

void SqlConnection::followFile(bool writing) {
    if (d->engine != Engine::Sqlite || d->name.isEmpty())
        return;
    const desk::FileIdentity now = desk::fileIdentity(d->file);
    if (!now.known) {
        // Removed: a write would go into the removed copy and be reported as done. Reads go
        // on from what the session has.
        if (!writing)
            return;
        d->fileLost = true;
        throw DbError(DbError::Generic, QStringLiteral("数据库文件不存在：") + d->file);
    }
    if (now == d->identity && !d->fileLost)
        return;
    // Back after a write found it gone (the operator was told), or another file put in its
    // place: the session follows the file now at the path.
    const bool toldBefore = d->fileLost;
    const QString file = d->file;
    open(QString(m_connectionString), d->timeoutMs / 1000);
    if (writing && !toldBefore)
        throw DbError(DbError::Generic,
                      QStringLiteral("数据库文件已被换成另一个文件：") + file +
                          QStringLiteral("。这次没有保存，现在改用这个新的文件；请刷新列表，"
                                         "看清现在的内容后再做一次。"));
}

Recordset SqlConnection::query(const QString& sql, const QString& maskForLog) {
    logMaskedStatement(sql, maskForLog);
    followFile(false);
    QSqlDatabase db = d->requireOpen();
    d->startAction();
    const QStringList statements = d->adapt(db, sql);
    if (d->engine == Engine::Sqlite && statements.size() != 1)
        throw DbError(DbError::Generic, statements.isEmpty()
                                            ? QStringLiteral("查询语句为空。")
                                            : QStringLiteral("一次查询只能有一条语句：") + sql);
    const QString statement = statements.value(0, sql);
    d->arm(db);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(statement))
        throw errorOf(q.lastError());
    Recordset rs;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        rs.m_names << record.fieldName(i);
    while (q.next()) {
        QVector<QVariant> row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i) {
            QVariant v = q.value(i);
            if (q.isNull(i)) {
                v = QVariant();
            } else if (v.typeId() == QMetaType::QDateTime) {
                v = sqlDateTime(v.toDateTime());
            } else if (v.typeId() == QMetaType::QDate) {
                v = sqlDate(v.toDate());
            } else if (v.typeId() == QMetaType::QByteArray && v.toByteArray().isNull()) {
                v = QByteArray("", 0); // 0 bytes, not a null
            }
            row.append(v);
        }
        rs.m_rows.append(row);
    }
    if (q.lastError().isValid())
        throw errorOf(q.lastError());
    return rs;
}

int SqlConnection::execute(const QString& batch) {
    logStatement(batch);
    followFile(true);
    QSqlDatabase db = d->requireOpen();
    d->startAction();
    QStringList statements = d->adapt(db, batch);
    if (statements.isEmpty())
        return 0;
    // The count returned is the last statement's as the driver reports it; a session left
    // with NOCOUNT on (insertRow() turns it on, a server may default to it) reports none.
    if (d->engine == Engine::SqlServer)
        statements.first().prepend(QStringLiteral("SET NOCOUNT OFF; "));
    d->arm(db);
    if (d->engine == Engine::Sqlite) {
        // The write lock first, so that the batch waits once, not at each statement.
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw errorOf(begin.lastError(), QStringLiteral("无法开始事务。"));
    } else if (!db.transaction()) {
        throw errorOf(db.lastError(), QStringLiteral("无法开始事务。"));
    }
    int affected = 0;
    for (const QString& statement : statements) {
        QSqlError failure;
        {
            QSqlQuery q(db);
            if (q.exec(statement)) {
                affected = q.numRowsAffected();
                // A batch sent whole reports a failing later statement with its result.
                while (q.nextResult())
                    affected = q.numRowsAffected();
                if (q.lastError().isValid())
                    failure = q.lastError();
            } else {
                failure = q.lastError();
                if (!failure.isValid())
                    failure = QSqlError(QString(), QStringLiteral("语句执行失败"));
            }
        }
        if (failure.isValid()) {
            db.rollback();
            throw errorOf(failure);
        }
    }
    d->arm(db);
    if (!db.commit()) {
        const DbError e = errorOf(db.lastError(), QStringLiteral("无法提交事务。"));
        db.rollback();
        throw e;
    }
    return affected;
}

qint64 SqlConnection::insertRow(const QString& table,
                                const QList<QPair<QString, QVariant>>& fields) {
    QStringList shown, marks;
    const bool logging = sqlLogEnabled();
    for (const auto& f : fields) {
        if (logging)
            shown << loggedValue(f.second);
        marks << QStringLiteral("?");
    }
    const auto statement = [&](const QStringList& values) {
        const QString head = QStringLiteral("INSERT INTO ") + table;
        return fields.isEmpty() ? head + QStringLiteral(" DEFAULT VALUES")
                                : head + QStringLiteral(" (") + columnList(fields) +
                                      QStringLiteral(") VALUES (") +
                                      values.join(QLatin1String(", ")) + QLatin1Char(')');
    };
    if (logging)
        logStatement(statement(shown));
    // Refused alike on every engine, before anything is sent.
    if (const QString tooLong = tooLongMessage(table, fields); !tooLong.isEmpty())
        throw DbError(DbError::TooLong, tooLong);
    if (const QString tooLarge = d->tooLarge(fields, largestBinary()); !tooLarge.isEmpty())
        throw DbError(DbError::TooLarge, tooLarge);
    followFile(true);
    QSqlDatabase db = d->requireOpen();
    d->startAction();
    d->refreshSchema(db);
    d->arm(db);
    QString sql = statement(marks);
    if (d->engine == Engine::SqlServer)
        sql = QStringLiteral("SET NOCOUNT ON; ") + sql +
              QStringLiteral("; SELECT CAST(SCOPE_IDENTITY() AS BIGINT) AS NewID");
    QSqlQuery q(db);
    d->execBound(q, sql, table, fields);
    if (d->engine == Engine::Sqlite)
        return q.lastInsertId().toLongLong();
    // The identity comes back as the batch's result set, after any row counts.
    do {
        if (q.isSelect() && q.next())
            return q.value(0).toLongLong();
    } while (q.nextResult());
    if (q.lastError().isValid())
        throw errorOf(q.lastError());
    // The row would be stored but never found again by its identity.
    throw DbError(DbError::Generic, QStringLiteral("插入 ") + table +
                                        QStringLiteral(" 后没有取回新行的标识（ID）。"));
}

int SqlConnection::updateRows(const QString& table, const QList<QPair<QString, QVariant>>& fields,
                              const QString& where) {
    QStringList shown, marks;
    const bool logging = sqlLogEnabled();
    for (const auto& f : fields) {
        if (logging)
            shown << f.first + QStringLiteral(" = ") + loggedValue(f.second);
        marks << f.first + QStringLiteral(" = ?");
    }
    const auto statement = [&](const QStringList& assignments) {
        return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
               assignments.join(QLatin1String(", ")) + QStringLiteral(" WHERE ") + where;
    };
    if (logging)
        logStatement(statement(shown));
    if (where.trimmed().isEmpty())
        throw DbError(DbError::Generic, QStringLiteral("更新 ") + table +
                                            QStringLiteral(" 缺少条件，没有做任何更改。"));
    if (const QString tooLong = tooLongMessage(table, fields); !tooLong.isEmpty())
        throw DbError(DbError::TooLong, tooLong);
    if (const QString tooLarge = d->tooLarge(fields, largestBinary()); !tooLarge.isEmpty())
        throw DbError(DbError::TooLarge, tooLarge);
    followFile(true);
    QSqlDatabase db = d->requireOpen();
    if (fields.isEmpty())
        return 0;
    QString sql = statement(marks);
    d->startAction();
    {
        const QStringList statements = d->adapt(db, sql);
        if (statements.size() != 1)
            throw DbError(DbError::Generic, QStringLiteral("更新条件不是一个条件：") + where);
        sql = statements.first();
    }
    d->arm(db);
    QSqlQuery q(db);
    d->execBound(q, sql, table, fields);
    return q.numRowsAffected();
}

} // namespace desk

// ---- module Connection ----

namespace Connection {

namespace {
// The one connection object of the process. It is never freed: the process ends with it
// open, and windows may keep a reference to it across a reconnect.
desk::SqlConnection* g_shared = nullptr;
QString g_connectionString;
} // namespace

desk::SqlConnection& SharedConnection() {
    if (!g_shared)
        g_shared = new desk::SqlConnection;
    return *g_shared;
}

QString ConnectionString() {
    return g_connectionString;
}

int& TimeoutSeconds() {
    static int seconds = 30;
    return seconds;
}

QString BuildConnectionString(const QString& uid, const QString& pwd, const QString& dbName,
                              const QString& svr) {
    return desk::kProvider + pwd + desk::kAfterPassword + uid + desk::kAfterUser + dbName +
           desk::kAfterCatalog + svr + QLatin1Char('\'');
}

bool ConnectDatabase(const QString& uid, const QString& pwd, const QString& dbName,
                     const QString& svr, QString* error, int* errorNumber) {
    desk::SqlConnection& connection = SharedConnection();
    // The previous database connection is released before the new one is made.
    connection.close();
    g_connectionString = BuildConnectionString(uid, pwd, dbName, svr);
    try {
        const QString file = desk::connectionStringValue(g_connectionString,
                                                         QStringLiteral("Data Source"));
        if (desk::engineForDataSource(file) == desk::Engine::Sqlite)
            if (const QString problem = desk::noDeskDatabase(file); !problem.isEmpty())
                throw desk::DbError(desk::DbError::Generic, problem);
        connection.open(g_connectionString, TimeoutSeconds());
        return true;
    } catch (const desk::DbError& e) {
        if (error)
            *error = e.description;
        if (errorNumber)
            *errorNumber = e.number;
        return false;
    }
}

void ReopenConnection() {
    desk::SqlConnection& connection = SharedConnection();
    connection.close();
    connection.open(g_connectionString, TimeoutSeconds());
}

} // namespace Connection
