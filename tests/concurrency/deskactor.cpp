// One desk in a separate process, for the concurrency tests: connects to a database file as
// an operator, says READY, waits for the go-file to appear (so that two actors start their
// action at the same moment), performs one action through the client's own code and prints
// its outcome on one line:
//   DONE [detail] | CONFLICT message | REFUSED message | ERROR number description
//
//   deskactor FILE EMPLOYEE ACTION [NUMBER [STEPID]] [--go FILE] [--wait SECONDS]
//
// ACTION: reception (a new complaint, reception store), accept, dispatch, reply (acceptance
// store), transfer, finish (processing store). --wait re-opens the connection with that
// lock wait, so a test of a held lock need not wait the client's full time.

#include "deskactions.h"
#include "data/connection.h"
#include "platform/operator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>

namespace {

void say(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The operator's position, department and name, as the login would set them.
bool logIn(const QString& employee) {
    const desk::Recordset rs = Connection::SharedConnection().query(
        QStringLiteral("Select p.岗位代号, p.岗位名称, p.职能部门代号, d.职能部门名称, e.姓名 "
                       "From 岗位信息new p, 职能部门new d, 员工档案 e "
                       "Where d.职能部门编号 = p.职能部门代号 And e.工号 = p.工号 And p.工号 = '") +
        desk::sqlText(employee) + QStringLiteral("'"));
    if (rs.isEmpty())
        return false;
    OperatorContext& op = Operator();
    op.clear();
    op.EmployeeNo = employee;
    op.PositionCode = rs.text(0, 0);
    op.PositionName = rs.text(0, 1);
    op.DepartmentCode = rs.text(0, 2);
    op.DepartmentName = rs.text(0, 3);
    op.EmployeeName = rs.text(0, 4);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString goFile;
    int waitSeconds = -1;
    for (int i = 0; i + 1 < args.size();) {
        if (args[i] == QLatin1String("--go")) {
            goFile = args[i + 1];
            args.remove(i, 2);
        } else if (args[i] == QLatin1String("--wait")) {
            waitSeconds = args[i + 1].toInt();
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    if (args.size() < 3) {
        say(QStringLiteral("usage: deskactor FILE EMPLOYEE ACTION [NUMBER [STEPID]] [--go FILE] "
                           "[--wait SECONDS]"));
        return 2;
    }
    QString error;
    if (!Connection::ConnectDatabase(QString(), QString(), QString(), args[0], &error)) {
        say(QStringLiteral("ERROR connect ") + error);
        return 1;
    }
    try {
        if (!logIn(args[1])) {
            say(QStringLiteral("ERROR login ") + args[1]);
            return 1;
        }
        if (waitSeconds >= 0) {
            Connection::TimeoutSeconds() = waitSeconds; // for the actions that re-open too
            Connection::SharedConnection().open(Connection::ConnectionString(), waitSeconds);
        }
    } catch (const desk::DbError& e) {
        say(QStringLiteral("ERROR %1 %2").arg(e.number).arg(e.description));
        return 1;
    }
    say(QStringLiteral("READY"));
    if (!goFile.isEmpty()) {
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(goFile)) {
            if (waited.elapsed() > 30000) {
                say(QStringLiteral("ERROR go-file never came"));
                return 1;
            }
            QThread::usleep(200);
        }
    }
    try {
        say(desktest::perform(args[2], args.value(3), args.value(4).toInt()));
    } catch (const desk::DbError& e) {
        say(QStringLiteral("ERROR %1 %2").arg(e.number).arg(e.description));
    }
    return 0;
}
