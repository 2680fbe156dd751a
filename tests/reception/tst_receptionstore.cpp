// The reception store without a window: the list statement from a filter, the complaint's
// columns from a draft, numbering with the race against another desk, the guarded write-back
// and void, on a real database file.

#include "common/testdb.h"
#include "data/connection.h"
#include "reception/store/receptionstore.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace reception;

// Registering ListFilter as a metatype is what lets QTest::addColumn<ListFilter> carry a whole
// filter in one data row.
Q_DECLARE_METATYPE(reception::ListFilter)

namespace {

// Every expected statement starts with this exact text: department D1 from mayOfD1 and only rows
// whose 撤销时间 is null. Each row's tail is appended and compared character for character, so spacing
// and case must match the store's output literally.
const QString Head = QStringLiteral(
    "SELECT ID, 投诉编号, 投诉类别 , 投诉方式 ,投诉时间, 投诉人, 地址, 联系电话, 投诉内容, 接待人, "
    "处理状态, 处理结果, 处理时间, 管理处代号, 结果满意度,  微信号, AppID,ZH_ID From 投诉信息 "
    "WHERE 部门编号 = 'D1' AND 撤销时间 Is Null");
// The default window for today 2024-05-15 runs from the first of that month to the first of the
// next. The start is written '2024-5-01' and the end '2024-06-01', and the comparison needs
// exactly these texts.
const QString May = QStringLiteral(
    " AND (投诉时间 BETWEEN CONVERT(DATETIME, '2024-5-01', 102) AND CONVERT(DATETIME, "
    "'2024-06-01', 102))");

// Only the department and today are set, with no date range, so the statement falls back to the
// month of today, which gives May.
ListFilter mayOfD1() {
    ListFilter f;
    f.departmentCode = QStringLiteral("D1");
    f.today = QDate(2024, 5, 15);
    return f;
}

// Joins the first member of each pair with commas, so one comparison checks both which columns are
// present and their order.
QString fieldNames(const Fields& fields) {
    QStringList names;
    for (const auto& f : fields)
        names << f.first;
    return names.join(QLatin1Char(','));
}

} // namespace

class TestReceptionStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listStatement_data();
    void listStatement();
    void draftColumns();
    void numbering_data();
    void numbering();
    void guardedUpdate_data();
    void guardedUpdate();
    void guardedVoid_data();
    void guardedVoid();

private:
    void exec(const QString& sql) { Connection::SharedConnection().execute(sql); }
    // Returns the first column of the first row, or an invalid QVariant when the query gives no
    // rows. A stored NULL therefore reads back as an empty string through toString().
    QVariant scalar(const QString& sql) {
        const desk::Recordset rs = Connection::SharedConnection().query(sql);
        return rs.isEmpty() ? QVariant() : rs.value(0, 0);
    }
    // A complete draft with no number, address, office code or owner; the tests set those fields
    // where they matter.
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
    QTemporaryDir m_dir;
};

// The schema is built with an empty statement list, and the shared connection is opened from the
// file path alone.
void TestReceptionStore::init() {
    QVERIFY(m_dir.isValid());
    const QString path = testdb::create(m_dir.path(), {}, QStringLiteral("store.db"));
    QVERIFY(!path.isEmpty());
    QVERIFY(Connection::ConnectDatabase(QString(), QString(), QString(), path));
}

// The connection is closed before the file is removed, so the next init can create store.db under
// the same name.
void TestReceptionStore::cleanup() {
    Connection::SharedConnection().close();
    QFile::remove(m_dir.filePath(QStringLiteral("store.db")));
}

