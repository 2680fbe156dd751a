#pragma once
// The dispatch panel (Picture6): the reason, and the department and position chosen in the
// organisation tree and the department's position list.

#include "acceptancestore.h"
#include "controls/panelwidgets.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace picker {
class DepartmentPicker;
}

namespace acceptance {

class DispatchPanel : public controls::FloatingPanel {
    Q_OBJECT
public:
    explicit DispatchPanel(QWidget* parent);

    // Reads the departments into the tree (once, when the window loads). Throws
    // desk::DbError.
    void buildTree();
    // Empties the reason and the two choices; hides the tree and the list.
    void clearChoice();
    DispatchDraft draft(const QString& number, const QString& investigation) const;

    QTreeWidget* tree() const { return m_tree; }
    QListWidget* positions() const { return m_list; }
    picker::DepartmentPicker* picker() const { return m_picker; }

signals:
    void confirmClicked(); // Command12(0)

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeDropDowns();

    QPlainTextEdit* m_reason = nullptr;   // Text2(1)
    QLineEdit* m_department = nullptr;    // Text2(2)
    QLineEdit* m_position = nullptr;      // Text2(3)
    QPushButton* m_treeToggle = nullptr;  // Command3(0)
    QPushButton* m_listToggle = nullptr;  // Command3(1)
    QTreeWidget* m_tree = nullptr;        // TreeView1
    QListWidget* m_list = nullptr;        // List1
    picker::DepartmentPicker* m_picker = nullptr;
};

} // namespace acceptance
