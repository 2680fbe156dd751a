/*
 * Builds a fresh SQLite database for each fixture: a fixed organisation, plus statements the test
 * supplies, written into a temporary directory. create must run first. It writes the file, logs in
 * the repairman, and opens the file as the shared connection, which db, scalar and the code under
 * test then read. complaint and step build INSERT statements that a test passes to create or later
 * to run, and loginAs switches the operator to the holder of a given position.
 */
#pragma once
// A small organisation for the processing tests, on a real SQLite file opened as the shared
// connection: the desk (D1) and two handling departments (D2, and D3 whose name holds a
// blank), their positions and holders, one office and the categories and channels.
// Complaints and steps are each test's own.

#include "../common/fakeseam.h"
#include "../common/testdb.h"
#include "../common/testoperator.h"
#include "data/connection.h"

#include <QTemporaryDir>
#include <QtTest>

class ProcessingDb {
public:
    // Extra statements run after the organisation, so they can refer to its departments and
    // positions. The result is false if the directory could not be made or the file could not be
    // written.
    bool create(const QStringList& extraStatements = {}) {
        if (!m_dir.isValid())
            return false;
        m_path = testdb::create(m_dir.path(), organisation() + extraStatements);
        if (m_path.isEmpty())
            return false;
        // The login comes before the connection is opened, so anything reading the operator on
        // connect sees position 3 (王五, 维修员).
        loginAs(QStringLiteral("3"));
        return Connection::ConnectDatabase(QString(), QString(), QString(), m_path);
    }

    // The operator holding a position of the fixture.
    static void loginAs(const QString& position) {
        // A position that is missing from this table leaves the current login unchanged; A5, the
        // vacant post, has no entry.
        struct Holder {
            const char *position, *no, *name, *dept, *deptName, *positionName;
        };
        static const Holder holders[] = {
            {"1", "E01", "张三", "D1", "客服中心", "接待员"},
            {"2", "E02", "李四", "D1", "客服中心", "主管"},
            {"3", "E03", "王五", "D2", "工程部", "维修员"},
            {"4", "E04", "赵六", "D2", "工程部", "工程主管"},
            {"6", "E05", "钱七", "D3", "保安部 夜班组", "安全主管"},
        };
        for (const Holder& h : holders) {
            if (position != QLatin1String(h.position))
                continue;
            testdb::logIn(QString::fromUtf8(h.no), QString::fromUtf8(h.name),
                          QString::fromUtf8(h.dept), QString::fromUtf8(h.deptName), position,
                          QString::fromUtf8(h.positionName));
        }
    }

    QString path() const { return m_path; }
    desk::SqlConnection& db() { return Connection::SharedConnection(); }
    // Gives the first column of the first row, or a null QVariant when the query returns nothing.
    QVariant scalar(const QString& sql) {
        const desk::Recordset rs = db().query(sql);
        return rs.isEmpty() ? QVariant() : rs.value(0, 0);
    }
    // Writes to the file through testdb rather than the shared connection. Inside this helper,
    // QVERIFY records a failure and returns from run only.
    void run(const QStringList& statements) { QVERIFY(testdb::run(m_path, statements)); }

    // A complaint as reception stores it ("尚未受理").
    static QString complaint(const QString& number,
                             const QString& status = QStringLiteral("尚未受理")) {
        // The number is also stored as the serial number: "00000002" gives 2, and a non-numeric
        // text gives 0. Number and status are pasted into the SQL as given.
        return QStringLiteral(
                   "INSERT INTO 投诉信息 (投诉编号, 流水号, 部门编号, 部门名称, 管理处代号, "
                   "投诉人, 地址, 联系电话, 投诉类别, 投诉方式, 投诉时间, 投诉内容, 接待人, "
                   "处理状态, 受理时间) VALUES ('%1', %2, 'D1', '客服中心', 'G01', "
                   "'陈大文', '1栋101室', '13800000001', '物业服务', '电话', "
                   "'2024-05-10 09:30:00', '楼上漏水', '张三', '%3', "
                   "'2024-05-10 10:00:00')")
            .arg(number)
            .arg(number.toInt())
            .arg(status);
    }
    // A step; an empty end time leaves it open.
    static QString step(const QString& number, int seq, const QString& dept,
                        const QString& position, const QString& ended = QString(),
                        const QString& handler = QString(), const QString& opinion = QString(),
                        const QString& investigation = QString()) {
        // An empty value becomes an unquoted NULL; anything else is single-quoted. For example,
        // ended "2024-05-11 08:00:00" is quoted, while no end time leaves the step open.
        auto value = [](const QString& v) {
            return v.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + v + QLatin1Char('\'');
        };
        // Every step is accepted at the same fixed time; only the end time, handler and texts
        // vary.
        return QStringLiteral("INSERT INTO 投诉信息处理 (投诉编号, 顺序号, 处理部门, 处理岗位, "
                              "接受时间, 处理结束时间, 处理人, 处理意见, 调查情况) VALUES "
                              "('%1', %2, '%3', '%4', '2024-05-10 10:00:00', %5, %6, %7, %8)")
            .arg(number)
            .arg(seq)
            .arg(dept, position, value(ended), value(handler), value(opinion),
                 value(investigation));
    }

private:
    // D3's name contains a blank and A5 under it has no holder, to exercise names that split and
    // vacant posts. The office G01 belongs to D1.
    static QStringList organisation() {
        return {
            QStringLiteral(
                "INSERT INTO 员工档案 (工号, 姓名) VALUES ('E01','张三'), ('E02','李四'), "
                "('E03','王五'), ('E04','赵六'), ('E05','钱七')"),
            QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES "
                           "('D1','客服中心'), ('D2','工程部'), ('D3','保安部 夜班组')"),
            QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES "
                           "('D2','D1','2020-01-01 00:00:00'), ('D3','D1','2020-01-01 00:00:00')"),
            QStringLiteral(
                "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号, 部门主管) "
                "VALUES ('1','接待员','D1','E01',0), ('2','主管','D1','E02',1), "
                "('3','维修员','D2','E03',0), ('4','工程主管','D2','E04',1), "
                "('A5','巡逻岗','D3',NULL,0), ('6','安全主管','D3','E05',1)"),
            QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号) VALUES "
                           "('G01','翠苑小区','D1')"),
            QStringLiteral("INSERT INTO 投诉类别 (编号, 类别) VALUES ('01','物业服务')"),
            QStringLiteral("INSERT INTO 投诉方式 (编号, 方式) VALUES ('01','电话')"),
        };
    }
    // The database file lives in this directory and is removed together with the fixture.
    QTemporaryDir m_dir;
    QString m_path;
};
