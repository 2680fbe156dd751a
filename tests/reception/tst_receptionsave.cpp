// Numbering and saving of the reception window on a real database file: the checks,
// the number with its probe and the race with another desk, every column, the list row.

#include "../common/fakeseam.h"
#include "reception/receptionwindow.h"
#include "receptionfixture.h"

#include "controls/flexgrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Another desk stores the number that the store's probe has just found free, `races` times.
void letAnotherDeskRace(reception::ReceptionStore& store, int races) {
    // The hook runs just before the store inserts the number its probe found. The lambda is
    // mutable, so its own copy of races counts down across the store's retries; at 0 the store's
    // insert goes ahead.
    store.setBeforeInsert([races](const QString& number) mutable {
        if (races <= 0)
            return;
        --races;
        // Goes through the shared connection, so the row lands in the same database the store
        // writes. It uses department D9 so the test can count these rows apart from this desk's D1
        // rows. The serial equals the number's numeric value, as the store's own rows do.
        Connection::SharedConnection().execute(
            QStringLiteral("INSERT INTO 投诉信息 (投诉编号, 流水号, 部门编号, 投诉人, 处理状态) "
                           "VALUES ('") +
            number + QStringLiteral("', ") + QString::number(number.toLongLong()) +
            QStringLiteral(", 'D9', '别的工作站', '尚未受理')"));
    });
}

// Only this desk's D1 complaints, newest first, so row 0 is the most recent save. Rows seeded
// under D2 or D9 are left out.
const QString Stored = QStringLiteral(
    "SELECT 投诉编号, 流水号, 部门编号, 部门名称, 管理处代号, ZH_ID, 投诉人, 地址, 联系电话, "
    "投诉类别, 投诉方式, 投诉时间, 投诉内容, 接待人, 处理状态, 受理时间, 处理时间, 撤销时间 "
    "FROM 投诉信息 WHERE 部门编号 = 'D1' ORDER BY ID DESC");

} // namespace

// init and cleanup wrap every test in begin() and end(). m_seam collects the messages the window
// shows and hands out the queued answers to its questions.
class TestReceptionSave : public QObject, public ReceptionCase<> {
    Q_OBJECT
private slots:
    void init() { begin(); }
    void cleanup() { end(); }
    void numbering_data();
    void numbering();
    void raceWithAnotherDesk_data();
    void raceWithAnotherDesk();
    void checksInOrder_data();
    void checksInOrder();
    void storedColumnsAndListRow();
    void textsStoredExactly();
    void categoryWithoutBlankStoredWhole();
    void failedStoreIsReported();
    void updateWritesBack();
    void updateChecks_data();
    void updateChecks();
    void editKeepsAnUnlistedChoice_data();
    void editKeepsAnUnlistedChoice();
    void anotherDeskFirst_data();
    void anotherDeskFirst();
    void openedAfterAnotherDesk_data();
    void openedAfterAnotherDesk();
    void updateAfterLocate();

private:
    // Creates the database with the extra statements, then shows a new window; false if either
    // step fails.
    bool open(const QStringList& extra = {});
    // A new complaint with everything the checks need.
    void fillNew();
    QPlainTextEdit* content() { return control<QPlainTextEdit>(m_window.get(), "Text1(4)"); }
    QComboBox* combo(const char* name) { return control<QComboBox>(m_window.get(), name); }
    // Command4 is the button labelled 確定 in the test data rows below. It saves a new complaint or
    // writes back an opened one.
    void clickOk() {
        QTest::mouseClick(control<QPushButton>(m_window.get(), "Command4"), Qt::LeftButton);
    }
};

bool TestReceptionSave::open(const QStringList& extra) {
    return m_db->create(extra) && show(new ReceptionWindow);
}

void TestReceptionSave::fillNew() {
    m_window->newComplaint();
    text1(1)->setText(QStringLiteral("陈先生"));
    content()->setPlainText(QStringLiteral("楼道灯坏了"));
    combo("Combo4")->setCurrentIndex(0);
    combo("Combo5")->setCurrentIndex(0);
}

