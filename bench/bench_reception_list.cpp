// The reception list refresh with 10,000 complaints of the current month on SQLite: the
// statement of the default month's ListFilter run by the store into typed rows, and the
// list grid filled from them (no window), against the bare query that fetches the same
// rows on the shared connection. Prints the median of five runs of each and their ratio.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_reception_list [complaints]

#include "benchreport.h"
#include "benchseam.h"
#include "common/testdb.h"
#include "controls/flexgrid.h"
#include "controls/twips.h"
#include "data/connection.h"
#include "platform/operator.h"
#include "platform/platform.h"
#include "reception/listcolumns.h"
#include "reception/listgrid.h"
#include "reception/store/receptionstore.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

// Messages go to the console instead of a box that nobody would close.
using bench::QuietSeam;

// Returns one entry of `list`, each equally likely. bounded(n) gives a value in 0..n-1, so with
// the six offices below, index 5 is the empty code.
QString pick(QRandomGenerator& random, const QStringList& list) {
    return list.at(int(random.bounded(quint32(list.size()))));
}

// Creates the schema through testdb::create in the file's directory. Then, on a connection of its
// own, it inserts five 设置管理处 rows and `count` complaints of department D1, all dated inside the
// month of `today`, in one transaction. It returns false when the schema cannot be made, the file
// will not open, or an insert fails; rows inserted before a failure are still committed.
bool fillDatabase(const QString& path, int count, const QDate& today) {
    const QFileInfo file(path);
    // An empty result from testdb::create counts as failure, and nothing else is tried.
    if (testdb::create(file.absolutePath(), {}, file.fileName()).isEmpty())
        return false;
    bool ok = true;
    {
        // A named connection keeps this fill apart from the connection the benchmark opens on the
        // same file later through Connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench-fill");
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        QSqlQuery q(db);
        // One transaction covers all the inserts; otherwise SQLite commits each row on its own,
        // and for 10,000 rows that would dominate the fill time.
        db.transaction();
        q.exec(QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号) VALUES "
                              "('0101','翠湖管理处','D1'), ('0102','金色家园管理处','D1'), "
                              "('0201','阳光新城管理处','D1'), ('0202','锦绣江南管理处','D1'), "
                              "('0301','碧水湾管理处','D1')"));
        // A fixed seed makes every run insert the same rows, so timings can be compared from run
        // to run.
        QRandomGenerator random(20110301);
        const QStringList names = {"王伟", "李芳", "张娜", "刘秀英", "陈敏",   "杨静",
                                   "黄丽", "赵强", "吴磊", "周军",   "欧阳明", "孙洋"};
        const QStringList estates = {"翠湖花园", "金色家园", "阳光新城", "锦绣江南", "碧水湾"};
        const QStringList categories = {"环境卫生", "设备维修", "安全秩序", "收费问题", "服务态度"};
        const QStringList channels = {"电话", "来访", "微信", "信函", "APP"};
        // The empty entry is bound as a null string below, so about one complaint in six has no
        // 管理处代号.
        const QStringList offices = {"0101", "0102", "0201", "0202", "0301", ""};
        const QStringList receivers = {"刘芳", "陈静", "王磊", "赵敏"};
        const QStringList statuses = {"尚未受理", "已受理", "等待 工程部 处理",
                                      "处理完成，等待答复", "处理完成"};
        const QString phrase = QStringLiteral("楼道灯不亮，已经报修多次仍未处理，"
                                              "业主要求尽快安排维修人员上门。");
        q.prepare(QStringLiteral(
            "INSERT INTO 投诉信息 (投诉编号, 流水号, 部门编号, 管理处代号, 投诉人, 地址, 联系电话, "
            "投诉类别, 投诉方式, 投诉时间, 投诉内容, 接待人, 处理状态, 处理时间, 结果满意度) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        // Every time falls inside the month of `today`. For a 30-day month, minutesInMonth is 30 ×
        // 24 × 60 = 43,200, and each complaint gets monthStart plus a whole minute in 0..43,199,
        // never past the month's last minute.
        const QDateTime monthStart(QDate(today.year(), today.month(), 1), QTime(0, 0));
        const int minutesInMonth = today.daysInMonth() * 24 * 60;
        // The loop stops at the first failed insert, once `ok` turns false.
        for (int i = 1; i <= count && ok; ++i) {
            const QString status = pick(random, statuses);
            const QDateTime at = monthStart.addSecs(60LL * random.bounded(quint32(minutesInMonth)));
            const QString office = pick(random, offices);
            // 投诉编号 is `i` padded to eight digits, so 42 gives "00000042" and the numbers sort in
            // insertion order. 流水号 is `i` itself.
            q.addBindValue(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')));
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("D1"));
            // A null QVariant of type QString binds SQL NULL, not an empty string.
            q.addBindValue(office.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : office);
            q.addBindValue(pick(random, names));
            q.addBindValue(pick(random, estates) + QString::number(random.bounded(30) + 1) +
                           QStringLiteral("栋") + QString::number(random.bounded(2000) + 101) +
                           QStringLiteral("室"));
            // Adds 10,000,000 to a value in 0..89,999,998, which always gives eight digits after
            // the prefix.
            q.addBindValue(QStringLiteral("0755") +
                           QString::number(10000000 + random.bounded(89999999)));
            q.addBindValue(pick(random, categories));
            q.addBindValue(pick(random, channels));
            q.addBindValue(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            // The content repeats the phrase one to four times, so list rows vary in length.
            q.addBindValue(phrase.repeated(1 + int(random.bounded(4))));
            q.addBindValue(pick(random, receivers));
            q.addBindValue(status);
            // Only complaints with status 处理完成 get a 处理时间, two days after receipt, and a 结果满意度 of
            // 0 or 1. All others leave both null.
            const bool replied = status == QStringLiteral("处理完成");
            q.addBindValue(
                replied ? QVariant(at.addDays(2).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                        : QVariant(QMetaType::fromType<QString>()));
            q.addBindValue(replied ? QVariant(int(random.bounded(2))) : QVariant());
            if (!q.exec()) {
                QTextStream(stderr) << q.lastError().text() << '\n';
                ok = false;
            }
        }
        // Commits even after a failed insert; the false return is what stops the benchmark.
        db.commit();
        db.close();
    }
    // The connection is removed only after the block has destroyed `db` and `q`, because Qt warns
    // while handles to a connection still exist.
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return ok;
}

// Takes the middle element after sorting. With the five runs main always records, that is index 2,
// the third smallest.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // An optional first argument sets the number of complaints. Text that is not a number gives 0.
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QuietSeam seam;
    // The seam is installed before Platform::now is read, so `today` comes from the seam's clock.
    // That clock is unset here and falls back to the current time.
    Platform::setSeam(&seam);
    const QDate today = Platform::now().date();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    if (!fillDatabase(path, count, today))
        return 1;
    // The filter below takes its department from the operator, and every generated complaint is in
    // D1.
    OperatorContext& op = Operator();
    op.EmployeeNo = QStringLiteral("E01");
    op.EmployeeName = QStringLiteral("张三");
    op.DepartmentCode = QStringLiteral("D1");
    op.DepartmentName = QStringLiteral("客服中心");
    if (!Connection::ConnectDatabase(QString(), QString(), QString(), path))
        return 1;

    // The list grid as a maximised window shows it: the content column takes what the
    // others leave.
    controls::FlexGrid grid;
    reception::setUpListGrid(&grid);
    grid.resize(1580, 760);
    grid.show();
    int others = 0;
    // Adds up the widths of all columns except the content column, in the twips colWidth works in.
    // The content column then gets the grid width converted to twips, minus those widths and 300
    // more, and at least 1600.
    for (int c = 0; c <= reception::listcol::ColView; ++c)
        if (c != reception::listcol::ColContent)
            others += grid.colWidth(c);
    grid.setColWidth(reception::listcol::ColContent,
                     qMax(1600, controls::pixelsToTwipsX(grid.width(), &grid) - others - 300));
    QApplication::processEvents();

    // Only department and today are set. listStatement turns the filter into the SQL text that the
    // bare query runs below, for the same rows the store fetches.
    reception::ListFilter filter;
    filter.departmentCode = op.DepartmentCode;
    filter.today = today;
    const QString sql = reception::listStatement(filter);
    reception::ReceptionStore store;

    std::vector<double> refresh, bare;
    int rows = 0, fetched = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        // Each run times the store's query into typed rows and the grid fill together. The lambda
        // returns every code unchanged.
        reception::fillListGrid(&grid, store.complaintList(filter),
                                [](const QString& code) { return code; });
        QApplication::processEvents(); // the grid repaints once
        refresh.push_back(t.nsecsElapsed() / 1e6);
        // One grid row is not a data row, so it is subtracted before comparing with the query's
        // row count.
        rows = grid.rows() - 1;

        t.restart();
        // Runs the same statement straight on the shared connection, with no typed rows and no
        // grid, as the baseline.
        const desk::Recordset rs = Connection::SharedConnection().query(sql);
        bare.push_back(t.nsecsElapsed() / 1e6);
        fetched = rs.size();
    }
    const double r = median(refresh), b = median(bare);
    QTextStream out(stdout);
    out << "complaints listed:      " << rows << " (bare query " << fetched << ")\n";
    out.flush();
    Platform::setSeam(nullptr);
    // Exit code 2 means the grid disagrees with the bare query, and no figure is reported.
    if (rows != fetched)
        return 2;
    // The goals are at most 500 ms, and at most 5 times the bare query's median.
    bench::report({QStringLiteral("reception list refresh, %1 complaints of the month").arg(rows),
                   r, QStringLiteral("ms"), 500, QStringLiteral("bare query"), b, QString(), 5});
    return bench::exitCode();
}
