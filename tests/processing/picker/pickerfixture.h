#pragma once
// A small organisation on a real SQLite file, opened as the shared connection:
//   D1 客服中心 (no parent row) ── D2 工程部 (moved from D9 to D1) ── D4 维修班
//   D9 总经办 (top by a null parent)
//   D3 已撤销 (ended) and D5 under it
// Positions of D1: a head, a clerk, a vacant one, an ended one.

#include "../../common/testdb.h"
#include "data/connection.h"

#include <QTemporaryDir>

class PickerDb {
public:
    bool create() {
        m_path = testdb::create(m_dir.path(), fixture());
        return !m_path.isEmpty() &&
               Connection::ConnectDatabase(QString(), QString(), QString(), m_path);
    }
    QString path() const { return m_path; }

private:
    static QStringList fixture() {
        return {
            QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 终止日期) VALUES "
                           "('D1','客服中心',NULL), ('D2','工程部',NULL), "
                           "('D3','已撤销','2022-06-30 00:00:00'), ('D4','维修班',NULL), "
                           "('D5','旧班组',NULL), ('D9','总经办',NULL)"),
            QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES "
                           "('D2','D9','2020-01-01 00:00:00'), ('D2','D1','2021-03-01 00:00:00'), "
                           "('D4','D2','2019-01-01 00:00:00'), ('D5','D3','2019-01-01 00:00:00'), "
                           "('D9',NULL,'2019-01-01 00:00:00')"),
            QStringLiteral(
                "INSERT INTO 员工档案 (工号, 姓名) VALUES ('E01','张三'), ('E02','李四')"),
            QStringLiteral(
                "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号, 部门主管, "
                "终止日期) VALUES "
                "('11','接待员','D1','E01',0,NULL), ('12','主管','D1','E02',1,NULL), "
                "('13','夜班','D1',NULL,0,NULL), "
                "('14','旧岗','D1','E01',0,'2021-01-01 00:00:00'), "
                "('21','工程师','D2','E01',0,NULL)"),
        };
    }

    QTemporaryDir m_dir;
    QString m_path;
};
