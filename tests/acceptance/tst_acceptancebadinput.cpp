// Awkward texts through dispatch and reply on a real database file: stored and read back
// exactly; a reply method longer than its column refused before anything is written.

#include "acceptance/acceptancestore.h"
#include "acceptancefixture.h"

using namespace acceptance;
using acceptancetest::complaint;

namespace {
// accept is given both times: kAt becomes the complaint's acceptance time and kLater the opening
// time of step 1, one second apart so the two columns can be told apart.
const QDateTime kAt(QDate(2024, 5, 15), QTime(10, 7, 42));
const QDateTime kLater(QDate(2024, 5, 15), QTime(10, 7, 43));
} // namespace

class TestAcceptanceBadInput : public QObject {
    Q_OBJECT

private slots:
    // Every row starts from a new database file holding one accepted complaint of D1, so the
    // desk's step 1 already exists for dispatch and reply to write into.
    void init() {
        m_db = std::make_unique<acceptancetest::AcceptanceDb>();
        QVERIFY(m_db->create({complaint("00000001", "D1", "微信")}));
        QVERIFY(m_store.accept("00000001", "D1", "1", kAt, kLater).ok());
    }
    void cleanup() { m_db.reset(); }

    // Texts that must be written and read back unchanged: quotes, LIKE wildcards, a comment marker
    // followed by a second statement, mixed line breaks and characters stored as surrogate pairs
    // in a QString.
    void awkwardTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QStringLiteral("O'Brien 说\"漏水\" ''");
        QTest::newRow("wildcards") << QStringLiteral("100% _满意_ [A-Z]");
        QTest::newRow("comment and end of statement")
            << QStringLiteral("a -- b; Update 投诉信息 Set 处理状态='x';");
        QTest::newRow("line breaks") << QStringLiteral("第一行\n第二行\r\n\t第三行");
        QTest::newRow("outside the BMP") << QStringLiteral("😀 𠀀𠀁 张𠀀");
    }
    void awkwardTexts() {
        QFETCH(QString, text);
        // The same text serves as the dispatch reason, read back from step 2, and as the desk's
        // investigation, read back from step 1.
        DispatchDraft dispatch{"00000001", text, "D2 工程 维修部", "3 维修员 [王五]", text};
        dispatch.seen = m_store.seenNow("00000001");
        QVERIFY(m_store.dispatch(dispatch, kLater).ok());
        QCOMPARE(value("Select 转呈原因 From 投诉信息处理 Where 顺序号 = 2"), text);
        QCOMPARE(value("Select 调查情况 From 投诉信息处理 Where 顺序号 = 1"), text);

        // The department finishes; the reply's method is limited to 50, so it takes the
        // text's first 50.
        Connection::SharedConnection().execute(
            "Update 投诉信息处理 Set 处理结束时间='2024-05-15 12:00:00' Where 顺序号 = 2");
        Connection::SharedConnection().execute(
            "Update 投诉信息 Set 处理状态='处理完成，等待答复'");
        // Every row's text is shorter than 50 UTF-16 units, so the method here equals the whole
        // text.
        const QString method = text.left(50);
        ReplyDraft reply{"00000001", text, text + "。", method, "2024-05-16", false, text, "张三"};
        reply.seen = m_store.seenNow("00000001");
        QVERIFY(m_store.reply(reply).ok());
        const ProcessingRecord record = m_store.processingRecord("00000001");
        QCOMPARE(record.investigation, text);
        QCOMPARE(record.answer, text + "。");
        QCOMPARE(record.method, method);
        QCOMPARE(record.reason, text);
    }

    // Exactly 50 characters is accepted. With 51, against a fresh database where the complaint is
    // accepted but not yet replied, the reply is refused, and status, method and step 1's end time
    // stay untouched.
    void methodTooLong() {
        ReplyDraft longest{"00000001", "查", "答", QString(50, QChar(u'电')), "2024-05-16", true,
                           "", "张三"};
        longest.seen = m_store.seenNow("00000001");
        QCOMPARE(m_store.reply(longest).outcome, Outcome::Done);
        QVERIFY(m_db->create({complaint("00000001", "D1", "微信")}));
        QVERIFY(m_store.accept("00000001", "D1", "1", kAt, kLater).ok());
        const Result r = m_store.reply(
            {"00000001", "查", "答", QString(51, QChar(u'电')), "2024-05-16", true, "", "张三"});
        QCOMPARE(r.outcome, Outcome::Refused);
        QCOMPARE(r.message, QStringLiteral("答复方式不能超过50个字"));
        QCOMPARE(m_db->rows("Select 处理状态, 答复方式 From 投诉信息"), QStringLiteral("已受理|~"));
        QCOMPARE(m_db->rows("Select 处理结束时间 From 投诉信息处理"), QStringLiteral("~"));
    }

private:
    // Returns the text of the first cell of the query's result.
    QString value(const char* sql) {
        return Connection::SharedConnection().query(QString::fromUtf8(sql)).text(0, 0);
    }

    std::unique_ptr<acceptancetest::AcceptanceDb> m_db;
    AcceptanceStore m_store;
};

QTEST_GUILESS_MAIN(TestAcceptanceBadInput)
#include "tst_acceptancebadinput.moc"
