#pragma once
// The panel around the department and position picker (Picture6, "转呈其他领导阅处处理"):
// the reason, the department and the position chosen in the organisation tree and the
// department's position list, 确定 and 取消. The acceptance desk dispatches through it, a
// handling department transfers through it. The tree and the list open in the place of the
// reason box, so the panel is as small as its boxes.

#include "controls/panelwidgets.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace picker {

class DepartmentPicker;

class PickerPanel : public controls::FloatingPanel {
    Q_OBJECT
public:
    // `listToggleName` is the design name of the button that shows the position list.
    PickerPanel(const QString& listToggleName, QWidget* parent);

    // Reads the departments into the tree; once, when the window loads. Throws
    // desk::DbError.
    void buildTree();
    // Ready for a new choice: the reason as given, no department or position, tree and list
    // hidden.
    void prepare(const QString& reason);
    // On (the acceptance desk): a chosen department's positions wait, hidden, until the list
    // button is pressed. Off (the default): they show at once.
    void setPositionsWaitForButton(bool on) { m_positionsWait = on; }
    // Gives the title and the labels their design names of the processing window (in the
    // acceptance window those names belong to the page labels).
    void nameLabels();

    QString reason() const;
    QString departmentItem() const;
    QString positionItem() const;

    QTreeWidget* tree() const { return m_tree; }
    QListWidget* positions() const { return m_list; }
    DepartmentPicker* picker() const { return m_picker; }

signals:
    void confirmClicked(); // Command12(0)

private:
    QPlainTextEdit* m_reason = nullptr; // Text2(1)
    QLabel* m_labels[4] = {};           // title, reason, department, position
    QLineEdit* m_department = nullptr;  // Text2(2)
    QLineEdit* m_position = nullptr;    // Text2(3)
    QTreeWidget* m_tree = nullptr;      // TreeView1
    QListWidget* m_list = nullptr;      // List1
    DepartmentPicker* m_picker = nullptr;
    bool m_positionsWait = false;
};

} // namespace picker
