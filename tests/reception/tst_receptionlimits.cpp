// Awkward input in the reception window: entry boxes stop at their column's length, a
// looked-up address longer than its column is refused on saving with the field named and
// can be shortened, and awkward texts are shown back in the list exactly as typed.

#include "../common/fakeseam.h"
#include "reception/listcolumns.h"
#include "reception/receptionwindow.h"
#include "receptionfixture.h"

#include "controls/flexgrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace reception::listcol;

class TestReceptionLimits : public QObject, public ReceptionCase<> {
    Q_OBJECT
private slots:
    void init() { begin(); }
    void cleanup() { end(); }

    // Each row names an entry box by its index in text1 and the character limit that box must
    // enforce on typing.
    void typingStopsAtTheColumn_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("length");
        QTest::newRow("complainant") << 1 << 50;
        QTest::newRow("address") << 2 << 200;
        QTest::newRow("telephone") << 3 << 50;
    }
    void typingStopsAtTheColumn() {
        QFETCH(int, box);
        QFETCH(int, length);
        QVERIFY(m_db->create() && show(new ReceptionWindow));
        m_window->newComplaint();
        // Clears first so any text put there by newComplaint cannot count toward the limit.
        text1(box)->clear();
        // Types three characters more than the limit, e.g. 53 keystrokes into the complainant box.
        // Only the first 50 may land, so the surplus shows that the box refuses extra keys rather
        // than that typing stopped early.
        QTest::keyClicks(text1(box), QString(length + 3, QLatin1Char('8')));
        QCOMPARE(text1(box)->text(), QString(length, QLatin1Char('8')));
    }

    void lookedUpAddressTooLong() {
        QVERIFY(m_db->create());
        // Four address parts of 50 characters each. The check below needs the looked-up address to
        // be longer than the 200 that typing allows.
        const QString part(50, QChar(u'路'));
        // Writes the long parts into every row of the building table, so whichever entry the
        // lookup shows carries them.
        m_db->db().execute(QStringLiteral("UPDATE 楼表 SET 地址1='%1', 地址2='%1', 地址3='%1', "
                                          "地址4='%1'")
                               .arg(part));
        QVERIFY(show(new ReceptionWindow));
        m_window->newComplaint();
        // Command1 opens the lookup tree. The two emitted clicks pick the first building and then
        // its first child, which fills the address box by lookup instead of by typing.
        QTest::mouseClick(ctl<QPushButton>("Command1"), Qt::LeftButton);
        auto* tree = ctl<QTreeWidget>("TreeView1");
        QTreeWidgetItem* building = tree->topLevelItem(0);
        // Emitting itemClicked runs the window's handlers without needing the items' positions on
        // screen.
        emit tree->itemClicked(building, 0);
        emit tree->itemClicked(building->child(0), 0);
        const QString address = text1(2)->text();
        QVERIFY2(address.size() > 200, qPrintable(address));
        ctl<QPlainTextEdit>("Text1(4)")->setPlainText(QStringLiteral("门禁坏了"));
        ctl<QComboBox>("Combo4")->setCurrentIndex(0);
        ctl<QComboBox>("Combo5")->setCurrentIndex(0);

        // Saving must fail with exactly one message naming the address field and must store no
        // row. The box keeps the full text so the clerk can edit it.
        QVERIFY(!m_window->SaveData());
        QCOMPARE(m_seam->texts(), QStringList{QStringLiteral("地址不能超过200个字")});
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM 投诉信息")).toInt(), 0);
        QCOMPARE(text1(2)->text(), address); // nothing lost; the clerk shortens it

        text1(2)->setFocus();
        // Moves the cursor to the end without selecting, so each Backspace removes the last
        // character. The loop presses it address.size() - 200 times.
        text1(2)->end(false);
        for (int i = address.size(); i > 200; --i)
            QTest::keyClick(text1(2), Qt::Key_Backspace);
        QCOMPARE(text1(2)->text(), address.left(200));
        // Forgets the first save's message so the next check sees only what the second save
        // reports.
        m_seam->messages.clear();
        QVERIFY(m_window->SaveData());
        QCOMPARE(m_seam->texts(), QStringList());
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT 地址 FROM 投诉信息")).toString(),
                 address.left(200));
    }

    // Rows mix SQL quote characters, LIKE wildcards, comment and statement marks, and characters
    // outside the Basic Multilingual Plane that take two UTF-16 units each.
    void awkwardTextsShownBack_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QStringLiteral("O'Brien 说\"漏水\"");
        QTest::newRow("wildcards and marks") << QStringLiteral("100% _a_ [b] -- c;");
        QTest::newRow("outside the BMP") << QStringLiteral("😀 𠀀张");
    }
    void awkwardTextsShownBack() {
        QFETCH(QString, text);
        QVERIFY(m_db->create() && show(new ReceptionWindow));
        m_window->newComplaint();
        text1(1)->setText(text);
        text1(2)->setText(text);
        // The content holds two copies joined by a newline, so the list cell is expected to keep
        // the line break as well.
        ctl<QPlainTextEdit>("Text1(4)")->setPlainText(text + "\n" + text);
        ctl<QComboBox>("Combo4")->setCurrentIndex(0);
        ctl<QComboBox>("Combo5")->setCurrentIndex(0);
        QVERIFY(m_window->SaveData());
        QCOMPARE(m_seam->texts(), QStringList());
        // Reads the saved complaint from the last list row, where the save is expected to append
        // it.
        const int row = list()->rows() - 1;
        QCOMPARE(list()->textMatrix(row, ColComplainant), text);
        QCOMPARE(list()->textMatrix(row, ColAddress), text);
        QCOMPARE(list()->textMatrix(row, ColContent), text + "\n" + text);
    }
};

QTEST_MAIN(TestReceptionLimits)
#include "tst_receptionlimits.moc"
