/*
 * Builds and runs the complaint-handling window: a title bar, a side bar whose tabs switch between
 * a pending list and a completed list read within a date range, and floating panels over the list
 * area for processing, transferring, detail and date picking. Opening a list row copies that row
 * into m_openRow and loads the step's texts and investigation files into the processing panel.
 * m_openedFrom then decides whether finish and transfer may run; both go through submitStep, which
 * reports the store's outcome and reloads the lists. The lists are read at activation and at
 * refresh, not while the window is being built.
 */
#include "processingwindow.h"

#include "attachments/attachmentpanel.h"
#include "attachments/detailpanel.h"
#include "controls/flexgrid.h"
#include "controls/listbars.h"
#include "controls/pagedlist.h"
#include "controls/panelwidgets.h"
#include "controls/twips.h"
#include "data/connection.h"
#include "data/typeddate.h"
#include "platform/activation.h"
#include "platform/operator.h"
#include "platform/platform.h"
#include "processing/picker/pickerpanel.h"
#include "processing/review/opinionreviewwindow.h"
#include "processingpanel.h"
#include "processingstore.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using controls::commandButton;
using controls::PagedList;
using controls::PressLabel;
using controls::twipsToPixelsX;
using controls::twipsToPixelsY;
using processing::Outcome;

namespace {

// The form both written into the range boxes and shown by the calendar choice, so a date set by
// either path reads the same way.
const QString kDayForm = QStringLiteral("yyyy-MM-dd");

// Twelve columns, with index 1 holding the complaint number that openRow reads. After the project
// column the pending list has a receiver column and an action column, which matches its cells
// lambda adding receiver after leadingCells().
const QString kPendingFormat = QStringLiteral(
    "<序 |<编号                |<投诉类别         |<投诉方式     |<投诉时间                "
    "|<投诉人    |<地址                                         |<联系电话          |<投诉内容     "
    "       |<对应项目                      |<接待人   |^操作 ");
// Thirteen columns: after the project column come the acceptance and completion times, which its
// cells lambda appends, and then a view column.
const QString kCompletedFormat = QStringLiteral(
    "<序 |<编号                |<投诉类别         |<投诉方式     |<投诉时间                "
    "|<投诉人  |<地址                                         |<联系电话          |<投诉内容       "
    "     |<对应项目                      |<受理时间       |<处理完成时间  |^查看");

} // namespace

ProcessingWindow::ProcessingWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm投诉处理"));
    setWindowTitle(QStringLiteral("投诉处理"));
    // The frame is built before load because load writes into the range boxes and the transfer
    // tree that buildFrame creates.
    buildFrame();
    load();
}

ProcessingWindow::~ProcessingWindow() = default;

// ---------------------------------------------------------------- building