// Each pair in existing is a number and its serial as SQL text, where NULL means none, stored
// under department D2. The new number starts one past the largest serial and then skips numbers
// already present in any department. In the gap row the largest serial is 4, 00000005 exists, so
// 00000006 is stored with serial 6. With only null serials the probe starts at 1, finds it taken
// and uses 2.
void TestReceptionSave::numbering_data() {
    QTest::addColumn<QStringList>("existing"); // number and serial of stored complaints
    QTest::addColumn<QString>("number");
    QTest::addColumn<qlonglong>("serial");
    QTest::newRow("empty table") << QStringList() << "00000001" << 1LL;
    QTest::newRow("gap: 00000005 taken, largest serial 4")
        << QStringList{"00000003", "3", "00000004", "4", "00000005", "NULL"} << "00000006" << 6LL;
    QTest::newRow("only rows without a serial")
        << QStringList{"00000001", "NULL"} << "00000002" << 2LL;
    QTest::newRow("nine digits") << QStringList{"123456789", "123456789"} << "123456790"
                                 << 123456790LL;
}

void TestReceptionSave::numbering() {
    QFETCH(QStringList, existing);
    QFETCH(QString, number);
    QFETCH(qlonglong, serial);
    QStringList rows;
    // The serial is inserted unquoted, so the text NULL becomes an SQL null.
    for (int i = 0; i + 1 < existing.size(); i += 2)
        rows << QStringLiteral("INSERT INTO 投诉信息 (投诉编号, 流水号, 部门编号, 处理状态) VALUES "
                               "('%1', %2, 'D2', '已受理')")
                    .arg(existing[i], existing[i + 1]);
    QVERIFY(open(rows));
    fillNew();
    clickOk();
    QCOMPARE(m_seam->texts(), QStringList());
    const desk::Recordset rs = m_db->db().query(Stored);
    QCOMPARE(rs.size(), 1);
    QCOMPARE(rs.text(0, "投诉编号"), number);
    QCOMPARE(rs.value(0, "流水号").toLongLong(), serial);
    // After saving, the number box shows its placeholder again, and column 1 of the new list row
    // carries the stored number.
    QCOMPARE(text1(5)->text(), QStringLiteral("<保存时自动生成>"));
    QCOMPARE(list()->textMatrix(list()->rows() - 1, 1), number);
}

// races is how often another desk takes the number just probed. Once: 00000001 is taken by the
// other desk, the store retries and gets 00000002. At every try the store gives up and nothing of
// this desk is stored.
void TestReceptionSave::raceWithAnotherDesk_data() {
    QTest::addColumn<int>("races");
    QTest::addColumn<QString>("number"); // empty: not stored
    QTest::newRow("once") << 1 << "00000002";
    QTest::newRow("twice") << 2 << "00000003";
    QTest::newRow("at every try") << 1000 << "";
}

void TestReceptionSave::raceWithAnotherDesk() {
    QFETCH(int, races);
    QFETCH(QString, number);
    QVERIFY(open());
    letAnotherDeskRace(m_window->store(), races);
    fillNew();
    clickOk();
    const desk::Recordset ours = m_db->db().query(Stored);
    // When every attempt is beaten there is one message saying the complaint was not saved, no D1
    // row, and the panel stays open in New mode for another try.
    if (number.isEmpty()) {
        QCOMPARE(ours.size(), 0);
        QCOMPARE(m_seam->messages.size(), 1);
        QVERIFY(m_seam->messages[0].text.contains(QStringLiteral("尚未保存")));
        QCOMPARE(m_window->entryMode(), QStringLiteral("New"));
        QVERIFY(control<QWidget>(m_window.get(), "Picture1")->isVisible());
    } else {
        QCOMPARE(m_seam->texts(), QStringList());
        QCOMPARE(ours.size(), 1);
        QCOMPARE(ours.text(0, "投诉编号"), number);
        QCOMPARE(ours.value(0, "流水号").toLongLong(), number.toLongLong());
        // Each race left one D9 row, so their count equals races.
        QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM 投诉信息 WHERE 部门编号 = 'D9'").toInt(),
                 races);
    }
}

