// The SQLite dialect: statements written for SQL Server, rewritten to the same meaning.
// First as text, then run on a real SQLite database to check the meaning itself.

#include "data/connection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using desk::Engine;

// Qt Test class for the SQL dialect: each private slot is one test, and a slot whose name ends in
// _data fills the table that the slot of the same name reads row by row with QFETCH. Three of the
// tests (meaning, dayRange and the run helper that meaning uses) run the rewritten statements on
// an in-memory SQLite database, while the others compare the rewritten text only.
class TestDialect : public QObject {
    Q_OBJECT

private slots:
    void sqlServerSendsBatchUnchanged();
    void sqlServerDateTimes_data();
    void sqlServerDateTimes();
    void translate_data();
    void translate();
    void translateWithKinds_data();
    void translateWithKinds();
    void refused_data();
    void refused();
    void split_data();
    void split();
    void meaning_data();
    void meaning();
    void dayRange_data();
    void dayRange();

private:
    // Column-name-to-kind map shared by the tests that need to know which columns hold text,
    // numbers or date-times; its keys id, l_id and czydh are written in lower case.
    static desk::ColumnKinds kinds();
    // Runs a batch on the connection named "dialect", which only meaning() opens, so it must be
    // called from inside meaning().
    QString run(const QString& batch);
};

// Without column kinds, the SQL Server dialect hands back the two-statement batch as a single
// element, text unchanged, N prefix included.
void TestDialect::sqlServerSendsBatchUnchanged() {
    // makeDialect is called with no column kinds here, unlike the date-time test below, which
    // passes kinds().
    const auto dialect = desk::makeDialect(Engine::SqlServer);
    const QString batch = QStringLiteral(
        "Update 投诉信息 Set 处理状态='已受理' Where 投诉编号='1' Insert Into 投诉信息处理 "
        "(投诉编号) Values (N'1')");
    QCOMPARE(dialect->engine(), Engine::SqlServer);
    // A one-element list means the batch was not split at its Insert keyword.
    QCOMPARE(dialect->statements(batch), QStringList{batch});
}

// SQL Server gets the batch whole; only date-time literals at date-time columns change, to
// the unseparated form that every login language reads alike.
void TestDialect::sqlServerDateTimes_data() {
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("sent");
    // Traced against kinds(): '2026/1/1' at the compared column 投诉时间 becomes '20260101 00:00:00',
    // and '2026-01-31 23:59:59.500' keeps its fraction as '20260131 23:59:59.500'. The first
    // inserted value goes to 投诉编号, a text column, and stays as written, while the second goes to
    // 接受时间 and is rewritten. The two statements come back joined by a newline instead of a blank.
    QTest::newRow("set, compared, inserted")
        << "Update 投诉信息 Set 受理时间 = '2026-01-05 10:00:00' Where 投诉编号='1' And "
           "投诉时间 Between '2026/1/1' And '2026-01-31 23:59:59.500' Insert Into 投诉信息处理 "
           "(投诉编号, 接受时间) Values ('2026-01-05 10:00:00', '2026-01-05 10:00:00')"
        << "Update 投诉信息 Set 受理时间 = '20260105 10:00:00' Where 投诉编号='1' And 投诉时间 "
           "Between '20260101 00:00:00' And '20260131 23:59:59.500'\nInsert Into 投诉信息处理 "
           "(投诉编号, 接受时间) Values ('2026-01-05 10:00:00', '20260105 10:00:00')";
    // 帐号密码 is absent from kinds(), so its date-like literal is left alone; the Like pattern, the
    // Convert call and the doubled blank after the semicolon are untouched as well.
    QTest::newRow("nothing else changes, not even blanks")
        << "Select * From 员工档案 Where 帐号密码='2026-01-05 10:00:00' ;  Select Convert(Char, "
           "投诉时间, 112) From t Where 投诉时间 Like '2026%'"
        << "Select * From 员工档案 Where 帐号密码='2026-01-05 10:00:00' ;  Select Convert(Char, "
           "投诉时间, 112) From t Where 投诉时间 Like '2026%'";
    // The literals here are compared with the text that CONVERT produces under style 112, not with
    // a date-time column, so they keep their eight-digit form.
    QTest::newRow("a day range by style 112 keeps its text")
        << "Select 投诉编号 From 投诉信息 WHERE (CONVERT(Char,投诉信息.投诉时间,112) BETWEEN "
           "'20260101' and '20260131')"
        << "Select 投诉编号 From 投诉信息 WHERE (CONVERT(Char,投诉信息.投诉时间,112) BETWEEN "
           "'20260101' and '20260131')";
    // On SQL Server an unreadable date-time literal passes through unchanged, while the SQLite
    // dialect refuses the same text (see the "unreadable date-time" row in refused_data).
    QTest::newRow("unreadable text stays for the server to refuse")
        << "Update 投诉信息 Set 处理时间 ='明天'"
        << "Update 投诉信息 Set 处理时间 ='明天'";
}

void TestDialect::sqlServerDateTimes() {
    QFETCH(QString, tsql);
    QFETCH(QString, sent);
    QCOMPARE(desk::makeDialect(Engine::SqlServer, kinds())->statements(tsql), QStringList{sent});
}

