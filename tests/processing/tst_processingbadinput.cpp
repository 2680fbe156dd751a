// Awkward texts through finish and transfer on a real database file: stored and read back
// exactly by the step record.

#include "processing/processingstore.h"
#include "processingfixture.h"

#include <QtTest>

using processing::FinishDraft;
using processing::Outcome;
using processing::ProcessingStore;
using processing::TransferDraft;

namespace {
// A fixed moment for every draft, so the end time a finish or transfer writes does not depend on
// the clock.
const QDateTime kNow(QDate(2024, 5, 15), QTime(16, 20, 5));
} // namespace

class TestProcessingBadInput : public QObject {
    Q_OBJECT
private slots:
    // Rebuilt before each data row, because the previous row closed step 2: complaint 00000011
    // with the desk's step 1 (D1, position 1) and an open step 2 for position 3 of D2.
    void init() {
        m_db = std::make_unique<ProcessingDb>();
        QVERIFY(m_db->create({ProcessingDb::complaint("00000011", "等待 工程部 处理"),
                              ProcessingDb::step("00000011", 1, "D1", "1"),
                              ProcessingDb::step("00000011", 2, "D2", "3")}));
    }
    void cleanup() { m_db.reset(); }

    // Each row is text that could be misread if it were pasted into a statement: quotes, LIKE
    // wildcards, a comment marker with a statement end, mixed line breaks, and characters stored
    // as surrogate pairs.
    void awkwardTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QStringLiteral("O'Brien 说\"漏水\" ''");
        QTest::newRow("wildcards") << QStringLiteral("100% _满意_ [A-Z]");
        QTest::newRow("comment and end of statement")
            << QStringLiteral("a -- b; Delete From 投诉信息处理;");
        QTest::newRow("line breaks") << QStringLiteral("第一行\n第二行\r\n\t第三行");
        QTest::newRow("outside the BMP") << QStringLiteral("😀 𠀀𠀁 张𠀀");
    }
    void awkwardTexts() {
        QFETCH(QString, text);
        const qint32 step = stepId(2);
        // The opinion differs from the investigation by a trailing 。, so two swapped columns would
        // fail the comparisons.
        const FinishDraft d{"00000011", step, text, text + "。", "王五", kNow};
        QCOMPARE(ProcessingStore().finish(d), Outcome::Done);
        const auto record = ProcessingStore().stepRecord(step);
        QCOMPARE(record.investigation, text);
        QCOMPARE(record.opinion, text + "。");
    }
    void awkwardTransfer_data() { awkwardTexts_data(); }
    void awkwardTransfer() {
        QFETCH(QString, text);
        // The text is the reason and text + 。 is the investigation: the reason goes to the new
        // step 3, and the investigation to the closed step 2.
        const TransferDraft d{"00000011",          stepId(2),   text,   "D3 保安部 夜班组",
                              "6 安全主管 [钱七]", text + "。", "王五", kNow};
        QString said;
        QCOMPARE(ProcessingStore().transfer(d, &said), Outcome::Done);
        QCOMPARE(m_db->scalar("Select 转呈原因 From 投诉信息处理 Where 顺序号=3").toString(), text);
        QCOMPARE(ProcessingStore().stepRecord(stepId(2)).investigation, text + "。");
    }

private:
    // Returns the ID of the step with this sequence number; a missing row turns into 0 through
    // toInt on a null value.
    qint32 stepId(int seq) {
        return m_db
            ->scalar(QStringLiteral("Select ID From 投诉信息处理 Where 投诉编号='00000011' And "
                                    "顺序号=%1")
                         .arg(seq))
            .toInt();
    }
    std::unique_ptr<ProcessingDb> m_db;
};

QTEST_GUILESS_MAIN(TestProcessingBadInput)
#include "tst_processingbadinput.moc"
