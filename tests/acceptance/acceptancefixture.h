#pragma once
// A real SQLite database for the acceptance tests: two departments (the desk D1 and the
// works department D2, whose name holds a blank), their positions and holders, two offices,
// reply methods and a handful of complaints, opened as the shared connection with a clerk
// of D1 logged in.

#include "../common/fakeseam.h"
#include "../common/testdb.h"
#include "../common/testoperator.h"
#include "data/connection.h"

#include <QTemporaryDir>
#include <QtTest>

namespace acceptancetest {

// A recorded complaint of department `dept`; `extra` columns and values are appended.
inline QString complaint(const QString& number, const QString& dept, const QString& channel,
                         const QString& extraColumns = QString(),
                         const QString& extraValues = QString()) {
    return QStringLiteral("INSERT INTO 投诉信息 (投诉编号, 部门编号, 管理处代号, 投诉人, 地址, "
                          "联系电话, 投诉类别, 投诉方式, 投诉时间, 投诉内容, 接待人, 处理状态, "
                          "微信名, APP名%1) VALUES ('%2', '%3', 'G01', '陈大文', '1栋101室', "
                          "'13800000001', '物业服务', '%4', '2024-05-14 09:30:00', '楼道灯不亮', "
                          "'张三', '尚未受理', '微信用户', 'App用户'%5)")
        .arg(extraColumns.isEmpty() ? QString() : QStringLiteral(", ") + extraColumns, number,
             dept, channel, extraValues.isEmpty() ? QString() : QStringLiteral(", ") + extraValues);
}

inline QStringList deskFixture() {
    return {
        QStringLiteral("INSERT INTO 员工档案 (工号, 姓名) VALUES ('E01','张三'), ('E02','李四'), "
                       "('E03','王五')"),
        QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES "
                       "('D1','客服中心'), ('D2','工程 维修部'), ('D3','保安部')"),
        QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES "
                       "('D2','D1','2020-01-01 00:00:00'), ('D3','D1','2020-01-01 00:00:00')"),
        QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号, 部门主管) "
                       "VALUES ('1','接待员','D1','E01',0), ('2','主管','D1','E02',1), "
                       "('3','维修员','D2','E03',0), ('4','经理','D2',NULL,1)"),
        QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号) VALUES "
                       "('G01','翠苑小区','D1'), ('G02','滨江花园','D1')"),
        QStringLiteral("INSERT INTO 投诉回复方式 (回复方式) VALUES ('电话回复'), ('上门回复')"),
    };
}

class AcceptanceDb {
public:
    bool create(const QStringList& extra = {}) {
        if (!m_dir.isValid())
            return false;
        m_path = testdb::create(m_dir.path(), deskFixture() + extra);
        if (m_path.isEmpty())
            return false;
        testdb::logInDeskClerk();
        return Connection::ConnectDatabase(QString(), QString(), QString(), m_path);
    }
    QString path() const { return m_path; }
    // The rows of a query as "a|b;c|d", nulls as "~".
    QString rows(const QString& sql) {
        const desk::Recordset rs = Connection::SharedConnection().query(sql);
        QStringList out;
        for (int r = 0; r < rs.size(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells << (rs.value(r, c).isNull() ? QStringLiteral("~") : rs.text(r, c));
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace acceptancetest