// dateColumns names the date-time columns for the overload of makeDialect that takes a list; with
// none, only the rewrites that do not depend on a column's kind can take place.
void TestDialect::translate_data() {
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QStringList>("dateColumns");
    QTest::addColumn<QString>("sqlite");
    const QStringList none;
    const QStringList dates{QStringLiteral("处理时间"), QStringLiteral("接受时间"),
                            QStringLiteral("投诉时间")};

    // The N prefix is dropped, and the doubled quote inside the literal stays doubled.
    QTest::newRow("N prefix") << "Select * From 投诉信息处理 Where 投诉编号 = N'0''1'" << none
                              << "Select * From 投诉信息处理 Where 投诉编号 = '0''1'";
    // An N inside literal text is kept, while a lower-case n prefix is dropped just like an
    // upper-case one.
    QTest::newRow("N inside a literal stays")
        << "Select * From t Where a = 'N''x' And b=n'y'" << none
        << "Select * From t Where a = 'N''x' And b='y'";
    // CONVERT(DATETIME, literal, 102) turns into a full literal without any column list:
    // '2026-1-01' is padded to '2026-01-01 00:00:00' and '2026/2/1' becomes '2026-02-01 00:00:00'.
    QTest::newRow("convert text to date-time, no leading zeros")
        << "Select * From 投诉信息 Where 1=1 AND (投诉时间 BETWEEN CONVERT(DATETIME, '2026-1-01', "
           "102) AND CONVERT(DATETIME, '2026/2/1', 102))"
        << none
        << "Select * From 投诉信息 Where 1=1 AND (投诉时间 BETWEEN '2026-01-01 00:00:00' AND "
           "'2026-02-01 00:00:00')";
    // A dotted date with a time but no seconds gets zero-padded parts and a seconds field:
    // '2026.3.4 5:06' becomes '2026-03-04 05:06:00'.
    QTest::newRow("convert dotted date with time")
        << "Select * From t Where x > convert(datetime,'2026.3.4 5:06',102)" << none
        << "Select * From t Where x > '2026-03-04 05:06:00'";
    // When the operand is a column instead of a literal, the CONVERT becomes a datetime() call on
    // that column.
    QTest::newRow("convert a column to date-time")
        << "Select CONVERT(DATETIME, 投诉时间, 102) From 投诉信息" << none
        << "Select datetime(投诉时间) From 投诉信息";
    // With no column kinds, style 112 becomes strftime('%Y%m%d', column) and the BETWEEN stays as
    // a text comparison.
    QTest::newRow("style 112, Char")
        << "Select * From 投诉信息 WHERE (CONVERT(Char,投诉信息.投诉时间,112) BETWEEN '20260101' "
           "and '20260131')"
        << none
        << "Select * From 投诉信息 WHERE (strftime('%Y%m%d', 投诉信息.投诉时间) BETWEEN "
           "'20260101' and '20260131')";
    QTest::newRow("style 112, char(8), spaced")
        << "Select 1 From t Where 1=1 And Convert ( char(8) , 处理结束时间 , 112 ) Between "
           "'20260101' And '20260102'"
        << none
        << "Select 1 From t Where 1=1 And strftime('%Y%m%d', 处理结束时间) Between '20260101' And "
           "'20260102'";
    // Once the column is known to be a date-time, the day range becomes a half-open range whose
    // upper bound is the day after the last one: '20260228' gives < '2026-03-01'. Each bound
    // appears twice, once on +t.投诉时间 and once on the bare column, and the whole is wrapped in
    // parentheses so the neighbouring ANDs group as before.
    QTest::newRow("style 112 day range of a date-time column")
        << "Select 1 From t Where 1=1 And Convert ( char(8) , t.投诉时间 , 112 ) Between "
           "'20260131' And '20260228' And 2=2"
        << dates
        << "Select 1 From t Where 1=1 And (+t.投诉时间 >= '2026-01-31' AND +t.投诉时间 < "
           "'2026-03-01' AND t.投诉时间 >= '2026-01-31' AND t.投诉时间 < '2026-03-01') And 2=2";
    // len is rewritten as length(rtrim(...)), so trailing blanks are not counted; the meaning test
    // checks this on 'ab  '.
    QTest::newRow("len ignores trailing blanks")
        << "select * From 投诉类别 order by len(编号),编号,类别" << none
        << "select * From 投诉类别 order by length(rtrim(编号)),编号,类别";
    // The optional FROM is added after Delete, in upper case.
    QTest::newRow("delete without from")
        << "Delete 投诉回复方式 Where ID= 5" << none << "DELETE FROM 投诉回复方式 Where ID= 5";
    QTest::newRow("delete with from stays")
        << "delete  FROM 投诉类别 where 编号='1'" << none << "delete  FROM 投诉类别 where 编号='1'";
    // Each CASE group has '' as a branch and so yields text, which turns the + into || even
    // without column kinds.
    QTest::newRow("case groups joined by +")
        << "select (case when [地址1] is not null then [地址1] else '' end) + (case when [字1] is "
           "not null then [字1] else '' end) as DZ,L_ID FROM 楼表"
        << none
        << "select (case when [地址1] is not null then [地址1] else '' end) || (case when [字1] "
           "is not null then [字1] else '' end) as DZ,L_ID FROM 楼表";
    // With a number literal as an operand, + stays arithmetic.
    QTest::newRow("numeric + stays") << "Select Max(流水号)+1 As n, a + 2 From 投诉信息" << none
                                     << "Select Max(流水号)+1 As n, a + 2 From 投诉信息";
    // A single text literal anywhere in a chain turns every + of that chain into ||; x+1 in
    // another select item stays a sum.
    QTest::newRow("a chain with one text operand")
        << "Select 姓名 + ' ' + 工号, x+1 From 员工档案" << none
        << "Select 姓名 || ' ' || 工号, x+1 From 员工档案";
    // Convert to varchar with style 112 yields text, so the + after it becomes ||.
    QTest::newRow("conversion to text joined")
        << "Select Convert(varchar, t.d, 112) + '-' From t" << none
        << "Select strftime('%Y%m%d', t.d) || '-' From t";
    // Bracketed names and quoted literals are not rewritten: the + inside [a+b], the len and N''
    // inside the literal, and the table [Delete] all stay as written.
    QTest::newRow("brackets and literals are opaque")
        << "Select [a+b] + 1, 'len(x) + N''y''' From [Delete]" << none
        << "Select [a+b] + 1, 'len(x) + N''y''' From [Delete]";
    // IsNull becomes ifnull, GetDate becomes local-time datetime('now'), and Cast of a literal As
    // DateTime becomes the padded literal itself.
    QTest::newRow("server functions")
        << "Select IsNull(a, ''), GetDate(), Cast('2026-1-5' As DateTime) From t" << none
        << "Select ifnull(a, ''), datetime('now', 'localtime'), '2026-01-05 00:00:00' From t";
    // TOP n is removed and LIMIT n is appended at the end of the statement.
    QTest::newRow("top n") << "Select top 5 * From t Order By a" << none
                           << "Select * From t Order By a LIMIT 5";
    // A literal is rewritten only when it is set into a listed date-time column; 答复内容 is not
    // listed, so its equal text stays.
    QTest::newRow("date literal set into a date-time column")
        << "Update 投诉信息 Set 处理时间 ='2026/1/5', 答复内容 ='2026/1/5' Where 投诉编号='1'"
        << dates
        << "Update 投诉信息 Set 处理时间 ='2026-01-05 00:00:00', 答复内容 ='2026/1/5' Where "
           "投诉编号='1'";
    // 帐号密码 is not listed, so a date-like password is not rewritten.
    QTest::newRow("date-like password stays")
        << "Select * From 员工档案 Where 工号 ='1' and 帐号密码='1990-1-1'" << dates
        << "Select * From 员工档案 Where 工号 ='1' and 帐号密码='1990-1-1'";
    // Values are matched to columns by position: the third goes to 接受时间 and is rewritten, while
    // the first, though date-like, goes to 投诉编号 and stays.
    QTest::newRow("inserted date-time by position")
        << "Insert Into 投诉信息处理 (投诉编号, 顺序号, 接受时间) Values ('2026-1-5', 1, "
           "'2026-1-5 9:05')"
        << dates
        << "Insert Into 投诉信息处理 (投诉编号, 顺序号, 接受时间) Values ('2026-1-5', 1, "
           "'2026-01-05 09:05:00')";
    // A column qualified by a table alias (B.) is still recognised as a date-time column.
    QTest::newRow("qualified date-time column, between")
        << "Select * From 投诉信息 B Where B.投诉时间 Between '2026/1/1' And '2026/1/31 23:59:59'"
        << dates
        << "Select * From 投诉信息 B Where B.投诉时间 Between '2026-01-01 00:00:00' And "
           "'2026-01-31 23:59:59'";
    // A TOP inside a parenthesised sub-select gets its LIMIT inside the same parentheses, before
    // the closing bracket.
    QTest::newRow("top in a sub-select")
        << "Select a From t Where b In (Select Top 1 b From u Order By c Desc) Order By a" << none
        << "Select a From t Where b In (Select b From u Order By c Desc LIMIT 1) Order By a";
    // TOP with a parenthesised count after Distinct becomes LIMIT 2 at the end, and Distinct is
    // kept.
    QTest::newRow("insert ... select top")
        << "Insert Into t (a) Select Distinct Top (2) b From u Order By b" << none
        << "Insert Into t (a) Select Distinct b From u Order By b LIMIT 2";
    // The day count goes through CAST AS INTEGER and is joined to ' days'; wk multiplies the count
    // by 7; the literal is padded as a date-time first.
    QTest::newRow("dateadd, a literal read as the server reads it")
        << "Select DateAdd(day, -1, '2026/2/1'), DATEADD(wk, n, 投诉时间) From t" << dates
        << "Select datetime('2026-02-01 00:00:00', CAST(-1 AS INTEGER) || ' days'), "
           "datetime(投诉时间, (CAST(n AS INTEGER) * 7) || ' days') From t";
    // Left(x, n) becomes substr(x, 1, n).
    QTest::newRow("left") << "Select Left(编号, 2) From t" << none
                          << "Select substr(编号, 1, 2) From t";
    // Each literal in an IN list is padded, and a zero fraction ('.000', '.0') is dropped; a
    // non-zero fraction is refused instead (see the milliseconds row in refused_data).
    QTest::newRow("date-times in IN, a zero fraction of a second")
        << "Select * From 投诉信息 Where 投诉时间 Not In ('2026-1-5', '2026-01-06 10:00:00.000') "
           "And 处理时间 > '2026-01-05 10:00:00.0'"
        << dates
        << "Select * From 投诉信息 Where 投诉时间 Not In ('2026-01-05 00:00:00', '2026-01-06 "
           "10:00:00') And 处理时间 > '2026-01-05 10:00:00'";
    // Empty text at a date-time column becomes '1900-01-01 00:00:00'.
    QTest::newRow("empty date-time text is the server's first day")
        << "Update 投诉信息 Set 处理时间 ='' Where ID=1" << dates
        << "Update 投诉信息 Set 处理时间 ='1900-01-01 00:00:00' Where ID=1";
    // INTO is added after Insert, and the trailing blank is dropped.
    QTest::newRow("insert without into") << "Insert 投诉类别 (编号) Values ('1') " << none
                                         << "INSERT INTO 投诉类别 (编号) Values ('1')";
    // !< becomes >= and !> becomes <=, with or without blanks around them.
    QTest::newRow("!< and !>") << "Select * From t Where a !< 1 And b!>2" << none
                               << "Select * From t Where a >= 1 And b<=2";
    // The UpdLock and HoldLock hints on the checked table are removed, and the rest of the
    // statement is left as it was.
    QTest::newRow("lock hints of a checked table")
        << "Insert Into t (a) Select 'x' Where Not Exists (Select * From t With (UpdLock, "
           "HoldLock) Where a = 'x')"
        << none << "Insert Into t (a) Select 'x' Where Not Exists (Select * From t Where a = 'x')";
}

