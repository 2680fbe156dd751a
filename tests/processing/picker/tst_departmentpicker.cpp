// The picker over a host's widgets: a click on a node lists the positions, a click on a line
// fills the position box; the buttons show the tree and the list.

#include "../../common/fakeseam.h"
#include "pickerfixture.h"
#include "processing/picker/departmentpicker.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

class TestDepartmentPicker : public QObject {
    Q_OBJECT
private slots:
    // Built once for all test functions; create opens the file as the shared connection that the
    // picker reads.
    void initTestCase() { QVERIFY(m_db.create()); }

    void clickNodeThenLine() {
        FakeSeam seam;
        QWidget host;
        // Parented to host so they are destroyed with it; the picker only works on these widgets
        // and does not own them.
        auto* tree = new QTreeWidget(&host);
        auto* list = new QListWidget(&host);
        auto* departmentBox = new QLineEdit(&host);
        auto* positionBox = new QLineEdit(&host);
        auto* treeButton = new QPushButton(&host);
        auto* listButton = new QPushButton(&host);
        tree->setGeometry(0, 0, 300, 200);
        // Tree and list share one area. The list starts hidden, and the picker switches between
        // the two.
        list->setGeometry(0, 0, 300, 200);
        list->hide();
        picker::DepartmentPicker picker(tree, list, departmentBox, positionBox, treeButton,
                                        listButton);
        QSignalSpy departmentSpy(&picker, &picker::DepartmentPicker::departmentChosen);
        QSignalSpy positionSpy(&picker, &picker::DepartmentPicker::positionChosen);
        host.resize(320, 260);
        host.show();
        // Mouse clicks only reach items once the window is exposed and the viewports are laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        picker.buildTree();
        // Two roots: D1, which has no parent row, and D9, whose parent is null. D3 has ended and
        // D2 sits under D1.
        QCOMPARE(tree->topLevelItemCount(), 2);
        QTreeWidgetItem* node = picker::findDepartmentNode(tree, "D1");
        QVERIFY(node);
        QCOMPARE(node->text(0), QStringLiteral("D1 客服中心"));
        // A child node keeps its department code in UserRole with a leading '$'.
        QCOMPARE(node->child(0)->data(0, Qt::UserRole).toString(), QStringLiteral("$D2"));

        // Pre-filled to prove that choosing a department clears the position box.
        positionBox->setText("old");
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(node).center());
        QCOMPARE(departmentBox->text(), QStringLiteral("D1 客服中心"));
        QCOMPARE(positionBox->text(), QString());
        // Three lines: the ended position 14 is left out, and the head, 12, comes first.
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QStringLiteral("12 主管 [李四]"));
        QVERIFY(list->isVisible());
        QVERIFY(tree->isHidden());
        QCOMPARE(departmentSpy.count(), 1);

        QListWidgetItem* line = list->findItems("13 夜班 []", Qt::MatchExactly).value(0);
        QVERIFY(line);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(line).center());
        QCOMPARE(positionBox->text(), QStringLiteral("13 夜班 []"));
        QVERIFY(list->isHidden());
        // The signal carries the whole line, not just the code.
        QCOMPARE(positionSpy.value(0).value(0).toString(), QStringLiteral("13 夜班 []"));

        // The tree button shows the tree and hides the list; the list button toggles the list.
        treeButton->click();
        QVERIFY(tree->isVisible());
        listButton->click();
        QVERIFY(list->isVisible());
        listButton->click();
        QVERIFY(list->isHidden());
        treeButton->click();
        QVERIFY(tree->isHidden());
        QVERIFY(seam.messages.isEmpty());
    }

private:
    PickerDb m_db;
};

QTEST_MAIN(TestDepartmentPicker)
#include "tst_departmentpicker.moc"
