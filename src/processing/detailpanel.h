#pragma once
// The detail panel (Picture3): the opened complaint's particulars, read-only, and the files
// the complainant supplied.

#include "controls/panelwidgets.h"
#include "data/complaintlistrow.h"

class QLineEdit;
class QPlainTextEdit;

namespace attachments {
class AttachmentPanel;
}
namespace controls {
class FlexGrid;
}

namespace processing {

class DetailPanel : public controls::FloatingPanel {
    Q_OBJECT
public:
    explicit DetailPanel(QWidget* parent = nullptr);

    // Fills the particulars from a list row and the heading line; lists the complainant's
    // files.
    void showComplaint(const desk::ComplaintListRow& row, const QString& heading);
    // The complaint shown (Text1(0)).
    QString complaintNumber() const;
    void 资料列表();
    attachments::AttachmentPanel* attachments() const { return m_attachments; }

signals:
    void closeClicked();

private:
    QLineEdit* m_fields[10] = {};          // Text1(0) to Text1(9); Text1(7) is m_content
    QPlainTextEdit* m_content = nullptr;   // Text1(7)
    QLabel* m_heading = nullptr;           // Label1(18)
    controls::FlexGrid* m_files = nullptr; // MSFlexGrid4
    attachments::AttachmentPanel* m_attachments = nullptr;
};

} // namespace processing