// One filter is changed row by row; assigning mayOfD1() again resets it, so each row states every
// field it depends on.
void TestReceptionStore::listStatement_data() {
    QTest::addColumn<ListFilter>("filter");
    QTest::addColumn<QString>("tail"); // what follows the head
    ListFilter f = mayOfD1();
    QTest::newRow("the month") << f << May + " ORDER BY 投诉编号";
    // The range ends on 2024-04-30, yet the expected bound is '2024-05-01', one day later, so that
    // BETWEEN still takes in times during the last day.
    f.dateRange = true;
    f.from = QDate(2024, 4, 1);
    f.to = QDate(2024, 4, 30);
    QTest::newRow("a range, its last day included")
        << f
        << QStringLiteral(" AND (投诉时间 BETWEEN CONVERT(DATETIME, '2024-04-01', 102) AND "
                          "CONVERT(DATETIME, '2024-05-01', 102)) ORDER BY 投诉编号");
    f = mayOfD1();
    // A quote inside a choice is doubled inside the In list: 租户's房 becomes '租户''s房'.
    f.categories = QStringList{"设施设备", "租户's房"};
    f.channels = QStringList{"电话"};
    QTest::newRow("choices quoted") << f
                                    << May + " And 投诉类别 In ('设施设备','租户''s房') And "
                                             "投诉方式 In ('电话') ORDER BY 投诉编号";
    f = mayOfD1();
    // " O'Brien  " becomes Like '% O''Brien%': the leading blank stays, trailing blanks go, and
    // the quote is doubled. The receiver made only of blanks and the status 全部 add no condition at
    // all.
    f.complainant = QStringLiteral(" O'Brien  ");
    f.receiver = QStringLiteral("   ");
    f.status = QStringLiteral("全部");
    QTest::newRow("texts: trailing blanks dropped, blanks alone narrow nothing")
        << f << May + " And 投诉人 Like '% O''Brien%' ORDER BY 投诉编号";
    f = mayOfD1();
    // With this status and satisfaction, the statement also limits 处理时间 to the same month; the
    // expected text is built by renaming the column in May.
    f.status = QStringLiteral("等待处理");
    f.satisfaction = QStringLiteral("不满意");
    QTest::newRow("waiting, dissatisfied within the month")
        << f
        << May + " And 处理状态 Like '%等待%' And 结果满意度=0" +
               QString(May).replace("投诉时间", "处理时间") + " ORDER BY 投诉编号";
}

void TestReceptionStore::listStatement() {
    QFETCH(ListFilter, filter);
    QFETCH(QString, tail);
    // listStatement is a free function that builds text only, so this check needs no rows in the
    // database.
    QCOMPARE(reception::listStatement(filter), Head + tail);
}

void TestReceptionStore::draftColumns() {
    ComplaintDraft d = draft();
    d.officeCode = QStringLiteral("G01");
    d.ownerId = QStringLiteral("x");
    // Serial 7, department D1 and its name go into the new row next to the draft's own values; the
    // indexes used below depend on the column order checked here.
    const Fields added = newComplaintFields(d, 7, QStringLiteral("D1"), QStringLiteral("客服中心"));
    QCOMPARE(fieldNames(added),
             QStringLiteral("投诉编号,投诉类别,投诉方式,流水号,部门编号,部门名称,"
                            "管理处代号,ZH_ID,投诉人,处理状态,地址,联系电话,"
                            "投诉内容,投诉时间,接待人"));
    // The number is the serial padded with zeros to eight digits.
    QCOMPARE(added[0].second.toString(), QStringLiteral("00000007"));
    // Index 7 is ZH_ID: the owner "x" is not numeric, so the column is written as null. Index 10
    // is 地址, empty in the draft.
    QVERIFY(added[7].second.isNull());  // an owner that is no number
    QVERIFY(added[10].second.isNull()); // an empty address

    // A category or channel the operator did not choose is left as stored.
    d.category.reset();
    d.officeCode.clear();
    // The update list has no number, serial or department columns. It also leaves out the category
    // once reset and the office code once cleared.
    QCOMPARE(fieldNames(updatedComplaintFields(d)),
             QStringLiteral("投诉方式,投诉人,ZH_ID,地址,联系电话,投诉内容,投诉时间"));
}

// stored rows go to department D2 and races counts how often the hook inserts first. An expected
// number that is empty means the insert must report failure.
void TestReceptionStore::numbering_data() {
    QTest::addColumn<QStringList>("stored"); // numbers, serial = the number
    QTest::addColumn<int>("races");
    QTest::addColumn<QString>("number"); // empty: not stored
    QTest::newRow("empty table") << QStringList() << 0 << "00000001";
    // The stored serials are 1 and 2, because 00000003 is saved with serial 2. The next serial is
    // 3, but 00000003 is taken, so the probe moves on to 00000004.
    QTest::newRow("probe skips a taken number")
        << QStringList{"00000001", "00000003"} << 0 << "00000004";
    // The hook takes 00000001 just before the insert; the store tries again and gets 00000002.
    QTest::newRow("another desk takes it once") << QStringList() << 1 << "00000002";
    // The hook wins every time, so the store gives up after its own limit of tries and stores
    // nothing.
    QTest::newRow("another desk takes it at every try") << QStringList() << 1000 << "";
}