// Every row fills what the earlier checks need and breaks the next one, so its message must be the
// only one shown. The x values sit behind a check that already fails. Messages are matched by
// their beginning because some go on with more text. Blanks alone pass as complainant and content.
void TestReceptionSave::checksInOrder_data() {
    QTest::addColumn<QString>("complainant");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("office");
    QTest::addColumn<QString>("message"); // its beginning
    QTest::newRow("nothing filled") << ""
                                    << "" << -1 << -1 << "x"
                                    << "x"
                                    << "请输入投诉人";
    QTest::newRow("no content") << "陈先生"
                                << "" << -1 << -1 << "x"
                                << "x"
                                << "请输入投诉内容";
    QTest::newRow("blanks count as content, no category") << " "
                                                          << " " << -1 << 0 << "x"
                                                          << "x"
                                                          << "请选择投诉类别！";
    QTest::newRow("no channel") << "陈先生"
                                << "漏水" << 0 << -1 << "x"
                                << "x"
                                << "请选择投诉方式！";
    QTest::newRow("time not a date-time") << "陈先生"
                                          << "漏水" << 0 << 0 << "2024-05-15 下午"
                                          << ""
                                          << "投诉时间“2024-05-15 下午”";
    QTest::newRow("no such day") << "陈先生"
                                 << "漏水" << 0 << 0 << "2024-02-30 10:00"
                                 << ""
                                 << "投诉时间";
    QTest::newRow("office without a code") << "陈先生"
                                           << "漏水" << 0 << 0 << "2024-05-15 10:07"
                                           << "翠苑小区"
                                           << "对应项目“翠苑小区”";
    // a complaint without a time would never be listed again
    QTest::newRow("empty time") << "陈先生"
                                << "漏水" << 0 << 0 << ""
                                << ""
                                << "请输入投诉时间";
    QTest::newRow("blank time") << "陈先生"
                                << "漏水" << 0 << 0 << "   "
                                << ""
                                << "请输入投诉时间";
}

void TestReceptionSave::checksInOrder() {
    QFETCH(QString, complainant);
    QFETCH(QString, text);
    QFETCH(int, category);
    QFETCH(int, channel);
    QFETCH(QString, time);
    QFETCH(QString, office);
    QFETCH(QString, message);
    QVERIFY(open());
    m_window->newComplaint();
    // text1 index 0 is the time box and 6 the office box; a combo index of -1 leaves nothing
    // chosen.
    text1(0)->setText(time);
    text1(1)->setText(complainant);
    content()->setPlainText(text);
    text1(6)->setText(office);
    combo("Combo4")->setCurrentIndex(category);
    combo("Combo5")->setCurrentIndex(channel);
    clickOk();
    // A failed check shows one message, stores nothing, keeps the New panel open and leaves the
    // list with its header row only.
    QCOMPARE(m_seam->messages.size(), 1);
    QVERIFY2(m_seam->messages[0].text.startsWith(message), qPrintable(m_seam->messages[0].text));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM 投诉信息").toInt(), 0);
    QCOMPARE(m_window->entryMode(), QStringLiteral("New"));
    QVERIFY(control<QWidget>(m_window.get(), "Picture1")->isVisible());
    QCOMPARE(list()->rows(), 1);
}

