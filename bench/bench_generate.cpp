// deskdb generate: a database of made-up complaints, by default 100,000, against the bare
// insert of as many rows into the same tables (one transaction, prepared statements, fixed
// short values) on the same disk.
//
//   build/bench/bench_generate [complaints]

#include "benchreport.h"
#include "common/testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Inserts `complaints` complaint rows and `steps` step rows; returns the milliseconds, or -1.
double bareInsert(const QString& file, int complaints, int steps) {
    // Stays -1 when the database cannot be opened, a prepare or insert fails, or the commit fails.
    double ms = -1;
    {
        // The connection has its own name so it cannot clash with another one. The block ends the
        // QSqlDatabase handle before removeDatabase(), which Qt needs to drop the connection
        // cleanly.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(file);
        if (db.open()) {
            // With syncing off and the journal in memory, the reference time reflects the inserts
            // rather than disk flushes.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
            QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
            QElapsedTimer timer;
            timer.start();
            db.transaction();
            QSqlQuery complaint(db), step(db);
            // Only the number and serial are bound; every other column is a fixed literal. If
            // either prepare fails, ok is false, both loops are skipped and the error path prints.
            bool ok =
                complaint.prepare(QStringLiteral(
                    "INSERT INTO 投诉信息 (投诉编号, 流水号, 部门编号, 投诉人, 投诉时间, 投诉内容, "
                    "处理状态) VALUES (?, ?, '210', '王伟', '2025-01-01 09:00:00', "
                    "'楼道灯不亮。', '处理完成')")) &&
                step.prepare(QStringLiteral(
                    "INSERT INTO 投诉信息处理 (投诉编号, 顺序号, 处理部门, 处理岗位, 接受时间) "
                    "VALUES (?, ?, '120', '121', '2025-01-01 10:00:00')"));
            for (int i = 0; ok && i < complaints; ++i) {
                // The number is zero-padded to 8 digits, so i = 41 gives "00000042".
                const QString number = QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0'));
                complaint.bindValue(0, number);
                complaint.bindValue(1, i + 1);
                ok = complaint.exec();
            }
            // Steps are dealt round-robin over the complaints. With 100,000 complaints, step i =
            // 100,001 goes to complaint 100001 % 100000 + 1 = 2 with sequence 100001 / 100000 + 1
            // = 2. complaints is at least 1 from main, so the modulo is safe.
            for (int i = 0; ok && i < steps; ++i) {
                step.bindValue(
                    0, QStringLiteral("%1").arg(i % complaints + 1, 8, 10, QLatin1Char('0')));
                step.bindValue(1, i / complaints + 1);
                ok = step.exec();
            }
            // Commits only when every insert succeeded. On failure both queries' error texts are
            // printed together, since either one may hold the cause.
            if (ok && db.commit())
                ms = timer.nsecsElapsed() / 1e6;
            else
                std::fprintf(stderr, "bare insert: %s\n",
                             qPrintable(complaint.lastError().text() + step.lastError().text()));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // qMax keeps the count at least 1, which also guards the division and modulo in bareInsert.
    const int complaints = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("generated.db"));

    // The child's stderr passes straight through, while its stdout is captured and printed once it
    // has finished.
    QProcess deskdb;
    deskdb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    // The timing includes starting the process and opening its database, not just the generation.
    timer.start();
    deskdb.start(QStringLiteral(DESKDB_EXE),
                 {QStringLiteral("generate"), file, QString::number(complaints),
                  QStringLiteral("--today"), QStringLiteral("2025-06-30")});
    // Waits at most 600,000 ms. A timeout, a crash or a nonzero exit code ends the benchmark with
    // 1 and no figure.
    if (!deskdb.waitForFinished(600000) || deskdb.exitStatus() != QProcess::NormalExit ||
        deskdb.exitCode() != 0)
        return 1;
    const double generateMs = timer.nsecsElapsed() / 1e6;
    std::printf("%s", deskdb.readAllStandardOutput().constData());

    // The step count is read from the generated database, so the bare insert writes exactly as
    // many steps as generate did.
    const int steps =
        testdb::scalar(file, QStringLiteral("SELECT COUNT(*) FROM 投诉信息处理")).toInt();
    // An empty path means the tables could not be created. The empty statement list adds no rows
    // before the insert.
    const QString bare = testdb::create(dir.path(), {}, QStringLiteral("bare.db"));
    const double bareMs = bare.isEmpty() ? -1 : bareInsert(bare, complaints, steps);
    // Catches the -1 failure value as well as a zero timing.
    if (bareMs <= 0)
        return 1;
    std::printf("bare insert of %d complaints and %d steps: %.0f ms\n", complaints, steps, bareMs);
    std::fflush(stdout);
    // Both times are given in seconds here, converted from the milliseconds above.
    bench::report({QStringLiteral("deskdb generate, %1 complaints").arg(complaints),
                   generateMs / 1000, QStringLiteral("s"), 30, QStringLiteral("bare insert"),
                   bareMs / 1000, QString(), 6});
    return bench::exitCode();
}