void TestReceptionStore::numbering() {
    QFETCH(QStringList, stored);
    QFETCH(int, races);
    QFETCH(QString, number);
    // The serial equals the number, except for 00000003, which is stored with serial 2 so that the
    // highest serial and the taken numbers disagree.
    for (const QString& n : stored)
        exec("INSERT INTO 投诉信息 (投诉编号, 流水号, 部门编号, 处理状态) VALUES ('" + n + "', " +
             QString::number(n.toInt() == 3 ? 2 : n.toInt()) + ", 'D2', '已受理')");
    ReceptionStore store;
    // The hook gets each candidate number just before the store inserts it. While races is above
    // zero it inserts that number for D9, acting as another desk. races is captured by reference,
    // so the count goes down across the store's retries.
    store.setBeforeInsert([&](const QString& n) {
        if (races-- > 0)
            exec("INSERT INTO 投诉信息 (投诉编号, 流水号, 部门编号, 处理状态) VALUES ('" + n +
                 "', " + QString::number(n.toInt()) + ", 'D9', '尚未受理')");
    });
    const ReceptionStore::Insert inserted =
        store.insertComplaint(draft(), QStringLiteral("D1"), QStringLiteral("客服中心"));
    QCOMPARE(inserted.stored, !number.isEmpty());
    if (number.isEmpty()) {
        // After the store gives up, no row for D1 is left behind.
        QCOMPARE(scalar("SELECT COUNT(*) FROM 投诉信息 WHERE 部门编号 = 'D1'").toInt(), 0);
        return;
    }
    QCOMPARE(inserted.number, number);
    // The row read back by the returned id keeps the number and complainant and has the status
    // 尚未受理.
    const auto back = store.storedById(inserted.id);
    QVERIFY(back);
    QCOMPARE(back->number, number);
    QCOMPARE(back->status, QStringLiteral("尚未受理"));
    QCOMPARE(back->complainant, QStringLiteral("陈先生"));
}

// meanwhile is run as an UPDATE on the only row, between loadForEdit and updateComplaint. content
// is what 投诉内容 must hold afterwards.
void TestReceptionStore::guardedUpdate_data() {
    QTest::addColumn<QString>("meanwhile"); // what another desk does after the panel loaded
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("content"); // stored afterwards
    const int written = int(ReceptionStore::Update::Written);
    const int changed = int(ReceptionStore::Update::Changed);
    QTest::newRow("nothing") << "" << written << "新内容";
    // Acceptance or a void elsewhere blocks the write, and the old content stays.
    QTest::newRow("accepted")
        << "受理时间 = '2024-05-15 11:00:00', 处理状态 = '已受理'"
        << int(ReceptionStore::Update::Accepted) << "旧内容";
    QTest::newRow("voided") << "撤销时间 = '2024-05-15 11:00:00'"
                            << int(ReceptionStore::Update::Voided) << "旧内容";
    // A change to any column the panel writes gives Changed and nothing is written. In the content
    // case the other desk's text remains.
    QTest::newRow("content corrected") << "投诉内容 = '他人改过'" << changed << "他人改过";
    QTest::newRow("time corrected") << "投诉时间 = '2024-05-14 08:00:00'" << changed << "旧内容";
    QTest::newRow("address filled in") << "地址 = 'B座'" << changed << "旧内容";
    QTest::newRow("address emptied") << "地址 = NULL" << changed << "旧内容";
    QTest::newRow("occupant picked") << "ZH_ID = 7" << changed << "旧内容";
    QTest::newRow("channel corrected") << "投诉方式 = '来访'" << changed << "旧内容";
    // the panel writes no office when its field is empty; a new office elsewhere stays
    QTest::newRow("office of a column not written") << "管理处代号 = 'G02'" << written << "新内容";
    // Setting 投诉内容 to the value it already had counts as no change, so the write goes ahead.
    QTest::newRow("same values written again") << "投诉内容 = '旧内容'" << written << "新内容";
}