// Picks the second category and channel by their code-and-name text. Only the name part is stored,
// and the typed short time is stored in full form with seconds.
void TestReceptionSave::storedColumnsAndListRow() {
    QVERIFY(open());
    fillNew();
    combo("Combo4")->setCurrentIndex(combo("Combo4")->findText(QStringLiteral("02 环境卫生")));
    combo("Combo5")->setCurrentIndex(combo("Combo5")->findText(QStringLiteral("02 来访")));
    text1(0)->setText(QStringLiteral("2024-5-14 9:30"));
    content()->setPlainText(QString(60, QChar(0x6F0F))); // wider than the content column
    clickOk();
    QCOMPARE(m_seam->texts(), QStringList());

    const desk::Recordset rs = m_db->db().query(Stored);
    QCOMPARE(rs.size(), 1);
    QCOMPARE(rs.text(0, "部门编号"), QStringLiteral("D1"));
    QCOMPARE(rs.text(0, "部门名称"), QStringLiteral("客服中心"));
    QCOMPARE(rs.text(0, "投诉类别"), QStringLiteral("环境卫生"));
    QCOMPARE(rs.text(0, "投诉方式"), QStringLiteral("来访"));
    QCOMPARE(rs.text(0, "投诉时间"), QStringLiteral("2024-05-14 09:30:00"));
    QCOMPARE(rs.text(0, "接待人"), QStringLiteral("张三"));
    QCOMPARE(rs.text(0, "处理状态"), QStringLiteral("尚未受理"));
    // Fields never filled in must be stored as SQL null, not as empty text.
    for (const char* column :
         {"管理处代号", "ZH_ID", "地址", "联系电话", "受理时间", "处理时间", "撤销时间"})
        QVERIFY2(rs.isNull(0, QString::fromUtf8(column)), column);

    // the new list row, without a query
    controls::FlexGrid* grid = list();
    // The row is appended without rereading the database and becomes current; row 0 is the header.
    QCOMPARE(grid->rows(), 2);
    QCOMPARE(grid->row(), 1);
    // Column 0 is a running number, 14 a fixed text, and 18 the row's database ID.
    QCOMPARE(grid->textMatrix(1, 0), QStringLiteral("1"));
    QCOMPARE(grid->textMatrix(1, 1), QStringLiteral("00000001"));
    QCOMPARE(grid->textMatrix(1, 2), QStringLiteral("环境卫生"));
    QCOMPARE(grid->textMatrix(1, 5), QStringLiteral("陈先生"));
    QCOMPARE(grid->textMatrix(1, 6), QString());
    QCOMPARE(grid->textMatrix(1, 11), QStringLiteral("尚未受理"));
    QCOMPARE(grid->textMatrix(1, 14), QStringLiteral("查看"));
    QCOMPARE(grid->textMatrix(1, 18),
             m_db->scalar("SELECT ID FROM 投诉信息 WHERE 投诉编号 = '00000001'").toString());
    // A new row is tinted across every column.
    for (int c = 0; c < grid->cols(); ++c)
        QCOMPARE(grid->cellBackColor(1, c), QColor(255, 238, 228));
    // The 60-character content is wider than its column, so the new row is taller than the header.
    QVERIFY(grid->rowHeight(1) > grid->rowHeight(0));

    // After a successful save the panel closes, the entry mode clears and Command10(0) is enabled.
    QVERIFY(!control<QWidget>(m_window.get(), "Picture1")->isVisible());
    QCOMPARE(m_window->entryMode(), QString());
    QVERIFY(control<QPushButton>(m_window.get(), "Command10(0)")->isEnabled());

    // and the list read from the database shows it as well
    m_window->activate();
    QCOMPARE(grid->rows(), 2);
    QCOMPARE(grid->textMatrix(1, 1), QStringLiteral("00000001"));
    QCOMPARE(grid->textMatrix(1, 4), QStringLiteral("2024-05-14 09:30"));
}

// Quotes, an SQL fragment and mixed line endings must reach the database unchanged. Content is
// compared with what the editor returns, so any change the editor itself makes to line endings is
// not counted.
void TestReceptionSave::textsStoredExactly() {
    QVERIFY(open());
    fillNew();
    const QString who = QStringLiteral("O'Neil");
    const QString where = QStringLiteral("1栋'; DROP TABLE 投诉信息; --");
    const QString what = QStringLiteral("他说：'明天修'\n第二行\r\n第三行 \"引号\"");
    text1(1)->setText(who);
    text1(2)->setText(where);
    text1(3)->setText(QStringLiteral("0755-1234"));
    content()->setPlainText(what);
    clickOk();
    QCOMPARE(m_seam->texts(), QStringList());
    const desk::Recordset rs = m_db->db().query(Stored);
    QCOMPARE(rs.size(), 1);
    QCOMPARE(rs.text(0, "投诉人"), who);
    QCOMPARE(rs.text(0, "地址"), where);
    QCOMPARE(rs.text(0, "联系电话"), QStringLiteral("0755-1234"));
    QCOMPARE(rs.text(0, "投诉内容"), content()->toPlainText());
}

