#pragma once
// The processing panel (Picture5): the opened step's investigation and opinion, the
// complaint's investigation files, and the buttons that finish, transfer or review it.

#include "controls/panelwidgets.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace controls {
class FlexGrid;
}

namespace processing {

class ProcessingPanel : public controls::FloatingPanel {
    Q_OBJECT
public:
    explicit ProcessingPanel(QWidget* parent = nullptr);

    // The status line "正在处理：..." or "正在查看：...".
    void setStatusLine(const QString& text);
    QString statusLine() const;
    // The complaint shown (the tag of Label3).
    void setComplaintNumber(const QString& number);
    QString complaintNumber() const;
    // Processing (from the pending list) or viewing (from the completed list): the buttons
    // that change anything, and the two texts, follow.
    void setProcessing(bool processing);
    void setTexts(const QString& investigation, const QString& opinion);
    QString investigation() const;
    QString opinion() const;

    controls::FlexGrid* attachmentGrid() const { return m_files; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }

signals:
    void finishClicked();
    void transferClicked();
    void reviewClicked();
    void detailClicked();
    void closeClicked();

private:
    QLabel* m_status = nullptr;                // Label1(11)
    controls::PressLabel* m_detail = nullptr;  // Label3
    QPlainTextEdit* m_investigation = nullptr; // Text2(0)
    QPlainTextEdit* m_opinion = nullptr;       // Text3(0)
    controls::FlexGrid* m_files = nullptr;     // MSFlexGrid5
    QPushButton* m_add = nullptr;              // Command10(0)
    QPushButton* m_delete = nullptr;           // Command10(1)
    QPushButton* m_finish = nullptr;           // Command2
    QPushButton* m_transfer = nullptr;         // Command8
    QPushButton* m_review = nullptr;           // Command4
};

} // namespace processing
