// "统计" of the statistics window over 100,000 complaints on SQLite: the four counts, the
// four grids and the four charts, the window shown offscreen at 1600 × 1000 pixels.
// Prints the median of five runs, the part of it spent drawing the charts, and the bare
// time of the four statements.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_statistics [complaints]
//   build/bench/bench_statistics --db FILE [--grab picture.png]
//       counts an existing database (the demo's, say) over the last 400 days instead, and
//       with --grab saves a picture of the window.

#include "benchreport.h"
#include "benchseam.h"
#include "common/testdb.h"
#include "controls/flexgrid.h"
#include "data/connection.h"
#include "platform/platform.h"
#include "statistics/statisticspanels.h"
#include "statistics/statisticsstore.h"
#include "statistics/statisticswindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

using bench::QuietSeam;

// Complaints spread over the 30 days up to `today`: 40 offices (a few unknown to the
// settings, some without any), 8 categories and 6 channels (some missing), 6 statuses.
bool fillDatabase(const QString& path, int count, const QDate& today) {
    const QFileInfo file(path);
    if (testdb::create(file.absolutePath(), {}, file.fileName()).isEmpty())
        return false;
    bool ok = true;
    {
        // A named connection of its own for the fill, removed after the block closes it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench-fill");
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        QSqlQuery q(db);
        // One transaction around all inserts keeps the fill of 100,000 rows short.
        db.transaction();
        // Only G01..G36 get a 设置管理处 row, and "%1" is padded to two digits, so 7 becomes G07, the
        // same form as the codes bound for complaints.
        for (int o = 1; o <= 36; ++o)
            q.exec(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号) "
                                  "VALUES ('G%1', '第%1管理处', 'D1')")
                       .arg(o, 2, 10, QLatin1Char('0')));
        QRandomGenerator random(20110301);
        const QStringList categories = {"环境卫生", "设备维修", "安全秩序", "收费问题",
                                        "服务态度", "绿化养护", "噪音扰民", "停车管理"};
        const QStringList channels = {"电话", "来访", "微信", "信函", "APP", "邮件"};
        const QStringList statuses = {"尚未受理", "已受理", "等待 工程部 处理",
                                      "处理完成，等待答复", "处理完成", "已撤销"};
        q.prepare(QStringLiteral(
            "INSERT INTO 投诉信息 (投诉编号, 部门编号, 部门名称, 管理处代号, 投诉类别, 投诉方式, "
            "投诉时间, 处理状态) VALUES (?,?,?,?,?,?,?,?)"));
        // The start is midnight 29 days before today. Adding a random second in 0..2,591,999 (30 ×
        // 86,400) spreads the times from that midnight up to the last second of today.
        const QDateTime start(today.addDays(-29), QTime(0, 0));
        for (int i = 1; i <= count && ok; ++i) {
            const int office = int(random.bounded(41)); // 0: none; 37..40: unknown
            // Departments D1..D3 are drawn together with their names 部门1..部门3, so number and name
            // always agree.
            const int dept = int(random.bounded(3));
            q.addBindValue(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("D%1").arg(dept + 1));
            q.addBindValue(QStringLiteral("部门%1").arg(dept + 1));
            q.addBindValue(office == 0 ? QVariant(QMetaType::fromType<QString>())
                                       : QVariant(QStringLiteral("G%1").arg(office, 2, 10,
                                                                             QLatin1Char('0'))));
            // Drawing one past the list's size turns that extra value into a null. With eight
            // categories, c = 8 binds NULL, so about one complaint in nine has no category; for
            // the six channels it is one in seven.
            const int c = int(random.bounded(categories.size() + 1));
            q.addBindValue(c == categories.size() ? QVariant(QMetaType::fromType<QString>())
                                                  : QVariant(categories.at(c)));
            const int m = int(random.bounded(channels.size() + 1));
            q.addBindValue(m == channels.size() ? QVariant(QMetaType::fromType<QString>())
                                                : QVariant(channels.at(m)));
            q.addBindValue(start.addSecs(qint64(random.bounded(30 * 86400)))
                               .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            q.addBindValue(statuses.at(int(random.bounded(statuses.size()))));
            if (!q.exec()) {
                QTextStream(stderr) << q.lastError().text() << '\n';
                ok = false;
            }
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return ok;
}

// Processor time of the process in milliseconds: on a machine busy with other work the
// wall-clock figures grow, this one much less.
double cpuMs() {
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // mid(1) drops the program name. Every argument other than the two options is read as the
    // count; a later one overrides an earlier one, and a non-number gives 0.
    QStringList args = QApplication::arguments().mid(1);
    QString dbFile, grabFile;
    int count = 100000;
    // An option with no value after it falls to the else branch, and its own text sets the count
    // to 0.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            dbFile = args[++i];
        else if (args[i] == QLatin1String("--grab") && i + 1 < args.size())
            grabFile = args[++i];
        else
            count = args[i].toInt();
    }
    QuietSeam seam;
    Platform::setSeam(&seam);
    const QDate today = Platform::now().date();

    QTemporaryDir dir;
    QString path = dbFile;
    // With --db, the counts span the 400 days up to today. A generated database instead uses the
    // 30 days its complaints were spread over, today − 29 to today.
    QDate first = today.addDays(-400);
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("bench.db"));
        QElapsedTimer fill;
        fill.start();
        if (!fillDatabase(path, count, today))
            return 1;
        QTextStream(stdout) << "database filled:        " << count << " complaints in "
                            << fill.elapsed() << " ms\n";
        first = today.addDays(-29);
    }
    if (!Connection::ConnectDatabase(QString(), QString(), QString(), path))
        return 1;

    statistics::StatisticsWindow window;
    window.resize(1600, 1000);
    // The window is shown and its pending events processed before the range is set and before any
    // timing starts.
    window.show();
    QApplication::processEvents();
    window.dateBar()->setRange(first, today);
    auto* countButton = window.findChild<QPushButton*>(QStringLiteral("Command1"));

    std::vector<double> total, charts, bare, totalCpu, chartsCpu, bareCpu;
    int lines = 0;
    // Each run measures three spans in order, each in wall time and processor time. The first is
    // the click with its repaint, the second is the four charts drawn again on their own, and the
    // third is the store's statements with no widget at all.
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        double cpu = cpuMs();
        t.start();
        countButton->click();
        QApplication::processEvents(); // grids and charts paint once
        total.push_back(t.nsecsElapsed() / 1e6);
        totalCpu.push_back(cpuMs() - cpu);

        cpu = cpuMs();
        t.restart();
        // The charts are redrawn apart from the click, so this span holds chart drawing alone.
        for (short i = 0; i < 4; ++i)
            window.绘饼图(i);
        charts.push_back(t.nsecsElapsed() / 1e6);
        chartsCpu.push_back(cpuMs() - cpu);
        // Reset each run, so the printed count is the sum of radial and wall lines over the four
        // panels from the last run only.
        lines = 0;
        for (int i = 0; i < 4; ++i)
            lines += window.panel(i)->lastStats().radialLines + window.panel(i)->lastStats().wallLines;

        cpu = cpuMs();
        t.restart();
        // A fresh StatisticsStore queries the same range as the window. Its result is discarded;
        // only the time counts.
        statistics::StatisticsStore().all(first, today);
        bare.push_back(t.nsecsElapsed() / 1e6);
        bareCpu.push_back(cpuMs() - cpu);
    }
    // One last event pass before the grid sizes are read and the window is grabbed.
    QApplication::processEvents();
    const double tt = median(total), tc = median(charts), tb = median(bare);
    QTextStream out(stdout);
    out << "groups:                 ";
    // Prints rows() − 1 per grid as the group count, leaving out one row per grid.
    for (int i = 0; i < 4; ++i)
        out << window.grid(i)->rows() - 1 << (i < 3 ? " / " : "\n");
    out << "chart panel:            " << window.panel(0)->width() << " x "
        << window.panel(0)->height() << " px, " << lines << " lines for the four charts\n";
    out << "统计 (queries, grids, charts, paint): " << QString::number(tt, 'f', 1)
        << " ms (median of 5)\n";
    // Shares are of the median 统计 time: charts taking 40 ms of a 200 ms 统计 print 20.0 %.
    out << "the four charts:        " << QString::number(tc, 'f', 1) << " ms ("
        << QString::number(100.0 * tc / tt, 'f', 1) << " %)\n";
    out << "the four statements:    " << QString::number(tb, 'f', 1) << " ms ("
        << QString::number(100.0 * tb / tt, 'f', 1) << " %)\n";
    out << "processor time:         统计 " << QString::number(median(totalCpu), 'f', 1)
        << " ms, charts " << QString::number(median(chartsCpu), 'f', 1) << " ms, statements "
        << QString::number(median(bareCpu), 'f', 1) << " ms\n";
    if (!grabFile.isEmpty())
        window.grab().save(grabFile);
    Platform::setSeam(nullptr);
    out.flush();
    // The goals are at most 1000 ms, and at most 1.5 times the bare statements.
    bench::report({QStringLiteral("statistics count with grids and charts"), tt,
                   QStringLiteral("ms"), 1000, QStringLiteral("bare statements"), tb, QString(),
                   1.5});
    return bench::exitCode();
}
