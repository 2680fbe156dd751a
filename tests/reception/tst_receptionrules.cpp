// The reception desk's rules without a window: numbers, items, typed times, row heights.

#include "reception/store/receptionrules.h"

#include <QSet>
#include <QtTest>

using namespace reception;

// Calls the rule functions directly with no window, database or application object, so
// QTEST_APPLESS_MAIN is enough.
class TestReceptionRules : public QObject {
    Q_OBJECT
private slots:
    void numbering_data();
    void numbering();
    void probeSkipsTakenNumbers();
    void items_data();
    void items();
    void typedTime_data();
    void typedTime();
    void rowHeights_data();
    void rowHeights();
    void originNote_data();
    void originNote();
    void monthBounds_data();
    void monthBounds();
    void listTexts();
};

// The largest stored serial arrives as a QVariant. Both an invalid variant and a typed null count
// as "none yet" and give serial 1. Numbers are padded to eight digits. 99999999 + 1 grows to nine
// digits, and nine-digit serials stay unpadded.
void TestReceptionRules::numbering_data() {
    QTest::addColumn<QVariant>("largest");
    QTest::addColumn<QString>("number");
    QTest::newRow("empty table") << QVariant() << QStringLiteral("00000001");
    QTest::newRow("null maximum") << QVariant(QMetaType::fromType<qlonglong>())
                                  << QStringLiteral("00000001");
    QTest::newRow("four digits") << QVariant(1233) << QStringLiteral("00001234");
    QTest::newRow("eight nines") << QVariant(99999999LL) << QStringLiteral("100000000");
    QTest::newRow("nine digits") << QVariant(123456788LL) << QStringLiteral("123456789");
}

void TestReceptionRules::numbering() {
    QFETCH(QVariant, largest);
    QFETCH(QString, number);
    QCOMPARE(complaintNumber(serialAfter(largest)), number);
}

// firstFreeSerial starts at the given serial and asks isTaken about each eight-digit number in
// turn. From 5 it probes 00000005 and 00000006, both taken, then 00000007, which is free, and
// returns 7. From 3 the first probe is already free, so 3 comes back after one call.
void TestReceptionRules::probeSkipsTakenNumbers() {
    const QSet<QString> taken{QStringLiteral("00000005"), QStringLiteral("00000006")};
    QStringList probed;
    auto isTaken = [&](const QString& n) {
        probed << n;
        return taken.contains(n);
    };
    QCOMPARE(firstFreeSerial(5, isTaken), 7);
    QCOMPARE(probed, QStringList({"00000005", "00000006", "00000007"}));
    QCOMPARE(firstFreeSerial(3, isTaken), 3);
}

// An item splits at its first blank: the code before it and the name after it, and the name may
// keep further blanks. With no blank there is no code and the whole text is the name. A leading
// blank still reports a code, but an empty one.
void TestReceptionRules::items_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("hasCode");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("code and name") << "01 物业服务" << true << "01"
                                   << "物业服务";
    QTest::newRow("blank in the name") << "G01 翠苑 二期" << true << "G01"
                                       << "翠苑 二期";
    QTest::newRow("no blank") << "其他投诉" << false << ""
                              << "其他投诉";
    QTest::newRow("leading blank") << " 无代号" << true << ""
                                   << "无代号";
}

void TestReceptionRules::items() {
    QFETCH(QString, item);
    QFETCH(bool, hasCode);
    QFETCH(QString, code);
    QFETCH(QString, name);
    // Starts the out-parameter non-empty so the test catches itemCode leaving it untouched; for
    // the no-blank row it must come back empty.
    QString got = QStringLiteral("stale");
    QCOMPARE(itemCode(item, &got), hasCode);
    QCOMPARE(got, code);
    QCOMPARE(itemName(item), name);
}

// Accepted forms are dashes or slashes, one- or two-digit parts, optional seconds, surrounding
// blanks, the stored form with T, and a date alone at midnight. Free words, a day or hour that
// does not exist, a missing minute, or a year before the server's range must all give an invalid
// QDateTime.
void TestReceptionRules::typedTime_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("when");
    const QDate may1(2024, 5, 1);
    QTest::newRow("field form") << "2024-05-01 08:30" << QDateTime(may1, QTime(8, 30));
    QTest::newRow("short parts") << "2024-5-1 8:05" << QDateTime(may1, QTime(8, 5));
    QTest::newRow("slashes and seconds")
        << " 2024/05/01 08:30:15 " << QDateTime(may1, QTime(8, 30, 15));
    QTest::newRow("stored form") << "2024-05-01T08:30:00" << QDateTime(may1, QTime(8, 30));
    QTest::newRow("date alone") << "2024-05-01" << QDateTime(may1, QTime(0, 0));
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("words") << "明天上午" << QDateTime();
    QTest::newRow("no such day") << "2024-02-30 10:00" << QDateTime();
    QTest::newRow("no such hour") << "2024-05-01 25:00" << QDateTime();
    QTest::newRow("minutes missing") << "2024-05-01 08" << QDateTime();
    QTest::newRow("before the server's range") << "1700-01-01 00:00" << QDateTime();
}

