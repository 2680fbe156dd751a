#include "processingwindow.h"

#include "attachments/attachmentpanel.h"
#include "controls/flexgrid.h"
#include "controls/panelwidgets.h"
#include "controls/twips.h"
#include "data/connection.h"
#include "detailpanel.h"
#include "platform/activation.h"
#include "platform/operator.h"
#include "platform/platform.h"
#include "processing/review/opinionreviewwindow.h"
#include "processingpanel.h"
#include "processingstore.h"
#include "steplistpanel.h"
#include "transferpanel.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using controls::commandButton;
using controls::PressLabel;
using controls::twipsToPixelsX;
using controls::twipsToPixelsY;
using processing::Outcome;
using processing::StepListPanel;

namespace {

const QColor kTabShown(0, 128, 0);
const QColor kTabOther(0, 192, 0);
const QString kDayForm = QStringLiteral("yyyy-MM-dd");
constexpr int kTopHeight = 720;  // twips
constexpr int kLeftWidth = 2600; // twips

void setFill(QWidget* widget, const QColor& colour) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
}

} // namespace

ProcessingWindow::ProcessingWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm投诉处理"));
    setWindowTitle(QStringLiteral("投诉处理"));
    buildFrame();
    load();
}

ProcessingWindow::~ProcessingWindow() = default;

// ---------------------------------------------------------------- building

void ProcessingWindow::buildFrame() {
    m_top = new QFrame(this);
    m_top->setObjectName(QStringLiteral("Picture1(0)"));
    m_top->setFrameShape(QFrame::StyledPanel);
    auto* heading = new QLabel(QStringLiteral("等待您阅处的投诉"), m_top);
    heading->setObjectName(QStringLiteral("Label1(0)"));
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    heading->setFont(big);
    heading->move(twipsToPixelsX(240), twipsToPixelsY(150));
    heading->adjustSize();
    m_exitButton = commandButton(QStringLiteral("Command6"), QStringLiteral("退出"), m_top);

    m_left = new QFrame(this);
    m_left->setObjectName(QStringLiteral("Picture1(1)"));
    m_left->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(m_left);
    column->setContentsMargins(8, 10, 8, 10);
    column->setSpacing(8);
    const char* tabs[] = {"待处理投诉", "处理完成投诉"};
    for (int i = 0; i < 2; ++i) {
        m_tabShapes[i] = new QFrame(m_left);
        m_tabShapes[i]->setObjectName(QStringLiteral("Shape1(%1)").arg(i));
        m_tabShapes[i]->setAutoFillBackground(true);
        setFill(m_tabShapes[i], kTabOther);
        auto* inside = new QHBoxLayout(m_tabShapes[i]);
        inside->setContentsMargins(4, 6, 4, 6);
        auto* label = new PressLabel(m_tabShapes[i]);
        label->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        label->setText(QString::fromUtf8(tabs[i]));
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
        label->setCursor(Qt::PointingHandCursor);
        inside->addWidget(label);
        column->addWidget(m_tabShapes[i]);
        connect(label, &PressLabel::clicked, this, [this, i] { chooseTab(i); });
    }
    column->addSpacing(16);
    auto* rangeLabel = new QLabel(QStringLiteral("已完成列表日期范围"), m_left);
    rangeLabel->setObjectName(QStringLiteral("Label1(2)"));
    column->addWidget(rangeLabel);
    for (int i = 0; i < 2; ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        m_rangeBoxes[i] = new QLineEdit(m_left);
        m_rangeBoxes[i]->setObjectName(QStringLiteral("Text6(%1)").arg(i));
        m_calendarButtons[i] =
            commandButton(QStringLiteral("Command7(%1)").arg(i), QStringLiteral("…"), m_left);
        m_calendarButtons[i]->setFixedWidth(twipsToPixelsX(330));
        row->addWidget(m_rangeBoxes[i], 1);
        row->addWidget(m_calendarButtons[i]);
        column->addLayout(row);
        connect(m_calendarButtons[i], &QPushButton::clicked, this,
                [this, i] { toggleCalendar(i); });
    }
    m_refreshButton = commandButton(QStringLiteral("Command5"), QStringLiteral("刷新"), m_left);
    column->addWidget(m_refreshButton);
    column->addStretch();

    m_lists[0] = new StepListPanel(StepListPanel::Kind::Pending, this);
    m_lists[1] = new StepListPanel(StepListPanel::Kind::Completed, this);
    connect(m_lists[0], &StepListPanel::rowOpened, this, &ProcessingWindow::openPendingRow);
    connect(m_lists[1], &StepListPanel::rowOpened, this, &ProcessingWindow::openCompletedRow);

    m_processing = new processing::ProcessingPanel(this);
    m_transfer = new processing::TransferPanel(this);
    m_detail = new processing::DetailPanel(this);
    m_investigationFiles = new attachments::AttachmentPanel(
        m_processing->attachmentGrid(), m_processing->addButton(), m_processing->deleteButton(),
        [this] { return currentComplaint(); }, attachments::AttachmentConfig::investigation(),
        this);
    connect(m_processing, &processing::ProcessingPanel::closeClicked, this, [this] {
        m_transfer->hide();
        m_processing->hide();
    });
    connect(m_processing, &processing::ProcessingPanel::detailClicked, this,
            &ProcessingWindow::showDetail);
    connect(m_processing, &processing::ProcessingPanel::finishClicked, this,
            &ProcessingWindow::finishProcessing);
    connect(m_processing, &processing::ProcessingPanel::transferClicked, this,
            &ProcessingWindow::openTransferPanel);
    connect(m_processing, &processing::ProcessingPanel::reviewClicked, this,
            &ProcessingWindow::reviewOpinions);
    connect(m_transfer, &processing::TransferPanel::confirmClicked, this,
            &ProcessingWindow::confirmTransfer);
    connect(m_transfer, &processing::TransferPanel::cancelClicked, m_transfer, &QWidget::hide);
    connect(m_detail, &processing::DetailPanel::closeClicked, m_detail, &QWidget::hide);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("MonthView1"));
    m_calendar->setAutoFillBackground(true);
    m_calendar->hide();
    connect(m_calendar, &QCalendarWidget::clicked, this, &ProcessingWindow::chooseCalendarDate);
    connect(m_calendar, &QCalendarWidget::activated, this, &ProcessingWindow::chooseCalendarDate);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);

    connect(m_refreshButton, &QPushButton::clicked, this, &ProcessingWindow::refreshLists);
    connect(m_exitButton, &QPushButton::clicked, this, &ProcessingWindow::exitWindow);
    // Enter on a focused button presses it.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);
    resize(sizeHint());
}