// Uses kinds() instead of a date list: 地址1 and 字1 are Text, so a + between them becomes ||, while
// 流水号 is a Number, so 流水号 + 1 stays a sum.
void TestDialect::translateWithKinds_data() {
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("sqlite");
    QTest::newRow("texts joined")
        << "Select 地址1 + 字1, isnull(地址1,'') + isnull(字1,''), 流水号 + 1 From 楼表"
        << "Select 地址1 || 字1, ifnull(地址1,'') || ifnull(字1,''), 流水号 + 1 From 楼表";
    // CASE branches that yield text columns make the chain text; Max(流水号)+1 is a separate item and
    // stays numeric.
    QTest::newRow("numbers in a text chain's CASE")
        << "Select (Case When 流水号 > 1 Then 地址1 Else 字1 End) + 字1, Max(流水号)+1 From 楼表"
        << "Select (Case When 流水号 > 1 Then 地址1 Else 字1 End) || 字1, Max(流水号)+1 From 楼表";
    // Convert to varchar of a sum becomes substr(CAST(... AS TEXT), 1, 30); the inner + stays
    // numeric and only the outer one becomes ||.
    QTest::newRow("a nested sum inside a concatenation")
        << "Select 地址1 + Convert(varchar, 流水号 + 1) From 楼表"
        << "Select 地址1 || substr(CAST(流水号 + 1 AS TEXT), 1, 30) From 楼表";
}