void ProcessingWindow::buildFrame() {
    m_top = new controls::TitleBar(QStringLiteral("等待您阅处的投诉"), this);
    m_left = new controls::SideBar({QStringLiteral("待处理投诉"), QStringLiteral("处理完成投诉")},
                                   QStringLiteral("Label1(2)"), this);
    connect(m_left, &controls::SideBar::tabClicked, this, &ProcessingWindow::chooseTab);
    connect(m_left, &controls::SideBar::dateButtonClicked, this, &ProcessingWindow::toggleCalendar);
    // dateBox(0) is the start of the completed range and dateBox(1) its end; rangeDate and the
    // calendar index m_rangeBoxes the same way.
    for (int i = 0; i < 2; ++i)
        m_rangeBoxes[i] = m_left->dateBox(i);

    controls::PagedListSpec pending;
    pending.panelName = QStringLiteral("Picture2(0)");
    pending.title = QStringLiteral("待处理投诉");
    pending.titleName = QStringLiteral("Label1(7)");
    pending.gridName = QStringLiteral("MSFlexGrid1");
    pending.pageLabelName = QStringLiteral("Label1(5)");
    pending.firstImage = 0;
    pending.format = kPendingFormat;
    pending.actionWord = QStringLiteral("处理");
    pending.cells = [](const desk::ComplaintListRow& r) { return r.leadingCells() << r.receiver; };
    pending.wholeColumns = {4};
    pending.yieldingColumns = {8, 6, 9, 7, 2, 3, 10, 5};
    // The completed spec starts as a copy of the pending one, so only the fields set below differ
    // between the two lists.
    controls::PagedListSpec completed = pending;
    completed.panelName = QStringLiteral("Picture2(1)");
    completed.title = QStringLiteral("已处理投诉");
    completed.titleName = QStringLiteral("Label1(4)");
    completed.gridName = QStringLiteral("MSFlexGrid2");
    completed.pageLabelName = QStringLiteral("Label1(3)");
    completed.firstImage = 4;
    completed.format = kCompletedFormat;
    completed.actionWord = QStringLiteral("查看");
    completed.cells = [](const desk::ComplaintListRow& r) {
        return r.leadingCells() << r.acceptanceTime << r.handledTime;
    };
    completed.wholeColumns = {4, 10, 11};
    completed.yieldingColumns = {8, 6, 9, 7, 2, 3, 5};
    // Index 0 is pending and index 1 is completed, matching the side bar's tab order passed to
    // chooseTab and the list index passed to openRow.
    m_lists[0] = new PagedList(pending, this);
    m_lists[1] = new PagedList(completed, this);
    connect(m_lists[0], &PagedList::opened, this, &ProcessingWindow::openPendingRow);
    connect(m_lists[1], &PagedList::opened, this, &ProcessingWindow::openCompletedRow);

    m_processing = new processing::ProcessingPanel(this);
    m_transfer = new picker::PickerPanel(QStringLiteral("Command3(2)"), this);
    m_transfer->nameLabels();
    m_detail = new attachments::DetailPanel(QStringLiteral("投诉详情"), false, this);
    // The lambda reads the processing panel's complaint number at each call, so the attachment
    // panel always works on whichever complaint was opened last.
    m_investigationFiles = new attachments::AttachmentPanel(
        m_processing->attachmentGrid(), m_processing->addButton(), m_processing->deleteButton(),
        [this] { return currentComplaint(); }, attachments::AttachmentConfig::investigation(),
        this);
    // Closing the processing panel closes the transfer panel as well, because a transfer belongs
    // to the step open in the processing panel.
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
    connect(m_transfer, &picker::PickerPanel::confirmClicked, this,
            &ProcessingWindow::confirmTransfer);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("MonthView1"));
    m_calendar->setAutoFillBackground(true);
    m_calendar->hide();
    connect(m_calendar, &QCalendarWidget::clicked, this, &ProcessingWindow::chooseCalendarDate);
    connect(m_calendar, &QCalendarWidget::activated, this, &ProcessingWindow::chooseCalendarDate);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);

    connect(m_left, &controls::SideBar::refreshClicked, this, &ProcessingWindow::refreshLists);
    connect(m_top->exitButton(), &QPushButton::clicked, this, &ProcessingWindow::exitWindow);
    // Enter on a focused button presses it.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);
    // The window starts at its designed size rather than at whatever the layout of its children
    // would suggest.
    resize(sizeHint());
}

QSize ProcessingWindow::sizeHint() const {
    // 15000 by 9000 twips, where a twip is 1/1440 of an inch.
    return QSize(twipsToPixelsX(15000), twipsToPixelsY(9000));
}

void ProcessingWindow::load() {
    const QDate today = Platform::now().date();
    // By default the completed range runs from one month before today to today; QDate::addMonths
    // clamps to the last valid day, so the 31st of a month with a shorter previous month gives
    // that month's last day.
    m_rangeBoxes[0]->setText(today.addMonths(-1).toString(kDayForm));
    m_rangeBoxes[1]->setText(today.toString(kDayForm));
    // A failed tree read is reported, but the window still opens and shows the pending tab.
    try {
        m_transfer->buildTree();
    } catch (const desk::DbError& e) {
        Platform::showTrappedError(this, e.number, e.description);
    }
    chooseTab(0);
}

void ProcessingWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRect area = controls::layoutListFrame(this, m_top, m_left, m_statusBar);
    for (PagedList* list : m_lists) {
        list->setGeometry(area);
        list->layoutGrid(); // a hidden list hears of its new size only when shown
    }
    placePanels();
}

QRect ProcessingWindow::listArea() const {
    const int top = m_top->height();
    const int left = m_left->width();
    // Right of the side bar and between the title bar and the status bar; qMax keeps the size from
    // going negative when the window is smaller than its bars.
    return QRect(left, top, qMax(0, width() - left), qMax(0, m_statusBar->y() - top));
}

// The work panels over the lists, inside the list area: the processing panel a little left
// of the area's centre and above it, the detail panel's bottom edge on its bottom edge, the
// transfer panel as it was opened.
void ProcessingWindow::placePanels() {
    const QRect area = listArea();
    const QSize design = m_processing->designSize();
    // The left offset is the spare width divided by 2.5 rather than 2, and the top offset is a
    // third of the spare height. For an area 1000 by 600 and a panel 600 by 300, the panel sits
    // 160 pixels in from the left and 100 down.
    m_processing->placeInside(area, QPoint(area.left() + int((area.width() - design.width()) / 2.5),
                                           area.top() + (area.height() - design.height()) / 3));
    const int bottom = m_processing->y() + m_processing->height();
    m_detail->placeInside(
        area,
        QPoint(m_processing->x(), bottom - qMin(m_detail->designSize().height(), area.height())));
    m_transfer->placeInside(area, m_transfer->pos());
}

