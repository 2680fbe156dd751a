/*
 * Lays out a draggable floating panel that shows one complaint's ten particulars in read-only
 * boxes and its files in a grid. A placement table decides where each caption and box goes.
 * showComplaint fills the boxes in the same index order, then refreshes the file list through the
 * attachment panel. That panel was given a lambda returning the number in box 0.
 */
#include "detailpanel.h"

#include "attachments/attachmentpanel.h"
#include "controls/flexgrid.h"
#include "controls/twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using controls::PressLabel;

namespace processing {

DetailPanel::DetailPanel(QWidget* parent) : FloatingPanel(parent) {
    setObjectName(QStringLiteral("Picture3"));
    setDraggable(true);
    resize(controls::twipsToPixelsX(9600), controls::twipsToPixelsY(7400));

    auto* close = PressLabel::closeIcon(this, QStringLiteral("Image2(0)"));
    QWidget* strip = controls::titleStrip(QStringLiteral("投诉详情"), close, this);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("Label1(18)"));
    m_heading->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));

    const char* captions[] = {"编号", "投诉类别", "投诉方式", "投诉时间", "投诉人",
                              "地址", "联系电话", "投诉内容", "对应项目", "接待人"};
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    // two columns of short fields, then the address, content and files across
    const struct {
        // index picks the caption and box; row and col give the caption's cell, with the field one
        // column to its right; span is its width. For example, {5, 4, 0, 3} puts the address in
        // row 4 across columns 1 to 3.
        int index, row, col, span;
    } place[] = {{0, 0, 0, 1}, {1, 0, 2, 1}, {2, 1, 0, 1}, {3, 1, 2, 1}, {4, 2, 0, 1},
                 {6, 2, 2, 1}, {8, 3, 0, 1}, {9, 3, 2, 1}, {5, 4, 0, 3}, {7, 5, 0, 3}};
    for (const auto& p : place) {
        QWidget* field = nullptr;
        // The content is multi-line and kept in m_content, so m_fields[7] stays null.
        if (p.index == 7) {
            m_content = new QPlainTextEdit(this);
            m_content->setReadOnly(true);
            m_content->setObjectName(QStringLiteral("Text1(7)"));
            field = m_content;
        } else {
            auto* box = new QLineEdit(this);
            box->setReadOnly(true);
            box->setObjectName(QStringLiteral("Text1(%1)").arg(p.index));
            m_fields[p.index] = box;
            field = box;
        }
        form->addWidget(controls::fieldLabel(QString::fromUtf8(captions[p.index]), this), p.row,
                        p.col, p.index == 7 ? Qt::AlignTop | Qt::AlignRight : Qt::Alignment());
        form->addWidget(field, p.row, p.col + 1, 1, p.span);
    }
    // Placeholder until showComplaint runs; complaintNumber returns it as it stands.
    m_fields[0]->setText(QStringLiteral("<保存时自动生成编号>"));
    m_files = new controls::FlexGrid(this);
    m_files->setObjectName(QStringLiteral("MSFlexGrid4"));
    form->addWidget(controls::fieldLabel(QStringLiteral("投诉资料"), this), 6, 0,
                    Qt::AlignTop | Qt::AlignRight);
    form->addWidget(m_files, 6, 1, 1, 3);
    // Columns 1 and 3 hold the fields and take the spare width; rows 5 and 6, the content and
    // files, share the spare height.
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    form->setRowStretch(5, 2);
    form->setRowStretch(6, 2);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 8);
    outer->addWidget(strip);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(10, 2, 10, 0);
    inner->addWidget(m_heading);
    inner->addLayout(form, 1);
    outer->addLayout(inner, 1);

    // The number is fetched through the lambda at each listing, so the files follow whatever box 0
    // holds at that moment.
    m_attachments = new attachments::AttachmentPanel(
        m_files, nullptr, nullptr, [this] { return complaintNumber(); },
        attachments::AttachmentConfig::complainantReadOnly(), this);
    connect(close, &PressLabel::clicked, this, &DetailPanel::closeClicked);
}

void DetailPanel::showComplaint(const desk::ComplaintListRow& row, const QString& heading) {
    const QString values[] = {row.number,      row.category, row.channel,   row.complaintTime,
                              row.complainant, row.address,  row.telephone, row.content,
                              row.officeName,  row.receiver};
    for (int i = 0; i < 10; ++i) {
        // values follows the caption order, so index i fills the box the constructor made for
        // caption i, with 7 going to the multi-line box.
        if (i == 7)
            m_content->setPlainText(values[i]);
        else
            m_fields[i]->setText(values[i]);
    }
    // Listed after the boxes are filled, since the attachment panel finds the complaint through
    // complaintNumber().
    资料列表();
    m_heading->setText(heading);
}

QString DetailPanel::complaintNumber() const {
    return m_fields[0]->text();
}

void DetailPanel::资料列表() {
    m_attachments->资料列表();
}

} // namespace processing