// Like translate, but the dialect is given kinds() instead of a list of date-time columns.
void TestDialect::translateWithKinds() {
    QFETCH(QString, tsql);
    QFETCH(QString, sqlite);
    QCOMPARE(desk::makeDialect(Engine::Sqlite, kinds())->statements(tsql), QStringList{sqlite});
}

// Builds the map in three passes, one per kind; 处理结束时间 is not in it, so dayRange builds its own
// map.
desk::ColumnKinds TestDialect::kinds() {
    using K = desk::ColumnKind;
    desk::ColumnKinds out;
    for (const char* c :
         {"投诉编号", "地址", "管理处", "地址1", "字1", "地址2", "字2", "文件名", "czydh", "编号"})
        out.insert(QString::fromUtf8(c), K::Text);
    for (const char* c : {"id", "流水号", "l_id"})
        out.insert(QString::fromUtf8(c), K::Number);
    for (const char* c : {"投诉时间", "处理时间", "受理时间", "接受时间"})
        out.insert(QString::fromUtf8(c), K::DateTime);
    return out;
}

// form is a fragment that the refusal's description must contain, matched without regard to case.
void TestDialect::refused_data() {
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("form");
    // Neither a nor b has a known kind, so the + is refused instead of being guessed.
    QTest::newRow("+ of operands of unknown kind") << "Select a + b From t"
                                                   << "+";
    // A text column added to a number column is refused, while two text columns are joined (see
    // translateWithKinds).
    QTest::newRow("text + number") << "Select 地址1 + 流水号 From 楼表"
                                   << "文本与数字相加";
    // Adding a number to a date-time is refused.
    QTest::newRow("date-time + number") << "Select 投诉时间 + 1 From 投诉信息"
                                        << "日期时间";
    // Convert to Char followed by + is refused, while the same join after Convert to varchar is
    // translated (see translate_data).
    QTest::newRow("padded char joined") << "Select Convert(Char, 投诉时间, 112) + '-' From 投诉信息"
                                        << "定长";
    // TOP is refused in a UNION, though it is accepted in a plain select and in a sub-select.
    QTest::newRow("top in a union") << "Select Top 1 a From t Union Select a From u"
                                    << "UNION";
    QTest::newRow("top percent") << "Select Top 10 Percent * From t"
                                 << "PERCENT";
    QTest::newRow("top with ties") << "Select Top 1 With Ties * From t Order By a"
                                   << "WITH";
    QTest::newRow("top of a variable") << "Select Top (@n) * From t"
                                       << "TOP";
    QTest::newRow("update top") << "Update Top (1) t Set a = 1"
                                << "TOP";
    // DateAdd is translated for day, week, hour and minute units, but refused for months.
    QTest::newRow("dateadd of months") << "Select DateAdd(month, 1, 投诉时间) From 投诉信息"
                                       << "MONTH";
    // A non-zero fraction of a second at a date-time column is refused; a zero fraction is dropped
    // instead.
    QTest::newRow("date-time with milliseconds")
        << "Select * From 投诉信息 Where 投诉时间 < '2026-01-05 10:00:00.500'"
        << "毫秒";
    QTest::newRow("unreadable date-time") << "Update 投诉信息 Set 处理时间 ='明天' Where ID=1"
                                          << "明天";
    // LIKE on a date-time column is refused on SQLite, while the SQL Server dialect leaves it as
    // written.
    QTest::newRow("like on a date-time") << "Select * From 投诉信息 Where 投诉时间 Like '%2026%'"
                                         << "LIKE";
    // Converting a date-time to text without a style, or with style 101, is refused; style 112 is
    // the form that translates.
    QTest::newRow("date-time to text, default style")
        << "Select Convert(varchar, 投诉时间) From 投诉信息"
        << "缺省";
    QTest::newRow("date-time to text, unknown style")
        << "Select Convert(varchar(10), 投诉时间, 101) From 投诉信息"
        << "101";
    QTest::newRow("decimal") << "Select Convert(decimal(10,2), 流水号) From 投诉信息"
                             << "DECIMAL";
    QTest::newRow("left of a date-time") << "Select Left(投诉时间, 4) From 投诉信息"
                                         << "Left";
    QTest::newRow("unknown function") << "Select DateDiff(day, 投诉时间, 处理时间) From 投诉信息"
                                      << "DateDiff";
    QTest::newRow("right") << "Select Right(地址1, 1) From 楼表 Right Join t On 1=1"
                           << "Right";
    QTest::newRow("table hint") << "Select * From 投诉信息 With (NoLock)"
                                << "NoLock";
    // UpdLock and HoldLock are dropped, but RowLock in the same hint list causes a refusal.
    QTest::newRow("lock hint other than updlock, holdlock")
        << "Select * From 投诉信息 With (UpdLock, RowLock) Where ID = 1"
        << "RowLock";
    QTest::newRow("variable") << "Select * From t Where a = @a"
                              << "@a";
    QTest::newRow("other statement") << "Create Table x (a int)"
                                     << "Create";
    // The row-count guard is translated only in front of an Insert or an Update (see split_data);
    // in front of a Delete it is refused.
    QTest::newRow("row-count guard before a delete")
        << "Update t Set a = 1 If @@ROWCOUNT > 0 Delete t Where b = 1"
        << "IF @@ROWCOUNT";
    // Only the guard "@@ROWCOUNT > 0" is translated; any other test of the row count is refused.
    QTest::newRow("row count other than the guard") << "Update t Set a = 1 If @@ROWCOUNT = 1 "
                                                       "Update u Set b = 1"
                                                    << "IF";
    // A refusal in any statement refuses the whole batch, so no statements are returned for the
    // first one either.
    QTest::newRow("refused in the second statement of a batch") << "Update t Set a = 1 Exec sp_who"
                                                                << "Exec";
}

