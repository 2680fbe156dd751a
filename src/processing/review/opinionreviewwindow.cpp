/*
 * Shows a read-only dialog with the processing steps of one complaint: a list of step lines on the
 * left and, for the chosen line, its investigation and opinion texts on the right.
 * showForComplaint builds it on the stack, stores the complaint number, centres it and runs it
 * modally. Each show and each child activation rebuilds the list through loadSteps, keeping each
 * step's id in its item. Choosing a line calls showChosenStep, which reads that id's texts. The
 * number must be set before the window is shown, because showEvent reads it.
 */
#include "opinionreviewwindow.h"

#include "controls/twips.h"
#include "data/connection.h"
#include "platform/activation.h"
#include "platform/platform.h"
#include "reviewstore.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

using controls::twipsToPixelsX;
using controls::twipsToPixelsY;

namespace {

QLabel* designLabel(const QString& objectName, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

QPlainTextEdit* textBox(const QString& objectName, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(objectName);
    // Both text boxes only display stored texts; nothing typed here is saved.
    box->setReadOnly(true);
    return box;
}

} // namespace

OpinionReviewWindow::OpinionReviewWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm投诉阅处意见浏览"));
    setWindowTitle(QStringLiteral("投诉阅处意见浏览"));
    // Only the context-help button is removed; the other title-bar flags stay as they were.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(twipsToPixelsX(180));
    grid->setVerticalSpacing(twipsToPixelsY(60));
    grid->addWidget(designLabel(QStringLiteral("Label1(0)"), QStringLiteral("阅处人列表"), this), 0,
                    0);
    m_steps = new QListWidget(this);
    m_steps->setObjectName(QStringLiteral("List1"));
    m_steps->setMinimumWidth(twipsToPixelsX(3600));
    // The list spans grid rows 1 through 5 of column 0, beside the label and the two text boxes of
    // column 1.
    grid->addWidget(m_steps, 1, 0, 5, 1);

    m_chosen = designLabel(QStringLiteral("Label1(3)"), QString(), this);
    QFont bold = m_chosen->font();
    bold.setBold(true);
    m_chosen->setFont(bold);
    m_chosen->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
    grid->addWidget(m_chosen, 0, 1);
    grid->addWidget(designLabel(QStringLiteral("Label1(1)"), QStringLiteral("调查情况"), this), 1,
                    1);
    m_investigation = textBox(QStringLiteral("Text1(0)"), this);
    grid->addWidget(m_investigation, 2, 1);
    grid->addWidget(
        designLabel(QStringLiteral("Label1(2)"), QStringLiteral("内部处理意见或转呈原因"), this), 3,
        1);
    m_opinion = textBox(QStringLiteral("Text1(1)"), this);
    grid->addWidget(m_opinion, 4, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    // The text column and the two text rows take the spare space, so on resize the two boxes grow
    // equally.
    grid->setRowStretch(4, 1);

    m_exitButton = new QPushButton(QStringLiteral("退出"), this);
    m_exitButton->setObjectName(QStringLiteral("Command1"));
    // With auto-default off, focusing the button does not make it the dialog's default, so Enter
    // alone does not close the dialog through it.
    m_exitButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_exitButton);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);

    auto* outer = new QVBoxLayout(this);
    const int margin = twipsToPixelsX(120);
    // No bottom margin, so the status bar sits on the dialog's lower edge.
    outer->setContentsMargins(margin, margin, margin, 0);
    outer->addLayout(grid, 1);
    outer->addLayout(buttons);
    outer->addWidget(m_statusBar);
    resize(twipsToPixelsX(10200), twipsToPixelsY(6600));

    connect(m_steps, &QListWidget::itemSelectionChanged, this, [this] { showChosenStep(); });
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::close);
}

void OpinionReviewWindow::showForComplaint(QWidget* parent, const QString& complaintNumber) {
    // The dialog lives on the stack and is destroyed when exec returns.
    OpinionReviewWindow window(parent);
    window.setComplaintNumber(complaintNumber);
    // ApplicationModal blocks input to every other window of the program, not only to the parent.
    window.setWindowModality(Qt::ApplicationModal);
    window.centreInMainWindow();
    window.exec();
}

void OpinionReviewWindow::centreInMainWindow() {
    // Centres over the parent's top-level window, or over the screen's available area when there
    // is no parent. When neither gives an area, the position is left alone.
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area;
    if (main)
        area = QRect(main->mapToGlobal(QPoint(0, 0)), main->size());
    else if (QScreen* screen = this->screen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    // Before the first show the frame geometry may be no larger than the client size, so the
    // larger of the two is used. An area 1200 wide and a frame 680 wide put the left edge 260
    // pixels in.
    const QSize frame = frameGeometry().size().expandedTo(size());
    move(area.left() + (area.width() - frame.width()) / 2,
         area.top() + (area.height() - frame.height()) / 2);
}

void OpinionReviewWindow::loadSteps() {
    // Signals are blocked only around clear, so emptying the list does not trigger showChosenStep.
    m_steps->blockSignals(true);
    m_steps->clear();
    m_steps->blockSignals(false);
    m_chosen->clear();
    m_investigation->clear();
    m_opinion->clear();
    try {
        review::ReviewStore store;
        for (const review::StepLine& line : store.steps(m_complaintNumber)) {
            auto* item = new QListWidgetItem(line.text, m_steps);
            item->setData(Qt::UserRole, line.id);
        }
        // No line is chosen after a reload, so the texts stay empty until the user picks a step.
        m_steps->setCurrentRow(-1);
    } catch (const desk::DbError& e) {
        Platform::showTrappedError(this, e.number, e.description);
    }
}

void OpinionReviewWindow::showChosenStep() {
    const QList<QListWidgetItem*> chosen = m_steps->selectedItems();
    if (chosen.isEmpty())
        return;
    QListWidgetItem* item = chosen.first();
    m_chosen->setText(item->text());
    // The texts are cleared before the read, so a failed read leaves them empty rather than
    // showing the previous step.
    m_investigation->clear();
    m_opinion->clear();
    try {
        const review::StepTexts texts =
            review::ReviewStore().stepTexts(item->data(Qt::UserRole).toInt());
        m_investigation->setPlainText(texts.investigation);
        m_opinion->setPlainText(texts.opinion);
    } catch (const desk::DbError& e) {
        Platform::showTrappedError(this, e.number, e.description);
    }
}

// The list is rebuilt whenever the window is shown and at every activation as a child of
// the main window; the program regaining the focus rebuilds nothing.
bool OpinionReviewWindow::event(QEvent* event) {
    if (event->type() == Platform::childActivatedEvent()) {
        loadSteps();
        return true;
    }
    return QDialog::event(event);
}

void OpinionReviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    loadSteps();
}
