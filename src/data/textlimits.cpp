#include "data/textlimits.h"

#include <QHash>

namespace desk {

namespace {

// Table and column -> length, as declared in db/schema-sqlserver.sql (and the same columns of
// db/schema-sqlite.sql). Only the columns the client writes from typed or looked-up text.
const QHash<QString, int>& lengths() {
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        const auto add = [&t](const char* tableName, const char* column, int length) {
            t.insert(QString::fromUtf8(tableName) + QLatin1Char('.') +
                         QString::fromUtf8(column).toLower(),
                     length);
        };
        add("投诉信息", "投诉编号", 20);
        add("投诉信息", "部门编号", 20);
        add("投诉信息", "部门名称", 100);
        add("投诉信息", "管理处代号", 20);
        add("投诉信息", "投诉人", 50);
        add("投诉信息", "地址", 200);
        add("投诉信息", "联系电话", 50);
        add("投诉信息", "投诉类别", 50);
        add("投诉信息", "投诉方式", 50);
        add("投诉信息", "接待人", 50);
        add("投诉信息", "处理状态", 120);
        add("投诉信息", "答复方式", 50);
        add("投诉信息处理", "投诉编号", 20);
        add("投诉信息处理", "处理部门", 20);
        add("投诉信息处理", "处理岗位", 20);
        add("投诉信息处理", "处理人", 50);
        add("投诉资料", "投诉编号", 20);
        add("投诉资料", "类型", 20);
        add("投诉资料", "文件名", 260);
        add("投诉资料", "CZYDH", 20);
        add("投诉类别", "编号", 20);
        add("投诉类别", "类别", 50);
        add("投诉方式", "编号", 20);
        add("投诉方式", "方式", 50);
        add("投诉接待部门设置", "编号", 20);
        add("投诉接待部门设置", "部门", 20);
        add("投诉回复方式", "回复方式", 50);
        return t;
    }();
    return table;
}

} // namespace

int textColumnLength(const QString& table, const QString& column) {
    // Column names compare without regard to case, as the server's do (CZYDH, CzyDH).
    return lengths().value(table + QLatin1Char('.') + column.toLower(), 0);
}

QString tooLongMessage(const QString& table, const QString& column, const QString& text,
                       const QString& label) {
    const int length = textColumnLength(table, column);
    // The server counts UTF-16 code units in NVARCHAR(n): a character outside the Basic
    // Multilingual Plane takes two, and so it does here.
    if (length <= 0 || text.size() <= length)
        return QString();
    return (label.isEmpty() ? column : label) + QStringLiteral("不能超过") +
           QString::number(length) + QStringLiteral("个字");
}

QString tooLongMessage(const QString& table, const QList<QPair<QString, QVariant>>& fields) {
    for (const auto& [column, value] : fields) {
        if (value.isNull() || value.typeId() != QMetaType::QString)
            continue;
        const QString message = tooLongMessage(table, column, value.toString());
        if (!message.isEmpty())
            return message;
    }
    return QString();
}

} // namespace desk