// Any returned list counts as a failure and is shown joined by " ; "; a DbError must name the
// refused form and also carry the common phrase that SQLite does not support it.
void TestDialect::refused() {
    QFETCH(QString, tsql);
    QFETCH(QString, form);
    try {
        const QStringList sent = desk::makeDialect(Engine::Sqlite, kinds())->statements(tsql);
        QFAIL(qPrintable(QStringLiteral("sent: ") + sent.join(QLatin1String(" ; "))));
    } catch (const desk::DbError& e) {
        QVERIFY2(e.description.contains(form, Qt::CaseInsensitive), qPrintable(e.description));
        QVERIFY2(e.description.contains(QStringLiteral("SQLite 数据库不支持")),
                 qPrintable(e.description));
    }
}

// A DbError is caught and reported through QFAIL with its description, instead of leaving the test
// function.
void TestDialect::translate() {
    QFETCH(QString, tsql);
    QFETCH(QStringList, dateColumns);
    QFETCH(QString, sqlite);
    // This overload takes only a list of date-time column names, with no text or number kinds.
    const auto dialect = desk::makeDialect(Engine::Sqlite, dateColumns);
    try {
        QCOMPARE(dialect->statements(tsql), QStringList{sqlite});
    } catch (const desk::DbError& e) {
        QFAIL(qPrintable(e.description));
    }
}

// Splitting is tested on the SQLite dialect with no column kinds; statements start at statement
// keywords found outside literals and parentheses.
void TestDialect::split_data() {
    QTest::addColumn<QString>("batch");
    QTest::addColumn<QStringList>("statements");

    // The blank between the two statements is the only separator, and it is not kept in either
    // statement.
    QTest::newRow("update then insert, blanks only")
        << "Update 投诉信息 Set 处理状态='已受理', 受理时间 = '2026-01-05 10:00:00' Where "
           "投诉编号='00000001' Insert Into 投诉信息处理 (投诉编号, 顺序号) Values ('00000001', 1)"
        << QStringList{"Update 投诉信息 Set 处理状态='已受理', 受理时间 = '2026-01-05 10:00:00' "
                       "Where 投诉编号='00000001'",
                       "Insert Into 投诉信息处理 (投诉编号, 顺序号) Values ('00000001', 1)"};
    // 'Update it' is inside a literal, so it does not start a new statement.
    QTest::newRow("three statements")
        << "Update a Set x='等待 工程部 处理' Where n='1' Insert Into b (n, r) Values ('1', "
           "'Update it') Update b Set y =Null Where n='1' And 顺序号 = 1"
        << QStringList{"Update a Set x='等待 工程部 处理' Where n='1'",
                       "Insert Into b (n, r) Values ('1', 'Update it')",
                       "Update b Set y =Null Where n='1' And 顺序号 = 1"};
    // A Select that supplies the rows of an Insert stays part of that Insert.
    QTest::newRow("insert ... select is one")
        << "Insert Into t (a) Select b From u" << QStringList{"Insert Into t (a) Select b From u"};
    // After a Values list, a Select starts a new statement.
    QTest::newRow("insert ... values then select")
        << "Insert into t(a) Values(1) Select * From t"
        << QStringList{"Insert into t(a) Values(1)", "Select * From t"};
    QTest::newRow("subquery is not a statement")
        << "Select a From t Where b In (Select c From u) Order By a"
        << QStringList{"Select a From t Where b In (Select c From u) Order By a"};
    // UNION joins two selects into one statement.
    QTest::newRow("union") << "Select a From t Union Select a From u"
                           << QStringList{"Select a From t Union Select a From u"};
    // Empty statements between semicolons, and after the last one, are dropped.
    QTest::newRow("semicolons") << "Update t Set a = 1; Update t Set a = 2;;"
                                << QStringList{"Update t Set a = 1", "Update t Set a = 2"};
    // Input made only of blanks and semicolons gives an empty list.
    QTest::newRow("nothing") << " ;  " << QStringList{};
    // The guard becomes a condition on SQLite's changes(), the row count of the statement run just
    // before: Values turns into SELECT ... WHERE changes() > 0. The ')' inside the literal 'x)'
    // does not end the Values list.
    QTest::newRow("row-count guard: insert")
        << "Update t Set a = 1 Where b Is Null If @@ROWCOUNT > 0 Insert Into u (n) Values ('1', "
           "'x)')"
        << QStringList{"Update t Set a = 1 Where b Is Null",
                       "Insert Into u (n) SELECT '1', 'x)' WHERE changes() > 0"};
    // For a guarded Update, its own Where is wrapped in parentheses and ANDed with changes() > 0;
    // the word Where inside a literal is not taken as the clause.
    QTest::newRow("row-count guard: update")
        << "Update t Set a = 1 Where n='1' And b Is Null if @@rowcount > 0 Update u Set c ='Where' "
           "Where n='1'"
        << QStringList{"Update t Set a = 1 Where n='1' And b Is Null",
                       "Update u Set c ='Where' Where (n='1') AND changes() > 0"};
}

void TestDialect::split() {
    QFETCH(QString, batch);
    QFETCH(QStringList, statements);
    QCOMPARE(desk::makeDialect(Engine::Sqlite)->statements(batch), statements);
}

// Runs every statement of the batch on the fixture; gives the last one's rows as
// "a|b;c|d" (nulls as "~").
QString TestDialect::run(const QString& batch) {
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("dialect"));
    const auto dialect = desk::makeDialect(Engine::Sqlite, kinds());
    QStringList rows;
    QStringList statements;
    try {
        statements = dialect->statements(batch);
    } catch (const desk::DbError& e) {
        qWarning() << e.description;
        return QStringLiteral("refused");
    }
    // Statements run in order on one connection, which is what lets a guarded statement's
    // changes() see the statement before it.
    for (const QString& statement : statements) {
        QSqlQuery q(db);
        if (!q.exec(statement)) {
            qWarning() << statement << q.lastError().text();
            return QStringLiteral("error");
        }
        // Rows are cleared for every statement, so only the last statement's rows are returned; if
        // that statement yields no rows, the result is an empty string.
        rows.clear();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.isNull(i) ? QStringLiteral("~") : q.value(i).toString());
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows.join(QLatin1Char(';'));
}