bool ProcessingWindow::event(QEvent* event) {
    // Every activation as a child of the main window maximises the window and rereads both lists.
    // It passes false so that a mistyped range box does not raise a message each time, and it
    // consumes the event.
    if (event->type() == Platform::childActivatedEvent()) {
        Platform::maximiseInFrame(this);
        reloadLists(false);
        return true;
    }
    return QWidget::event(event);
}

// ---------------------------------------------------------------- lists

void ProcessingWindow::待处理刷新() {
    // When the read throws, reload is never reached, so the list keeps what it showed before.
    try {
        const OperatorContext& op = Operator();
        m_lists[0]->reload(
            processing::ProcessingStore().pending(op.PositionCode, op.DepartmentCode));
    } catch (const desk::DbError& e) {
        Platform::showTrappedError(this, e.number, e.description);
    }
}

void ProcessingWindow::已处理刷新() {
    QDate from, to;
    // The || short-circuits, so a bad start box gives only its own message and the end box is not
    // read.
    if (!rangeDate(0, &from, true) || !rangeDate(1, &to, true))
        return;
    // The range is stored before the read, so it becomes the kept range even when the read that
    // follows fails.
    m_rangeFrom = from;
    m_rangeTo = to;
    try {
        const OperatorContext& op = Operator();
        m_lists[1]->reload(
            processing::ProcessingStore().completed(op.PositionCode, op.DepartmentCode, from, to));
    } catch (const desk::DbError& e) {
        Platform::showTrappedError(this, e.number, e.description);
    }
}

void ProcessingWindow::reloadLists(bool tellBadRange) {
    待处理刷新();
    QDate from, to;
    // Three cases: with tellBadRange true, or with both boxes readable, this falls through to
    // 已处理刷新. With a bad box and no message wanted, the completed list is reread with the range
    // last stored. When no range has ever been read, it is left untouched.
    if (!tellBadRange && !(rangeDate(0, &from, false) && rangeDate(1, &to, false))) {
        // A mistyped range was said once, at 刷新; the list keeps the range it was read with.
        if (!m_rangeFrom.isValid())
            return;
        try {
            const OperatorContext& op = Operator();
            m_lists[1]->reload(processing::ProcessingStore().completed(
                op.PositionCode, op.DepartmentCode, m_rangeFrom, m_rangeTo));
        } catch (const desk::DbError& e) {
            Platform::showTrappedError(this, e.number, e.description);
        }
        return;
    }
    已处理刷新();
}

bool ProcessingWindow::rangeDate(int index, QDate* day, bool tell) {
    // The second argument differs by box; toggleCalendar passes an empty one because it never
    // shows the problem.
    const desk::TypedDate read = desk::readTypedDate(
        m_rangeBoxes[index]->text(), index == 0 ? QStringLiteral("已完成列表的开始日期")
                                                : QStringLiteral("已完成列表的结束日期"));
    if (read.ok()) {
        *day = read.day;
        return true;
    }
    if (!tell)
        return false;
    Platform::message(this, read.problem);
    return false;
}

void ProcessingWindow::已处理列表(int page) {
    m_lists[1]->fill(page);
}

void ProcessingWindow::待处理列表(int page) {
    m_lists[0]->fill(page);
}

void ProcessingWindow::refreshLists() {
    reloadLists(true);
}

void ProcessingWindow::恢复() {
    // A tab index of -1 marks no tab; chooseTab marks the chosen one right after.
    m_left->markTab(-1);
    for (PagedList* list : m_lists)
        list->hide();
    hideWorkPanels();
}

void ProcessingWindow::hideWorkPanels() {
    m_processing->hide();
    m_transfer->hide();
    m_detail->hide();
    // The calendar is hidden here too, so a tab change leaves no floating panel open over the
    // newly shown list.
    m_calendar->hide();
}

void ProcessingWindow::chooseTab(int index) {
    // Resetting first hides the other list and any panels of a step opened from it. index must be
    // 0 or 1, since m_lists holds just two lists.
    恢复();
    m_left->markTab(index);
    m_lists[index]->show();
    m_lists[index]->raise();
}

// ---------------------------------------------------------------- calendar

