#pragma once
// A small desk for the settings windows: three categories, three channels (电话 received by
// two departments, one of them ended since), three reply methods, a small organisation and
// two complaints that carry a category and a channel by name; opened as the shared
// connection, with the seam and helpers to find and click the windows' widgets.

#include "../common/fakeseam.h"
#include "../common/testdb.h"
#include "data/connection.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

class SettingsDb {
public:
    // Each call starts from a fresh copy of the fixture, built once.
    bool create() {
        if (m_template.isEmpty())
            m_template = testdb::create(m_dir.path(), fixture(), QStringLiteral("template.db"));
        if (m_template.isEmpty())
            return false;
        m_path = QDir(m_dir.path()).filePath(QStringLiteral("desk%1.db").arg(++m_copies));
        return QFile::copy(m_template, m_path) &&
               Connection::ConnectDatabase(QString(), QString(), QString(), m_path);
    }
    QString path() const { return m_path; }
    // One column of a table's rows, "a|b" per row for several columns, in id order.
    QStringList rows(const QString& sql) {
        const desk::Recordset rs = Connection::SharedConnection().query(sql);
        QStringList out;
        for (int r = 0; r < rs.size(); ++r) {
            QStringList fields;
            for (int c = 0; c < rs.fieldCount(); ++c)
                fields << rs.text(r, c);
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    }

private:
    static QStringList fixture() {
        return {
            QStringLiteral("INSERT INTO 投诉类别 (编号, 类别) VALUES ('02','环境卫生'), "
                           "('01','物业服务'), ('03','设施设备')"),
            QStringLiteral("INSERT INTO 投诉方式 (编号, 方式) VALUES ('01','电话'), ('02','来访'), "
                           "('03','微信')"),
            QStringLiteral(
                "INSERT INTO 投诉回复方式 (回复方式) VALUES ('电话'), ('上门'), ('短信')"),
            QStringLiteral("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 终止日期) VALUES "
                           "('D1','客服中心',NULL), ('D2','工程部',NULL), "
                           "('D3','已撤销','2022-06-30 00:00:00')"),
            QStringLiteral("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES "
                           "('D2','D1','2020-01-01 00:00:00')"),
            QStringLiteral("INSERT INTO 投诉接待部门设置 (编号, 部门) VALUES ('01','D1'), "
                           "('01','D3')"),
            QStringLiteral("INSERT INTO 投诉信息 (投诉编号, 投诉类别, 投诉方式) VALUES "
                           "('00000001','环境卫生','电话'), ('00000002','物业服务','来访')"),
        };
    }

    QTemporaryDir m_dir;
    QString m_template, m_path;
    int m_copies = 0;
};

template <typename T> T* child(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QString::fromUtf8(name));
    if (!w)
        qWarning("no widget %s", name);
    return w;
}

inline void click(QWidget* window, const char* button) {
    child<QAbstractButton>(window, button)->click();
}

// Clicks a list line as the operator does.
inline void clickLine(QListWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

inline QStringList lines(QListWidget* list) {
    QStringList out;
    for (int r = 0; r < list->count(); ++r)
        out << list->item(r)->text();
    return out;
}
