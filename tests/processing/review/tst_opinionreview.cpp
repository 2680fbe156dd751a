// The opinion review window and its store on a small history of steps.

#include "../processingfixture.h"
#include "data/connection.h"
#include "platform/activation.h"
#include "processing/review/opinionreviewwindow.h"
#include "processing/review/reviewstore.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// 00000001 was only accepted; 00000002 went from the desk to the repairman (closed by a
// former holder, with a transfer reason as opinion), on to the head of engineering (open),
// to a vacant patrol post (open), and once to a department that no longer exists. Steps
// are stored out of order.
QStringList history() {
    // 孙八, the handler of step 2, is absent from 员工档案, and D9, used by step 5, is absent from the
    // organisation.
    return {
        ProcessingDb::complaint(QStringLiteral("00000001"), QStringLiteral("已受理")),
        ProcessingDb::complaint(QStringLiteral("00000002"), QStringLiteral("等待 保安部 处理")),
        ProcessingDb::step(QStringLiteral("00000001"), 1, QStringLiteral("D1"),
                           QStringLiteral("1")),
        ProcessingDb::step(QStringLiteral("00000002"), 3, QStringLiteral("D2"),
                           QStringLiteral("4")),
        ProcessingDb::step(QStringLiteral("00000002"), 1, QStringLiteral("D1"),
                           QStringLiteral("1")),
        ProcessingDb::step(QStringLiteral("00000002"), 2, QStringLiteral("D2"), QStringLiteral("3"),
                           QStringLiteral("2024-05-11 08:00:00"), QStringLiteral("孙八"),
                           QStringLiteral("需主管复核"), QStringLiteral("楼上水管破裂")),
        ProcessingDb::step(QStringLiteral("00000002"), 4, QStringLiteral("D3"),
                           QStringLiteral("A5")),
        ProcessingDb::step(QStringLiteral("00000002"), 5, QStringLiteral("D9"),
                           QStringLiteral("3")),
    };
}

QStringList lineTexts(const QVector<review::StepLine>& lines) {
    QStringList out;
    for (const auto& l : lines)
        out << l.text;
    return out;
}

// Looks up the stored ID of one step, which the review store and list items use in place of number
// and sequence.
qint32 stepId(const QString& number, int seq) {
    return Connection::SharedConnection()
        .query(QStringLiteral("Select ID From 投诉信息处理 Where 投诉编号='%1' And 顺序号=%2")
                   .arg(number)
                   .arg(seq))
        .value(0, 0)
        .toInt();
}

} // namespace

