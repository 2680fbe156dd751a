// The reception store without a window: the list statement from a filter, the complaint's
// columns from a draft, numbering with the race against another desk, the guarded write-back
// and void, on a real database file.

#include "common/testdb.h"
#include "data/connection.h"
#include "reception/store/receptionstore.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace reception;

Q_DECLARE_METATYPE(reception::ListFilter)

namespace {

const QString Head = QStringLiteral(
    "SELECT ID, 投诉编号, 投诉类别 , 投诉方式 ,投诉时间, 投诉人, 地址, 联系电话, 投诉内容, 接待人, "
    "处理状态, 处理结果, 处理时间, 管理处代号, 结果满意度,  微信号, AppID,ZH_ID From 投诉信息 "
    "WHERE 部门编号 = 'D1' AND 撤销时间 Is Null");
const QString May = QStringLiteral(
    " AND (投诉时间 BETWEEN CONVERT(DATETIME, '2024-5-01', 102) AND CONVERT(DATETIME, "
    "'2024-06-01', 102))");

ListFilter mayOfD1() {
    ListFilter f;
    f.departmentCode = QStringLiteral("D1");
    f.today = QDate(2024, 5, 15);
    return f;
}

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
    QVariant scalar(const QString& sql) {
        const desk::Recordset rs = Connection::SharedConnection().query(sql);
        return rs.isEmpty() ? QVariant() : rs.value(0, 0);
    }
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

void TestReceptionStore::init() {
    QVERIFY(m_dir.isValid());
    const QString path = testdb::create(m_dir.path(), {}, QStringLiteral("store.db"));
    QVERIFY(!path.isEmpty());
    QVERIFY(Connection::ConnectDatabase(QString(), QString(), QString(), path));
}

void TestReceptionStore::cleanup() {
    Connection::SharedConnection().close();
    QFile::remove(m_dir.filePath(QStringLiteral("store.db")));
}

void TestReceptionStore::listStatement_data() {
    QTest::addColumn<ListFilter>("filter");
    QTest::addColumn<QString>("tail"); // what follows the head
    ListFilter f = mayOfD1();
    QTest::newRow("the month") << f << May + " ORDER BY 投诉编号";
    f.dateRange = true;
    f.from = QDate(2024, 4, 1);
    f.to = QDate(2024, 4, 30);
    QTest::newRow("a range, its last day included")
        << f
        << QStringLiteral(" AND (投诉时间 BETWEEN CONVERT(DATETIME, '2024-04-01', 102) AND "
                          "CONVERT(DATETIME, '2024-05-01', 102)) ORDER BY 投诉编号");
    f = mayOfD1();
    f.categories = QStringList{"设施设备", "租户's房"};
    f.channels = QStringList{"电话"};
    QTest::newRow("choices quoted") << f
                                    << May + " And 投诉类别 In ('设施设备','租户''s房') And "
                                             "投诉方式 In ('电话') ORDER BY 投诉编号";
    f = mayOfD1();
    f.complainant = QStringLiteral(" O'Brien  ");
    f.receiver = QStringLiteral("   ");
    f.status = QStringLiteral("全部");
    QTest::newRow("texts: trailing blanks dropped, blanks alone narrow nothing")
        << f << May + " And 投诉人 Like '% O''Brien%' ORDER BY 投诉编号";
    f = mayOfD1();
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
    QCOMPARE(reception::listStatement(filter), Head + tail);
}

void TestReceptionStore::draftColumns() {
    ComplaintDraft d = draft();
    d.officeCode = QStringLiteral("G01");
    d.ownerId = QStringLiteral("x");
    const Fields added = newComplaintFields(d, 7, QStringLiteral("D1"), QStringLiteral("客服中心"));
    QCOMPARE(fieldNames(added),
             QStringLiteral("投诉编号,投诉类别,投诉方式,流水号,部门编号,部门名称,"
                            "管理处代号,ZH_ID,投诉人,处理状态,地址,联系电话,"
                            "投诉内容,投诉时间,接待人"));
    QCOMPARE(added[0].second.toString(), QStringLiteral("00000007"));
    QVERIFY(added[7].second.isNull());  // an owner that is no number
    QVERIFY(added[10].second.isNull()); // an empty address

    // A category or channel the operator did not choose is left as stored.
    d.category.reset();
    d.officeCode.clear();
    QCOMPARE(fieldNames(updatedComplaintFields(d)),
             QStringLiteral("投诉方式,投诉人,ZH_ID,地址,联系电话,投诉内容,投诉时间"));
}

void TestReceptionStore::numbering_data() {
    QTest::addColumn<QStringList>("stored"); // numbers, serial = the number
    QTest::addColumn<int>("races");
    QTest::addColumn<QString>("number"); // empty: not stored
    QTest::newRow("empty table") << QStringList() << 0 << "00000001";
    QTest::newRow("probe skips a taken number")
        << QStringList{"00000001", "00000003"} << 0 << "00000004";
    QTest::newRow("another desk takes it once") << QStringList() << 1 << "00000002";
    QTest::newRow("another desk takes it at every try") << QStringList() << 1000 << "";
}

void TestReceptionStore::numbering() {
    QFETCH(QStringList, stored);
    QFETCH(int, races);
    QFETCH(QString, number);
    for (const QString& n : stored)
        exec("INSERT INTO 投诉信息 (投诉编号, 流水号, 部门编号, 处理状态) VALUES ('" + n + "', " +
             QString::number(n.toInt() == 3 ? 2 : n.toInt()) + ", 'D2', '已受理')");
    ReceptionStore store;
    store.setBeforeInsert([&](const QString& n) {
        if (races-- > 0)
            exec("INSERT INTO 投诉信息 (投诉编号, 流水号, 部门编号, 处理状态) VALUES ('" + n +
                 "', " + QString::number(n.toInt()) + ", 'D9', '尚未受理')");
    });
    const ReceptionStore::Insert inserted =
        store.insertComplaint(draft(), QStringLiteral("D1"), QStringLiteral("客服中心"));
    QCOMPARE(inserted.stored, !number.isEmpty());
    if (number.isEmpty()) {
        QCOMPARE(scalar("SELECT COUNT(*) FROM 投诉信息 WHERE 部门编号 = 'D1'").toInt(), 0);
        return;
    }
    QCOMPARE(inserted.number, number);
    const auto back = store.storedById(inserted.id);
    QVERIFY(back);
    QCOMPARE(back->number, number);
    QCOMPARE(back->status, QStringLiteral("尚未受理"));
    QCOMPARE(back->complainant, QStringLiteral("陈先生"));
}

void TestReceptionStore::guardedUpdate_data() {
    QTest::addColumn<QString>("accepted"); // 受理时间, NULL while open
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("content"); // stored afterwards
    QTest::newRow("open") << "NULL" << int(ReceptionStore::Update::Written) << "新内容";
    QTest::newRow("accepted at another desk")
        << "'2024-05-15 11:00:00'" << int(ReceptionStore::Update::Accepted) << "旧内容";
}

void TestReceptionStore::guardedUpdate() {
    QFETCH(QString, accepted);
    QFETCH(int, outcome);
    QFETCH(QString, content);
    exec(
        "INSERT INTO 投诉信息 (投诉编号, 流水号, 部门编号, 投诉类别, 投诉方式, 投诉内容, 处理状态, "
        "受理时间) VALUES ('00000001', 1, 'D1', '改名前的类别', '微信', '旧内容', '尚未受理', " +
        accepted + ")");
    ReceptionStore store;
    ComplaintDraft d = draft();
    d.number = QStringLiteral("00000001");
    d.content = QStringLiteral("新内容");
    d.category.reset(); // the stored category is not one of the combo's
    QCOMPARE(int(store.updateComplaint(d)), outcome);
    QCOMPARE(scalar("SELECT 投诉内容 FROM 投诉信息").toString(), content);
    QCOMPARE(scalar("SELECT 投诉类别 FROM 投诉信息").toString(), QStringLiteral("改名前的类别"));
    d.number = QStringLiteral("00000099");
    QCOMPARE(store.updateComplaint(d), ReceptionStore::Update::Missing);
}

void TestReceptionStore::guardedVoid_data() {
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<bool>("voided");
    QTest::newRow("open") << "NULL" << true;
    QTest::newRow("accepted at another desk") << "'2024-05-15 11:00:00'" << false;
}

void TestReceptionStore::guardedVoid() {
    QFETCH(QString, accepted);
    QFETCH(bool, voided);
    exec("INSERT INTO 投诉信息 (ID, 投诉编号, 流水号, 部门编号, 处理状态, 受理时间) VALUES "
         "(5, '00000001', 1, 'D1', '尚未受理', " +
         accepted + ")");
    const QDateTime at(QDate(2024, 5, 15), QTime(12, 0));
    QCOMPARE(ReceptionStore().voidComplaint(QStringLiteral("5"), at), voided);
    QCOMPARE(scalar("SELECT 撤销时间 FROM 投诉信息").toString(),
             voided ? QStringLiteral("2024-05-15 12:00:00") : QString());
}

QTEST_GUILESS_MAIN(TestReceptionStore)
#include "tst_receptionstore.moc"
