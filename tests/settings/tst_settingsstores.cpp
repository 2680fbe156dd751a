// The three settings stores on lists that earlier programs and other desks shaped: entries
// addressed by their id (codes with a blank, repeated codes), codes compared without regard
// to letter case, and writes that find their entry deleted or changed by another desk.

#include "settings/categories/categorystore.h"
#include "settings/channels/channelstore.h"
#include "settings/replymethods/replymethodstore.h"
#include "settingsfixture.h"

using namespace settings;

// Declaring Outcome as a metatype lets QTest::addColumn and QFETCH carry it in the data tables
// below.
Q_DECLARE_METATYPE(settings::Outcome)

namespace {

// Categories and channels behave alike; one face for both.
struct CodedList {
    // The table name and the column holding the name beside 编号: 类别 for categories, 方式 for
    // channels.
    QString table, nameColumn;
    std::function<QVector<CodeItem>()> list;
    // Rename takes the item as listed plus a new code and name; the channel version ignores the
    // code argument.
    std::function<Outcome(const CodeItem&, const QString& code, const QString& name)> rename;
    std::function<Outcome(const QString& code, const QString& name)> add;
    std::function<Outcome(const CodeItem&)> remove;
};

// Each lambda captures the same shared store, so the store lives as long as any copy of the
// returned CodedList; any table other than 投诉类别 gets the channel store.
CodedList codedList(const QString& table) {
    if (table == QStringLiteral("投诉类别")) {
        auto store = std::make_shared<CategoryStore>();
        return {table,
                QStringLiteral("类别"),
                [=] { return store->list(); },
                [=](const CodeItem& seen, const QString& code, const QString& name) {
                    return store->rename(seen, code, name);
                },
                [=](const QString& code, const QString& name) { return store->add(code, name); },
                [=](const CodeItem& seen) { return store->remove(seen); }};
    }
    auto store = std::make_shared<ChannelStore>();
    return {table, QStringLiteral("方式"), [=] { return store->list(); },
            // the channel's code never changes through a rename
            [=](const CodeItem& seen, const QString&, const QString& name) {
                return store->rename(seen, name);
            },
            [=](const QString& code, const QString& name) { return store->add(code, name); },
            [=](const CodeItem& seen) { return store->remove(seen); }};
}

// Finds an item by its displayed line, code and name joined by a blank, as "01 物业服务".
CodeItem lineOf(const QVector<CodeItem>& items, const QString& line) {
    for (const CodeItem& item : items)
        if (item.line() == line)
            return item;
    // No match yields a default item, whose id the caller checks to be positive.
    return {};
}

} // namespace