// A category with no blank has no code, so the whole item text is stored as the name.
void TestReceptionSave::categoryWithoutBlankStoredWhole() {
    QVERIFY(open());
    fillNew();
    combo("Combo4")->addItem(QStringLiteral("其他投诉"));
    combo("Combo4")->setCurrentIndex(combo("Combo4")->count() - 1);
    clickOk();
    QCOMPARE(m_db->scalar("SELECT 投诉类别 FROM 投诉信息").toString(), QStringLiteral("其他投诉"));
}

// A trigger aborting every insert makes the store fail. The window must show one titled message
// with an error number and description, keep the panel in New mode, add no list row and keep the
// typed entry.
void TestReceptionSave::failedStoreIsReported() {
    QVERIFY(open({QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 投诉信息 "
                                 "BEGIN SELECT RAISE(ABORT, '拒绝写入'); END")}));
    fillNew();
    clickOk();
    QCOMPARE(m_seam->messages.size(), 1);
    QCOMPARE(m_seam->messages[0].title, QStringLiteral("提示"));
    QVERIFY(m_seam->messages[0].text.startsWith(QStringLiteral("错误号：")));
    QVERIFY(m_seam->messages[0].text.contains(QStringLiteral("\n错误描述：")));
    QCOMPARE(m_window->entryMode(), QStringLiteral("New"));
    QVERIFY(control<QWidget>(m_window.get(), "Picture1")->isVisible());
    QCOMPARE(list()->rows(), 1);
    QCOMPARE(text1(1)->text(), QStringLiteral("陈先生"));
}

namespace {
// A not-yet-accepted complaint of this desk, number 00000007, office code G02, owner 502, seeded
// for the edit tests.
const QString StoredComplaint = QStringLiteral(
    "INSERT INTO 投诉信息 (投诉编号, 流水号, 部门编号, 部门名称, 管理处代号, ZH_ID, 投诉人, 地址, "
    "投诉类别, 投诉方式, 投诉时间, 投诉内容, 接待人, 处理状态) VALUES ('00000007', 7, 'D1', "
    "'客服中心', 'G02', 502, '林小梅', 'A座', '物业服务', '电话', '2024-05-10 09:00:00', '旧内容', "
    "'李四', '尚未受理')");
}

