// deskdb: the installers' command for the complaint desk database.
//
//   deskdb init FILE [--demo] [--force] [--today YYYY-MM-DD]
//       Creates an SQLite database file from db/schema-sqlite.sql, with the demonstration
//       data of db/demo-data.sql when --demo is given. The file is built under FILE.tmp and
//       renamed at the end, so a failed run leaves nothing behind; an existing FILE is only
//       replaced with --force. --today fixes the day the demonstration dates count from.
//   deskdb generate FILE N [--force] [--today YYYY-MM-DD]
//       Creates an SQLite database file as init --demo does, with N made-up complaints of
//       the two years up to --today in place of the demonstration complaints: every
//       status, processing steps with transfers, replies, a few attached files. The same
//       N and day give the same database.
//   deskdb configure FILE
//       Writes the client's four connection settings so that it opens FILE.
//   deskdb configure --server NAME [--uid LOGIN] [--pwd PASSWORD] [--db DATABASE]
//       Writes the four settings for a SQL Server, each exactly as given (they read back
//       unchanged, whatever characters they hold).
//   deskdb schema sqlserver|sqlite
//       Prints the schema script for that engine.
//
// The db/ folder is found through the environment variable DESK_DB_DIR, else
// ../share/complaint-desk/db next to the executable (installed), else the folder compiled
// in at build time.

#include "data/connection.h"
#include "data/generate.h"
#include "data/settings.h"
#include "data/sqlscript.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <filesystem>
#include <functional>
#include <system_error>

