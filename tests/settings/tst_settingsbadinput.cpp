// Awkward names through the three settings stores: stored and read back exactly; a name
// longer than its column refused with the field named and nothing written.

#include "settings/categories/categorystore.h"
#include "settings/channels/channelstore.h"
#include "settings/replymethods/replymethodstore.h"
#include "settingsfixture.h"

using namespace settings;

// Runs each awkward or overlong name through the category, channel and reply-method stores on a
// freshly created database.
class TestSettingsBadInput : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_db.create()); }
    // The shared connection is closed after each test, before init creates the database again.
    void cleanup() { Connection::SharedConnection().close(); }

    void awkwardNames_data() {
        QTest::addColumn<QString>("name");
        // Each row carries characters with a meaning in SQL text or in encoding: quotes, LIKE
        // wildcards, comment and statement ends, a line break, and characters that take two UTF-16
        // units each.
        QTest::newRow("quotes") << QStringLiteral("O'Brien\"的\"''");
        QTest::newRow("wildcards") << QStringLiteral("100% _a_ [A-Z]");
        QTest::newRow("comment and end of statement") << QStringLiteral("a -- b; Delete;");
        QTest::newRow("line break") << QStringLiteral("上\n下");
        QTest::newRow("outside the BMP") << QStringLiteral("😀𠀀");
    }
    void awkwardNames() {
        QFETCH(QString, name);
        CategoryStore categories;
        CodeItem added;
        // Code 09 is free in the seeded lists, so the add succeeds and fills added with the new
        // id.
        QCOMPARE(categories.add(QStringLiteral("09"), name, &added), Outcome::Done);
        QCOMPARE(categories.find(added.id)->name, name);
        QCOMPARE(categories.rename(added, QStringLiteral("09"), name + "2"), Outcome::Done);
        QCOMPARE(categories.find(added.id)->name, name + "2");

        ChannelStore channels;
        QCOMPARE(channels.add(QStringLiteral("09"), name, &added), Outcome::Done);
        QCOMPARE(channels.find(added.id)->name, name);
        // The channel rename takes only the new name; its code stays.
        QCOMPARE(channels.rename(added, name + "2"), Outcome::Done);
        QCOMPARE(channels.find(added.id)->name, name + "2");

        ReplyMethodStore methods;
        qint64 id = 0;
        QCOMPARE(methods.add(name, &id), Outcome::Done);
        // The reply method is addressed as {id, name}, with the name it was added under.
        QCOMPARE(methods.rename({id, name}, name + "2"), Outcome::Done);
        QStringList names;
        for (const ReplyMethod& m : methods.list())
            names << m.name;
        // The reply-method store is searched through its list, and on failure the message shows
        // every stored name.
        QVERIFY2(names.contains(name + "2"), qPrintable(names.join(',')));
    }

    void tooLong() {
        // 51 characters, one more than the 50 the expected messages give as the limit.
        const QString name(51, QChar(u'长'));
        const QStringList before = everything();
        // Each action must throw desk::DbError whose description names the field and its limit;
        // returning normally fails the test.
        const auto refused = [&](const std::function<void()>& action, const QString& message) {
            try {
                action();
                QFAIL("a name too long was written");
            } catch (const desk::DbError& e) {
                QCOMPARE(e.description, message);
            }
        };
        refused([&] { CategoryStore().add(QStringLiteral("09"), name); },
                QStringLiteral("类别不能超过50个字"));
        const CodeItem first{1, QStringLiteral("01"), QStringLiteral("物业服务")};
        refused([&] { CategoryStore().rename(first, "01", name); },
                QStringLiteral("类别不能超过50个字"));
        // A 21-character code against the 20 allowed for 编号, with a short valid name so only the
        // code is at fault.
        refused([&] { CategoryStore().add(QString(21, QChar(u'9')), QStringLiteral("x")); },
                QStringLiteral("编号不能超过20个字"));
        refused([&] { ChannelStore().add(QStringLiteral("09"), name); },
                QStringLiteral("方式不能超过50个字"));
        refused(
            [&] {
                ChannelStore().rename({1, QStringLiteral("01"), QStringLiteral("电话")}, name);
            },
            QStringLiteral("方式不能超过50个字"));
        refused([&] { ReplyMethodStore().add(name); }, QStringLiteral("回复方式不能超过50个字"));
        // None of the refused writes changed any of the three tables.
        QCOMPARE(everything(), before);
        // Exactly the column's length is stored.
        QCOMPARE(CategoryStore().add(QStringLiteral("09"), name.left(50)), Outcome::Done);
    }

private:
    // The three tables' rows in id order, joined into one list for the before-and-after
    // comparison.
    QStringList everything() {
        return m_db.rows("Select 编号, 类别 From 投诉类别 Order By id") +
               m_db.rows("Select 编号, 方式 From 投诉方式 Order By id") +
               m_db.rows("Select 回复方式 From 投诉回复方式 Order By id");
    }
    SettingsDb m_db;
};

QTEST_MAIN(TestSettingsBadInput)
#include "tst_settingsbadinput.moc"