class TestOpinionReview : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a new seam and database, because one test adds a step and another drops a
    // table.
    void init() {
        m_seam = std::make_unique<FakeSeam>();
        m_db = std::make_unique<ProcessingDb>();
        QVERIFY(m_db->create(history()));
    }
    // The database goes before the seam, in reverse order of creation.
    void cleanup() {
        m_db.reset();
        m_seam.reset();
    }

    void stepLines_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("accepted only") << "00000001" << QStringList{"客服中心 接待员 [张三]"};
        // handler of a closed step, holder of an open one, nothing for a vacant post; the
        // step of the unknown department is left out; step order, not storage order
        QTest::newRow("whole history")
            << "00000002"
            << QStringList{"客服中心 接待员 [张三]", "工程部 维修员 [孙八]",
                           "工程部 工程主管 [赵六]", "保安部 夜班组 巡逻岗 []"};
        QTest::newRow("no steps") << "00000009" << QStringList{};
        // A number containing a quote matches nothing, so the list is empty.
        QTest::newRow("quote in number") << "0000'2" << QStringList{};
    }
    void stepLines() {
        QFETCH(QString, number);
        QFETCH(QStringList, lines);
        QCOMPARE(lineTexts(review::ReviewStore().steps(number)), lines);
    }

    void stepTexts_data() {
        QTest::addColumn<int>("seq");
        QTest::addColumn<QString>("investigation");
        QTest::addColumn<QString>("opinion");
        // The closed step's investigation and opinion come straight from its stored columns.
        QTest::newRow("transferred step: reason as opinion") << 2 << "楼上水管破裂"
                                                             << "需主管复核";
        QTest::newRow("open step: nothing yet") << 3 << ""
                                                << "";
    }
    void stepTexts() {
        QFETCH(int, seq);
        QFETCH(QString, investigation);
        QFETCH(QString, opinion);
        const review::StepTexts texts =
            review::ReviewStore().stepTexts(stepId(QStringLiteral("00000002"), seq));
        QCOMPARE(texts.investigation, investigation);
        QCOMPARE(texts.opinion, opinion);
    }

    // Choosing a line shows its texts; activation rebuilds the list from the database and
    // drops the chosen line.
    void windowShowsChosenStepAndRebuilds() {
        OpinionReviewWindow window;
        window.setComplaintNumber(QStringLiteral("00000002"));
        window.show();
        auto* list = window.findChild<QListWidget*>(QStringLiteral("List1"));
        auto* chosen = window.findChild<QLabel*>(QStringLiteral("Label1(3)"));
        auto* investigation = window.findChild<QPlainTextEdit*>(QStringLiteral("Text1(0)"));
        auto* opinion = window.findChild<QPlainTextEdit*>(QStringLiteral("Text1(1)"));
        QVERIFY(list && chosen && investigation && opinion);
        // Four lines: five steps minus the one under the unknown department.
        QCOMPARE(list->count(), 4);
        QVERIFY(chosen->text().isEmpty());

        // Lines are in step order, so item 1 is step 2, the closed repairman step.
        const QRect line = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        QCOMPARE(chosen->text(), QStringLiteral("工程部 维修员 [孙八]"));
        QCOMPARE(investigation->toPlainText(), QStringLiteral("楼上水管破裂"));
        QCOMPARE(opinion->toPlainText(), QStringLiteral("需主管复核"));
        // Each line keeps its step ID in UserRole, which is how a click finds its texts.
        QCOMPARE(list->item(1)->data(Qt::UserRole).toInt(), stepId(QStringLiteral("00000002"), 2));

        // Adds an open step 6 at the desk's head post. It should appear only after activation, as
        // a fifth line holding the holder's name.
        m_db->run({ProcessingDb::step(QStringLiteral("00000002"), 6, QStringLiteral("D1"),
                                      QStringLiteral("2"))});
        Platform::sendChildActivated(&window);
        QCOMPARE(list->count(), 5);
        QCOMPARE(list->item(4)->text(), QStringLiteral("客服中心 主管 [李四]"));
        QVERIFY(chosen->text().isEmpty());
        QVERIFY(investigation->toPlainText().isEmpty());
        QVERIFY(list->selectedItems().isEmpty());
        QVERIFY(m_seam->messages.isEmpty());
    }

    // The caller's entry point: modal, centred over the caller's main window, filled.
    void showForComplaintIsModalAndCentred() {
        QWidget main;
        // The window's frame centre must fall within 2 pixels of this geometry's centre.
        main.setGeometry(100, 80, 1400, 900);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        bool seen = false;
        // showForComplaint blocks in a modal loop, so the checks run from a zero-delay timer
        // inside that loop. Clicking Command1 closes the window; without it the test would not
        // return. QVERIFY here returns from the lambda only, and seen shows it ran to the end.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<OpinionReviewWindow*>(QApplication::activeModalWidget());
            QVERIFY(window);
            seen = true;
            QCOMPARE(window->objectName(), QStringLiteral("frm投诉阅处意见浏览"));
            QCOMPARE(window->windowTitle(), QStringLiteral("投诉阅处意见浏览"));
            // 00000001 has a single step, so there is one line.
            QCOMPARE(window->findChild<QListWidget*>(QStringLiteral("List1"))->count(), 1);
            const QPoint centre = window->frameGeometry().center();
            QVERIFY(qAbs(centre.x() - main.geometry().center().x()) <= 2);
            QVERIFY(qAbs(centre.y() - main.geometry().center().y()) <= 2);
            window->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        });
        OpinionReviewWindow::showForComplaint(&main, QStringLiteral("00000001"));
        QVERIFY(seen);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A failing read is reported; the window stays open and usable.
    void failedReadIsReported() {
        OpinionReviewWindow window;
        window.setComplaintNumber(QStringLiteral("00000002"));
        // The table is dropped before show, and the test expects the read to happen when the
        // window is shown and to fail there.
        m_db->run({QStringLiteral("DROP TABLE 员工档案")});
        window.show();
        QCOMPARE(m_seam->messages.size(), 1);
        // A single error message whose text starts with the error-number prefix.
        QVERIFY(m_seam->messages.first().text.startsWith(QStringLiteral("错误号：")));
        QVERIFY(window.isVisible());
    }

private:
    // Held by pointer so init and cleanup can rebuild both for every test function.
    std::unique_ptr<FakeSeam> m_seam;
    std::unique_ptr<ProcessingDb> m_db;
};

QTEST_MAIN(TestOpinionReview)
#include "tst_opinionreview.moc"
