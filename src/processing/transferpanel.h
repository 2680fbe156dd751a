#pragma once
// The transfer panel (Picture6): the reason, and the department and position chosen in the
// department tree and position list of the picker.

#include "controls/panelwidgets.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace picker {
class DepartmentPicker;
}

namespace processing {

class TransferPanel : public controls::FloatingPanel {
    Q_OBJECT
public:
    explicit TransferPanel(QWidget* parent = nullptr);

    // Reads the departments into the tree; once, at the window's load. Throws desk::DbError.
    void buildTree();
    // Ready for a new transfer: the reason pre-filled, no department or position chosen,
    // tree and list hidden.
    void prepare(const QString& reason);

    QString reason() const;
    QString departmentItem() const;
    QString positionItem() const;
    picker::DepartmentPicker* picker() const { return m_picker; }

signals:
    void confirmClicked();
    void cancelClicked();

private:
    QPlainTextEdit* m_reason = nullptr; // Text2(1)
    QLineEdit* m_department = nullptr;  // Text2(2)
    QLineEdit* m_position = nullptr;    // Text2(3)
    QTreeWidget* m_tree = nullptr;      // TreeView1
    QListWidget* m_list = nullptr;      // List1
    QPushButton* m_ok = nullptr;        // Command12(0)
    QPushButton* m_cancel = nullptr;    // Command12(1)
    picker::DepartmentPicker* m_picker = nullptr;
};

} // namespace processing