QSize ProcessingWindow::sizeHint() const {
    return QSize(twipsToPixelsX(15000), twipsToPixelsY(9000));
}

void ProcessingWindow::load() {
    const QDate today = Platform::now().date();
    m_rangeBoxes[0]->setText(today.addMonths(-1).toString(kDayForm));
    m_rangeBoxes[1]->setText(today.toString(kDayForm));
    try {
        m_transfer->buildTree();
    } catch (const desk::DbError& e) {
        Platform::showTrappedError(this, e.number, e.description);
    }
    chooseTab(0);
}

void ProcessingWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int statusHeight = m_statusBar->sizeHint().height();
    m_statusBar->setGeometry(0, height() - statusHeight, width(), statusHeight);
    const int top = twipsToPixelsY(kTopHeight), left = twipsToPixelsX(kLeftWidth);
    m_top->setGeometry(0, 0, width(), top);
    m_exitButton->adjustSize();
    m_exitButton->move(width() - twipsToPixelsX(120) - m_exitButton->width(),
                       (top - m_exitButton->height()) / 2);
    const int below = qMax(0, height() - top - statusHeight);
    m_left->setGeometry(0, top, left, below);
    for (StepListPanel* list : m_lists)
        list->setGeometry(left, top, qMax(0, width() - left), below);
}

// Work panels open over the list area, inside the window.
void ProcessingWindow::placePanels() {
    const QRect area = m_lists[0]->geometry();
    auto centre = [&](QWidget* panel) {
        const int x = area.left() + qMax(0, (area.width() - panel->width()) / 2);
        const int y = area.top() + qMax(0, (area.height() - panel->height()) / 4);
        panel->move(x, y);
    };
    if (!m_processing->isVisible())
        centre(m_processing);
    if (!m_detail->isVisible())
        centre(m_detail);
}

bool ProcessingWindow::event(QEvent* event) {
    if (event->type() == Platform::childActivatedEvent()) {
        Platform::maximiseInFrame(this);
        refreshLists();
        return true;
    }
    return QWidget::event(event);
}

// ---------------------------------------------------------------- lists

