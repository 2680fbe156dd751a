#pragma once
// The department and position picker over a window's own widgets: a tree of the active
// departments, the list of a chosen department's positions, the two boxes that receive the
// choices and the two buttons that show the tree or the list.

#include "processing/picker/pickerstore.h"

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace picker {

// Fills `tree` (cleared first) with the forest: each node's text is "code name", its key
// "$" + code is kept in Qt::UserRole of column 0, the department folder icon beside it.
void fillDepartmentTree(QTreeWidget* tree, const QVector<TreeEntry>& forest);
// The node whose key is "$" + code, or nullptr.
QTreeWidgetItem* findDepartmentNode(QTreeWidget* tree, const QString& code);

class DepartmentPicker : public QObject {
    Q_OBJECT
public:
    // The widgets belong to the host window; the picker only wires them.
    DepartmentPicker(QTreeWidget* tree, QListWidget* list, QLineEdit* departmentBox,
                     QLineEdit* positionBox, QAbstractButton* treeToggle,
                     QAbstractButton* listToggle, QObject* parent = nullptr);

    // Reads the departments and fills the tree; once, when the window loads. Throws
    // desk::DbError for the host's error trap.
    void buildTree();
    // What a click on the node does: clears the position list and box, puts the node's text
    // into the department box, lists the department's positions and shows the list. A failed
    // read is shown to the operator and leaves the list empty.
    void chooseDepartment(QTreeWidgetItem* node);
    // What a click on the line does: its text into the position box, the list hidden.
    void choosePosition(QListWidgetItem* line);

signals:
    void departmentChosen(const QString& text);
    void positionChosen(const QString& text);

private:
    void toggleTree();
    void toggleList();

    QPointer<QTreeWidget> m_tree;
    QPointer<QListWidget> m_list;
    QPointer<QLineEdit> m_departmentBox;
    QPointer<QLineEdit> m_positionBox;
    PickerStore m_store;
};

} // namespace picker
