// Values spliced into statements, the canonical date-time texts, and the status vocabulary.

#include "common/testdb.h"
#include "data/connection.h"
#include "data/status.h"
#include "data/typeddate.h"

#include <QTemporaryDir>
#include <QtTest>

// Each slot named X_data fills the rows and QtTest runs slot X once per row, fetching the columns
// by name with QFETCH.
class TestQuoting : public QObject {
    Q_OBJECT

private slots:
    void quotedPasswordFindsNoRow_data();
    void quotedPasswordFindsNoRow();
    void sqlNumber_data();
    void sqlNumber();
    void dateTimeTexts();
    void parseDateTime_data();
    void parseDateTime();
    void typedDates_data();
    void typedDates();
    void columnCheckedText_data();
    void columnCheckedText();
    void nationalLiterals_data();
    void nationalLiterals();
    void statusVocabulary();
    void codeAndNameItems_data();
    void codeAndNameItems();
};

void TestQuoting::quotedPasswordFindsNoRow_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("found");
    QTest::newRow("injection") << "' or '1'='1" << false;
    QTest::newRow("comment") << "x' --" << false;
    QTest::newRow("right password with a quote") << "it's" << true;
    QTest::newRow("wrong password") << "its" << false;
}

// Builds a one-row staff table whose stored password is it's (written doubled in the INSERT), then
// splices the fetched password between quotes through desk::sqlText. Only the row typed exactly as
// it's finds the record: its quote is doubled and compared as literal text. The injection and
// comment rows turn into plain passwords that match nothing.
void TestQuoting::quotedPasswordFindsNoRow() {
    QFETCH(QString, password);
    QFETCH(bool, found);
    QTemporaryDir dir;
    desk::SqlConnection c;
    QVERIFY(
        testdb::run(dir.filePath(QStringLiteral("staff.db")),
                    {QStringLiteral("CREATE TABLE 员工档案 (工号 TEXT, 姓名 TEXT, 帐号密码 TEXT)"),
                     QStringLiteral("INSERT INTO 员工档案 VALUES ('x', '张三', 'it''s')")}));
    // The connection string is in OLE DB provider form with empty user and catalog. The test
    // expects open to reach the SQLite file named in Data Source.
    c.open(QStringLiteral("Provider=SQLOLEDB.1;Password=;Persist Security Info=False;User ID=;"
                          "Initial Catalog='';Data Source='") +
           dir.filePath(QStringLiteral("staff.db")) + QStringLiteral("'"));
    const desk::Recordset rs =
        c.query(QStringLiteral("Select * From 员工档案 Where 工号 ='x' and 帐号密码='") +
                desk::sqlText(password) + QStringLiteral("'"));
    // found means the query returned at least one row.
    QCOMPARE(!rs.isEmpty(), found);
}

void TestQuoting::sqlNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spliced"); // empty: refused
    QTest::newRow("blanks trimmed") << " 12 "
                                    << "12";
    QTest::newRow("signed decimal") << "-3.50"
                                    << "-3.50";
    QTest::newRow("plus") << "+7"
                          << "+7";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("statement") << "1; Delete 投诉信息"
                               << "";
    QTest::newRow("exponent") << "1e5"
                              << "";
    QTest::newRow("trailing point") << "1."
                                    << "";
    QTest::newRow("full-width digits") << "１２"
                                       << "";
    QTest::newRow("inner blank") << "1 2"
                                 << "";
}

// Accepted texts come back trimmed but otherwise as typed: -3.50 keeps its trailing zero and +7
// keeps its sign. Refused texts throw instead of returning, so a row with an empty spliced value
// must reach the catch block.
void TestQuoting::sqlNumber() {
    QFETCH(QString, text);
    QFETCH(QString, spliced);
    if (!spliced.isEmpty()) {
        QCOMPARE(desk::sqlNumber(text), spliced);
        return;
    }
    try {
        desk::sqlNumber(text);
        QFAIL("not a number, but spliced");
    } catch (const desk::DbError& e) {
        QCOMPARE(e.number, int(desk::DbError::NotANumber));
        // The description quotes the text exactly as given, untrimmed, followed by 不是数字.
        QCOMPARE(e.description, QStringLiteral("\"") + text + QStringLiteral("\" 不是数字"));
    }
}

