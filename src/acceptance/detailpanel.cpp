/*
 * Builds a draggable floating panel that shows one complaint read-only: nine line edits and a
 * content box in a grid, the complainant's files, an origin line and the accept button, whose
 * click leaves the panel only as acceptClicked. field and setField reach the boxes by index and
 * send index 7 to the content box, not to a line edit. The file list calls number() each time it
 * needs the complaint, so it uses whatever field 0 holds at that moment. The close icon only hides
 * the panel.
 */
#include "detailpanel.h"

#include "attachments/attachmentpanel.h"
#include "controls/flexgrid.h"
#include "controls/twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace acceptance {

using controls::fieldLabel;

DetailPanel::DetailPanel(QWidget* parent) : controls::FloatingPanel(parent) {
    setObjectName(QStringLiteral("Picture3"));
    setDraggable(true);
    resize(controls::twipsToPixelsX(9600), controls::twipsToPixelsY(6400));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 8);
    auto* close = controls::PressLabel::closeIcon(this, QStringLiteral("Image2(0)"));
    outer->addWidget(controls::titleStrip(QStringLiteral("投诉内容"), close, this));
    connect(close, &controls::PressLabel::clicked, this, &QWidget::hide);

    auto* body = new QGridLayout;
    body->setContentsMargins(10, 6, 10, 0);
    body->setHorizontalSpacing(6);
    body->setVerticalSpacing(6);
    outer->addLayout(body, 1);

    // Index 7 gets no line edit, so m_fields[7] stays null; field and setField handle 7 before
    // they touch m_fields.
    for (int i = 0; i < 10; ++i) {
        if (i == 7)
            continue;
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        m_fields[i]->setReadOnly(true);
    }
    // number() returns this placeholder until setField(0, ...) replaces it.
    m_fields[0]->setText(QStringLiteral("<保存时自动生成编号>"));
    // A complaint time is read whole.
    m_fields[3]->setMinimumWidth(
        m_fields[3]->fontMetrics().horizontalAdvance(QStringLiteral("2024-05-14 09:30:00")) + 16);
    m_content = new QPlainTextEdit(this);
    m_content->setObjectName(QStringLiteral("Text1(7)"));
    m_content->setReadOnly(true);

    // number, category, channel; complainant, address, telephone; content; time, office,
    // receiver.
    const struct {
        int index;
        const char* label;
        int row, col;
    } places[] = {{0, "编号", 0, 0},     {1, "投诉类别", 0, 2}, {2, "投诉方式", 0, 4},
                  {4, "投诉人", 1, 0},   {5, "地址", 1, 2},     {6, "联系电话", 1, 4},
                  {3, "投诉时间", 3, 0}, {8, "对应项目", 3, 2}, {9, "接待人", 3, 4}};
    // Each label goes in column col and its box in col + 1, so labels take columns 0, 2 and 4 and
    // boxes 1, 3 and 5; rows 2, 4 and 5 are left for the content, the files and the bottom line.
    for (const auto& p : places) {
        body->addWidget(fieldLabel(QString::fromUtf8(p.label), this), p.row, p.col);
        body->addWidget(m_fields[p.index], p.row, p.col + 1);
    }
    body->addWidget(fieldLabel(QStringLiteral("投诉内容"), this), 2, 0, Qt::AlignRight | Qt::AlignTop);
    body->addWidget(m_content, 2, 1, 1, 5);
    body->setRowStretch(2, 1);

    body->addWidget(fieldLabel(QStringLiteral("投诉资料"), this), 4, 0, Qt::AlignRight | Qt::AlignTop);
    auto* grid = new controls::FlexGrid(this);
    grid->setObjectName(QStringLiteral("MSFlexGrid4"));
    grid->setMinimumHeight(controls::twipsToPixelsY(1300));
    body->addWidget(grid, 4, 1, 1, 5);
    // No add or delete button is passed, and the file list reads the complaint number through
    // number().
    m_attachments = new attachments::AttachmentPanel(
        grid, nullptr, nullptr, [this] { return number(); },
        attachments::AttachmentConfig::complainantReadOnly(), this);

    m_origin = new QLabel(this);
    m_origin->setObjectName(QStringLiteral("Label1(18)"));
    QPalette pal = m_origin->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 192));
    m_origin->setPalette(pal);
    m_accept = controls::commandButton(QStringLiteral("Command8"), QStringLiteral("受理"), this);
    m_accept->setMinimumWidth(controls::twipsToPixelsX(1200));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_origin, 1);
    bottom->addWidget(m_accept);
    body->addLayout(bottom, 5, 0, 1, 6);
    // Only the box columns stretch, the middle one twice as much as the other two, so the labels
    // keep their width.
    body->setColumnStretch(3, 2);
    body->setColumnStretch(1, 1);
    body->setColumnStretch(5, 1);
    connect(m_accept, &QPushButton::clicked, this, &DetailPanel::acceptClicked);
}

QString DetailPanel::field(int index) const {
    if (index == 7)
        return m_content->toPlainText();
    // An index outside 0 to 9 gives an empty string instead of reading past the array.
    return index >= 0 && index < 10 ? m_fields[index]->text() : QString();
}

// Index 7 goes to the content box; an index outside 0 to 9 changes nothing.
void DetailPanel::setField(int index, const QString& text) {
    if (index == 7)
        m_content->setPlainText(text);
    else if (index >= 0 && index < 10)
        m_fields[index]->setText(text);
}

void DetailPanel::setOrigin(const QString& text) {
    m_origin->setText(text);
}

QString DetailPanel::origin() const {
    return m_origin->text();
}

void DetailPanel::setAcceptVisible(bool on) {
    m_accept->setVisible(on);
}

} // namespace acceptance
