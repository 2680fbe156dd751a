// The reception list of a desk on a large generated database (scripts/bench makes one:
// DESK_BENCH_DB, from deskdb generate): RefreshComplaintList of the window for the
// demonstration desk 翠湖苑管理处 (this month's complaints among all the years'), median
// of five, against the bare query of the same rows on the shared connection.
//
//   DESK_BENCH_DB=FILE build/bench/bench_reception_large

#include "benchreport.h"
#include "benchseam.h"
#include "controls/flexgrid.h"
#include "data/connection.h"
#include "platform/operator.h"
#include "platform/platform.h"
#include "reception/receptionwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <vector>

namespace {

using bench::QuietSeam;

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString file = qEnvironmentVariable("DESK_BENCH_DB");
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        std::fprintf(stderr, "DESK_BENCH_DB must name a database made by deskdb generate\n");
        return 1;
    }
    QuietSeam seam;
    Platform::setSeam(&seam);
    if (!Connection::ConnectDatabase(QString(), QString(), QString(), file))
        return 1;
    Operator().setFields({QStringLiteral("1001"), QStringLiteral("张晓燕"), QStringLiteral("210"),
                          QStringLiteral("翠湖苑管理处"), QStringLiteral("212"),
                          QStringLiteral("客服前台"), QStringLiteral("3"), QStringLiteral("管理处"),
                          QStringLiteral("2"), QStringLiteral("专业岗")});

    ReceptionWindow window;
    window.resize(1600, 900);
    window.show();
    QApplication::processEvents();
    const QString sql = reception::listStatement(window.listFilter());
    auto* grid = window.findChild<controls::FlexGrid*>(QStringLiteral("MSFlexGrid1"));

    std::vector<double> refresh, bare;
    int rows = 0, fetched = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        window.RefreshComplaintList();
        QApplication::processEvents();
        refresh.push_back(t.nsecsElapsed() / 1e6);
        rows = grid ? grid->rows() - 1 : 0;
        t.restart();
        fetched = Connection::SharedConnection().query(sql).size();
        bare.push_back(t.nsecsElapsed() / 1e6);
    }
    const int total = Connection::SharedConnection()
                          .query(QStringLiteral("Select Count(*) As N From 投诉信息"))
                          .value(0, QStringLiteral("N"))
                          .toInt();
    Platform::setSeam(nullptr);
    std::printf("complaints in the database: %d; listed: %d (bare query %d)\n", total, rows,
                fetched);
    std::fflush(stdout);
    if (seam.failed || rows != fetched || rows == 0)
        return 1;
    // A desk's month is a few hundred rows, where the window's fixed costs (painting)
    // outweigh the query many times over: the ratio is shown, the goal is the time.
    bench::report(
        {QStringLiteral("reception list refresh, %1 of %2 complaints").arg(rows).arg(total),
         bench::median(refresh), QStringLiteral("ms"), 500, QStringLiteral("bare query"),
         bench::median(bare), QString(), 0});
    return bench::exitCode();
}
