#pragma once
// The desk shared by the concurrency and fault tests: the acceptance fixture's departments,
// positions and staff, a category and a channel for reception, and three complaints at the
// stages the races need:
//   00000001 recorded, not accepted;
//   00000002 accepted, step 1 (ID 21) open at the desk;
//   00000003 accepted, step 1 (ID 31) and step 2 (ID 32) open for position 3 of D2.

#include "../acceptance/acceptancefixture.h"

#include <QSqlRecord>

namespace desktest {

// The acceptance fixture's desk, a category and a channel for reception, and 00000001 and
// 00000002 recorded, neither accepted.
inline QStringList recordedFixture() {
    using acceptancetest::complaint;
    return acceptancetest::deskFixture() +
           QStringList{
               QStringLiteral("INSERT INTO 投诉类别 (编号, 类别) VALUES ('01','物业服务')"),
               QStringLiteral("INSERT INTO 投诉方式 (编号, 方式) VALUES ('01','电话')"),
               complaint(QStringLiteral("00000001"), QStringLiteral("D1"), QStringLiteral("电话"),
                         QStringLiteral("流水号"), QStringLiteral("1")),
               complaint(QStringLiteral("00000002"), QStringLiteral("D1"), QStringLiteral("电话"),
                         QStringLiteral("流水号"), QStringLiteral("2")),
           };
}

inline QStringList fixture() {
    using acceptancetest::complaint;
    return recordedFixture() +
           QStringList{
               complaint(QStringLiteral("00000003"), QStringLiteral("D1"), QStringLiteral("电话"),
                         QStringLiteral("流水号"), QStringLiteral("3")),
               QStringLiteral("UPDATE 投诉信息 SET 处理状态='已受理', 受理时间='2024-05-14 "
                              "10:00:00' WHERE 投诉编号 IN ('00000002','00000003')"),
               QStringLiteral("INSERT INTO 投诉信息处理 (ID, 投诉编号, 处理部门, 处理岗位, 顺序号, "
                              "接受时间) VALUES "
                              "(21,'00000002','D1','1',1,'2024-05-14 10:00:00'), "
                              "(31,'00000003','D1','1',1,'2024-05-14 10:00:00'), "
                              "(32,'00000003','D2','3',2,'2024-05-14 11:00:00')"),
           };
}

// Every row of the tables an action writes, as text, for "nothing changed" comparisons.
inline QString snapshot(const QString& file) {
    QString out;
    for (const char* table : {"投诉信息", "投诉信息处理", "投诉资料"}) {
        const QString name = QStringLiteral("snapshot");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QString::fromUtf8(table)));
            while (q.next()) {
                QStringList cells;
                for (int c = 0; c < q.record().count(); ++c)
                    cells << (q.isNull(c) ? QStringLiteral("~") : q.value(c).toString());
                out += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        out += QStringLiteral("--\n");
    }
    return out;
}

} // namespace desktest