// Opening list row 1 fills the panel: the office box shows code and name, and the owner ID is held
// apart from the boxes.
void TestReceptionSave::updateWritesBack() {
    QVERIFY(open({StoredComplaint}));
    controls::FlexGrid* grid = list();
    QCOMPARE(grid->rows(), 2);
    grid->setRow(1);
    m_window->OpenComplaintInPanel();
    QCOMPARE(text1(6)->text(), QStringLiteral("G02 滨江花园"));
    QCOMPARE(m_window->ownerIdentifier(), QStringLiteral("502"));

    text1(6)->clear(); // an empty office leaves the stored one alone
    // An emptied address, unlike the office, is written as null.
    text1(2)->clear();
    content()->setPlainText(QStringLiteral("新内容：'加急'"));
    combo("Combo5")->setCurrentIndex(combo("Combo5")->findText(QStringLiteral("02 来访")));
    clickOk();
    QCOMPARE(m_seam->texts(), QStringList());

    const desk::Recordset rs = m_db->db().query(Stored);
    QCOMPARE(rs.size(), 1);
    QCOMPARE(rs.text(0, "管理处代号"), QStringLiteral("G02"));
    QCOMPARE(rs.value(0, "ZH_ID").toInt(), 502);
    QVERIFY(rs.isNull(0, "地址"));
    QCOMPARE(rs.text(0, "投诉内容"), QStringLiteral("新内容：'加急'"));
    QCOMPARE(rs.text(0, "投诉方式"), QStringLiteral("来访"));
    // Time, receiver and state are left as stored by an edit.
    QCOMPARE(rs.text(0, "投诉时间"), QStringLiteral("2024-05-10 09:00:00"));
    QCOMPARE(rs.text(0, "接待人"), QStringLiteral("李四"));
    QCOMPARE(rs.text(0, "处理状态"), QStringLiteral("尚未受理"));

    // The list row is updated in place: column 8 gets the new content, column 3 the channel, and
    // column 9 comes out empty.
    QCOMPARE(grid->textMatrix(1, 8), QStringLiteral("新内容：'加急'"));
    QCOMPARE(grid->textMatrix(1, 3), QStringLiteral("来访"));
    QCOMPARE(grid->textMatrix(1, 9), QString());
    // Unlike a new save, writing back leaves the panel shown while the entry mode clears.
    QVERIFY(control<QWidget>(m_window.get(), "Picture1")->isVisible());
    QCOMPARE(m_window->entryMode(), QString());

    // a complaint whose number is gone: nothing written, nothing shown
    m_db->db().execute(QStringLiteral("UPDATE 投诉信息 SET 投诉编号 = '00000099'"));
    // With its number changed underneath, the update finds no row: no message, and the list keeps
    // the earlier content.
    content()->setPlainText(QStringLiteral("再改"));
    clickOk();
    QCOMPARE(m_seam->texts(), QStringList());
    QCOMPARE(grid->textMatrix(1, 8), QStringLiteral("新内容：'加急'"));
}

// field is a text1 index, except 4, which stands for the content editor.
void TestReceptionSave::updateChecks_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("no complainant") << 1 << ""
                                    << "请输入投诉人";
    QTest::newRow("no content") << 4 << ""
                                << "请输入投诉内容";
    QTest::newRow("time not a date-time") << 0 << "上周五"
                                          << "投诉时间“上周五”";
    QTest::newRow("empty time") << 0 << ""
                                << "请输入投诉时间";
}

void TestReceptionSave::updateChecks() {
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QVERIFY(open({StoredComplaint}));
    list()->setRow(1);
    m_window->OpenComplaintInPanel();
    if (field == 4)
        content()->setPlainText(value);
    else
        text1(field)->setText(value);
    // Also changes the telephone so the test can tell that nothing was written: it must stay null
    // and the content old.
    text1(3)->setText(QStringLiteral("13700000000"));
    clickOk();
    QCOMPARE(m_seam->messages.size(), 1);
    QVERIFY(m_seam->messages[0].text.startsWith(message));
    const desk::Recordset rs = m_db->db().query(Stored);
    QVERIFY(rs.isNull(0, "联系电话"));
    QCOMPARE(rs.text(0, "投诉内容"), QStringLiteral("旧内容"));
}

// Stored values that match no combo item, including an empty category.
void TestReceptionSave::editKeepsAnUnlistedChoice_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("comboName");
    QTest::addColumn<QString>("stored");
    QTest::newRow("a renamed category") << "投诉类别"
                                        << "Combo4"
                                        << "旧类别";
    QTest::newRow("a channel of the app") << "投诉方式"
                                          << "Combo5"
                                          << "App";
    QTest::newRow("no category at all") << "投诉类别"
                                        << "Combo4"
                                        << "";
}

void TestReceptionSave::editKeepsAnUnlistedChoice() {
    QFETCH(QString, column);
    QFETCH(QString, comboName);
    QFETCH(QString, stored);
    // Overwrites one column of the seeded complaint with the row's unlisted value.
    QVERIFY(open({StoredComplaint, "UPDATE 投诉信息 SET " + column + " = '" + stored + "'"}));
    // the combo held another choice before
    combo(qPrintable(comboName))->setCurrentIndex(2);
    list()->setRow(1);
    m_window->OpenComplaintInPanel();
    QComboBox* box = combo(qPrintable(comboName));
    // Opening clears the earlier choice: no item is current and the stored text appears as
    // placeholder. Saving without touching the combo then writes the stored value back unchanged.
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->placeholderText(), stored);
    content()->setPlainText(QStringLiteral("新内容"));
    clickOk();
    QCOMPARE(m_seam->texts(), QStringList());
    QCOMPARE(m_db->scalar("SELECT " + column + " FROM 投诉信息").toString(), stored);
    QCOMPARE(m_db->scalar("SELECT 投诉内容 FROM 投诉信息").toString(), QStringLiteral("新内容"));

    // a choice the operator makes is written
    box->setCurrentIndex(0);
    clickOk();
    // A chosen item is stored as the part after its first blank.
    QCOMPARE(m_db->scalar("SELECT " + column + " FROM 投诉信息").toString(),
             box->currentText().section(' ', 1));
}