void TestQuoting::dateTimeTexts() {
    // Every single quote is doubled, including ones already doubled: a'b''c has three quotes and
    // comes back with six.
    QCOMPARE(desk::sqlText(QStringLiteral("a'b''c")), QStringLiteral("a''b''''c"));
    // Milliseconds are dropped, not rounded: 07.999 seconds is written as 07.
    QCOMPARE(desk::sqlDateTime(QDateTime(QDate(2026, 1, 5), QTime(9, 5, 7, 999))),
             QStringLiteral("2026-01-05 09:05:07"));
    QCOMPARE(desk::sqlDate(QDate(2026, 1, 5)), QStringLiteral("2026-01-05"));
    // The qint64 overload formats the integer directly and cannot be refused.
    QCOMPARE(desk::sqlNumber(qint64(-42)), QStringLiteral("-42"));
}

void TestQuoting::parseDateTime_data() {
    QTest::addColumn<QString>("text");
    // compact decides whether eight digits with no separators are read as a date.
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QString>("canonical"); // empty: not a date-time
    // Missing leading zeros are padded, and a time without seconds gets :00.
    QTest::newRow("no leading zeros") << "2026-1-5" << false << "2026-01-05 00:00:00";
    QTest::newRow("slashes, time") << "2026/1/5 9:05" << false << "2026-01-05 09:05:00";
    QTest::newRow("dots, seconds") << "2026.12.31 23:59:59" << false << "2026-12-31 23:59:59";
    QTest::newRow("T") << "2026-01-05T10:00:00" << false << "2026-01-05 10:00:00";
    // One text must use one date separator; a dash mixed with a slash is refused.
    QTest::newRow("mixed separators") << "2026-1/5" << false << "";
    QTest::newRow("no such day") << "2026-2-30" << false << "";
    // Hour 24 is refused rather than rolled into the next day.
    QTest::newRow("no such hour") << "2026-2-3 24:00" << false << "";
    QTest::newRow("compact refused") << "20260105" << false << "";
    QTest::newRow("compact accepted") << "20260105" << true << "2026-01-05 00:00:00";
    QTest::newRow("text") << "明天" << true << "";
}

// An unreadable text is expected to give a value that sqlDateTime writes as the empty string, so
// an empty canonical value checks the refusal.
void TestQuoting::parseDateTime() {
    QFETCH(QString, text);
    QFETCH(bool, compact);
    QFETCH(QString, canonical);
    QCOMPARE(desk::sqlDateTime(desk::parseSqlDateTime(text, compact)), canonical);
}

// One reading of a typed date, whatever the desktop's language; what another desktop would
// read otherwise is refused, and the message shows what was typed.
void TestQuoting::typedDates_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("day");       // invalid: refused
    QTest::addColumn<QString>("message"); // part of the refusal
    // An invalid QDate marks a row that must be refused.
    const QDate none;
    const struct {
        const char* typed;
        QDate day;
        const char* message;
    } cases[] = {
        {"2026-12-12", QDate(2026, 12, 12), ""},
        {"2026/2/3", QDate(2026, 2, 3), ""},
        {"2026.02.03", QDate(2026, 2, 3), ""},
        {" 20261212 ", QDate(2026, 12, 12), ""},
        {"2026年2月3日", QDate(2026, 2, 3), ""},
        {"2026-12-10 14:05:00", QDate(2026, 12, 10), ""},
        {"12/12/26", none, "“12/12/26”的年份只有两位"},
        {"12.12.26", none, "“12.12.26”的年份只有两位"},
        {"2/3/04", none, "“2/3/04”的年份只有两位"},
        {"26-12-12", none, "“26-12-12”的年份只有两位"},
        {"12/03/2026", none, "“12/03/2026”先写日和月"},
        {"2026-2-30", none, "“2026-2-30”不是有效的日期"},
        {"1600-01-01", none, "“1600-01-01”的年份太早"},
        {"明天", none, "“明天”不是有效的日期"},
        {"12/12/2026x", none, "不是有效的日期"},
    };
    // Every case runs under four default locales. The row tag starts with the locale name and a
    // space, and typedDates reads the locale back from the first word of the tag. Typed texts that
    // contain spaces, such as the padded compact one, still leave the locale as the first word.
    for (const char* locale : {"C", "en_US", "de_DE", "zh_CN"})
        for (const auto& c : cases)
            QTest::addRow("%s %s", locale, c.typed)
                << QString::fromUtf8(c.typed) << c.day << QString::fromUtf8(c.message);
}