namespace {

enum ExitCode { Ok = 0, Failed = 1, BadUsage = 2 };

// Complaint numbers have eight digits; ten million complaints already make a file of
// several gigabytes.
constexpr int kMostGenerated = 10000000;

const char* const kUsage =
    "usage:\n"
    "  deskdb init FILE [--demo] [--force] [--today YYYY-MM-DD]\n"
    "      create an SQLite database FILE (with demonstration data when --demo);\n"
    "      an existing FILE is replaced only with --force\n"
    "  deskdb generate FILE N [--force] [--today YYYY-MM-DD]\n"
    "      create an SQLite database FILE with the demonstration organisation and N\n"
    "      made-up complaints of the two years up to today (the same N, the same data)\n"
    "  deskdb configure FILE\n"
    "      write the client's connection settings so that it opens the database FILE\n"
    "  deskdb configure --server NAME [--uid LOGIN] [--pwd PASSWORD] [--db DATABASE]\n"
    "      write the settings for a SQL Server, each value exactly as given\n"
    "  deskdb schema sqlserver|sqlite\n"
    "      print the schema script for that engine\n"
    "  deskdb --help\n";

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

int fail(const QString& message) {
    err() << "deskdb: " << message << Qt::endl;
    return Failed;
}

int badUsage(const QString& message) {
    if (!message.isEmpty())
        err() << "deskdb: " << message << '\n';
    err() << kUsage << Qt::flush;
    return BadUsage;
}

// ---- locating and reading the scripts ----

QString dbFolder() {
    const QString fromEnv = qEnvironmentVariable("DESK_DB_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // Installed, the scripts are beside the program; a build uses those of its sources.
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .absoluteFilePath(QStringLiteral("../share/complaint-desk/db"));
#ifdef DESK_DB_DIR
    if (!QFileInfo(installed).isDir())
        return QString::fromUtf8(DESK_DB_DIR);
#endif
    return installed;
}

bool readScript(const QString& name, QByteArray* content, QString* error) {
    const QString path = QDir(dbFolder()).absoluteFilePath(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    *content = file.readAll();
    return true;
}

// ---- the demonstration data's relative dates ----

// Replaces {{TODAY}}, {{MONTH_START}}, {{DAYS_AGO:n}} and {{RECENT:n}} with a day
// "yyyy-MM-dd". RECENT is n days back but not before the first day of today's month.
bool expandDates(QString* text, const QDate& today, QString* error) {
    const QDate monthStart(today.year(), today.month(), 1);
    QString result;
    int from = 0;
    for (;;) {
        const int open = text->indexOf(QLatin1String("{{"), from);
        if (open < 0)
            break;
        const int close = text->indexOf(QLatin1String("}}"), open + 2);
        if (close < 0) {
            *error = QStringLiteral("placeholder is not closed: %1").arg(text->mid(open, 20));
            return false;
        }
        const QString name = text->mid(open + 2, close - open - 2).trimmed();
        const bool hasArg = name.contains(QLatin1Char(':'));
        const QString key = name.section(QLatin1Char(':'), 0, 0);
        bool numberOk = false;
        const int days = name.section(QLatin1Char(':'), 1).toInt(&numberOk);
        const bool daysOk = hasArg && numberOk && days >= 0;
        QDate day;
        if (key == QLatin1String("TODAY") && !hasArg)
            day = today;
        else if (key == QLatin1String("MONTH_START") && !hasArg)
            day = monthStart;
        else if (key == QLatin1String("DAYS_AGO") && daysOk)
            day = today.addDays(-days);
        else if (key == QLatin1String("RECENT") && daysOk)
            day = qMax(today.addDays(-days), monthStart);
        if (!day.isValid()) {
            *error = QStringLiteral("unknown placeholder {{%1}}").arg(name);
            return false;
        }
        result += QStringView(*text).mid(from, open - from);
        result += day.toString(QStringLiteral("yyyy-MM-dd"));
        from = close + 2;
    }
    result += QStringView(*text).mid(from);
    *text = result;
    return true;
}

// ---- init ----

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String());
}

void removeQuietly(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Runs every statement of one script; on failure says which statement failed.
bool runScript(QSqlDatabase& db, const QString& scriptName, const QDate* today, QString* error) {
    QByteArray bytes;
    if (!readScript(scriptName, &bytes, error))
        return false;
    QString why;
    QList<desk::ScriptStatement> statements = desk::splitSqlScript(QString::fromUtf8(bytes), &why);
    if (!why.isEmpty()) {
        *error = scriptName + QStringLiteral(", ") + why;
        return false;
    }
    for (desk::ScriptStatement& s : statements) {
        if (today && !expandDates(&s.text, *today, &why)) {
            *error = QStringLiteral("%1, line %2: %3").arg(scriptName).arg(s.line).arg(why);
            return false;
        }
        QSqlQuery query(db);
        if (!query.exec(s.text)) {
            *error = QStringLiteral("%1, statement at line %2: %3")
                         .arg(scriptName)
                         .arg(s.line)
                         .arg(query.lastError().text());
            return false;
        }
    }
    return true;
}

// The files SQLite keeps beside a database in WAL mode, as the client runs it.
QStringList journalsOf(const QString& path) {
    return {path + QStringLiteral("-wal"), path + QStringLiteral("-shm"),
            path + QStringLiteral("-journal")};
}

// Before the database at `path` is replaced: no program may have it open (a desk still
// running would go on writing into the replaced file and lose it), and its -wal and -shm must
// go with it (SQLite would read a left-over -wal of a killed desk into the new file and
// damage it). Empty when it may be replaced, else what is in the way.
QString releaseOldDatabase(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    if (QFileInfo::exists(path)) {
        const QString name = QStringLiteral("deskdb-old");
        QString inUse;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
            if (db.open()) {
                // Leaving WAL mode needs the database to itself; a left-over -wal is read
                // back into the old file on the way (and so is gone with it).
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("PRAGMA journal_mode = DELETE"))) {
                    if (q.next() && q.value(0).toString().compare(QLatin1String("wal"),
                                                                  Qt::CaseInsensitive) == 0)
                        inUse = QStringLiteral("it stays in WAL mode");
                } else {
                    const QString why = q.lastError().text();
                    if (why.contains(QLatin1String("locked"), Qt::CaseInsensitive) ||
                        why.contains(QLatin1String("busy"), Qt::CaseInsensitive))
                        inUse = why; // anything else: no database to keep, it is replaced
                }
                q.finish();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (!inUse.isEmpty())
            return QStringLiteral("%1 is open in another program (a desk still running?): close "
                                  "it there first; nothing was changed (%2)")
                .arg(shown, inUse);
    }
    for (const QString& journal : journalsOf(path))
        if (QFileInfo::exists(journal) && !QFile::remove(journal))
            return QStringLiteral("cannot remove %1, left beside the database; remove it by hand")
                .arg(QDir::toNativeSeparators(journal));
    return QString();
}

// The database just put at `path` reads as whole; empty when it does, else why not.
QString checkCreated(const QString& path) {
    const QString name = QStringLiteral("deskdb-check");
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            problem = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
                problem = q.lastError().text();
            else if (!q.next() || q.value(0).toString() != QLatin1String("ok"))
                problem = q.value(0).toString();
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

// Adds to a database built with the demonstration data; runs in the build's transaction.
using ExtraStep = std::function<bool(QSqlDatabase&, QString*)>;

// Builds the database into `tmpPath`. The connection is closed on return.
bool buildDatabase(const QString& tmpPath, bool demo, const QDate& today, QString* error,
                   const ExtraStep& extra = {}) {
    const QString connectionName = QStringLiteral("deskdb-init");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(tmpPath);
        if (!db.open()) {
            *error = QStringLiteral("cannot create %1: %2")
                         .arg(QDir::toNativeSeparators(tmpPath), db.lastError().text());
        } else {
            // A new file under a temporary name: nothing to keep safe until the rename.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
            QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
            // One transaction: much faster, and a failure leaves an empty file at worst.
            ok = db.transaction() &&
                 runScript(db, QStringLiteral("schema-sqlite.sql"), nullptr, error) &&
                 (!demo || runScript(db, QStringLiteral("demo-data.sql"), &today, error)) &&
                 (!extra || extra(db, error));
            if (ok && !db.commit()) {
                *error = QStringLiteral("cannot write %1: %2")
                             .arg(QDir::toNativeSeparators(tmpPath), db.lastError().text());
                ok = false;
            }
            if (!ok)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return ok;
}

// The arguments of init and generate: up to `most` names (FILE, N), --force, --today DAY and,
// where `demoAllowed`, --demo. `error` says what is wrong, empty when nothing is.
struct InitOptions {
    QStringList names;
    bool demo = false;
    bool force = false;
    QDate today = QDate::currentDate();
    QString error;
};

InitOptions readInitOptions(const QStringList& args, bool demoAllowed, int most) {
    InitOptions o;
    for (int i = 0; i < args.size() && o.error.isEmpty(); ++i) {
        const QString& a = args.at(i);
        if (demoAllowed && a == QLatin1String("--demo")) {
            o.demo = true;
        } else if (a == QLatin1String("--force")) {
            o.force = true;
        } else if (a == QLatin1String("--today")) {
            if (i + 1 >= args.size()) {
                o.error = QStringLiteral("--today needs a day YYYY-MM-DD");
            } else {
                o.today = QDate::fromString(args.at(++i), QStringLiteral("yyyy-MM-dd"));
                if (!o.today.isValid())
                    o.error = QStringLiteral("--today needs a day YYYY-MM-DD, not \"%1\"")
                                  .arg(args.at(i));
            }
        } else if (a.startsWith(QLatin1String("--")) || o.names.size() >= most) {
            o.error = QStringLiteral("unexpected argument \"%1\"").arg(a);
        } else {
            o.names.append(a);
        }
    }
    return o;
}

int runInit(const QString& file, bool demo, bool force, const QDate& today,
            const ExtraStep& extra = {}, const QString* what = nullptr) {
    const QFileInfo target(file);
    const QString path = target.absoluteFilePath();
    if (target.isDir())
        return fail(QStringLiteral("%1 is a folder").arg(QDir::toNativeSeparators(path)));
    if (target.exists() && !force)
        return fail(QStringLiteral("%1 already exists; give --force to replace it")
                        .arg(QDir::toNativeSeparators(path)));
    for (const QString& journal : journalsOf(path))
        if (QFileInfo::exists(journal) && !force)
            return fail(QStringLiteral("%1 is left beside %2 (a desk killed, or still running); "
                                       "give --force to remove it with the database")
                            .arg(QDir::toNativeSeparators(journal),
                                 QDir::toNativeSeparators(path)));
    if (!target.absoluteDir().exists())
        return fail(QStringLiteral("folder %1 does not exist")
                        .arg(QDir::toNativeSeparators(target.absolutePath())));
    if (desk::engineForDataSource(path) != desk::Engine::Sqlite)
        err() << "deskdb: note: the client opens a data source as a database file only when "
                 "its name ends in .db, .sqlite or .sqlite3"
              << Qt::endl;

    const QString tmpPath = path + QStringLiteral(".tmp");
    removeQuietly(tmpPath); // left over from an interrupted run
    QString error;
    if (!buildDatabase(tmpPath, demo, today, &error, extra)) {
        removeQuietly(tmpPath);
        return fail(error);
    }
    if (const QString inTheWay = releaseOldDatabase(path); !inTheWay.isEmpty()) {
        removeQuietly(tmpPath);
        return fail(inTheWay);
    }
    // Replaces an existing file in one step on every platform.
    std::error_code ec;
    std::filesystem::rename(fsPath(tmpPath), fsPath(path), ec);
    if (ec) {
        removeQuietly(tmpPath);
        return fail(QStringLiteral("cannot move the new database to %1: %2")
                        .arg(QDir::toNativeSeparators(path), QString::fromStdString(ec.message())));
    }
    if (const QString problem = checkCreated(path); !problem.isEmpty())
        return fail(QStringLiteral("the new database %1 does not read back whole: %2")
                        .arg(QDir::toNativeSeparators(path), problem));
    out() << "created " << QDir::toNativeSeparators(path)
          << (what   ? *what
              : demo ? QStringLiteral(" with demonstration data")
                     : QString())
          << Qt::endl;
    return Ok;
}

// ---- generate ----

int runGenerate(const QString& file, int count, bool force, const QDate& today) {
    QElapsedTimer timer;
    timer.start();
    QString what;
    const ExtraStep generate = [&](QSqlDatabase& db, QString* error) {
        desk::GenerateSummary summary;
        if (!desk::generateComplaints(db, count, today, &summary, error))
            return false;
        what = QStringLiteral(": %1 complaints, %2 processing steps, %3 attached files")
                   .arg(summary.complaints)
                   .arg(summary.steps)
                   .arg(summary.files);
        return true;
    };
    const int code = runInit(file, true, force, today, generate, &what);
    if (code == Ok)
        out() << "in " << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s" << Qt::endl;
    return code;
}

// ---- configure ----

// Writes the four settings and reads them back; they must come back exactly as given.
int writeSettings(const desk::DbSettings& settings) {
    const QString location = QDir::toNativeSeparators(desk::dbSettingsLocation());
    QString error;
    if (!desk::writeDbSettings(settings, &error))
        return fail(error);
    const desk::DbSettings back = desk::readDbSettings();
    if (back.svr != settings.svr || back.uid != settings.uid || back.pwd != settings.pwd ||
        back.dbname != settings.dbname)
        return fail(QStringLiteral("the settings in %1 do not read back as written").arg(location));
    out() << "wrote the connection settings to " << location << Qt::endl
          << "  Svr = " << settings.svr << Qt::endl;
    if (!settings.uid.isEmpty())
        out() << "  UID = " << settings.uid << Qt::endl;
    if (!settings.pwd.isEmpty())
        out() << "  PWD = ***" << Qt::endl;
    if (!settings.dbname.isEmpty())
        out() << "  DBname = " << settings.dbname << Qt::endl;
    return Ok;
}

int runConfigure(const QString& file) {
    const QFileInfo target(file);
    const QString path = target.absoluteFilePath();
    if (!target.isFile())
        return fail(QStringLiteral("%1 does not exist; create it first with \"deskdb init\"")
                        .arg(QDir::toNativeSeparators(path)));
    if (desk::engineForDataSource(path) != desk::Engine::Sqlite)
        return fail(QStringLiteral("%1: the name must end in .db, .sqlite or .sqlite3, or the "
                                   "client takes it for a server name")
                        .arg(QDir::toNativeSeparators(path)));
    // The connection string carries the path between single quotes, unescaped, and uses ";"
    // between its parts.
    if (path.contains(QLatin1Char('\'')) || path.contains(QLatin1Char(';')))
        return fail(QStringLiteral("%1: the path must not contain ' or ;")
                        .arg(QDir::toNativeSeparators(path)));

    desk::DbSettings settings;
    settings.svr = QDir::toNativeSeparators(path);
    return writeSettings(settings);
}

// ---- schema ----

int runSchema(const QString& engine) {
    QString name;
    if (engine == QLatin1String("sqlserver"))
        name = QStringLiteral("schema-sqlserver.sql");
    else if (engine == QLatin1String("sqlite"))
        name = QStringLiteral("schema-sqlite.sql");
    else
        return badUsage(QStringLiteral("unknown engine \"%1\"").arg(engine));
    QByteArray bytes;
    QString error;
    if (!readScript(name, &bytes, &error))
        return fail(error);
    QFile sink;
    if (!sink.open(stdout, QIODevice::WriteOnly) || sink.write(bytes) != bytes.size())
        return fail(QStringLiteral("cannot write to the standard output"));
    sink.flush();
    return Ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return badUsage(QString());
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        out() << kUsage << Qt::flush;
        return Ok;
    }

    if (command == QLatin1String("init")) {
        const InitOptions o = readInitOptions(args, true, 1);
        if (!o.error.isEmpty())
            return badUsage(o.error);
        if (o.names.isEmpty())
            return badUsage(QStringLiteral("init needs a FILE"));
        return runInit(o.names.at(0), o.demo, o.force, o.today);
    }
    if (command == QLatin1String("generate")) {
        const InitOptions o = readInitOptions(args, false, 2);
        if (!o.error.isEmpty())
            return badUsage(o.error);
        if (o.names.size() < 2)
            return badUsage(QStringLiteral("generate needs a FILE and a number of complaints"));
        const QString& file = o.names.at(0);
        const QString& countText = o.names.at(1);
        const bool force = o.force;
        const QDate today = o.today;
        bool numberOk = false;
        const int count = countText.toInt(&numberOk);
        if (!numberOk || count < 1 || count > kMostGenerated)
            return badUsage(QStringLiteral("the number of complaints must be 1 to %1, not \"%2\"")
                                .arg(kMostGenerated)
                                .arg(countText));
        return runGenerate(file, count, force, today);
    }
    if (command == QLatin1String("configure")) {
        if (args.size() == 1 && !args.first().startsWith(QLatin1String("--")))
            return runConfigure(args.first());
        // --server S [--uid U] [--pwd P] [--db D]: each value taken as it stands.
        desk::DbSettings settings;
        bool server = false;
        for (int i = 0; i < args.size(); ++i) {
            QString option = args.at(i), value;
            const int eq = option.indexOf(QLatin1Char('='));
            if (option.startsWith(QLatin1String("--")) && eq > 0) {
                value = option.mid(eq + 1);
                option = option.left(eq);
            } else if (i + 1 < args.size()) {
                value = args.at(++i);
            } else {
                return badUsage(QStringLiteral("%1 needs a value").arg(option));
            }
            if (option == QLatin1String("--server")) {
                settings.svr = value;
                server = true;
            } else if (option == QLatin1String("--uid")) {
                settings.uid = value;
            } else if (option == QLatin1String("--pwd")) {
                settings.pwd = value;
            } else if (option == QLatin1String("--db")) {
                settings.dbname = value;
            } else {
                return badUsage(QStringLiteral("unexpected argument \"%1\"").arg(option));
            }
        }
        if (!server || settings.svr.isEmpty())
            return badUsage(QStringLiteral("configure needs a FILE or --server NAME"));
        return writeSettings(settings);
    }
    if (command == QLatin1String("schema")) {
        if (args.size() != 1)
            return badUsage(QStringLiteral("schema needs an engine: sqlserver or sqlite"));
        return runSchema(args.first());
    }
    return badUsage(QStringLiteral("unknown command \"%1\"").arg(command));
}