void ProcessingWindow::待处理刷新() {
    try {
        const OperatorContext& op = Operator();
        m_lists[0]->setRows(
            processing::ProcessingStore().pending(op.PositionCode, op.DepartmentCode));
    } catch (const desk::DbError& e) {
        Platform::showTrappedError(this, e.number, e.description);
    }
}

void ProcessingWindow::已处理刷新() {
    QDate from, to;
    if (!rangeDate(0, &from) || !rangeDate(1, &to))
        return;
    try {
        const OperatorContext& op = Operator();
        m_lists[1]->setRows(
            processing::ProcessingStore().completed(op.PositionCode, op.DepartmentCode, from, to));
    } catch (const desk::DbError& e) {
        Platform::showTrappedError(this, e.number, e.description);
    }
}

bool ProcessingWindow::rangeDate(int index, QDate* day) {
    const QDateTime when = desk::parseSqlDateTime(m_rangeBoxes[index]->text().trimmed());
    if (when.isValid()) {
        *day = when.date();
        return true;
    }
    Platform::message(
        this, QStringLiteral("已完成列表日期范围中的日期无效：“%1”，请输入如 %2 "
                             "的日期")
                  .arg(m_rangeBoxes[index]->text(), Platform::now().date().toString(kDayForm)));
    return false;
}

void ProcessingWindow::已处理列表(int page) {
    m_lists[1]->showPage(page);
}

void ProcessingWindow::待处理列表(int page) {
    m_lists[0]->showPage(page);
}

void ProcessingWindow::refreshLists() {
    待处理刷新();
    已处理刷新();
}

void ProcessingWindow::恢复() {
    for (int i = 0; i < 2; ++i) {
        setFill(m_tabShapes[i], kTabOther);
        m_lists[i]->hide();
    }
    hideWorkPanels();
}

void ProcessingWindow::hideWorkPanels() {
    m_processing->hide();
    m_transfer->hide();
    m_detail->hide();
}

void ProcessingWindow::chooseTab(int index) {
    恢复();
    setFill(m_tabShapes[index], kTabShown);
    m_lists[index]->show();
    m_lists[index]->raise();
}

// ---------------------------------------------------------------- calendar

void ProcessingWindow::toggleCalendar(int index) {
    const QVariant tag = m_calendar->property("Tag");
    if (!tag.isValid() || tag.toInt() != index)
        m_calendar->hide();
    m_calendar->setProperty("Tag", index);
    const QDateTime shown = desk::parseSqlDateTime(m_rangeBoxes[index]->text().trimmed());
    m_calendar->setSelectedDate(shown.isValid() ? shown.date() : Platform::now().date());
    QLineEdit* box = m_rangeBoxes[index];
    const QPoint at = box->mapTo(this, QPoint(0, box->height())) + QPoint(0, twipsToPixelsY(15));
    m_calendar->adjustSize();
    m_calendar->move(at);
    m_calendar->setVisible(!m_calendar->isVisible());
    m_calendar->raise();
}

void ProcessingWindow::chooseCalendarDate(const QDate& day) {
    const QVariant tag = m_calendar->property("Tag");
    if (tag.isValid())
        m_rangeBoxes[qBound(0, tag.toInt(), 1)]->setText(day.toString(kDayForm));
    m_calendar->hide();
}

// ---------------------------------------------------------------- opening a row

void ProcessingWindow::openPendingRow(int gridRow) {
    openRow(0, gridRow);
}

void ProcessingWindow::openCompletedRow(int gridRow) {
    openRow(1, gridRow);
}

void ProcessingWindow::openRow(int list, int gridRow) {
    StepListPanel* panel = m_lists[list];
    const desk::ComplaintListRow* row = panel->rowAt(gridRow);
    if (panel->grid()->rows() <= 1 || !row)
        return;
    const QString number = panel->grid()->textMatrix(gridRow, 1);
    const bool processing = list == 0;
    m_processing->setStatusLine(
        (processing ? QStringLiteral("正在处理：编号为【") : QStringLiteral("正在查看：编号为【")) +
        number + QStringLiteral("】的投诉 "));
    m_processing->setProcessing(processing);
    m_processing->setComplaintNumber(number);
    m_openedFrom = processing ? QStringLiteral("1") : QStringLiteral("2");
    m_openRow = *row;
    if (!获取处理信息(number, m_openRow)) {
        // the panel would show one complaint's number over another's texts
        m_transfer->hide();
        m_processing->hide();
        return;
    }
    m_transfer->hide();
    placePanels();
    m_processing->showInFront();
}