// Each row is checked against the data that meaning() loads before the batch runs; the expected
// cells use run()'s "a|b;c|d" form.
void TestDialect::meaning_data() {
    QTest::addColumn<QString>("batch");
    QTest::addColumn<QString>("rows");

    // Trailing blanks are not counted but leading ones are, giving 2 and 4; len(Null) stays null
    // and shows as "~".
    QTest::newRow("len") << "Select len('ab  '), len('  ab'), len(Null)"
                         << "2|4|~";
    // BETWEEN keeps both bounds: midnight on Jan 1 (2), Jan 15 (3) and midnight on Feb 1 (4) are
    // in, while Dec 31 23:59 (1) and Feb 1 00:00:01 (5) are out.
    QTest::newRow("day range by style 102, inclusive bounds")
        << "Select 投诉编号 From 投诉信息 Where 投诉时间 BETWEEN CONVERT(DATETIME, '2026-1-01', "
           "102) AND CONVERT(DATETIME, '2026-2-1', 102) Order By 投诉编号"
        << "00000002;00000003;00000004";
    // Only the January days match, giving ids 2 and 3.
    QTest::newRow("day range by style 112")
        << "Select 投诉编号 From 投诉信息 WHERE (CONVERT(Char,投诉信息.投诉时间,112) BETWEEN "
           "'20260101' and '20260131') Order By 投诉编号"
        << "00000002;00000003";
    // Both Feb 1 rows match, the midnight one (4) and the one at one second past (5), because the
    // day alone is compared.
    QTest::newRow("style 112 into char(8)")
        << "Select 投诉编号 From 投诉信息 Where Convert(char(8),投诉时间,112) Between '20260201' "
           "And '20260201' Order By 投诉编号"
        << "00000004;00000005";
    // len ordering puts '2' before '10', and then 地址2 '1' before '2'; null parts of L_ID 2 add
    // nothing; 管理处 '01' leaves out L_ID 4.
    QTest::newRow("address of a building, nulls as empty, natural order")
        << "select (case when [地址1] is not null then [地址1] else '' end) + (case when [字1] is "
           "not null then [字1] else '' end) + (case when [地址2] is not null then [地址2] else "
           "'' end) + (case when [字2] is not null then [字2] else '' end) as DZ,L_ID FROM 楼表 "
           "where  管理处='01'ORDER BY len(地址1),地址1,len(地址2),地址2"
        << "2栋|2;10栋1单元|3;10栋2单元|1";
    // The fixture's columns are ID and CZYDH, and the query writes them as id, CzyDH, Id and
    // czydh.
    QTest::newRow("identifiers in any letter case")
        << "Select id, CzyDH, 文件名 From 投诉资料 Where Id = 1 And czydh = 'E01'"
        << "1|E01|a.txt";
    // N'东区''3' matches the stored text 东区'3.
    QTest::newRow("N literal with a quote")
        << "Select 投诉编号 From 投诉信息 Where 地址 = N'东区''3'"
        << "00000003";
    // The largest 流水号 in the fixture is 5, so the result is 6.
    QTest::newRow("next serial") << "Select Max(流水号)+1 as LSH From 投诉信息"
                                 << "6";
    // Five rows minus the deleted one leaves 4.
    QTest::newRow("delete without from, then count")
        << "Delete 投诉信息 Where 投诉编号='00000001' Select count(*) From 投诉信息"
        << "4";
    // The typed date is stored as '2026-01-05 00:00:00' because 处理时间 is a date-time column in
    // kinds(), and the day comparison then finds it.
    QTest::newRow("typed reply date found by its day")
        << "Update 投诉信息 Set 处理时间 ='2026/1/5' Where 投诉编号='00000003' Select 投诉编号, "
           "处理时间 From 投诉信息 Where Convert(char(8),处理时间,112) Between '20260105' And "
           "'20260105'"
        << "00000003|2026-01-05 00:00:00";
    // The guarded statement runs only when the one before it changed rows: the first
    // acceptance writes its step, the second finds the complaint accepted and writes none.
    QTest::newRow("row-count guard, guarded insert runs once")
        << "Update 投诉信息 Set 处理时间 = '2026-01-05' Where 投诉编号='00000002' And 处理时间 Is "
           "Null If @@ROWCOUNT > 0 Insert Into 投诉资料 (文件名, CZYDH) Values ('step', '1') "
           "Update 投诉信息 Set 处理时间 = '2026-01-06' Where 投诉编号='00000002' And 处理时间 Is "
           "Null If @@ROWCOUNT > 0 Insert Into 投诉资料 (文件名, CZYDH) Values ('step', '2') "
           "Select 文件名, CZYDH From 投诉资料 Where 文件名 = 'step'"
        << "step|1";
    // 管理处 '01' has three 楼表 rows, so the first guard lets 'x' be written; '09' has none, so 'y' is
    // never written, though the guarded Update covers two rows.
    QTest::newRow("row-count guard, guarded update over several rows")
        << "Update 楼表 Set 字1 = '幢' Where 管理处 = '01' If @@ROWCOUNT > 0 Update 投诉信息 Set "
           "地址 = 'x' Where 投诉编号 In ('00000001', '00000002') Update 楼表 Set 字1 = '幢' "
           "Where 管理处 = '09' If @@ROWCOUNT > 0 Update 投诉信息 Set 地址 = 'y' Where 投诉编号 In "
           "('00000001', '00000002') Select 投诉编号, 地址 From 投诉信息 Where 地址 In ('x', 'y') "
           "Order By 投诉编号"
        << "00000001|x;00000002|x";
    QTest::newRow("top") << "Select top 2 投诉编号 From 投诉信息 Order By 投诉编号"
                         << "00000001;00000002";
    // For L_ID 2 the texts are joined as '2栋'; both null parts pass through isnull as '', so the
    // second cell is an empty string, not "~".
    QTest::newRow("text columns joined, not added")
        << "Select 地址1 + 字1, isnull(地址2,'') + isnull(字2,'') From 楼表 Where L_ID = 2"
        << "2栋|";
    // The two latest 投诉时间 values are rows 5 and 4, and the outer Order By lists them in ascending
    // order.
    QTest::newRow("top in a sub-select")
        << "Select 投诉编号 From 投诉信息 Where 投诉编号 In (Select Top 2 投诉编号 From 投诉信息 "
           "Order By 投诉时间 Desc) Order By 投诉编号"
        << "00000004;00000005";
    // One day before Feb 1 is 2026-01-31 00:00:00, and only rows 4 and 5 are at or after it.
    QTest::newRow("dateadd of a literal, in a comparison")
        << "Select 投诉编号 From 投诉信息 Where 投诉时间 >= DateAdd(day, -1, '2026-2-1') "
           "Order By 投诉编号"
        << "00000004;00000005";
    // Row 3 is at 2026-01-15 10:00: two hours later is 12:00, one week later is Jan 22, and the
    // null 处理时间 stays null.
    QTest::newRow("dateadd of a column")
        << "Select DateAdd(hh, 2, 投诉时间), DateAdd(week, 1, 投诉时间), DateAdd(mi, -1, 处理时间) "
           "From 投诉信息 Where 投诉编号 = '00000003'"
        << "2026-01-15 12:00:00|2026-01-22 10:00:00|~";
    // Row 3: the first 7 characters of '00000003' are '0000000', and the first character of 东区'3
    // is 东.
    QTest::newRow("left") << "Select Left(投诉编号, 7), Left(地址, 1) From 投诉信息 Where ID = 3"
                          << "0000000|东";
    // The '.000' is dropped, so the text equals the stored '2026-02-01 00:00:01'.
    QTest::newRow("date-time with a zero fraction")
        << "Select 投诉编号 From 投诉信息 Where 投诉时间 = '2026-02-01 00:00:01.000'"
        << "00000005";
    // '2026-1-1' is padded to match row 2's midnight, and '2026/2/1 0:00:01' matches row 5.
    QTest::newRow("date-times in IN")
        << "Select 投诉编号 From 投诉信息 Where 投诉时间 In ('2026-1-1', '2026/2/1 0:00:01') "
           "Order By 投诉编号"
        << "00000002;00000005";
    // !< 4 becomes >= 4, giving 4 and 5.
    QTest::newRow("!<") << "Select 流水号 From 投诉信息 Where 流水号 !< 4 Order By 1"
                        << "4;5";
    // 地址1 is Text in kinds(), so + '号' joins the two texts and gives '7号'.
    QTest::newRow("insert without into")
        << "Insert 楼表 (L_ID, 管理处, 地址1) Values (9, '03', '7') Select 地址1 + '号' From 楼表 "
           "Where 管理处 = '03'"
        << "7号";
    // An insert checked by its own statement: the second finds the first one's row.
    QTest::newRow("insert unless present, under lock hints")
        << "Insert Into 投诉资料 (文件名, CZYDH) Select 'b.txt', 'E02' Where Not Exists (Select * "
           "From 投诉资料 With (UpdLock, HoldLock) Where Upper(CZYDH) = Upper('e02')) "
           "Insert Into 投诉资料 (文件名, CZYDH) Select 'c.txt', 'e02' Where Not Exists (Select * "
           "From 投诉资料 With (HoldLock) Where Upper(CZYDH) = Upper('e02')); "
           "Select ID, 文件名, CZYDH From 投诉资料 Order By ID"
        << "1|a.txt|E01;2|b.txt|E02";
}

