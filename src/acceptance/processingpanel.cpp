/*
 * Builds the draggable processing panel. The left column holds the investigation text and its
 * files grid, whose add and delete buttons go to an AttachmentPanel. The right column holds the
 * reply, an editable method combo, the reply date with its button, the satisfied box and the
 * opinion text, with three command buttons below. The complaint number lives in the details link's
 * Tag property. load fills every box from a ProcessingRecord and replyDraft reads them back.
 * Clicks leave only as signals, and setButtons enables the three commands.
 */
#include "processingpanel.h"

#include "attachments/attachmentpanel.h"
#include "controls/flexgrid.h"
#include "controls/textlimit.h"
#include "controls/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace acceptance {

using controls::commandButton;
using controls::twipsToPixelsX;
using controls::twipsToPixelsY;

namespace {
// A caption sits at the bottom left of its cell, so it rests on the box below it.
QLabel* captionAbove(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return label;
}
} // namespace

ProcessingPanel::ProcessingPanel(QWidget* parent) : controls::FloatingPanel(parent) {
    setObjectName(QStringLiteral("Picture5"));
    setDraggable(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 8);
    auto* close = controls::PressLabel::closeIcon(this, QStringLiteral("Image2(1)"));
    outer->addWidget(controls::titleStrip(QStringLiteral("投诉处理"), close, this));
    connect(close, &controls::PressLabel::clicked, this, &ProcessingPanel::closeClicked);

    auto* body = new QGridLayout;
    body->setContentsMargins(10, 4, 10, 0);
    body->setHorizontalSpacing(10);
    body->setVerticalSpacing(4);
    outer->addLayout(body, 1);

    // status line and the link to the particulars
    m_status = new QLabel(QStringLiteral("正在处理："), this);
    m_status->setObjectName(QStringLiteral("Label1(2)"));
    QPalette pal = m_status->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0x80, 0));
    m_status->setPalette(pal);
    m_details = new controls::PressLabel(this);
    m_details->setObjectName(QStringLiteral("Label3"));
    m_details->setText(QStringLiteral("<u>投诉详情</u>"));
    m_details->setCursor(Qt::PointingHandCursor);
    pal = m_details->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_details->setPalette(pal);
    auto* top = new QHBoxLayout;
    top->addWidget(m_status, 1);
    top->addWidget(m_details);
    body->addLayout(top, 0, 0, 1, 2);

    // left column: investigation and its files
    body->addWidget(captionAbove(QStringLiteral("调查或了解到的情况"), this), 1, 0);
    m_investigation = new QPlainTextEdit(this);
    m_investigation->setObjectName(QStringLiteral("Text2(0)"));
    body->addWidget(m_investigation, 2, 0);
    body->addWidget(captionAbove(QStringLiteral("调查或处理资料"), this), 3, 0);
    auto* grid = new controls::FlexGrid(this);
    grid->setObjectName(QStringLiteral("MSFlexGrid5"));
    // The files grid spans rows 4 to 6, beside the satisfied box, the opinion caption and the
    // opinion box.
    body->addWidget(grid, 4, 0, 3, 1);
    auto* add = commandButton(QStringLiteral("Command10(2)"), QStringLiteral("添加资料"), this);
    auto* remove = commandButton(QStringLiteral("Command10(1)"), QStringLiteral("删除资料"), this);
    // Kept so that load can disable it each time a complaint is loaded.
    m_deleteFile = remove;
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addStretch();
    fileButtons->addWidget(add);
    fileButtons->addWidget(remove);
    body->addLayout(fileButtons, 7, 0);
    // The attachment panel gets the add and delete buttons and reads the complaint number through
    // complaintNumber each time it needs it.
    m_attachments = new attachments::AttachmentPanel(
        grid, add, remove, [this] { return complaintNumber(); },
        attachments::AttachmentConfig::investigation(), this);
    // The layout's captions are padded with blanks for width; centred in a narrow column
    // the blanks alone would show.
    for (int c = 0; c < grid->cols(); ++c)
        if (QTableWidgetItem* header = grid->horizontalHeaderItem(c))
            header->setText(header->text().trimmed());

    // right column: the reply
    body->addWidget(captionAbove(QStringLiteral("答复内容"), this), 1, 1);
    m_answer = new QPlainTextEdit(this);
    m_answer->setObjectName(QStringLiteral("Text3(0)"));
    body->addWidget(m_answer, 2, 1);
    auto* how = new QHBoxLayout;
    how->setSpacing(4); // a label apart from its box
    how->addWidget(new QLabel(QStringLiteral("答复方式"), this));
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("Combo1"));
    m_method->setEditable(true);
    // Free text is a method too: what is typed stays as typed, even the start of a listed one.
    m_method->setCompleter(nullptr);
    controls::limitTyping(m_method->lineEdit(), 50);
    m_method->setMinimumWidth(twipsToPixelsX(1600));
    how->addWidget(m_method, 1);
    how->addSpacing(8);
    how->addWidget(new QLabel(QStringLiteral("答复时间"), this));
    m_replyDate = new QLineEdit(this);
    m_replyDate->setObjectName(QStringLiteral("Text6(2)"));
    // Wide enough for a full date and time in the sample's format, plus 16 pixels for the frame.
    m_replyDate->setFixedWidth(
        m_replyDate->fontMetrics().horizontalAdvance(QStringLiteral("2024-05-15 00:00:00")) + 16);
    how->addWidget(m_replyDate);
    m_dateButton = commandButton(QStringLiteral("Command7(2)"), QStringLiteral("…"), this);
    m_dateButton->setFixedWidth(twipsToPixelsX(330));
    how->addWidget(m_dateButton);
    body->addLayout(how, 3, 1);
    m_satisfied = new QCheckBox(QStringLiteral("投诉人对处理结果表示满意"), this);
    m_satisfied->setObjectName(QStringLiteral("Check1"));
    body->addWidget(m_satisfied, 4, 1);
    body->addWidget(captionAbove(QStringLiteral("对处理结果的意见和建议"), this), 5, 1);
    m_reason = new QPlainTextEdit(this);
    m_reason->setObjectName(QStringLiteral("Text3(1)"));
    body->addWidget(m_reason, 6, 1);

    m_review = commandButton(QStringLiteral("Command4"), QStringLiteral("阅处情况查阅"), this);
    m_dispatch = commandButton(QStringLiteral("Command2"), QStringLiteral("转呈其他领导阅处"), this);
    m_done = commandButton(QStringLiteral("Command1"), QStringLiteral("处理完成"), this);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(m_review);
    commands->addWidget(m_dispatch);
    commands->addWidget(m_done);
    body->addLayout(commands, 7, 1);
    // Extra height goes three parts to the investigation and answer row and two to the opinion
    // row; the two columns share the width equally.
    body->setRowStretch(2, 3);
    body->setRowStretch(6, 2);
    body->setColumnStretch(0, 1);
    body->setColumnStretch(1, 1);

    setDesignSize(QSize(twipsToPixelsX(11400, this), twipsToPixelsY(8400, this)));
    // On a low screen the texts and the files give up height before the panel leaves the
    // list area.
    for (QWidget* box : {static_cast<QWidget*>(m_investigation), static_cast<QWidget*>(m_answer),
                         static_cast<QWidget*>(m_reason), static_cast<QWidget*>(grid)})
        box->setMinimumHeight(fontMetrics().height() * 2 + 8);

    connect(m_details, &controls::PressLabel::clicked, this, &ProcessingPanel::detailsClicked);
    connect(m_review, &QPushButton::clicked, this, &ProcessingPanel::reviewClicked);
    connect(m_dispatch, &QPushButton::clicked, this, &ProcessingPanel::dispatchClicked);
    connect(m_done, &QPushButton::clicked, this, &ProcessingPanel::doneClicked);
    connect(m_dateButton, &QPushButton::clicked, this, &ProcessingPanel::dateClicked);
}