// Each row lets another desk change the complaint after it was opened here, then presses 確定
// (Command4) or 投诉作废 (Command13). An accepted complaint stays listed, a voided one leaves the
// list, and a correction is written into the panel and the row.
void TestReceptionSave::anotherDeskFirst_data() {
    QTest::addColumn<QString>("meanwhile"); // another desk, after the panel opened
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("rowsAfter"); // list rows, header included
    QTest::addColumn<QString>("content"); // stored and listed afterwards
    const QString accepted = "受理时间 = '2024-05-15 10:00:00', 处理状态 = '已受理'";
    const QString voided = "撤销时间 = '2024-05-15 10:00:00'";
    QTest::newRow("确定 after an acceptance")
        << accepted << "Command4" << "编号为00000007的投诉已被受理，不能再修改。" << 2 << "旧内容";
    QTest::newRow("投诉作废 after an acceptance")
        << accepted << "Command13" << "编号为00000007的投诉已被受理，不能作废！" << 2 << "旧内容";
    QTest::newRow("确定 after a void")
        << voided << "Command4" << "编号为00000007的投诉已由其他工作站作废，不能再修改。" << 1
        << "旧内容";
    QTest::newRow("投诉作废 after a void")
        << voided << "Command13" << "编号为00000007的投诉已由其他工作站作废。" << 1 << "旧内容";
    QTest::newRow("确定 after a correction")
        << "投诉内容 = '他人改过'" << "Command4"
        << "编号为00000007的投诉已由其他工作站修改，您的修改没有保存。现在显示的是修改后的内容，"
           "请核对后重新修改。"
        << 2 << "他人改过";
}

void TestReceptionSave::anotherDeskFirst() {
    QFETCH(QString, meanwhile);
    QFETCH(QString, button);
    QFETCH(QString, message);
    QFETCH(int, rowsAfter);
    QFETCH(QString, content);
    QVERIFY(open({StoredComplaint}));
    list()->setRow(1);
    m_window->OpenComplaintInPanel();
    // The void time is read before and after the other desk's change so the later check can tell
    // this desk's void wrote nothing.
    const QString voidedBefore = m_db->scalar("SELECT 撤销时间 FROM 投诉信息").toString();
    m_db->db().execute("UPDATE 投诉信息 SET " + meanwhile);
    const QString voidedMeanwhile = m_db->scalar("SELECT 撤销时间 FROM 投诉信息").toString();
    QVERIFY(voidedBefore.isEmpty());
    this->content()->setPlainText(QStringLiteral("改动"));
    // Queues a yes for the confirmation that the void button asks for.
    m_seam->answers.enqueue(true); // the void's question
    QTest::mouseClick(control<QPushButton>(m_window.get(), qPrintable(button)), Qt::LeftButton);
    QCOMPARE(m_seam->texts(), QStringList{message});
    // nothing of this desk written: the content and the void are the other desk's
    const desk::Recordset rs = m_db->db().query(Stored);
    QCOMPARE(rs.text(0, "投诉内容"), content);
    QCOMPARE(m_db->scalar("SELECT 撤销时间 FROM 投诉信息").toString(), voidedMeanwhile);
    // the list shows the complaint as it is now
    QCOMPARE(list()->rows(), rowsAfter);
    if (rowsAfter > 1) {
        QCOMPARE(list()->textMatrix(1, 11), rs.text(0, "处理状态"));
        QCOMPARE(list()->textMatrix(1, 8), content);
    }
    if (content == QLatin1String("他人改过")) {
        // the panel shows the correction, and a second 确定 writes over it knowingly
        QCOMPARE(this->content()->toPlainText(), content);
        this->content()->setPlainText(QStringLiteral("核对后再改"));
        clickOk();
        // The total stays at one message, so writing over the correction once it is shown adds no
        // further warning.
        QCOMPARE(m_seam->texts().size(), 1);
        QCOMPARE(m_db->db().query(Stored).text(0, "投诉内容"), QStringLiteral("核对后再改"));
    }
}