void TestQuoting::typedDates() {
    QFETCH(QString, typed);
    QFETCH(QDate, day);
    QFETCH(QString, message);
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    // The default locale is restored right after the read, before any comparison. A failing
    // QCOMPARE returns early, so restoring later would leave the wrong locale for the following
    // rows.
    const QLocale before;
    QLocale::setDefault(QLocale(tag.section(QLatin1Char(' '), 0, 0)));
    // The second argument is the field's label, and a refusal message begins with it.
    const desk::TypedDate read = desk::readTypedDate(typed, QStringLiteral("答复的日期"));
    QLocale::setDefault(before);
    QCOMPARE(read.day, day);
    // ok() must agree with whether a day was produced.
    QCOMPARE(read.ok(), day.isValid());
    if (!day.isValid()) {
        QVERIFY2(read.problem.startsWith(QStringLiteral("答复的日期")), qPrintable(read.problem));
        QVERIFY2(read.problem.contains(message), qPrintable(read.problem));
    } else {
        QVERIFY(read.problem.isEmpty());
    }
}

// A text spliced into a write is checked against its column before anything is sent.
void TestQuoting::columnCheckedText_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    // 0 means the text is accepted and message holds the expected quoted result; otherwise message
    // is only a fragment of the error description.
    QTest::addColumn<int>("error"); // 0: accepted
    QTest::addColumn<QString>("message");
    const QString step = QStringLiteral("投诉信息处理");
    QTest::newRow("fits, quote doubled") << step << "处理人"
                                         << "O'Neil" << 0 << "O''Neil";
    // 21 characters against a 20-character limit, one over.
    QTest::newRow("department code too long")
        << step << "处理部门" << QString(21, QLatin1Char('D')) << int(desk::DbError::TooLong)
        << "处理部门不能超过20个字";
    // 51 copies of one non-Latin character against a limit of 50. The limit counts characters, so
    // each of these counts as one.
    QTest::newRow("handler too long") << step << "处理人" << QString(51, QChar(0x738B))
                                      << int(desk::DbError::TooLong) << "处理人不能超过50个字";
    // The column is written in a different letter case from the schema and is still found with its
    // limit. Only the limit phrase is checked, not the column name in the message.
    QTest::newRow("column name in another case") << "投诉资料"
                                                 << "CzyDH" << QString(21, QLatin1Char('1'))
                                                 << int(desk::DbError::TooLong) << "不能超过20个字";
    // A column with no limit takes 5000 characters unchanged.
    QTest::newRow("unlimited column") << step << "转呈原因" << QString(5000, QLatin1Char('x')) << 0
                                      << QString(5000, QLatin1Char('x'));
    // An embedded NUL is refused as BadText regardless of length.
    QTest::newRow("NUL") << step << "调查情况" << QStringLiteral("a") + QChar(0) + "b"
                         << int(desk::DbError::BadText) << "控制字符";
}