// Before any number is set, the Tag property is empty and this gives an empty string.
QString ProcessingPanel::complaintNumber() const {
    return m_details->property("Tag").toString();
}

void ProcessingPanel::setComplaintNumber(const QString& number) {
    m_details->setProperty("Tag", number);
}

void ProcessingPanel::setStatusLine(const QString& text) {
    m_status->setText(text);
}

QString ProcessingPanel::statusLine() const {
    return m_status->text();
}

// Each flag enables one command: done, dispatch and review.
void ProcessingPanel::setButtons(bool done, bool dispatch, bool review) {
    m_done->setEnabled(done);
    m_dispatch->setEnabled(dispatch);
    m_review->setEnabled(review);
}

// clear() also empties the edit text, so the typed method is saved first and then put back; it
// stays even when the new list lacks it.
void ProcessingPanel::setReplyMethods(const QStringList& methods) {
    const QString typed = m_method->currentText();
    m_method->clear();
    m_method->addItems(methods);
    m_method->setEditText(typed);
}

// Everything shown before is replaced; setRows(1) drops the previous complaint's files before the
// new ones are appended.
void ProcessingPanel::load(const ProcessingRecord& record) {
    m_investigation->setPlainText(record.investigation);
    controls::FlexGrid* grid = m_attachments->grid();
    grid->setRedraw(false);
    grid->setRows(1);
    for (const Attachment& a : record.attachments)
        m_attachments->appendRow(a.id, a.fileName, a.type, a.uploader);
    grid->setRedraw(true);
    m_deleteFile->setEnabled(false); // until a file is clicked
    m_answer->setPlainText(record.answer);
    m_reason->setPlainText(record.reason);
    m_method->setEditText(record.method);
    // A reply date without a time of day shows as the day alone.
    QString replied = record.replyTime;
    // " 00:00:00" is nine characters including its space, so chop(9) leaves the date part; any
    // other time is shown as stored.
    if (replied.endsWith(QLatin1String(" 00:00:00")))
        replied.chop(9);
    m_replyDate->setText(replied);
    m_satisfied->setEnabled(true);
    // The test uses the stored reply time, not the trimmed text: with no reply yet, the box is
    // unchecked and can still be ticked.
    if (record.replyTime.isEmpty()) {
        m_satisfied->setChecked(false);
        return;
    }
    // Once a reply time is stored, the recorded satisfaction is shown and the box is locked.
    m_satisfied->setChecked(record.satisfied);
    m_satisfied->setEnabled(false);
}

// The method is the combo's current text, so a typed method counts. The date is the box's text as
// shown, which may be the day alone.
ReplyDraft ProcessingPanel::replyDraft() const {
    ReplyDraft d;
    d.number = complaintNumber();
    d.investigation = m_investigation->toPlainText();
    d.answer = m_answer->toPlainText();
    d.method = m_method->currentText();
    d.replyDate = m_replyDate->text();
    d.satisfied = m_satisfied->isChecked();
    d.reason = m_reason->toPlainText();
    return d;
}

// The investigation text as it stands in the box, unsaved edits included.
QString ProcessingPanel::investigation() const {
    return m_investigation->toPlainText();
}

} // namespace acceptance