void TestReceptionRules::typedTime() {
    QFETCH(QString, text);
    QFETCH(QDateTime, when);
    const QDateTime got = parseDateTime(text);
    // Validity is compared first; two invalid values are not compared further.
    QCOMPARE(got.isValid(), when.isValid());
    if (when.isValid())
        QCOMPARE(got, when);
}

// Traced rows: 1700 in a 1600 column wraps to two lines, giving 2 × 200 = 400 after a save and 2 ×
// 300 = 600 after an update. 3300 needs three lines, giving 600 and 900. A text exactly as wide as
// the column adds nothing after a save or update but gets 600 in the list. A zero-width hidden
// column gives 0 in all three.
void TestReceptionRules::rowHeights_data() {
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("colWidth");
    QTest::addColumn<int>("afterSave");   // line height 200
    QTest::addColumn<int>("afterUpdate"); // header height 300
    QTest::addColumn<int>("inList");
    QTest::newRow("fits") << 1500 << 1600 << 0 << 0 << 0;
    QTest::newRow("exactly the column") << 1600 << 1600 << 0 << 0 << 600;
    QTest::newRow("a little wider") << 1700 << 1600 << 400 << 600 << 600;
    QTest::newRow("just over twice") << 3300 << 1600 << 600 << 900 << 900;
    QTest::newRow("hidden column") << 3000 << 0 << 0 << 0 << 0;
}

void TestReceptionRules::rowHeights() {
    QFETCH(int, textWidth);
    QFETCH(int, colWidth);
    QFETCH(int, afterSave);
    QFETCH(int, afterUpdate);
    QFETCH(int, inList);
    QCOMPARE(newRowHeight(textWidth, colWidth, 200), afterSave);
    QCOMPARE(updatedRowHeight(textWidth, colWidth, 300), afterUpdate);
    QCOMPARE(listRowHeight(textWidth, colWidth), inList);
}

// With neither source the note is empty. When both the messaging id and the app id are given, the
// app one is named.
void TestReceptionRules::originNote_data() {
    QTest::addColumn<QString>("wechat");
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("note");
    QTest::newRow("desk") << ""
                          << ""
                          << "";
    QTest::newRow("messaging") << "wx123"
                               << ""
                               << "本投诉来之微信平台。网友：wx123";
    QTest::newRow("application") << ""
                                 << "app9"
                                 << "本投诉来之App平台。网友：app9";
    QTest::newRow("both") << "wx123"
                          << "app9"
                          << "本投诉来之App平台。网友：app9";
}

void TestReceptionRules::originNote() {
    QFETCH(QString, wechat);
    QFETCH(QString, app);
    QFETCH(QString, note);
    QCOMPARE(reception::originNote(wechat, app), note);
}

// The month start keeps an unpadded month, as in 2024-1-01, while the next month's start is fully
// padded. December rolls over to January of the following year.
void TestReceptionRules::monthBounds_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("next");
    QTest::newRow("january") << QDate(2024, 1, 31) << "2024-1-01"
                             << "2024-02-01";
    QTest::newRow("may") << QDate(2024, 5, 15) << "2024-5-01"
                         << "2024-06-01";
    QTest::newRow("december") << QDate(2024, 12, 1) << "2024-12-01"
                              << "2025-01-01";
}

void TestReceptionRules::monthBounds() {
    QFETCH(QDate, today);
    QFETCH(QString, start);
    QFETCH(QString, next);
    QCOMPARE(monthStartText(today), start);
    QCOMPARE(nextMonthStartText(today), next);
}

// List content drops both CRLF and bare LF breaks without inserting a blank. List times lose their
// seconds and an empty time stays empty. An empty time marks a complaint unfinished; a stored time
// does not.
void TestReceptionRules::listTexts() {
    QCOMPARE(listContent(QStringLiteral("漏水\r\n严重\n请尽快")), QStringLiteral("漏水严重请尽快"));
    QCOMPARE(listTimeText(QStringLiteral("2024-05-01 08:30:00")),
             QStringLiteral("2024-05-01 08:30"));
    QCOMPARE(listTimeText(QString()), QString());
    QVERIFY(isUnfinished(QString()));
    QVERIFY(!isUnfinished(QStringLiteral("2024-05-02 09:00:00")));
}

QTEST_APPLESS_MAIN(TestReceptionRules)
#include "tst_receptionrules.moc"
