/*
 * Builds the read-only detail panel of one complaint. It has a title strip with a close icon, an
 * origin line, nine single-line fields and a content box laid out in a six-column grid, the
 * complainant's attachment grid and, when asked for, an accept button. Fields are addressed by
 * index 0 to 9, and index 7 goes to the content box instead of a line edit. showComplaint fills
 * every field before it lists the attachments, because the attachment panel reads the complaint
 * number from field 0.
 */
#include "attachments/detailpanel.h"

#include "attachments/attachmentpanel.h"
#include "controls/flexgrid.h"
#include "controls/twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace attachments {

using controls::fieldLabel;

// The close icon only hides the panel, so its contents stay in place until the next showComplaint.
DetailPanel::DetailPanel(const QString& title, bool withAccept, QWidget* parent)
    : controls::FloatingPanel(parent) {
    setObjectName(QStringLiteral("Picture3"));
    setDraggable(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 8);
    auto* close = controls::PressLabel::closeIcon(this, QStringLiteral("Image2(0)"));
    outer->addWidget(controls::titleStrip(title, close, this));
    connect(close, &controls::PressLabel::clicked, this, &QWidget::hide);

    // The origin line spans all six grid columns and is shown only while it has text (see
    // setOrigin).
    m_origin = new QLabel(this);
    m_origin->setObjectName(QStringLiteral("Label1(18)"));
    QPalette pal = m_origin->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 192));
    m_origin->setPalette(pal);

    auto* body = new QGridLayout;
    body->setContentsMargins(10, 4, 10, 0);
    body->setHorizontalSpacing(6);
    body->setVerticalSpacing(6);
    body->addWidget(m_origin, 0, 0, 1, 6);
    outer->addLayout(body, 1);

    // Index 7 is skipped because the content is a QPlainTextEdit, so m_fields[7] stays null. field
    // and setField send 7 to m_content for this reason.
    for (int i = 0; i < 10; ++i) {
        if (i == 7)
            continue;
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        m_fields[i]->setReadOnly(true);
    }
    // Field 0 keeps this text until a complaint is shown, and the attachment panel reads it as the
    // complaint number.
    m_fields[0]->setText(QStringLiteral("<保存时自动生成编号>"));
    // A complaint time is read whole.
    m_fields[3]->setMinimumWidth(
        m_fields[3]->fontMetrics().horizontalAdvance(QStringLiteral("2024-05-14 09:30:00")) + 16);
    m_content = new QPlainTextEdit(this);
    m_content->setObjectName(QStringLiteral("Text1(7)"));
    m_content->setReadOnly(true);

    // number, category, channel; complainant, address, telephone; content; time, office,
    // receiver; the complainant's files.
    const struct {
        int index;
        const char* label;
        int row, col;
    } places[] = {{0, "编号", 1, 0},     {1, "投诉类别", 1, 2}, {2, "投诉方式", 1, 4},
                  {4, "投诉人", 2, 0},   {5, "地址", 2, 2},     {6, "联系电话", 2, 4},
                  {3, "投诉时间", 4, 0}, {8, "对应项目", 4, 2}, {9, "接待人", 4, 4}};
    // Each entry puts a label in an even grid column and its field in the next odd column. For
    // example, {4, "投诉人", 2, 0} gives the label (2,0) and field 4 (2,1).
    for (const auto& p : places) {
        body->addWidget(fieldLabel(QString::fromUtf8(p.label), this), p.row, p.col);
        body->addWidget(m_fields[p.index], p.row, p.col + 1);
    }
    body->addWidget(fieldLabel(QStringLiteral("投诉内容"), this), 3, 0,
                    Qt::AlignRight | Qt::AlignTop);
    body->addWidget(m_content, 3, 1, 1, 5);
    // Rows 3 (content) and 5 (attachments) share the height the panel has to spare, and the other
    // rows keep their natural height.
    body->setRowStretch(3, 1);

    body->addWidget(fieldLabel(QStringLiteral("投诉资料"), this), 5, 0,
                    Qt::AlignRight | Qt::AlignTop);
    auto* grid = new controls::FlexGrid(this);
    grid->setObjectName(QStringLiteral("MSFlexGrid4"));
    grid->setMinimumHeight(controls::twipsToPixelsY(1100, this));
    body->addWidget(grid, 5, 1, 1, 5);
    body->setRowStretch(5, 1);
    // No add or delete button is passed, so this grid can only list and open files. The lambda
    // reads field 0 at each call, so the number is the one shown at that moment.
    m_attachments = new AttachmentPanel(
        grid, nullptr, nullptr, [this] { return number(); },
        AttachmentConfig::complainantReadOnly(), this);

    if (withAccept) {
        m_accept =
            controls::commandButton(QStringLiteral("Command8"), QStringLiteral("受理"), this);
        m_accept->setMinimumWidth(controls::twipsToPixelsX(1200, this));
        auto* bottom = new QHBoxLayout;
        bottom->addStretch();
        bottom->addWidget(m_accept);
        body->addLayout(bottom, 6, 0, 1, 6);
        connect(m_accept, &QPushButton::clicked, this, &DetailPanel::acceptClicked);
    }
    // Only the field columns (1, 3, 5) stretch, and the middle one gets twice the share. Label
    // columns keep their text width.
    body->setColumnStretch(1, 1);
    body->setColumnStretch(3, 2);
    body->setColumnStretch(5, 1);
    setDesignSize(
        QSize(controls::twipsToPixelsX(9600, this), controls::twipsToPixelsY(6400, this)));
}

// An index outside 0 to 9 gives an empty string and never touches the null slot.
QString DetailPanel::field(int index) const {
    if (index == 7)
        return m_content->toPlainText();
    return index >= 0 && index < 10 ? m_fields[index]->text() : QString();
}

// An out-of-range index is ignored.
void DetailPanel::setField(int index, const QString& text) {
    if (index == 7)
        m_content->setPlainText(text);
    else if (index >= 0 && index < 10)
        m_fields[index]->setText(text);
}

// The array follows the field index order, so the complaint time goes to index 3 and the content
// to index 7.
void DetailPanel::showComplaint(const desk::ComplaintListRow& row, const QString& line) {
    const QString values[] = {row.number,      row.category, row.channel,   row.complaintTime,
                              row.complainant, row.address,  row.telephone, row.content,
                              row.officeName,  row.receiver};
    for (int i = 0; i < 10; ++i)
        setField(i, values[i]);
    setOrigin(line);
    // This runs after the fields are set, so the attachment list uses the new complaint number and
    // not the previous one.
    资料列表();
}

void DetailPanel::setOrigin(const QString& text) {
    m_origin->setText(text);
    // An empty text hides the label, so no blank line is left above the fields.
    m_origin->setVisible(!text.isEmpty());
}

QString DetailPanel::origin() const {
    return m_origin->text();
}

void DetailPanel::setAcceptVisible(bool on) {
    if (m_accept)
        m_accept->setVisible(on);
}

void DetailPanel::资料列表() {
    m_attachments->资料列表();
}

} // namespace attachments