void TestQuoting::columnCheckedText() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(int, error);
    QFETCH(QString, message);
    try {
        // With a table and column, sqlText checks the text before quoting. It returns the
        // doubled-quote text without surrounding quotes, for example O'Neil becomes O''Neil.
        const QString quoted = desk::sqlText(text, table, column);
        QCOMPARE(error, 0);
        QCOMPARE(quoted, message);
    } catch (const desk::DbError& e) {
        // An unexpected throw on an accepted row fails here, because its nonzero number is
        // compared with 0.
        QCOMPARE(e.number, error);
        QVERIFY2(e.description.contains(message), qPrintable(e.description));
    }
}

// What SQL Server is sent: every text literal N'...', so that characters outside the
// database's code page arrive; names and literals already N'...' stay as written.
void TestQuoting::nationalLiterals_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sent");
    QTest::newRow("set and where")
        << "Update 投诉信息 Set 处理状态='处理完成', 答复内容 ='好😀' Where 投诉编号='1'"
        << "Update 投诉信息 Set 处理状态=N'处理完成', 答复内容 =N'好😀' Where 投诉编号=N'1'";
    QTest::newRow("already N, doubled quotes, like")
        << "Select * From t Where a = N'x' And b Like '%it''s%' ESCAPE '!'"
        << "Select * From t Where a = N'x' And b Like N'%it''s%' ESCAPE N'!'";
    // Quotes inside bracketed or double-quoted names are not literals and stay as written; only
    // the IN list values gain N.
    QTest::newRow("quotes inside names stay")
        << "Select [a'b], \"c'd\" From t Where e IN ('1','2')"
        << "Select [a'b], \"c'd\" From t Where e IN (N'1',N'2')";
    // A word glued to the literal gets a space before the added N, so Like'z' becomes Like N'z'.
    QTest::newRow("a word right before the quote") << "Select x From t Where a Like'z'"
                                                   << "Select x From t Where a Like N'z'";
    QTest::newRow("an N ending a name is no prefix") << "Insert Into t (colN) Values ('v')"
                                                     << "Insert Into t (colN) Values (N'v')";
    QTest::newRow("no literal") << "Delete From 投诉资料 Where ID = 5"
                                << "Delete From 投诉资料 Where ID = 5";
}

void TestQuoting::nationalLiterals() {
    QFETCH(QString, sql);
    QFETCH(QString, sent);
    QCOMPARE(desk::nationalTextLiterals(sql), sent);
}

void TestQuoting::statusVocabulary() {
    QCOMPARE(desk::statusNotAccepted(), QStringLiteral("尚未受理"));
    QCOMPARE(desk::statusAccepted(), QStringLiteral("已受理"));
    QCOMPARE(desk::statusAwaitingReply(), QStringLiteral("处理完成，等待答复"));
    QCOMPARE(desk::statusClosed(), QStringLiteral("处理完成"));
    // Only the first space-separated word of the department text is used: 工程部 维修班 夜班 gives 等待 工程部
    // 处理.
    QCOMPARE(desk::waitingStatus(QStringLiteral("工程部 维修班 夜班")),
             QStringLiteral("等待 工程部 处理"));
    QCOMPARE(desk::waitingStatus(QStringLiteral("客服中心")), QStringLiteral("等待 客服中心 处理"));
}

void TestQuoting::codeAndNameItems_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    // The code ends at the first space; everything after it, inner spaces included, is the name.
    QTest::newRow("code and name") << "01 物业 服务"
                                   << "01"
                                   << "物业 服务";
    QTest::newRow("code only") << "01"
                               << "01"
                               << "";
    QTest::newRow("empty name") << "01 "
                                << "01"
                                << "";
}

void TestQuoting::codeAndNameItems() {
    QFETCH(QString, item);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(desk::codeOfItem(item), code);
    QCOMPARE(desk::nameOfItem(item), name);
    // The round trip is checked only when there is a name, because 01 and 01 followed by a space
    // both give code 01 with an empty name.
    if (!name.isEmpty())
        QCOMPARE(desk::itemText(code, name), item);
}

// Runs the tests with a core application only; no widgets are created.
QTEST_GUILESS_MAIN(TestQuoting)
#include "tst_quoting.moc"
