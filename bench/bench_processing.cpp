// Activation of the processing window (both lists reloaded, page 1 filled) with 10,000
// pending and 10,000 completed steps of one position on SQLite, against the two bare
// queries on the shared connection; and one transfer (read of the highest step, guarded
// batch). Prints the median of five runs of each.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_processing [steps]

#include "benchreport.h"
#include "benchseam.h"
#include "common/testdb.h"
#include "data/connection.h"
#include "platform/activation.h"
#include "platform/operator.h"
#include "platform/platform.h"
#include "processing/processingstore.h"
#include "processing/processingwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

using bench::QuietSeam;

// Complaint i has the desk's step 1 and step 2 for position 3 of D2: open for the first
// `count`, closed on a day of the last month for the next `count`.
bool fill(const QString& path, int count) {
    // Creates the tables in the file's folder under its file name, with one office and two
    // departments, before the complaints are added.
    const QFileInfo file(path);
    if (testdb::create(file.absolutePath(),
                       {QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES "
                                       "('01','翠湖管理处')"),
                        QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) "
                                       "VALUES ('D1','客服中心'), ('D2','工程部')")},
                       file.fileName())
            .isEmpty())
        return false;
    bool ok = true;
    {
        // The connection is named and scoped, then removed after the handle goes out of scope.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench-fill");
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        db.transaction();
        QSqlQuery complaint(db), step(db);
        // Only the number and serial are bound per complaint; the rest are fixed texts shared by
        // every row.
        complaint.prepare(QStringLiteral(
            "INSERT INTO 投诉信息 (投诉编号, 流水号, 部门编号, 管理处代号, 投诉人, 地址, 联系电话, "
            "投诉类别, 投诉方式, 投诉时间, 投诉内容, 接待人, 处理状态, 受理时间) VALUES "
            "(?,?,'D1','01','王伟','翠湖花园3栋1201室','075512345678','设备维修','电话',"
            "'2024-05-01 09:30:00','楼道灯不亮，已经报修多次仍未处理，业主要求尽快安排维修。',"
            "'刘芳','等待 工程部 处理','2024-05-01 10:00:00')"));
        step.prepare(QStringLiteral("INSERT INTO 投诉信息处理 (投诉编号, 顺序号, 处理部门, 处理岗位, "
                                    "接受时间, 处理结束时间) VALUES (?,?,?,?,'2024-05-01 10:00:00',?)"));
        // There are 2 × count complaints, each with two steps: step 1 for D1 position 1 and step 2
        // for D2 position 3. Step 2 stays open (end time NULL) for the first count complaints. For
        // the rest the day is 1 + i % 14; with count = 10,000, i = 10,001 gives 10001 % 14 = 5, so
        // day "06".
        for (int i = 1; i <= 2 * count && ok; ++i) {
            const QString number = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
            complaint.addBindValue(number);
            complaint.addBindValue(i);
            ok = complaint.exec();
            for (int seq = 1; seq <= 2 && ok; ++seq) {
                step.addBindValue(number);
                step.addBindValue(seq);
                step.addBindValue(seq == 1 ? QStringLiteral("D1") : QStringLiteral("D2"));
                step.addBindValue(seq == 1 ? QStringLiteral("1") : QStringLiteral("3"));
                step.addBindValue(seq == 2 && i > count
                                      ? QVariant(QStringLiteral("2024-05-%1 15:00:00")
                                                     .arg(1 + i % 14, 2, 10, QLatin1Char('0')))
                                      : QVariant(QMetaType::fromType<QString>()));
                ok = step.exec();
            }
        }
        if (!ok)
            QTextStream(stderr) << complaint.lastError().text() << step.lastError().text() << '\n';
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The seam's clock is fixed, and draft.now reads it later, so every run uses the same time.
    QuietSeam seam;
    seam.clock = QDateTime(QDate(2024, 5, 15), QTime(10, 0));
    Platform::setSeam(&seam);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    if (!fill(path, count) || !Connection::ConnectDatabase({}, {}, {}, path))
        return 1;
    // The operator's department and position are the ones given to every step 2, so both lists
    // match those steps.
    OperatorContext& op = Operator();
    op.EmployeeName = QStringLiteral("王五");
    op.DepartmentCode = QStringLiteral("D2");
    op.PositionCode = QStringLiteral("3");

    ProcessingWindow window;
    window.resize(1500, 900);
    window.show();
    QApplication::processEvents();
    // The completed-list range runs from one month before the seam clock's day to that day.
    const QDate from(2024, 4, 15), to(2024, 5, 15);
    std::vector<double> activation, bare, transfer;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        // Processing events after the activation lets the reload and the page fill finish inside
        // the timing.
        Platform::sendChildActivated(&window);
        QApplication::processEvents();
        activation.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        desk::SqlConnection& db = Connection::SharedConnection();
        // Each list should return count rows. A different total is only printed, and the timing is
        // still recorded.
        const int rows = db.query(processing::pendingStatement("3", "D2")).size() +
                         db.query(processing::completedStatement("3", "D2", from, to)).size();
        bare.push_back(t.nsecsElapsed() / 1e6);
        if (rows != 2 * count)
            QTextStream(stderr) << "rows: " << rows << '\n';

        // transfer of one pending step to another position of the department
        const QString number = QStringLiteral("%1").arg(run + 1, 8, 10, QLatin1Char('0'));
        processing::TransferDraft draft;
        draft.complaintNumber = number;
        // Reads the ID of the complaint's step 2, the step open for this position.
        draft.stepId = db.query(QStringLiteral("Select ID From 投诉信息处理 Where 投诉编号='") +
                                number + QStringLiteral("' And 顺序号=2"))
                           .value(0, 0)
                           .toInt();
        draft.reason = QStringLiteral("请主管复核");
        draft.departmentItem = QStringLiteral("D2 工程部");
        draft.positionItem = QStringLiteral("4 工程主管 [赵六]");
        draft.employeeName = op.EmployeeName;
        draft.now = seam.now();
        // Restarted after the draft is built, so only the store's transfer is timed.
        t.restart();
        // A transfer that returns anything other than Done is printed, but its time is still kept.
        if (processing::ProcessingStore().transfer(draft) != processing::Outcome::Done)
            QTextStream(stderr) << "transfer refused\n";
        transfer.push_back(t.nsecsElapsed() / 1e6);
    }
    QTextStream(stdout) << "steps per list: " << count << "\n"
                        << "activation (both lists reloaded, page 1 shown): " << bench::median(activation)
                        << " ms\n"
                        << "bare queries: " << bench::median(bare) << " ms, ratio "
                        << bench::median(activation) / bench::median(bare) << "\n"
                        << "transfer (reopen, highest step, guarded batch): " << bench::median(transfer)
                        << " ms" << Qt::endl;
    // The activation median is reported against the bare queries, and the transfer median on its
    // own.
    bench::report({QStringLiteral("processing window activation, %1 pending + %1 completed steps")
                       .arg(count),
                   bench::median(activation), QStringLiteral("ms"), 0,
                   QStringLiteral("bare queries"), bench::median(bare), QString(), 1.5});
    bench::report({QStringLiteral("processing transfer through the store"),
                   bench::median(transfer), QStringLiteral("ms")});
    return bench::exitCode();
}
