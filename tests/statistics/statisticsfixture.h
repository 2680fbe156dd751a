#pragma once
// A small desk for the statistics tests: two offices, complaints around the first days of
// March 2026 (some without category, channel, office or status, one voided), opened as the
// shared connection.

#include "../common/testdb.h"
#include "data/connection.h"

#include <QTemporaryDir>
#include <QtTest>

class StatisticsDb {
public:
    bool create(const QStringList& extra = {}) {
        if (!m_dir.isValid())
            return false;
        m_path = testdb::create(m_dir.path(), fixture() + extra);
        return !m_path.isEmpty() &&
               Connection::ConnectDatabase(QString(), QString(), QString(), m_path);
    }
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }

private:
    static QStringList fixture() {
        return {
            QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号) VALUES "
                           "('G01','翠苑小区','D1'), ('G02','滨江花园','D1')"),
            QStringLiteral(
                "INSERT INTO 投诉信息 (投诉编号, 部门编号, 部门名称, 管理处代号, 投诉类别, "
                "投诉方式, 投诉时间, 处理状态, 撤销时间) VALUES "
                // the day before the range
                "('N0', 'D1', '客服中心', 'G01', '环境卫生', '电话', '2026-02-28 23:59:59', "
                "'处理完成', NULL), "
                // 1 March: first and last second of the day, one voided, one without
                // category and channel
                "('N1', 'D1', '客服中心', 'G01', '环境卫生', '电话', '2026-03-01 00:00:00', "
                "'处理完成', NULL), "
                "('N2', 'D1', '客服中心', 'G01', NULL, NULL, '2026-03-01 23:59:59', "
                "'尚未受理', '2026-03-01 23:59:59'), "
                // 2 March: an office the settings do not know (the department's name), the
                // second office recorded by two departments
                "('N3', 'D2', '工程部', 'G99', '物业服务', '来访', '2026-03-02 10:00:00', "
                "'已受理', NULL), "
                "('N4', 'D1', '客服中心', 'G02', '物业服务', '电话', '2026-03-02 11:00:00', "
                "'已受理', NULL), "
                "('N5', 'D2', '工程部', 'G02', '物业服务', NULL, '2026-03-02 12:00:00', "
                "NULL, NULL), "
                // 3 March: neither office nor department name
                "('N6', NULL, NULL, NULL, '环境卫生', '来访', '2026-03-03 08:00:00', "
                "'处理完成', NULL)"),
        };
    }

    QTemporaryDir m_dir;
    QString m_path;
};
