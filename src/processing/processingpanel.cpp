/*
 * Builds the processing panel's widgets, gives each the design name it is known by, and lays them
 * out from top to bottom: a title strip with a close icon, a status line beside an underlined
 * detail link, the investigation and opinion texts, the files grid with its add and delete
 * buttons, and the command row. Clicks on the close icon, the detail link and the finish, transfer
 * and review buttons are re-emitted as the panel's own signals. The grid and its two buttons are
 * handed out through accessors instead. The complaint number rides on the detail link as a
 * property, and setProcessing switches the panel between editing and viewing.
 */
#include "processingpanel.h"

#include "controls/flexgrid.h"
#include "controls/twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using controls::commandButton;
using controls::PressLabel;

namespace processing {

namespace {

// Sets the name and returns the same label, so a label can be created, named and placed in a
// single expression.
QLabel* named(QLabel* label, const QString& objectName) {
    label->setObjectName(objectName);
    return label;
}

} // namespace

ProcessingPanel::ProcessingPanel(QWidget* parent) : FloatingPanel(parent) {
    setObjectName(QStringLiteral("Picture5"));
    setDraggable(true);

    auto* close = PressLabel::closeIcon(this, QStringLiteral("Image2(1)"));
    QWidget* strip = controls::titleStrip(QStringLiteral("投诉处理"), close, this);
    // The strip's label is found as a QLabel child and renamed to its design name; if findChild
    // finds none, the title simply keeps its own name.
    if (auto* title = strip->findChild<QLabel*>())
        title->setObjectName(QStringLiteral("Label1(9)"));

    m_status = named(new QLabel(this), QStringLiteral("Label1(11)"));
    m_status->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
    m_detail = new PressLabel(this);
    m_detail->setObjectName(QStringLiteral("Label3"));
    m_detail->setText(QStringLiteral("<u>投诉详情</u>"));
    m_detail->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    m_detail->setCursor(Qt::PointingHandCursor);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_detail);

    m_investigation = new QPlainTextEdit(this);
    m_investigation->setObjectName(QStringLiteral("Text2(0)"));
    m_opinion = new QPlainTextEdit(this);
    m_opinion->setObjectName(QStringLiteral("Text3(0)"));

    m_files = new controls::FlexGrid(this);
    m_files->setObjectName(QStringLiteral("MSFlexGrid5"));
    m_add = commandButton(QStringLiteral("Command10(0)"), QStringLiteral("添加资料"), this);
    m_delete = commandButton(QStringLiteral("Command10(1)"), QStringLiteral("删除资料"), this);
    auto* fileButtons = new QVBoxLayout;
    fileButtons->addWidget(m_add);
    fileButtons->addWidget(m_delete);
    fileButtons->addStretch();

    // A two-column grid: each heading and text spans both columns, and only row 5 splits into the
    // files grid and its button column.
    auto* body = new QGridLayout;
    body->setHorizontalSpacing(8);
    body->addWidget(
        named(new QLabel(QStringLiteral("调查或了解到的情况"), this), QStringLiteral("Label1(1)")),
        0, 0, 1, 2);
    body->addWidget(m_investigation, 1, 0, 1, 2);
    body->addWidget(named(new QLabel(QStringLiteral("处理意见（内部意见）"), this),
                          QStringLiteral("Label1(6)")),
                    2, 0, 1, 2);
    body->addWidget(m_opinion, 3, 0, 1, 2);
    body->addWidget(
        named(new QLabel(QStringLiteral("调查或处理资料"), this), QStringLiteral("Label1(10)")), 4,
        0, 1, 2);
    body->addWidget(m_files, 5, 0);
    body->addLayout(fileButtons, 5, 1);
    // Only rows 1, 3 and 5 (investigation, opinion, files) take spare height, in the ratio 3:2:2.
    // For example, 70 spare pixels go 30, 20 and 20, and the heading rows get none.
    body->setRowStretch(1, 3);
    body->setRowStretch(3, 2);
    body->setRowStretch(5, 2);

    m_finish = commandButton(QStringLiteral("Command2"), QStringLiteral("处理完成"), this);
    m_transfer =
        commandButton(QStringLiteral("Command8"), QStringLiteral("转呈其他领导阅处"), this);
    m_review = commandButton(QStringLiteral("Command4"), QStringLiteral("阅处情况查阅"), this);
    // Review sits at the left edge, and the stretch pushes transfer and finish to the right edge.
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_review);
    commands->addStretch();
    commands->addWidget(m_transfer);
    commands->addWidget(m_finish);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 8);
    outer->setSpacing(6);
    outer->addWidget(strip);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(10, 2, 10, 0);
    inner->addLayout(statusRow);
    inner->addLayout(body, 1);
    inner->addLayout(commands);
    outer->addLayout(inner, 1);

    // The design size is given in twips, 10800 by 7600, and converted per axis for this widget.
    setDesignSize(QSize(controls::twipsToPixelsX(10800, this), controls::twipsToPixelsY(7600, this)));
    // On a low screen the texts and the files give up height before the panel leaves the
    // list area.
    for (QWidget* box : {static_cast<QWidget*>(m_investigation), static_cast<QWidget*>(m_opinion),
                         static_cast<QWidget*>(m_files)})
        box->setMinimumHeight(fontMetrics().height() * 2 + 8);

    // Each connection forwards one click unchanged, signal to signal. The add and delete buttons
    // are left for whoever takes them through addButton and deleteButton.
    connect(close, &PressLabel::clicked, this, &ProcessingPanel::closeClicked);
    connect(m_detail, &PressLabel::clicked, this, &ProcessingPanel::detailClicked);
    connect(m_finish, &QPushButton::clicked, this, &ProcessingPanel::finishClicked);
    connect(m_transfer, &QPushButton::clicked, this, &ProcessingPanel::transferClicked);
    connect(m_review, &QPushButton::clicked, this, &ProcessingPanel::reviewClicked);
}

void ProcessingPanel::setStatusLine(const QString& text) {
    m_status->setText(text);
}

QString ProcessingPanel::statusLine() const {
    return m_status->text();
}

// The number is kept as the dynamic "Tag" property of the detail link. complaintNumber reads back
// the last value set, or an empty string if none was ever set.
void ProcessingPanel::setComplaintNumber(const QString& number) {
    m_detail->setProperty("Tag", number);
}

QString ProcessingPanel::complaintNumber() const {
    return m_detail->property("Tag").toString();
}

// A viewed step is closed: nothing typed there could be kept, so the texts are read-only.
void ProcessingPanel::setProcessing(bool processing) {
    // Review stays enabled in both modes, so the step's history can be read while only viewing.
    m_transfer->setEnabled(processing);
    m_finish->setEnabled(processing);
    m_add->setEnabled(processing);
    m_delete->setEnabled(processing);
    m_review->setEnabled(true);
    m_investigation->setReadOnly(!processing);
    m_opinion->setReadOnly(!processing);
}

void ProcessingPanel::setTexts(const QString& investigation, const QString& opinion) {
    m_investigation->setPlainText(investigation);
    m_opinion->setPlainText(opinion);
}

QString ProcessingPanel::investigation() const {
    return m_investigation->toPlainText();
}

QString ProcessingPanel::opinion() const {
    return m_opinion->toPlainText();
}

} // namespace processing