// Each data row gets a fresh in-memory database under the name run() looks up, so writes made by
// one batch never reach another row.
void TestDialect::meaning() {
    QFETCH(QString, batch);
    QFETCH(QString, rows);
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dialect"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        // The 投诉信息 times sit on the edges of the month ranges: a minute before the year's end,
        // midnight on Jan 1, midnight on Feb 1 and one second after it.
        const QStringList fixture = {
            "CREATE TABLE 投诉信息 (ID INTEGER PRIMARY KEY, 投诉编号 TEXT, 流水号 INTEGER, "
            "投诉时间 DATETIME, 处理时间 DATETIME, 地址 TEXT)",
            "INSERT INTO 投诉信息 VALUES (1, '00000001', 1, '2025-12-31 23:59:00', NULL, NULL)",
            "INSERT INTO 投诉信息 VALUES (2, '00000002', 2, '2026-01-01 00:00:00', NULL, '')",
            "INSERT INTO 投诉信息 VALUES (3, '00000003', 3, '2026-01-15 10:00:00', NULL, "
            "'东区''3')",
            "INSERT INTO 投诉信息 VALUES (4, '00000004', 4, '2026-02-01 00:00:00', NULL, NULL)",
            "INSERT INTO 投诉信息 VALUES (5, '00000005', 5, '2026-02-01 00:00:01', NULL, NULL)",
            "CREATE TABLE 楼表 (L_ID INTEGER PRIMARY KEY, 管理处 TEXT, 地址1 TEXT, 字1 TEXT, "
            "地址2 TEXT, 字2 TEXT)",
            "INSERT INTO 楼表 VALUES (1, '01', '10', '栋', '2', '单元')",
            "INSERT INTO 楼表 VALUES (2, '01', '2', '栋', NULL, NULL)",
            "INSERT INTO 楼表 VALUES (3, '01', '10', '栋', '1', '单元')",
            "INSERT INTO 楼表 VALUES (4, '02', '1', '栋', NULL, NULL)",
            "CREATE TABLE 投诉资料 (ID INTEGER PRIMARY KEY, 文件名 TEXT, CZYDH TEXT)",
            "INSERT INTO 投诉资料 VALUES (1, 'a.txt', 'E01')",
        };
        QSqlQuery q(db);
        for (const QString& s : fixture)
            QVERIFY2(q.exec(s), qPrintable(q.lastError().text()));
        // run() opens its own handle to the same named connection, so it sees the fixture loaded
        // just above.
        QCOMPARE(run(batch), rows);
    }
    // Called after the block has closed, so no QSqlDatabase or QSqlQuery handle to the connection
    // is still alive when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("dialect"));
}

