// The windows on the generated database of scripts/bench (DESK_BENCH_DB, from deskdb
// generate), as the demonstration organisation's operators meet them:
//
//   acceptance   open and 刷新 as 1001 (翠湖苑管理处 客服前台, department 210)
//   processing   open as 1003 (工程部经理, position 121 of department 120)
//   reception    open as 1001: this month's complaints of the department
//   statistics   "统计" over the last 30 days, the last year, everything
//
// Each figure is the median of five runs, wall clock and the process's processor time
// (which a machine busy with other work does not inflate), beside the bare statements of
// the same rows on the shared connection and the floor: counting the rows in range through
// the index that serves them, the least any reading of them costs.
//
//   DESK_BENCH_DB=FILE build/bench/bench_desk

#include "acceptance/acceptancestore.h"
#include "acceptance/acceptancewindow.h"
#include "controls/pagedlist.h"
#include "benchreport.h"
#include "benchseam.h"
#include "controls/flexgrid.h"
#include "data/connection.h"
#include "platform/activation.h"
#include "platform/operator.h"
#include "platform/platform.h"
#include "processing/processingstore.h"
#include "processing/processingwindow.h"
#include "reception/receptionwindow.h"
#include "reception/store/receptionstore.h"
#include "statistics/statisticspanels.h"
#include "statistics/statisticsstore.h"
#include "statistics/statisticswindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTextStream>

#include <ctime>
#include <functional>
#include <vector>

