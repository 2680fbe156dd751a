// Opening the acceptance window on SQLite with 10,000 complaints waiting for acceptance and
// 10,000 in process (and 2,000 replied to within the processed list's days): window load,
// the first activation's three reloads and first page fills, to the window painted. Then
// paging the pending list. Then the desk's two guarded writes on in-process complaints, each
// against the same writes without their guards (the bare batch): the dispatch (re-open,
// guarded batch) and the reply. Prints the medians (wall clock, and the process's processor
// time, which a machine busy with other work does not inflate).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_acceptance [complaints per list]

#include "acceptance/acceptancestore.h"
#include "acceptance/acceptancewindow.h"
#include "controls/pagedlist.h"
#include "benchreport.h"
#include "benchseam.h"
#include "common/testdb.h"
#include "controls/flexgrid.h"
#include "data/connection.h"
#include "platform/activation.h"
#include "platform/operator.h"
#include "platform/platform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

using bench::QuietSeam;

// Builds the test schema with testdb::create, then fills it through a connection of its own named
// "bench-fill": two offices, two departments, one reply method, and 2 × count + count / 5
// complaints. The loop index picks the kind, so for count 10000 the processed count is 2000 and i
// runs 1 to 22000: 1 to 10000 are pending, 10001 to 20000 are in process, and 20001 to 22000 are
// replied. It returns false as soon as a schema, open or insert step fails.
bool fillDatabase(const QString& path, int count, const QDate& today) {
    const QFileInfo file(path);
    // An empty result from testdb::create counts as failure, and nothing is inserted.
    if (testdb::create(file.absolutePath(), {}, file.fileName()).isEmpty())
        return false;
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench-fill");
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        QSqlQuery q(db);
        // One transaction around every insert, so the whole fill is committed once rather than
        // once per row.
        db.transaction();
        // Both offices map to department D1, the department that main and the lists read for. D2
        // is the department the dispatch sends work to.
        q.exec("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号) VALUES "
               "('0101','翠湖管理处','D1'), ('0102','金色家园管理处','D1')");
        q.exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D1','客服中心'), "
               "('D2','工程部')");
        q.exec("INSERT INTO 投诉回复方式 (回复方式) VALUES ('电话回复')");
        const QString phrase = QStringLiteral("楼道灯不亮，已经报修多次仍未处理，业主要求尽快安排维修。");
        // Both statements are prepared once and reused. Each exec takes the values bound since the
        // last one, in the order of the question marks.
        QSqlQuery complaint(db), step(db);
        complaint.prepare(
            "INSERT INTO 投诉信息 (投诉编号, 部门编号, 管理处代号, 投诉人, 地址, 联系电话, 投诉类别, "
            "投诉方式, 投诉时间, 投诉内容, 接待人, 处理状态, 受理时间, 处理时间, 结果满意度, 微信名) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        // Each step row is sequence 1 in department D1, position '1'. That matches the operator
        // that main sets up.
        step.prepare("INSERT INTO 投诉信息处理 (投诉编号, 顺序号, 处理部门, 处理岗位, 接受时间, "
                     "处理结束时间, 调查情况) VALUES (?,1,'D1','1',?,?,?)");
        const int processed = count / 5;
        const QString day = today.toString("yyyy-MM-dd");
        // The `&& ok` stops the loop at the first failed insert.
        for (int i = 1; i <= 2 * count + processed && ok; ++i) {
            // The first count numbers are pending, the next count are in process, and the last
            // count / 5 are replied.
            const int kind = i <= count ? 0 : i <= 2 * count ? 1 : 2; // pending, in process, replied
            // Numbers are zero-padded to eight digits, so i = 42 gives "00000042". The nextNumber
            // lambda in main builds in-process numbers in the same form.
            const QString number = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
            // Every complaint is dated today at 09:MM with MM = i % 60, so i = 75 gives 09:15:00.
            // This keeps all replied complaints inside the processed list's one-month range.
            const QString at = day + QStringLiteral(" 09:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'));
            // A null value that still carries the string type, bound wherever a column is left
            // empty.
            const QVariant none(QMetaType::fromType<QString>());
            complaint.addBindValue(number);
            complaint.addBindValue("D1");
            complaint.addBindValue(i % 2 ? "0101" : "0102");
            complaint.addBindValue("欧阳明");
            complaint.addBindValue(QStringLiteral("翠湖花园%1栋%2室").arg(i % 30 + 1).arg(i % 900 + 101));
            complaint.addBindValue("075588886666");
            complaint.addBindValue("设备维修");
            complaint.addBindValue(i % 3 ? "电话" : "微信");
            complaint.addBindValue(at);
            // The complaint text is one to three copies of the phrase, so row widths vary.
            complaint.addBindValue(phrase.repeated(1 + i % 3));
            complaint.addBindValue("刘芳");
            complaint.addBindValue(kind == 0 ? "尚未受理" : kind == 1 ? "已受理" : "处理完成");
            // The acceptance time is empty only for pending complaints. The processing time and
            // satisfaction below are set only for replied ones.
            complaint.addBindValue(kind == 0 ? none : QVariant(at));
            complaint.addBindValue(kind == 2 ? QVariant(at) : none);
            complaint.addBindValue(kind == 2 ? QVariant(1) : QVariant());
            complaint.addBindValue("微信用户");
            ok = complaint.exec();
            // Only accepted complaints get a step. Its end time stays empty while in process and
            // is set when replied.
            if (ok && kind > 0) {
                step.addBindValue(number);
                step.addBindValue(at);
                step.addBindValue(kind == 2 ? QVariant(at) : none);
                step.addBindValue("现场查看");
                ok = step.exec();
            }
        }
        // Both queries' last errors are printed, and the one that did not fail prints empty.
        if (!ok)
            QTextStream(stderr) << complaint.lastError().text() << step.lastError().text() << '\n';
        // The commit runs either way, but the return value still reports the failure.
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The first argument sets the complaints per list. toInt gives 0 for text that is not a
    // number.
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    // The quiet seam is installed before anything can raise a message box.
    QuietSeam seam;
    Platform::setSeam(&seam);
    QTemporaryDir dir;
    // BENCH_DB names a lasting file instead of one in the temporary folder. That file is filled
    // all the same.
    const QString path = qEnvironmentVariableIsSet("BENCH_DB") ? qEnvironmentVariable("BENCH_DB")
                                                               : dir.filePath(QStringLiteral("bench.db"));
    if (!fillDatabase(path, count, Platform::now().date()))
        return 1;
    // The operator's department D1 and position 1 match the seeded steps, so the lists and the
    // guarded writes see those rows.
    OperatorContext& op = Operator();
    op.EmployeeNo = "E01";
    op.EmployeeName = "张三";
    op.DepartmentCode = "D1";
    op.PositionCode = "1";
    if (!Connection::ConnectDatabase(QString(), QString(), QString(), path))
        return 1;

    // The three reads alone, for comparison.
    std::vector<double> reads, bare;
    // Each run times the store's three reads, then the same statements run straight on the shared
    // connection. The gap between the two is the store's work of turning results into list rows.
    acceptance::AcceptanceStore store;
    const QDate today = Platform::now().date();
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        store.pending("D1");
        store.inProcess("D1");
        // A range from a month ago to today holds every replied complaint, since all of them are
        // dated today.
        store.processed("D1", today.addMonths(-1), today);
        reads.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        for (const QString& sql : {acceptance::pendingStatement("D1"),
                                   acceptance::inProcessStatement("D1"),
                                   acceptance::processedStatement("D1", today.addMonths(-1), today)})
            Connection::SharedConnection().query(sql);
        bare.push_back(t.nsecsElapsed() / 1e6);
    }
    // With BENCH_DETAIL set, each statement is timed once through the connection and once as a
    // forward-only QSqlQuery that only steps over the rows.
    if (qEnvironmentVariableIsSet("BENCH_DETAIL")) {
        for (const QString& sql : {acceptance::pendingStatement("D1"),
                                   acceptance::inProcessStatement("D1"),
                                   acceptance::processedStatement("D1", today.addMonths(-1), today)}) {
            QElapsedTimer t;
            t.start();
            Connection::SharedConnection().query(sql);
            const double viaConnection = t.nsecsElapsed() / 1e6;
            t.start();
            QSqlQuery raw(Connection::SharedConnection().database());
            raw.setForwardOnly(true);
            // The statement is translated for SQLite, and value(0) takes the first statement of
            // the translation.
            raw.exec(desk::makeDialect(desk::Engine::Sqlite)->statements(sql).value(0));
            int n = 0;
            while (raw.next())
                ++n;
            QTextStream(stdout) << viaConnection << " ms via the connection, " << t.nsecsElapsed() / 1e6
                                << " ms raw\n";
        }
    }

    std::vector<double> opening, openingCpu, paging;
    int pending = 0, inProcess = 0, processed = 0, pageSize = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        // std::clock measures the processor time of this process only, so other load on the
        // machine does not add to it.
        const std::clock_t cpu = std::clock();
        // A new window each run, so every opening pays for loading, the activation and the first
        // page fills.
        acceptance::AcceptanceWindow window;
        window.resize(1600, 900);
        window.show();
        // The activation is delivered inside the timed span. repaint paints at once rather than on
        // a later event-loop pass, so painting counts too.
        Platform::sendChildActivated(&window);
        window.repaint();
        opening.push_back(t.nsecsElapsed() / 1e6);
        openingCpu.push_back(1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC);
        // The list sizes are overwritten each run, and the last run's values are printed. Lists 0,
        // 1 and 2 are pending, in process and processed.
        pending = window.list(0)->cache().size();
        inProcess = window.list(1)->cache().size();
        processed = window.list(2)->cache().size();
        pageSize = window.list(0)->pageSize();

        controls::PagedList* list = window.list(0);
        // Twenty page turns and a jump to the last page, each timed with a synchronous repaint of
        // the grid's viewport. That gives 21 samples per run and 105 in all, so the max_element
        // below never sees an empty vector.
        for (int page = 0; page < 20; ++page) {
            QElapsedTimer p;
            p.start();
            list->nextPage();
            list->grid()->viewport()->repaint();
            paging.push_back(p.nsecsElapsed() / 1e6);
        }
        QElapsedTimer p;
        p.start();
        list->lastPage();
        list->grid()->viewport()->repaint();
        paging.push_back(p.nsecsElapsed() / 1e6);
    }
    // The guarded dispatch and reply, alternating with the bare batches of the same writes,
    // each on an in-process complaint of its own (accepted, step 1 open).
    std::vector<double> dispatchGuarded, dispatchBare, replyGuarded, replyBare;
    desk::SqlConnection& db = Connection::SharedConnection();
    const QDateTime now = Platform::now();
    // The numbers start at count + 1, the first in-process complaint. Each run takes four numbers:
    // two for the dispatches and two for the replies. So 15 runs at count 10000 use 00010001 to
    // 00010060, and the bound keeps them inside the in-process range.
    int next = count + 1;
    auto nextNumber = [&] { return QStringLiteral("%1").arg(next++, 8, 10, QLatin1Char('0')); };
    bool written = true;
    for (int run = 0; run < 15 && next + 4 <= 2 * count; ++run) {
        // The seen state matches how every in-process row was seeded: status 已受理 with one step.
        desk::SeenState seen;
        seen.status = QStringLiteral("已受理");
        seen.lastStep = 1;
        acceptance::DispatchDraft dispatch{nextNumber(), QStringLiteral("请工程部维修"),
                                           QStringLiteral("D2 工程部"), QStringLiteral("3 维修员 [王五]"),
                                           QStringLiteral("现场查看")};
        dispatch.seen = seen;
        QElapsedTimer t;
        t.start();
        // The call comes before `&& written`, so a refusal in one run does not skip the writes of
        // later runs.
        written = store.dispatch(dispatch, now).ok() && written;
        dispatchGuarded.push_back(t.nsecsElapsed() / 1e6);

        const QString bareDispatch = nextNumber();
        t.restart();
        // The bare dispatch re-opens the connection too, so it matches the guarded path's re-open.
        Connection::ReopenConnection();
        // One batch of three statements: it sets the status, adds step 2 for D2 position 3, and
        // records the survey on step 1.
        db.execute(QStringLiteral("Update 投诉信息 Set 处理状态='等待 工程部 处理' Where 投诉编号='%1' "
                                  "Insert Into 投诉信息处理 (投诉编号, 转呈原因, 处理部门, 处理岗位, 顺序号, "
                                  "接受时间) Values ('%1', '请工程部维修', 'D2', '3', 2, '%2') "
                                  "Update 投诉信息处理 Set 调查情况 ='现场查看' Where 投诉编号='%1' And 顺序号 = 1")
                       .arg(bareDispatch, desk::sqlDateTime(now)));
        dispatchBare.push_back(t.nsecsElapsed() / 1e6);

        acceptance::ReplyDraft reply{nextNumber(), QStringLiteral("现场查看"), QStringLiteral("已更换灯管"),
                                     QStringLiteral("电话回复"), now.date().toString("yyyy-MM-dd"), true,
                                     QString(), QStringLiteral("张三")};
        reply.seen = seen;
        t.restart();
        written = store.reply(reply).ok() && written;
        replyGuarded.push_back(t.nsecsElapsed() / 1e6);

        const QString bareReply = nextNumber();
        // The bare reply stores the start of today, in the same form as the guarded reply's
        // date-only value.
        const QString day = desk::sqlDateTime(now.date().startOfDay());
        t.restart();
        db.execute(QStringLiteral("Update 投诉信息 Set 处理状态='处理完成', 答复内容 ='已更换灯管', 处理时间 "
                                  "='%2', 答复方式 ='电话回复', 结果满意度 =1 Where 投诉编号='%1' "
                                  "Update 投诉信息处理 Set 调查情况 ='现场查看', 处理结果 ='已更换灯管', "
                                  "处理结束时间 ='%2', 处理人 = '张三' Where 投诉编号='%1' And 顺序号 = 1")
                       .arg(bareReply, day));
        replyBare.push_back(t.nsecsElapsed() / 1e6);
    }
    // Any refusal sets the exit code to 1 at the end, after every figure has been printed.
    if (!written)
        QTextStream(stderr) << "a guarded write was refused\n";

    QTextStream out(stdout);
    out << "lists: " << pending << " pending, " << inProcess << " in process, " << processed
        << " processed; pending page size " << pageSize << '\n';
    out << "the three reads into list rows: median " << bench::median(reads) << " ms; the bare queries "
        << bench::median(bare) << " ms\n";
    out << "open (load, three reloads, first pages, paint): median " << bench::median(opening)
        << " ms; processor time " << bench::median(openingCpu) << " ms\n";
    out << "page to another page (fill and paint): median " << bench::median(paging) << " ms, max "
        << *std::max_element(paging.begin(), paging.end()) << " ms" << Qt::endl;

    const QString lists = QStringLiteral("%1 pending + %2 in process + %3 processed")
                              .arg(pending)
                              .arg(inProcess)
                              .arg(processed);
    // The opening figure is compared against the bare queries. The processor-time and paging
    // figures stand alone.
    bench::report({QStringLiteral("acceptance window open, ") + lists, bench::median(opening),
                   QStringLiteral("ms"), 500, QStringLiteral("bare queries"), bench::median(bare),
                   QString(), 0});
    bench::report({QStringLiteral("acceptance window open, processor time, ") + lists,
                   bench::median(openingCpu), QStringLiteral("ms"), 500});
    bench::report({QStringLiteral("acceptance pending list page turn, %1 rows").arg(pageSize),
                   bench::median(paging), QStringLiteral("ms"), 20});
    out << "guarded dispatch (re-open, batch): median " << bench::median(dispatchGuarded)
        << " ms; bare " << bench::median(dispatchBare) << " ms\n";
    out << "guarded reply: median " << bench::median(replyGuarded) << " ms; bare "
        << bench::median(replyBare) << " ms" << Qt::endl;
    bench::report({QStringLiteral("acceptance guarded dispatch through the store"),
                   bench::median(dispatchGuarded), QStringLiteral("ms"), 50,
                   QStringLiteral("bare batch"), bench::median(dispatchBare), QString(), 2});
    bench::report({QStringLiteral("acceptance guarded reply through the store"),
                   bench::median(replyGuarded), QStringLiteral("ms"), 50,
                   QStringLiteral("bare batch"), bench::median(replyBare), QString(), 2});
    // A refused guarded write fails the run even if every figure was within its bounds.
    return written ? bench::exitCode() : 1;
}