void TestReceptionStore::guardedUpdate() {
    QFETCH(QString, meanwhile);
    QFETCH(int, outcome);
    QFETCH(QString, content);
    // The stored category is not one the draft offers, and ZH_ID is left null.
    exec("INSERT INTO 投诉信息 (投诉编号, 流水号, 部门编号, 投诉类别, 投诉方式, 投诉时间, 投诉人, "
         "地址, 投诉内容, 处理状态) VALUES ('00000001', 1, 'D1', '改名前的类别', '微信', "
         "'2024-05-14 09:30:00', '陈先生', 'A座', '旧内容', '尚未受理')");
    ReceptionStore store;
    // The loaded row is the snapshot that updateComplaint compares against the current row.
    const std::optional<LoadedComplaint> loaded = store.loadForEdit(QStringLiteral("00000001"));
    QVERIFY(loaded);
    QVERIFY(!loaded->accepted && !loaded->voided);
    if (!meanwhile.isEmpty())
        exec("UPDATE 投诉信息 SET " + meanwhile);
    // The guarded columns are joined into one string, with ~ for nulls, so a single comparison
    // shows whether any of them was touched. It is read through the file path with testdb::scalar.
    const QString row = QStringLiteral("SELECT 投诉类别 || 投诉方式 || 投诉时间 || 投诉人 || "
                                       "IFNULL(地址, '~') || IFNULL(ZH_ID, '~') FROM 投诉信息");
    const QString file = m_dir.filePath(QStringLiteral("store.db"));
    const QString before = testdb::scalar(file, row).toString();
    ComplaintDraft d = draft();
    d.number = QStringLiteral("00000001");
    // Channel and address equal the stored values, so the content is the only column the draft
    // alters.
    d.channel = QStringLiteral("微信");
    d.address = QStringLiteral("A座");
    d.content = QStringLiteral("新内容");
    d.category.reset(); // the stored category is not one of the combo's
    QCOMPARE(int(store.updateComplaint(d, *loaded)), outcome);
    QCOMPARE(scalar("SELECT 投诉内容 FROM 投诉信息").toString(), content);
    // The category is never rewritten, whatever the outcome, because the draft leaves it unset.
    QCOMPARE(scalar("SELECT 投诉类别 FROM 投诉信息").toString(), QStringLiteral("改名前的类别"));
    if (outcome != int(ReceptionStore::Update::Written)) // nothing else written either
        QCOMPARE(testdb::scalar(file, row).toString(), before);
    // A number that matches no row gives Missing, even when the row has been accepted or voided
    // meanwhile.
    d.number = QStringLiteral("00000099");
    QCOMPARE(store.updateComplaint(d, *loaded), ReceptionStore::Update::Missing);
}

void TestReceptionStore::guardedVoid_data() {
    // state supplies the inserted values of 受理时间 and 撤销时间. voidedAt is the 撤销时间 expected
    // afterwards, where an empty string means null.
    QTest::addColumn<QString>("state"); // 受理时间, 撤销时间 as another desk left them
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("voidedAt");
    QTest::newRow("open") << "NULL, NULL" << int(ReceptionStore::Void::Voided)
                          << "2024-05-15 12:00:00";
    QTest::newRow("accepted at another desk") << "'2024-05-15 11:00:00', NULL"
                                              << int(ReceptionStore::Void::Accepted) << "";
    // A void already made keeps its own time, 11:30, rather than being moved to 12:00.
    QTest::newRow("voided at another desk")
        << "NULL, '2024-05-15 11:30:00'" << int(ReceptionStore::Void::AlreadyVoided)
        << "2024-05-15 11:30:00";
}

void TestReceptionStore::guardedVoid() {
    QFETCH(QString, state);
    QFETCH(int, outcome);
    QFETCH(QString, voidedAt);
    exec("INSERT INTO 投诉信息 (ID, 投诉编号, 流水号, 部门编号, 处理状态, 受理时间, 撤销时间) "
         "VALUES (5, '00000001', 1, 'D1', '尚未受理', " +
         state + ")");
    const QDateTime at(QDate(2024, 5, 15), QTime(12, 0));
    // voidComplaint takes the ID as text, and each call uses a new store. ID 6 has no row and
    // gives Missing.
    QCOMPARE(int(ReceptionStore().voidComplaint(QStringLiteral("5"), at)), outcome);
    QCOMPARE(scalar("SELECT 撤销时间 FROM 投诉信息").toString(), voidedAt);
    QCOMPARE(int(ReceptionStore().voidComplaint(QStringLiteral("6"), at)),
             int(ReceptionStore::Void::Missing));
}

// No window is shown here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestReceptionStore)
#include "tst_receptionstore.moc"
