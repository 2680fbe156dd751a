// What operators should not type, through the reception store on a real database file:
// texts longer than their column refused with the field named and nothing stored; texts with
// quotes, wildcards, comment and statement marks, line breaks and characters outside the
// Basic Multilingual Plane stored and read back exactly; searches matching %, _ and [ as typed.

#include "common/testdb.h"
#include "data/connection.h"
#include "reception/store/receptionstore.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace reception;

namespace {

// Texts that break statements built carelessly, or that a narrow character type would mangle.
void addAwkwardTexts() {
    // Each row below is written into four draft fields by awkwardTexts and must read back
    // unchanged, both after the insert and after the update.
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes") << QStringLiteral("O'Brien 说\"漏水\" ''");
    QTest::newRow("wildcards") << QStringLiteral("100% _满意_ [A-Z] [%]");
    QTest::newRow("comment and end of statement") << QStringLiteral("a -- b; DROP TABLE 投诉信息;");
    QTest::newRow("line breaks") << QStringLiteral("第一行\n第二行\r\n\t第三行");
    // The non-space characters here lie outside the BMP, so each one takes two UTF-16 units in a
    // QString. A path that splits or narrows units would break them.
    QTest::newRow("outside the BMP") << QStringLiteral("😀 𠀀𠀁 张𠀀");
    QTest::newRow("backslash and N prefix") << QStringLiteral("C:\\temp\\ N'x' \\'");
}

} // namespace

class TestReceptionBadInput : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tooLong_data();
    void tooLong();
    void awkwardTexts_data() { addAwkwardTexts(); }
    void awkwardTexts();
    void literalSearch_data();
    void literalSearch();

private:
    // A short, complete draft that the store accepts as it is. The tooLong rows with an empty
    // message rely on it being stored, and every other test overwrites only the fields it probes.
    ComplaintDraft draft() const {
        ComplaintDraft d;
        d.category = QStringLiteral("物业服务");
        d.channel = QStringLiteral("电话");
        d.complainant = QStringLiteral("陈先生");
        d.content = QStringLiteral("楼道灯坏了");
        d.time = QDateTime(QDate(2024, 5, 15), QTime(10, 7));
        d.receiver = QStringLiteral("张三");
        return d;
    }
    // Counts all rows of 投诉信息 on the shared connection. init gives each test function a new file
    // holding only the schema, so the count is exactly what that test stored.
    int complaints() {
        return Connection::SharedConnection()
            .query(QStringLiteral("SELECT COUNT(*) AS N FROM 投诉信息"))
            .value(0, 0)
            .toInt();
    }
    // Lives as long as the test object; each test function gets a new bad.db in it from init, and
    // cleanup closes and deletes it.
    QTemporaryDir m_dir;
};

void TestReceptionBadInput::init() {
    QVERIFY(m_dir.isValid());
    // No extra statements, only the schema, so complaints() starts at zero.
    const QString path = testdb::create(m_dir.path(), {}, QStringLiteral("bad.db"));
    QVERIFY(!path.isEmpty());
    QVERIFY(Connection::ConnectDatabase(QString(), QString(), QString(), path));
}

void TestReceptionBadInput::cleanup() {
    // The connection is closed before the file is removed, so the next init connects to a fresh
    // file of the same name.
    Connection::SharedConnection().close();
    QFile::remove(m_dir.filePath(QStringLiteral("bad.db")));
}

void TestReceptionBadInput::tooLong_data() {
    QTest::addColumn<QString>("field"); // of the draft
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: stored
    const QString emoji = QStringLiteral("😀");
    // 200 and 201 bracket the address limit: the first row is stored, the second is refused.
    QTest::newRow("address of 200") << "address" << QString(200, QChar(u'路')) << "";
    QTest::newRow("address of 201")
        << "address" << QString(201, QChar(u'路')) << QStringLiteral("地址不能超过200个字");
    QTest::newRow("complainant of 51")
        << "complainant" << QString(51, QChar(u'陈')) << QStringLiteral("投诉人不能超过50个字");
    QTest::newRow("telephone of 51")
        << "telephone" << QString(51, QChar(u'1')) << QStringLiteral("联系电话不能超过50个字");
    // The server counts a character outside the BMP as two.
    QTest::newRow("25 emoji fill 50") << "complainant" << emoji.repeated(25) << "";
    // 26 emoji are 52 UTF-16 units, two past the 50 of the complainant column, while the 25 of the
    // row above give exactly 50.
    QTest::newRow("26 emoji exceed 50")
        << "complainant" << emoji.repeated(26) << QStringLiteral("投诉人不能超过50个字");
    QTest::newRow("receiver of 51")
        << "receiver" << QString(51, QChar(u'张')) << QStringLiteral("接待人不能超过50个字");
}