// A day range by style 112 becomes a range of the column itself (which an index serves)
// with the same rows: nulls, midnight on either side, the last second of a day, a day stored
// alone. Forms it does not cover keep the strftime() comparison, and their meaning.
void TestDialect::dayRange_data() {
    // condition is appended after Where; ranged states whether the output has lost every strftime
    // call; ids is the expected ID list joined by ';'.
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("ranged");
    QTest::addColumn<QString>("ids");
    // The table-qualified style 112 conversion that most rows use.
    const QString c = QStringLiteral("CONVERT(Char,投诉信息处理.处理结束时间,112)");
    // Feb 1 to Feb 3 keeps midnight (3), the bare day (4), a fractional time (5) and the last
    // second of Feb 3 (6); it drops the null (1), Jan 31 23:59:59 (2) and Feb 4 midnight (7).
    QTest::newRow("three days") << c + " BETWEEN '20260201' and '20260203'" << true
                                << "3;4;5;6";
    QTest::newRow("one day") << c + " BETWEEN '20260201' and '20260201'" << true << "3;4";
    // The day after Dec 31 falls in the next year, and the range still keeps only row 8.
    QTest::newRow("last day of a year") << c + " Between '20261231' And '20261231'" << true
                                        << "8";
    // An N prefix on a bound does not stop the rewrite into a range.
    QTest::newRow("over the year's end") << c + " Between '20261231' And N'20270101'" << true
                                         << "8;9";
    // Reversed bounds stay ranged and match nothing.
    QTest::newRow("first day after the last") << c + " BETWEEN '20260203' and '20260201'"
                                              << true << "";
    QTest::newRow("char(8), no table, in brackets, another condition after")
        << "(Convert(char(8),处理结束时间,112) Between '20260201' And '20260201') And ID <> 3"
        << true << "4";
    // The Or keeps row 1 along with Feb 4 (7); the index check below is skipped for conditions
    // that contain " Or ".
    QTest::newRow("or around it")
        << "ID = 1 Or Convert(char(8),处理结束时间,112) Between '20260204' And '20260204'" << true
        << "1;7";
    // NOT BETWEEN keeps its strftime form; the null row is still left out, because NOT BETWEEN on
    // a null is not true.
    QTest::newRow("not between keeps its form") << c + " NOT BETWEEN '20260201' and '20260203'"
                                                << false << "2;7;8;9";
    // char(6) cuts the text to 'YYYYMM', so the whole of February matches (3 to 7), and the form
    // is not rewritten.
    QTest::newRow("char(6) cuts the day") << "Convert(char(6),处理结束时间,112) Between '202602' "
                                             "And '202602'"
                                          << false << "3;4;5;6;7";
    // 20260230 is not a real day, so the form is kept; the lower bound is above the upper one, so
    // nothing matches.
    QTest::newRow("not a day") << c + " BETWEEN '20260230' and '20260203'" << false << "";
    // Style 23 is not rewritten, yet it still finds both rows of Feb 1.
    QTest::newRow("another style") << "Convert(char(10),处理结束时间,23) Between '2026-02-01' And "
                                      "'2026-02-01'"
                                   << false << "3;4";
}

void TestDialect::dayRange() {
    QFETCH(QString, condition);
    QFETCH(bool, ranged);
    QFETCH(QString, ids);
    // Only the column under test and id are given kinds here, not the wider map from kinds().
    desk::ColumnKinds columns;
    columns.insert(QStringLiteral("处理结束时间"), desk::ColumnKind::DateTime);
    columns.insert(QStringLiteral("id"), desk::ColumnKind::Number);
    const QStringList statements = desk::makeDialect(Engine::Sqlite, columns)
                                       ->statements("Select ID From 投诉信息处理 Where " +
                                                    condition + " Order By ID");
    // The condition must not split the statement.
    QCOMPARE(statements.size(), 1);
    QCOMPARE(!statements.first().contains(QStringLiteral("strftime")), ranged);
    QStringList found;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dayrange"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE 投诉信息处理 (ID INTEGER PRIMARY KEY, 处理结束时间 DATETIME)"));
        QVERIFY(q.exec("CREATE INDEX IX_end ON 投诉信息处理 (处理结束时间)"));
        // The stored forms are mixed on purpose: a bare day (4), a fraction of a second (5), last
        // seconds and midnights around each bound.
        QVERIFY(q.exec("INSERT INTO 投诉信息处理 VALUES (1, NULL), (2, '2026-01-31 23:59:59'), "
                       "(3, '2026-02-01 00:00:00'), (4, '2026-02-01'), "
                       "(5, '2026-02-02 12:00:00.500'), (6, '2026-02-03 23:59:59'), "
                       "(7, '2026-02-04 00:00:00'), (8, '2026-12-31 23:59:59'), "
                       "(9, '2027-01-01 00:00:00')"));
        QVERIFY2(q.exec(statements.first()), qPrintable(q.lastError().text()));
        while (q.next())
            found << q.value(0).toString();
        // In SQLite's EXPLAIN QUERY PLAN output, column 3 is the detail text, where the name of an
        // index in use appears.
        if (ranged) {
            // The point of the range: the index on the column serves it.
            QVERIFY(q.exec("EXPLAIN QUERY PLAN " + statements.first()));
            QString plan;
            while (q.next())
                plan += q.value(3).toString() + QLatin1Char('\n');
            QVERIFY2(plan.contains(QStringLiteral("IX_end")) || ids.isEmpty() ||
                         condition.contains(QStringLiteral(" Or ")),
                     qPrintable(plan));
        }
    }
    // Removed after the block, once q and db are gone; the comparison comes last, so a mismatch
    // still leaves no connection behind.
    QSqlDatabase::removeDatabase(QStringLiteral("dayrange"));
    QCOMPARE(found.join(QLatin1Char(';')), ids);
}

// Builds a main that runs every test slot without a GUI application.
QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