bool ProcessingWindow::获取处理信息(const QString& complaintNumber,
                                    const desk::ComplaintListRow& row) {
    try {
        // Both reads first, so that a failed one leaves the panel as it was.
        processing::ProcessingStore store;
        const processing::StepRecord record = store.stepRecord(row.id);
        const auto files = store.investigationFiles(complaintNumber);
        m_processing->setTexts(record.investigation, record.opinion);
        controls::FlexGrid* grid = m_processing->attachmentGrid();
        grid->setVisible(false);
        grid->setRows(1);
        for (const processing::InvestigationFile& f : files)
            m_investigationFiles->appendRow(f.id, f.fileName, QStringLiteral("调查处理"),
                                            f.uploader);
        grid->setVisible(true);
        return true;
    } catch (const desk::DbError& e) {
        Platform::showTrappedError(this, e.number, e.description);
        return false;
    }
}

QString ProcessingWindow::currentComplaint() const {
    return m_processing->complaintNumber();
}

// The panel shows the complaint that was opened, whichever list row is current now.
void ProcessingWindow::showDetail() {
    const StepListPanel* list = m_lists[m_openedFrom == QLatin1String("1") ? 0 : 1];
    if (list->grid()->rows() <= 1 || m_openRow.number.isEmpty())
        return;
    m_detail->showComplaint(m_openRow, m_processing->statusLine());
    placePanels();
    m_detail->showInFront();
}

void ProcessingWindow::资料列表() {
    m_detail->资料列表();
}

void ProcessingWindow::删除资料() {
    m_investigationFiles->删除资料();
}

QString ProcessingWindow::TpmePath() {
    return m_investigationFiles->TpmePath();
}

// ---------------------------------------------------------------- finish and transfer

void ProcessingWindow::finishProcessing() {
    if (m_openedFrom != QLatin1String("1"))
        return;
    processing::FinishDraft draft;
    draft.complaintNumber = currentComplaint();
    draft.stepId = m_openRow.id;
    draft.investigation = m_processing->investigation();
    draft.opinion = m_processing->opinion();
    draft.employeeName = Operator().EmployeeName;
    draft.now = Platform::now();
    submitStep([&](QString* message) { return processing::ProcessingStore().finish(draft, message); },
               [](Outcome outcome) { return outcome != Outcome::Invalid; });
}

void ProcessingWindow::openTransferPanel() {
    if (m_openedFrom != QLatin1String("1"))
        return;
    m_transfer->prepare(m_processing->opinion());
    m_transfer->move(m_processing->pos() + QPoint(twipsToPixelsX(60), twipsToPixelsY(60)));
    m_transfer->showInFront();
}

void ProcessingWindow::confirmTransfer() {
    if (m_openedFrom != QLatin1String("1"))
        return;
    processing::TransferDraft draft;
    draft.complaintNumber = currentComplaint();
    draft.stepId = m_openRow.id;
    draft.reason = m_transfer->reason();
    draft.departmentItem = m_transfer->departmentItem();
    draft.positionItem = m_transfer->positionItem();
    draft.investigation = m_processing->investigation();
    draft.employeeName = Operator().EmployeeName;
    draft.now = Platform::now();
    submitStep(
        [&](QString* message) { return processing::ProcessingStore().transfer(draft, message); },
        [](Outcome outcome) {
            return outcome == Outcome::StepClosed || outcome == Outcome::Collision;
        });
}

void ProcessingWindow::submitStep(const std::function<Outcome(QString*)>& submit,
                                  const std::function<bool(Outcome)>& refreshAfter) {
    try {
        QString message;
        const Outcome outcome = submit(&message);
        if (outcome != Outcome::Done) {
            Platform::message(this, message);
            if (refreshAfter(outcome)) {
                // The step changed meanwhile: the lists show it as it is now and the panels
                // of a step that has left the list close.
                refreshLists();
                m_transfer->hide();
                m_processing->hide();
            }
            return;
        }
    } catch (const desk::DbError& e) {
        Platform::showTrappedError(this, e.number, e.description);
        return;
    }
    refreshLists();
    m_transfer->hide();
    m_processing->hide();
}

void ProcessingWindow::reviewOpinions() {
    OpinionReviewWindow::showForComplaint(this, currentComplaint());
}

void ProcessingWindow::exitWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}