void ProcessingWindow::toggleCalendar(int index) {
    const QVariant tag = m_calendar->property("Tag");
    // The Tag records which box the calendar serves. When it was opened for the other box, or
    // never, it is hidden here so that the toggle below shows it under the new box. When the same
    // button is pressed again, the toggle hides it.
    if (!tag.isValid() || tag.toInt() != index)
        m_calendar->hide();
    m_calendar->setProperty("Tag", index);
    const desk::TypedDate shown = desk::readTypedDate(m_rangeBoxes[index]->text(), QString());
    // The calendar opens on the box's date, or on today when the box holds no readable date.
    m_calendar->setSelectedDate(shown.ok() ? shown.day : Platform::now().date());
    QLineEdit* box = m_rangeBoxes[index];
    // Window coordinates of the box's bottom-left corner, 15 twips lower.
    const QPoint at = box->mapTo(this, QPoint(0, box->height())) + QPoint(0, twipsToPixelsY(15));
    // The size is settled before moving because the clamping below uses the calendar's width and
    // height.
    m_calendar->adjustSize();
    // Below its box, always on the window.
    m_calendar->move(qBound(0, at.x(), qMax(0, width() - m_calendar->width())),
                     qBound(0, at.y(), qMax(0, height() - m_calendar->height())));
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
    PagedList* panel = m_lists[list];
    const desk::ComplaintListRow* row = panel->recordAt(gridRow);
    // Nothing opens on a grid that holds only its header row or on a row with no record behind it.
    if (panel->grid()->rows() <= 1 || !row)
        return;
    const QString number = panel->grid()->textMatrix(gridRow, 1);
    // Rows from the pending list open the panel for handling; rows from the completed list open it
    // for viewing only.
    const bool processing = list == 0;
    m_processing->setStatusLine(
        (processing ? QStringLiteral("正在处理：编号为【") : QStringLiteral("正在查看：编号为【")) +
        number + QStringLiteral("】的投诉 "));
    m_processing->setProcessing(processing);
    m_processing->setComplaintNumber(number);
    // "1" lets finishProcessing, openTransferPanel and confirmTransfer run; "2" makes them do
    // nothing.
    m_openedFrom = processing ? QStringLiteral("1") : QStringLiteral("2");
    // A copy, so the opened step's id and texts stay as opened whatever the list shows later.
    m_openRow = *row;
    if (!获取处理信息(number, m_openRow)) {
        // the panel would show one complaint's number over another's texts
        m_transfer->hide();
        m_processing->hide();
        return;
    }
    m_transfer->hide();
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
        // One row left is the header row, so earlier files are cleared before this complaint's
        // files are added.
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
    // Nothing is shown before any row has been opened, or when the processing panel's number no
    // longer matches the opened row.
    if (m_openRow.number.isEmpty() || m_openRow.number != currentComplaint())
        return;
    m_detail->showComplaint(m_openRow, m_processing->statusLine());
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
    // Only a step opened from the pending list can be finished.
    if (m_openedFrom != QLatin1String("1"))
        return;
    processing::FinishDraft draft;
    draft.complaintNumber = currentComplaint();
    draft.stepId = m_openRow.id;
    draft.investigation = m_processing->investigation();
    draft.opinion = m_processing->opinion();
    draft.employeeName = Operator().EmployeeName;
    draft.now = Platform::now();
    // Both lambdas run inside submitStep before this function returns, so capturing the local
    // draft by reference is enough. Any refusal except Invalid means the step changed meanwhile.
    submitStep(
        [&](QString* message) { return processing::ProcessingStore().finish(draft, message); },
        [](Outcome outcome) { return outcome != Outcome::Invalid; });
}

void ProcessingWindow::openTransferPanel() {
    if (m_openedFrom != QLatin1String("1"))
        return;
    m_transfer->prepare(m_processing->opinion());
    // The transfer panel opens 60 twips right of and below the processing panel; placePanels
    // afterwards keeps it wherever it was opened.
    m_transfer->placeInside(listArea(),
                            m_processing->pos() + QPoint(twipsToPixelsX(60), twipsToPixelsY(60)));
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
    // Unlike finish, only StepClosed and Collision trigger a reload after a transfer is refused.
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
        // For a refused submission that needs no refresh, both panels stay open with their input
        // so the operator can correct it.
        if (outcome != Outcome::Done) {
            Platform::message(this, message);
            if (refreshAfter(outcome)) {
                // The step changed meanwhile: the lists show it as it is now and the panels
                // of a step that has left the list close.
                reloadLists(false);
                m_transfer->hide();
                m_processing->hide();
            }
            return;
        }
    } catch (const desk::DbError& e) {
        // A database error leaves the lists and the panels as they were.
        Platform::showTrappedError(this, e.number, e.description);
        return;
    }
    // reloadLists(false) so that a bad range box does not interrupt a finished submission with a
    // date message.
    reloadLists(false);
    m_transfer->hide();
    m_processing->hide();
}

void ProcessingWindow::reviewOpinions() {
    // The review window runs modally, so this returns only after it closes.
    OpinionReviewWindow::showForComplaint(this, currentComplaint());
}

void ProcessingWindow::exitWindow() {
    // Inside an MDI area, closing the sub-window frame takes the whole child away; on its own the
    // widget closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}
