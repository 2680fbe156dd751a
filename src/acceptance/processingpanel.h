#pragma once
// The processing panel (Picture5): the complaint open for reply, its investigation, every
// file of the complaint, the answer with its method, date and the complainant's
// satisfaction, and the buttons to dispatch, review and finish.

#include "acceptancestore.h"
#include "controls/panelwidgets.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace attachments {
class AttachmentPanel;
}

namespace acceptance {

class ProcessingPanel : public controls::FloatingPanel {
    Q_OBJECT
public:
    explicit ProcessingPanel(QWidget* parent);

    // The complaint open in the panel (the tag of Label3).
    QString complaintNumber() const;
    void setComplaintNumber(const QString& number);
    // Where the panel was opened from: "2" the in-process list, "3" the processed list.
    QString openedFrom() const { return m_openedFrom; }
    void setOpenedFrom(const QString& mark) { m_openedFrom = mark; }

    void setStatusLine(const QString& text);
    QString statusLine() const;
    // "处理完成", "转呈其他领导阅处", "阅处情况查阅".
    void setButtons(bool done, bool dispatch, bool review);

    void setReplyMethods(const QStringList& methods);
    // Shows the complaint's record. A complaint not replied to yet opens with the
    // satisfaction box unticked and enabled; a replied one shows its answer, disabled.
    void load(const ProcessingRecord& record);
    // The panel's texts as a reply (the handler's name left to the caller).
    ReplyDraft replyDraft() const;
    QString investigation() const;

    QLineEdit* replyDateBox() const { return m_replyDate; }
    QPushButton* dateButton() const { return m_dateButton; }
    attachments::AttachmentPanel* attachments() const { return m_attachments; }

signals:
    void detailsClicked();  // Label3 "投诉详情"
    void reviewClicked();   // Command4
    void dispatchClicked(); // Command2
    void doneClicked();     // Command1
    void dateClicked();     // Command7(2)
    void closeClicked();    // Image2(1)

private:
    QLabel* m_status = nullptr;                 // Label1(2)
    controls::PressLabel* m_details = nullptr;  // Label3
    QPlainTextEdit* m_investigation = nullptr;  // Text2(0)
    QPlainTextEdit* m_answer = nullptr;         // Text3(0)
    QComboBox* m_method = nullptr;              // Combo1
    QLineEdit* m_replyDate = nullptr;           // Text6(2)
    QPushButton* m_dateButton = nullptr;        // Command7(2)
    QCheckBox* m_satisfied = nullptr;           // Check1
    QPlainTextEdit* m_reason = nullptr;         // Text3(1)
    QPushButton* m_review = nullptr;            // Command4
    QPushButton* m_dispatch = nullptr;          // Command2
    QPushButton* m_done = nullptr;              // Command1
    QPushButton* m_deleteFile = nullptr;        // Command10(1)
    attachments::AttachmentPanel* m_attachments = nullptr;
    QString m_openedFrom;
};

} // namespace acceptance