class TestSettingsStores : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_db.create()); }
    void cleanup() { Connection::SharedConnection().close(); }

    // Four rows with codes K, "K 2", D, D: the two D rows differ only in name, so a write
    // addressed by code alone would match both.
    void addressedById_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("line");   // the line acted on
        QTest::addColumn<QString>("rename"); // the new name; empty: delete the line
        // Expected rows as code|name in id order.
        QTest::addColumn<QStringList>("stored");
        // Every case runs once on categories and once on channels.
        for (const QString table : {QStringLiteral("投诉类别"), QStringLiteral("投诉方式")}) {
            const QByteArray t = table.toUtf8();
            // Row names are char strings, so the table name goes through UTF-8.
            QTest::newRow((t + ": rename the code with a blank").constData())
                << table << "K 2 乙"
                << "乙改" << QStringList{"K|甲", "K 2|乙改", "D|丙", "D|丁"};
            QTest::newRow((t + ": delete the code with a blank").constData())
                << table << "K 2 乙"
                << "" << QStringList{"K|甲", "D|丙", "D|丁"};
            QTest::newRow((t + ": rename one of a repeated code").constData())
                << table << "D 丁"
                << "丁改" << QStringList{"K|甲", "K 2|乙", "D|丙", "D|丁改"};
            QTest::newRow((t + ": delete one of a repeated code").constData())
                << table << "D 丁"
                << "" << QStringList{"K|甲", "K 2|乙", "D|丙"};
        }
    }
    void addressedById() {
        QFETCH(QString, table);
        QFETCH(QString, line);
        QFETCH(QString, rename);
        QFETCH(QStringList, stored);
        // The fixture's rows are replaced with the four ambiguous ones before the store lists
        // them.
        QVERIFY(testdb::run(m_db.path(),
                            {"DELETE FROM " + table,
                             "INSERT INTO " + table + " (编号, " + codedList(table).nameColumn +
                                 ") VALUES ('K','甲'), ('K 2','乙'), ('D','丙'), ('D','丁')"}));
        const CodedList list = codedList(table);
        const CodeItem seen = lineOf(list.list(), line);
        // An id of 0 would mean lineOf found nothing.
        QVERIFY(seen.id > 0);
        // An empty new name means delete; a rename keeps the code it saw.
        const Outcome outcome =
            rename.isEmpty() ? list.remove(seen) : list.rename(seen, seen.code, rename);
        QCOMPARE(outcome, Outcome::Done);
        // Worked: renaming "D 丁" to 丁改 leaves D|丙 untouched and gives D|丁改 in the fourth place.
        QCOMPARE(m_db.rows("SELECT 编号, " + list.nameColumn + " FROM " + table + " ORDER BY id"),
                 stored);
    }

    // The server's collation ignores letter case; so do the checks on SQLite.
    void codesIgnoreCase_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("renamed"); // the line renamed to code "ab"; empty: add "ab"
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("olderFile"); // the table made before its codes ignored case
        // Adding ab while AB exists is refused as CodeTaken and nothing changes.
        QTest::newRow("category added")
            << "投诉类别"
            << "" << Outcome::CodeTaken << QStringList{"01", "AB", "X"} << false;
        QTest::newRow("channel added, older file")
            << "投诉方式"
            << "" << Outcome::CodeTaken << QStringList{"01", "AB", "X"} << true;
        // Renaming X 乙 to code ab collides with the other row's AB.
        QTest::newRow("another category renamed, older file")
            << "投诉类别"
            << "X 乙" << Outcome::CodeTaken << QStringList{"01", "AB", "X"} << true;
        // Changing only the letter case of a line's own code is allowed, and the stored code
        // becomes ab.
        QTest::newRow("its own code in other letters")
            << "投诉类别"
            << "AB 甲" << Outcome::Done << QStringList{"01", "ab", "X"} << false;
    }
    void codesIgnoreCase() {
        QFETCH(QString, table);
        QFETCH(QString, renamed);
        QFETCH(Outcome, outcome);
        QFETCH(QStringList, stored);
        QFETCH(bool, olderFile);
        const CodedList list = codedList(table);
        // The table is copied aside, dropped, recreated with plain TEXT columns and refilled with
        // every column, so ids stay as they were.
        if (olderFile)
            QVERIFY(testdb::run(m_db.path(),
                                {"CREATE TABLE t AS SELECT * FROM " + table, "DROP TABLE " + table,
                                 "CREATE TABLE " + table +
                                     " (id INTEGER PRIMARY KEY AUTOINCREMENT, 编号 TEXT, " +
                                     list.nameColumn + " TEXT)",
                                 "INSERT INTO " + table + " SELECT * FROM t", "DROP TABLE t"}));
        // Every table is left as 01 plus AB 甲 and X 乙, so the new code ab meets AB.
        QVERIFY(testdb::run(m_db.path(), {"DELETE FROM " + table + " WHERE 编号 <> '01'",
                                          "INSERT INTO " + table + " (编号, " + list.nameColumn +
                                              ") VALUES ('AB','甲'), ('X','乙')"}));
        // An empty renamed adds code ab named 丙; otherwise that line is renamed to ab, 丙.
        const Outcome got = renamed.isEmpty()
                                ? list.add("ab", "丙")
                                : list.rename(lineOf(list.list(), renamed), "ab", "丙");
        QCOMPARE(got, outcome);
        QCOMPARE(m_db.rows("SELECT 编号 FROM " + table + " ORDER BY 编号"), stored);
    }

    // Another desk (its own connection) deletes or changes an entry after this desk listed it:
    // the write changes nothing and says which.
    void anotherDeskFirst_data() {
        QTest::addColumn<QString>("entry"); // category, channel, reply method, department
        QTest::addColumn<QString>("other"); // what the other desk does to the entry
        QTest::addColumn<bool>("remove");   // this desk deletes (else saves) the entry
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("after"); // the table as it is left
        // Each query reads its table in id order; its rows must be the same before and after this
        // desk's write.
        const QString categories = "SELECT 编号, 类别 FROM 投诉类别 ORDER BY id";
        const QString channels = "SELECT 编号, 方式 FROM 投诉方式 ORDER BY id";
        const QString methods = "SELECT 回复方式 FROM 投诉回复方式 ORDER BY id";
        // The department table spells its id column ID.
        const QString departments = "SELECT 编号, 部门 FROM 投诉接待部门设置 ORDER BY ID";
        QTest::newRow("category deleted, save")
            << "category"
            << "DELETE FROM 投诉类别 WHERE 编号 = '01'" << false << Outcome::Gone << categories;
        QTest::newRow("category renamed, delete")
            << "category"
            << "UPDATE 投诉类别 SET 类别 = '他改' WHERE 编号 = '01'" << true << Outcome::Changed
            << categories;
        QTest::newRow("channel deleted, delete")
            << "channel"
            << "DELETE FROM 投诉方式 WHERE 编号 = '01'" << true << Outcome::Gone << channels;
        QTest::newRow("channel recoded, save")
            << "channel"
            << "UPDATE 投诉方式 SET 编号 = '09' WHERE 编号 = '01'" << false << Outcome::Changed
            << channels;
        QTest::newRow("reply method deleted, save")
            << "method"
            << "DELETE FROM 投诉回复方式 WHERE 回复方式 = '电话'" << false << Outcome::Gone
            << methods;
        QTest::newRow("reply method renamed, delete")
            << "method"
            << "UPDATE 投诉回复方式 SET 回复方式 = '手机' WHERE 回复方式 = '电话'" << true
            << Outcome::Changed << methods;
        QTest::newRow("department row deleted, picked")
            << "department"
            << "DELETE FROM 投诉接待部门设置 WHERE 部门 = 'D1'" << false << Outcome::Gone
            << departments;
        QTest::newRow("department row changed, deleted")
            << "department"
            << "UPDATE 投诉接待部门设置 SET 部门 = 'D2' WHERE 部门 = 'D1'" << true
            << Outcome::Changed << departments;
        // Here the department is new: this desk adds one under a channel the other desk has
        // deleted.
        QTest::newRow("channel deleted, department added")
            << "new department"
            << "DELETE FROM 投诉方式 WHERE 编号 = '01'" << false << Outcome::Gone << departments;
    }
    void anotherDeskFirst() {
        QFETCH(QString, entry);
        QFETCH(QString, other);
        QFETCH(bool, remove);
        QFETCH(Outcome, outcome);
        QFETCH(QString, after);
        CategoryStore categories;
        ChannelStore channels;
        ReplyMethodStore methods;
        // The first listed entry of each store is taken; value(0) gives a default when a list is
        // empty.
        const CodeItem category = categories.list().value(0);
        const CodeItem channel = channels.list().value(0);
        const ReplyMethod method = methods.list().value(0);
        // The departments are those under the first channel's code.
        const ReceivingDepartment department = channels.departments(channel.code).value(0);
        // Worked: "01 物业服务" + "01 电话" + "电话" + "D1" confirms all four entries are the seeded ones
        // before the other desk acts.
        QCOMPARE(category.line() + channel.line() + method.name + department.departmentCode,
                 QStringLiteral("01 物业服务01 电话电话D1"));

        // testdb::run acts through its own connection, as another desk would.
        QVERIFY(testdb::run(m_db.path(), {other}));
        // Taken after the other desk's change, so the comparison checks only this desk's write.
        const QStringList before = m_db.rows(after);
        // Every entry value reaches one branch, so this default is always overwritten.
        Outcome got = Outcome::Done;
        if (entry == QLatin1String("category"))
            got = remove ? categories.remove(category)
                         : categories.rename(category, category.code, "新名");
        else if (entry == QLatin1String("channel"))
            got = remove ? channels.remove(channel) : channels.rename(channel, "新名");
        else if (entry == QLatin1String("method"))
            got = remove ? methods.remove(method) : methods.rename(method, "新名");
        else if (entry == QLatin1String("department"))
            got = remove ? channels.removeDepartment(department)
                         : channels.pickDepartment(department, channel, "D2");
        else
            got = channels.pickDepartment({}, channel, "D2");
        // Gone for deleted rows and Changed for altered ones, and the table stays as the other
        // desk left it.
        QCOMPARE(got, outcome);
        QCOMPARE(m_db.rows(after), before);
    }

    // Two connections: what the other desk stored in the meantime decides, not this desk's list.
    void addChecksTheStoredRows() {
        CategoryStore categories;
        ReplyMethodStore methods;
        // Three seeded categories, listed before the other desk adds.
        QCOMPARE(categories.list().size(), 3);
        // Another connection adds Z9 and Email after this desk's list was read.
        QVERIFY(testdb::run(m_db.path(), {"INSERT INTO 投诉类别 (编号, 类别) VALUES ('Z9', '他加')",
                                          "INSERT INTO 投诉回复方式 (回复方式) VALUES ('Email')"}));
        // z9 meets the stored Z9 though this desk's list never held it; EMAIL likewise meets
        // Email.
        QCOMPARE(categories.add("z9", "我加"), Outcome::CodeTaken);
        QCOMPARE(methods.add("EMAIL"), Outcome::CodeTaken);
        CodeItem stored;
        // Z8 is free; stored receives the new id.
        QCOMPARE(categories.add("Z8", "我加", &stored), Outcome::Done);
        // The other desk's row took id 4, after the three seeded ones, and this desk's row follows
        // it.
        QCOMPARE(m_db.rows("SELECT id, 编号, 类别 FROM 投诉类别 WHERE 类别 IN ('他加', '我加') "
                           "ORDER BY id"),
                 QStringList({"4|Z9|他加", QString::number(stored.id) + "|Z8|我加"}));
    }

private:
    // Recreated by init for each test.
    SettingsDb m_db;
};

QTEST_MAIN(TestSettingsStores)
#include "tst_settingsstores.moc"