namespace {

// This is the process's processor time so far in milliseconds. The difference of two calls is the
// processor time spent between them.
double cpuMs() {
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

struct Timing {
    double wall = 0, cpu = 0;
};

// Median wall clock and processor time of five runs of `work`; `between` runs untimed
// before each (a window closed, say).
Timing measure(const std::function<void()>& work, const std::function<void()>& between = {}) {
    // Five runs each. `between` runs before every run, including the first, and outside both
    // clocks.
    std::vector<double> wall, cpu;
    for (int run = 0; run < 5; ++run) {
        if (between)
            between();
        QElapsedTimer t;
        // The processor clock is read just before the wall clock starts, so the two spans cover
        // the same work.
        const double c = cpuMs();
        t.start();
        work();
        wall.push_back(t.nsecsElapsed() / 1e6);
        cpu.push_back(cpuMs() - c);
    }
    // Returns the medians: for five samples, the third smallest of each.
    return {bench::median(wall), bench::median(cpu)};
}

// Runs every statement and reads its rows, as a store does.
std::function<void()> statements(const std::function<QStringList()>& texts) {
    // `texts` is copied into the lambda and called inside each run. Building the statement text is
    // timed along with the query, as it would be in a store.
    return [texts] {
        for (const QString& sql : texts())
            Connection::SharedConnection().query(sql);
    };
}

QString day(const QDate& d) {
    // Eight digits, the same form that Convert style 112 produces in the floor statements.
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// The process's peak resident memory in MB (Linux), 0 elsewhere.
double peakMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void setOperator(const QStringList& ten) {
    // Ten fields, in the order the lists in main give them: number, name, department code and
    // name, position code and name, and two further code-and-name pairs.
    Operator().setFields(ten);
}

// Three lines per window figure: the wall clock against the bare statements, the processor
// time against the goal (and the bare statements' processor time), and the bare statements
// against the floor. The goal holds the processor time: on a machine shared with other work
// the wall clock grows with the load, the work done does not.
void report(const QString& what, double goal, const Timing& window, const Timing& bare,
            const Timing& floor) {
    // One line to the console, then three report entries. Only the processor-time entry carries a
    // goal.
    QTextStream(stdout) << what << ": wall " << window.wall << " ms, processor " << window.cpu
                        << " ms; bare statements " << bare.wall << " ms (processor " << bare.cpu
                        << "); floor " << floor.wall << " ms (processor " << floor.cpu << ")"
                        << Qt::endl;
    bench::report({what + QStringLiteral(", wall clock"), window.wall, QStringLiteral("ms"), 0,
                   QStringLiteral("bare statements"), bare.wall, QString(), 0});
    bench::report({what + QStringLiteral(", processor time"), window.cpu, QStringLiteral("ms"),
                   goal, QStringLiteral("bare statements"), bare.cpu, QString(), 0});
    bench::report({what + QStringLiteral(", bare statements"), bare.wall, QStringLiteral("ms"), 0,
                   QStringLiteral("floor"), floor.wall, QString(), 0});
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString file = qEnvironmentVariable("DESK_BENCH_DB");
    // An unset variable and a path that is not a regular file are both refused before connecting.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        std::fprintf(stderr, "DESK_BENCH_DB must name a database made by deskdb generate\n");
        return 1;
    }
    bench::QuietSeam seam;
    Platform::setSeam(&seam);
    if (!Connection::ConnectDatabase(QString(), QString(), QString(), file))
        return 1;
    desk::SqlConnection& db = Connection::SharedConnection();
    // The total only labels the console line and the final memory figure.
    const int total =
        db.query(QStringLiteral("Select Count(*) As N From 投诉信息")).value(0, QStringLiteral("N")).toInt();
    const QDate today = Platform::now().date();
    QTextStream(stdout) << "complaints in the database: " << total << Qt::endl;
    const QStringList desk1001 = {QStringLiteral("1001"), QStringLiteral("张晓燕"),
                                  QStringLiteral("210"), QStringLiteral("翠湖苑管理处"),
                                  QStringLiteral("212"), QStringLiteral("客服前台"),
                                  QStringLiteral("3"), QStringLiteral("管理处"),
                                  QStringLiteral("2"), QStringLiteral("专业岗")};
    const QStringList handler1003 = {QStringLiteral("1003"), QStringLiteral("王建国"),
                                     QStringLiteral("120"), QStringLiteral("工程部"),
                                     QStringLiteral("121"), QStringLiteral("工程部经理"),
                                     QStringLiteral("1"), QStringLiteral("职能部门"),
                                     QStringLiteral("1"), QStringLiteral("管理岗")};

    // ---- acceptance, 1001 ----
    {
        setOperator(desk1001);
        const QDate from = today.addMonths(-1);
        std::unique_ptr<acceptance::AcceptanceWindow> window;
        // `between` resets the pointer, so each timed opening starts with the previous window
        // already destroyed and its teardown left untimed. The first reset finds an empty pointer.
        // After the call, `window` holds the fifth run's window.
        const Timing open = measure(
            [&] {
                window = std::make_unique<acceptance::AcceptanceWindow>();
                window->resize(1600, 900);
                window->show();
                Platform::sendChildActivated(window.get());
                window->repaint();
            },
            [&] { window.reset(); });
        // The refresh button is looked up on the window left open by the last opening run.
        auto* refresh = window->findChild<QPushButton*>(QStringLiteral("Command5"));
        // No `between` here: the five refreshes all run on that same window.
        const Timing again = measure([&] {
            refresh->click();
            window->repaint();
        });
        // The department code 210 is passed literally, matching operator 1001's department.
        const Timing bare = measure(statements([&] {
            return QStringList{acceptance::pendingStatement(QStringLiteral("210")),
                               acceptance::inProcessStatement(QStringLiteral("210")),
                               acceptance::processedStatement(QStringLiteral("210"), from, today)};
        }));
        // The floor counts the rows each list selects, by the same conditions, without reading
        // them.
        const Timing floor = measure(statements([&] {
            return QStringList{
                QStringLiteral("Select Count(*) As N From 投诉信息 Where 部门编号 = '210' And "
                               "撤销时间 Is Null And 受理时间 Is Null"),
                QStringLiteral("Select Count(*) As N From 投诉信息处理 Where 顺序号 = 1 And "
                               "处理部门 = '210' And 处理结束时间 Is Null"),
                QStringLiteral("Select Count(*) As N From 投诉信息处理 Where 顺序号 = 1 And "
                               "处理部门 = '210' And Convert(char(8),处理结束时间,112) Between '") +
                    day(from) + QStringLiteral("' And '") + day(today) + QStringLiteral("'")};
        }));
        // The row counts come from the window's caches after the open and the refreshes.
        const QString rows = QStringLiteral("%1 + %2 + %3 rows")
                                 .arg(window->list(0)->cache().size())
                                 .arg(window->list(1)->cache().size())
                                 .arg(window->list(2)->cache().size());
        report(QStringLiteral("acceptance window open (1001), ") + rows, 300, open, bare, floor);
        // The refresh uses the same bare and floor figures as the opening, since it reads the same
        // three lists.
        report(QStringLiteral("acceptance 刷新 (1001), ") + rows, 300, again, bare, floor);
    }

    // ---- processing, 1003 ----
    {
        setOperator(handler1003);
        const QDate from = today.addMonths(-1);
        std::unique_ptr<ProcessingWindow> window;
        const Timing open = measure(
            [&] {
                window = std::make_unique<ProcessingWindow>();
                window->resize(1600, 900);
                window->show();
                Platform::sendChildActivated(window.get());
                window->repaint();
            },
            [&] { window.reset(); });
        const Timing bare = measure(statements([&] {
            return QStringList{
                processing::pendingStatement(QStringLiteral("121"), QStringLiteral("120")),
                processing::completedStatement(QStringLiteral("121"), QStringLiteral("120"), from,
                                               today)};
        }));
        // Position 121 of department 120, with steps after the first, as in the processing
        // statements.
        const Timing floor = measure(statements([&] {
            return QStringList{
                QStringLiteral("Select Count(*) As N From 投诉信息处理 Where 处理岗位 = '121' And "
                               "处理部门 = '120' And 处理结束时间 Is Null And 顺序号 > 1"),
                QStringLiteral("Select Count(*) As N From 投诉信息处理 Where 处理岗位 = '121' And "
                               "处理部门 = '120' And 顺序号 > 1 And "
                               "Convert(Char,处理结束时间,112) Between '") +
                    day(from) + QStringLiteral("' And '") + day(today) + QStringLiteral("'")};
        }));
        report(QStringLiteral("processing window open (1003), %1 + %2 rows")
                   .arg(window->pendingList()->cache().size())
                   .arg(window->completedList()->cache().size()),
               300, open, bare, floor);
    }

    // ---- reception, 1001: the month ----
    {
        setOperator(desk1001);
        std::unique_ptr<ReceptionWindow> window;
        const Timing open = measure(
            [&] {
                window = std::make_unique<ReceptionWindow>();
                window->resize(1600, 900);
                window->show();
                Platform::sendChildActivated(window.get());
                window->repaint();
            },
            [&] { window.reset(); });
        // The bare statement is built from the filter of the window left open by the last run, so
        // it is the same query the window ran.
        const QString sql = reception::listStatement(window->listFilter());
        const Timing bare = measure(statements([&] { return QStringList{sql}; }));
        // Whatever day today is, the range runs from the first of this month to the first of the
        // next.
        const QDate monthStart(today.year(), today.month(), 1);
        const Timing floor = measure(statements([&] {
            return QStringList{QStringLiteral("Select Count(*) As N From 投诉信息 Where 部门编号 = "
                                              "'210' And 撤销时间 Is Null And 投诉时间 Between '") +
                               desk::sqlDate(monthStart) + QStringLiteral("' And '") +
                               desk::sqlDate(monthStart.addMonths(1)) + QStringLiteral("'")};
        }));
        // The first grid row is not counted, and a missing grid gives 0.
        auto* grid = window->findChild<controls::FlexGrid*>(QStringLiteral("MSFlexGrid1"));
        report(QStringLiteral("reception window open (1001), the month, %1 rows")
                   .arg(grid ? grid->rows() - 1 : 0),
               300, open, bare, floor);
    }

    // ---- statistics ----
    {
        // One statistics window serves all three ranges. processEvents lets the show and layout
        // finish before any timing.
        statistics::StatisticsWindow window;
        window.resize(1600, 1000);
        window.show();
        QApplication::processEvents();
        auto* count = window.findChild<QPushButton*>(QStringLiteral("Command1"));
        struct Range {
            const char* what;
            QDate first;
            double goal;
        };
        // addDays(-29) gives thirty days counting today. The year range is likewise one year
        // inclusive. The third range starts early enough to take every row.
        const Range ranges[] = {{"the last 30 days", today.addDays(-29), 300},
                                {"the last year", today.addYears(-1).addDays(1), 1000},
                                {"everything", QDate(1900, 1, 1), 1500}};
        for (const Range& r : ranges) {
            // The range is set outside the timing, and each click then counts over it.
            window.dateBar()->setRange(r.first, today);
            const Timing run = measure([&] {
                count->click();
                QApplication::processEvents(); // grids and charts paint
            });
            const Timing bare = measure(statements(
                [&] { return QStringList{statistics::countsStatement(r.first, today)}; }));
            const QString rangeCount = QStringLiteral("Select Count(*) As N From 投诉信息 Where "
                                                      "CONVERT(Char,投诉时间,112) Between '") +
                                       day(r.first) + QStringLiteral("' And '") + day(today) +
                                       QStringLiteral("'");
            const Timing floor = measure(statements([&] { return QStringList{rangeCount}; }));
            // The count for the label is taken once, untimed.
            const int counted = db.query(rangeCount).value(0, QStringLiteral("N")).toInt();
            report(QStringLiteral("statistics 统计, %1, %2 complaints")
                       .arg(QLatin1String(r.what))
                       .arg(counted),
                   r.goal, run, bare, floor);
        }
    }

    // The seam is detached first, and then any message it recorded during the run fails the exit.
    Platform::setSeam(nullptr);
    if (seam.failed)
        return 1;
    // The windows' caches hold their lists, never the tables.
    bench::report({QStringLiteral("peak memory of the run, %1 complaints").arg(total), peakMb(),
                   QStringLiteral("MB")});
    // The exit code is left to bench::exitCode, which the figures reported above feed into.
    return bench::exitCode();
}