// Here the other desk acts after the list was read but before the panel opens. A void is reported,
// drops the row and keeps the panel closed. A correction opens silently with the new content and
// address.
void TestReceptionSave::openedAfterAnotherDesk_data() {
    QTest::addColumn<QString>("meanwhile"); // another desk, after the list was read
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("panelShown");
    QTest::addColumn<QString>("content"); // in the panel and the row
    QTest::newRow("voided") << "撤销时间 = '2024-05-15 10:00:00'"
                            << QStringList{"编号为00000007的投诉已由其他工作站作废。"} << false
                            << "";
    QTest::newRow("corrected") << "投诉内容 = '他人改过', 地址 = 'B座'" << QStringList{} << true
                               << "他人改过";
}

void TestReceptionSave::openedAfterAnotherDesk() {
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, messages);
    QFETCH(bool, panelShown);
    QFETCH(QString, content);
    QVERIFY(open({StoredComplaint}));
    m_db->db().execute("UPDATE 投诉信息 SET " + meanwhile);
    list()->setRow(1);
    m_window->OpenComplaintInPanel();
    QCOMPARE(m_seam->texts(), messages);
    QCOMPARE(control<QWidget>(m_window.get(), "Picture1")->isVisible(), panelShown);
    if (!panelShown) {
        QCOMPARE(list()->rows(), 1); // the voided complaint has left the list
        return;
    }
    // Panel and list row both show the values now stored.
    QCOMPARE(this->content()->toPlainText(), content);
    QCOMPARE(text1(2)->text(), QStringLiteral("B座"));
    QCOMPARE(list()->textMatrix(1, 8), content);
    // written back over the correction it shows
    this->content()->setPlainText(QStringLiteral("再改"));
    // Writing back over a correction already shown gives no message and replaces the content.
    clickOk();
    QCOMPARE(m_seam->texts(), messages);
    QCOMPARE(m_db->db().query(Stored).text(0, "投诉内容"), QStringLiteral("再改"));
}

// Two complaints: 00000007 and a copy stored as 00000008 with another complainant, listed as rows
// 1 and 2.
void TestReceptionSave::updateAfterLocate() {
    QVERIFY(open({StoredComplaint, QString(StoredComplaint)
                                       .replace("'00000007', 7", "'00000008', 8")
                                       .replace("林小梅", "王大力")}));
    list()->setRow(1);
    m_window->OpenComplaintInPanel();
    QCOMPARE(text1(5)->text(), QStringLiteral("00000007"));
    // 定位 moves the current row to the other complaint while the panel stays open
    control<QLineEdit>(m_window.get(), "Text2")->setText(QStringLiteral("王大力"));
    QTest::mouseClick(control<QPushButton>(m_window.get(), "Command11"), Qt::LeftButton);
    QCOMPARE(list()->row(), 2);
    content()->setPlainText(QStringLiteral("新内容"));
    // The save still writes to the complaint in the panel and its row 1, not to the now-current
    // row 2.
    clickOk();
    QCOMPARE(m_seam->texts(), QStringList());
    QCOMPARE(list()->textMatrix(1, 8), QStringLiteral("新内容"));
    QCOMPARE(list()->textMatrix(2, 8), QStringLiteral("旧内容"));
    QCOMPARE(list()->textMatrix(2, 5), QStringLiteral("王大力"));
}

QTEST_MAIN(TestReceptionSave)
#include "tst_receptionsave.moc"