void TestReceptionBadInput::tooLong() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // Copies the draft and sets one field chosen by its name; any name other than address,
    // complainant or telephone falls through to receiver.
    const auto withText = [&](ComplaintDraft d) {
        (field == "address"       ? d.address
         : field == "complainant" ? d.complainant
         : field == "telephone"   ? d.telephone
                                  : d.receiver) = text;
        return d;
    };
    // The check on its own must give the same message the store raises, or an empty string when
    // the text fits.
    QCOMPARE(reception::tooLongMessage(withText(draft())), message);

    ReceptionStore store;
    // A new complaint.
    try {
        // Either this succeeds, for rows whose message is empty, or it throws DbError. The catch
        // then checks the message, the too-long error number, and that no row was written.
        const auto inserted =
            store.insertComplaint(withText(draft()), QStringLiteral("D1"), QStringLiteral("客服"));
        QVERIFY2(message.isEmpty(), "a text too long was stored");
        QVERIFY(inserted.stored);
    } catch (const desk::DbError& e) {
        QCOMPARE(e.description, message);
        QCOMPARE(e.number, int(desk::DbError::TooLong));
        QCOMPARE(complaints(), 0);
    }

    // Writing back a stored complaint: refused the same way, the stored one unchanged.
    const auto plain = store.insertComplaint(draft(), QStringLiteral("D1"), QStringLiteral("客服"));
    // A plain complaint is stored first so the update path is checked for every row, including
    // those whose insert above was refused.
    QVERIFY(plain.stored);
    ComplaintDraft update = withText(draft());
    update.number = plain.number;
    // The changed content shows whether anything was written back when the update is refused.
    update.content = QStringLiteral("改过的内容");
    try {
        // The second argument is the stored complaint as loaded for edit; it is dereferenced
        // unchecked, so the plain complaint must load.
        QCOMPARE(store.updateComplaint(update, *store.loadForEdit(plain.number)),
                 ReceptionStore::Update::Written);
        QVERIFY2(message.isEmpty(), "a text too long was written back");
    } catch (const desk::DbError& e) {
        QCOMPARE(e.description, message);
        // Still the original content: the refusal kept the whole update out, not just the long
        // field.
        QCOMPARE(store.storedById(plain.id)->content, QStringLiteral("楼道灯坏了"));
    }
}

void TestReceptionBadInput::awkwardTexts() {
    QFETCH(QString, text);
    ReceptionStore store;
    ComplaintDraft d = draft();
    d.complainant = text;
    d.address = text;
    d.telephone = text;
    // The same text goes into four columns, telephone included, so each column's write and read
    // path meets it.
    d.content = text;
    const auto inserted = store.insertComplaint(d, QStringLiteral("D1"), QStringLiteral("客服"));
    QVERIFY(inserted.stored);
    auto back = store.storedById(inserted.id);
    QVERIFY(back);
    QCOMPARE(back->complainant, text);
    QCOMPARE(back->address, text);
    QCOMPARE(back->telephone, text);
    QCOMPARE(back->content, text);

    // A second round through updateComplaint, with a fresh draft bound to the stored number and
    // content doubled to a new value.
    d = draft();
    d.number = inserted.number;
    d.content = text + text;
    d.complainant = text;
    QCOMPARE(store.updateComplaint(d, *store.loadForEdit(d.number)),
             ReceptionStore::Update::Written);
    back = store.storedById(inserted.id);
    QCOMPARE(back->content, text + text);
    QCOMPARE(back->complainant, text);
    // Still one row: the update rewrote the existing complaint and did not add one.
    QCOMPARE(complaints(), 1);
}

void TestReceptionBadInput::literalSearch_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found"); // complainants, in number order
    // 0% finds only 100%满意. Read as a wildcard, % would also let 100元满意 match, since it contains a
    // 0.
    QTest::newRow("percent") << "0%" << QStringList{"100%满意"};
    // Read as a wildcard, _ would also match axb.
    QTest::newRow("underscore") << "a_b" << QStringList{"a_b"};
    // As a bracket class, [x] would match the complainant x.
    QTest::newRow("bracket") << "[x]" << QStringList{"[x]"};
    // As a range, [a-c] would match a_b, axb, a!_b and b.
    QTest::newRow("bracket range") << "[a-c]" << QStringList{"[a-c]"};
    // Typed by the operator, ! must be literal too, so a_b, which an escaped _ would find, is not
    // listed.
    QTest::newRow("the escape mark itself") << "!_" << QStringList{"a!_b"};
    QTest::newRow("quote and percent") << "'%" << QStringList{"O'%"};
    // A text with no special marks still matches anywhere inside the complainant.
    QTest::newRow("plain text still a contains search")
        << "b" << QStringList{"a_b", "axb", "a!_b", "b"};
}

void TestReceptionBadInput::literalSearch() {
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    ReceptionStore store;
    // Eleven complainants: each is either a literal target of a row above or a decoy that a
    // wildcard reading of that row would also catch.
    for (const char* name :
         {"100%满意", "100元满意", "a_b", "axb", "[x]", "x", "[a-c]", "a!_b", "O'%", "O'x", "b"}) {
        ComplaintDraft d = draft();
        d.complainant = QString::fromUtf8(name);
        QVERIFY(store.insertComplaint(d, QStringLiteral("D1"), QStringLiteral("客服")).stored);
    }
    ListFilter filter;
    filter.departmentCode = QStringLiteral("D1");
    // The department the drafts were inserted under and a day in their month, so that only the
    // complainant text narrows the list.
    filter.today = QDate(2024, 5, 20);
    filter.complainant = typed;
    QStringList names;
    for (const desk::ComplaintListRow& row : store.complaintList(filter))
        names << row.complainant;
    QCOMPARE(names, found);
}

QTEST_GUILESS_MAIN(TestReceptionBadInput)
#include "tst_receptionbadinput.moc"
