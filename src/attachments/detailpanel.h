#pragma once
// The detail panel (Picture3) of the acceptance and processing windows: one complaint's
// particulars, read-only, the files the complainant supplied, an origin or heading line
// (Label1(18)) and, for the acceptance desk's pending list, the accept button.

#include "controls/panelwidgets.h"
#include "data/complaintlistrow.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace attachments {

class AttachmentPanel;

class DetailPanel : public controls::FloatingPanel {
    Q_OBJECT
public:
    // `title`: the panel's title; `withAccept`: the accept button "受理" (Command8).
    DetailPanel(const QString& title, bool withAccept, QWidget* parent);

    // Text1(0) to Text1(9): number, category, channel, time, complainant, address,
    // telephone, content, office, receiver.
    QString field(int index) const;
    void setField(int index, const QString& text);
    QString number() const { return field(0); }
    // Fills the particulars from a list row, sets the line above them and lists the
    // complainant's files.
    void showComplaint(const desk::ComplaintListRow& row, const QString& line);
    void setOrigin(const QString& text);
    QString origin() const;
    void setAcceptVisible(bool on);
    QPushButton* acceptButton() const { return m_accept; }
    AttachmentPanel* attachments() const { return m_attachments; }
    void 资料列表();

signals:
    void acceptClicked();

private:
    QLineEdit* m_fields[10] = {}; // Text1(7) is the content box
    QPlainTextEdit* m_content = nullptr;
    QLabel* m_origin = nullptr;
    QPushButton* m_accept = nullptr;
    AttachmentPanel* m_attachments = nullptr;
};

} // namespace attachments
