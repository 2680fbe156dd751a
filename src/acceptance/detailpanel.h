#pragma once
// The detail panel (Picture3): one complaint read-only, its complainant's files, the origin
// line and the accept button.

#include "controls/panelwidgets.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace attachments {
class AttachmentPanel;
}

namespace acceptance {

class DetailPanel : public controls::FloatingPanel {
    Q_OBJECT
public:
    explicit DetailPanel(QWidget* parent);

    // Text1(0) to Text1(9): number, category, channel, time, complainant, address,
    // telephone, content, office, receiver.
    QString field(int index) const;
    void setField(int index, const QString& text);
    QString number() const { return field(0); }
    void setOrigin(const QString& text);
    QString origin() const;
    void setAcceptVisible(bool on);
    attachments::AttachmentPanel* attachments() const { return m_attachments; }
    QPushButton* acceptButton() const { return m_accept; }

signals:
    void acceptClicked();

private:
    QLineEdit* m_fields[10] = {}; // index 7 is the content box below
    QPlainTextEdit* m_content = nullptr;
    QLabel* m_origin = nullptr;
    QPushButton* m_accept = nullptr;
    attachments::AttachmentPanel* m_attachments = nullptr;
};

} // namespace acceptance
