/*
 * The acceptance desk window shows three paged lists of the operator's department (pending, in
 * process, processed) over an AcceptanceStore, with a detail panel for accepting a pending
 * complaint, a processing panel for replying to or dispatching an accepted one, a dispatch picker,
 * and one calendar shared by three date boxes. Opening an in-process or processed row loads the
 * processing panel and records in m_seen the status and last step the operator saw. Dispatch and
 * reply send m_seen back, so the store writes nothing when the complaint changed meanwhile. The
 * constructor does not fill the lists; the first activation after loadWindow does. After each
 * action the affected lists are reloaded.
 */
#include "acceptancewindow.h"

#include "attachments/attachmentpanel.h"
#include "attachments/detailpanel.h"
#include "controls/flexgrid.h"
#include "controls/listbars.h"
#include "controls/pagedlist.h"
#include "controls/panelwidgets.h"
#include "controls/twips.h"
#include "data/connection.h"
#include "data/status.h"
#include "data/typeddate.h"
#include "platform/activation.h"
#include "platform/operator.h"
#include "platform/platform.h"
#include "processing/picker/pickerpanel.h"
#include "processing/review/opinionreviewwindow.h"
#include "processingpanel.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace acceptance {

using controls::commandButton;
using controls::twipsToPixelsX;
using controls::twipsToPixelsY;

namespace {

// Format of every date box and of dates picked in the calendar.
const QString kShortDate = QStringLiteral("yyyy-MM-dd");

// Columns are separated by "|" and counted from 0 (序), so 编号 is column 1, which openPendingDetail,
// openFromInProcess and openFromProcessed read. The cells built in buildLists must line up with
// these headers.
const QString kPendingFormat = QStringLiteral(
    "<序 |<编号                |<投诉类别         |<投诉方式     |<投诉时间                "
    "|<投诉人    "
    "|<地址                                         |<联系电话          |<投诉内容            "
    "|<对应项目                      |<接待人   |^操作 ");
// Here 受理时间 is column 10 and 处理状态 is column 11; openFromInProcess reads the status from column 11.
const QString kInProcessFormat = QStringLiteral(
    "<序 |<编号                |<投诉类别         |<投诉方式     |<投诉时间                "
    "|<投诉人  "
    "|<地址                                         |<联系电话          |<投诉内容            "
    "|<对应项目                      |<受理时间       |<处理状态  |^处理");
// Here 处理结果, 处理时间 and 是否满意 are columns 10 to 12.
const QString kProcessedFormat = QStringLiteral(
    "<序 |<编号                |<投诉类别         |<投诉方式     |<投诉时间                "
    "|<投诉人  "
    "|<地址                                         |<联系电话          |<投诉内容            "
    "|<对应项目                      |<处理结果                                                   "
    "|<处理时间        |^是否满意|^查看");

// Reads a box the same way the reply date is read; the result is an invalid QDate when the text is
// no date, and clickDateButton then falls back to today.
QDate dateOfBox(const QString& text) {
    return replyDateOf(text).date();
}

} // namespace

// The review opener defaults to OpinionReviewWindow::showForComplaint, and openReview calls it
// only while it is set. The build order matters: buildBars fills date boxes 0 and 1, buildPanels
// fills box 2, and 恢复 needs every panel to exist.
AcceptanceWindow::AcceptanceWindow(QWidget* parent)
    : QWidget(parent), m_reviewOpener(&OpinionReviewWindow::showForComplaint) {
    setObjectName(QStringLiteral("frm投诉受理"));
    setWindowTitle(QStringLiteral("投诉受理"));
    buildBars();
    buildLists();
    buildPanels();
    // Enter on a focused button presses it (there is no dialog here to have a default button).
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);
    // Everything is hidden first, so that only the pending list ends up shown.
    恢复();
    clickTab(Pending);
    // Only the date boxes, the connection, the dispatch tree and the reply methods are set up
    // here. The lists wait for activate.
    loadWindow();
}

AcceptanceWindow::~AcceptanceWindow() = default;

// ---------------------------------------------------------------- building

void AcceptanceWindow::buildBars() {
    // The exit button closes the hosting MDI sub-window when there is one.
    m_top = new controls::TitleBar(QStringLiteral("投诉受理及投诉答复处理"), this);
    connect(m_top->exitButton(), &QPushButton::clicked, this, &AcceptanceWindow::exitWindow);
    m_side = new controls::SideBar({QStringLiteral("待受理投诉"), QStringLiteral("处理中投诉"),
                                    QStringLiteral("处理完成的投诉")},
                                   QStringLiteral("Label1(11)"), this);
    connect(m_side, &controls::SideBar::tabClicked, this, &AcceptanceWindow::clickTab);
    connect(m_side, &controls::SideBar::dateButtonClicked, this,
            &AcceptanceWindow::clickDateButton);
    connect(m_side, &controls::SideBar::refreshClicked, this, &AcceptanceWindow::reloadAll);
    // Boxes 0 and 1 hold the processed list's from and to dates, and box 2 is the reply date box.
    // The calendar writes into m_dateBoxes[m_calendarTag].
    for (int i = 0; i < 2; ++i)
        m_dateBoxes[i] = m_side->dateBox(i);

    m_bottom = new QFrame(this);
    m_bottom->setObjectName(QStringLiteral("Picture1(2)"));
    m_bottom->setFrameShape(QFrame::StyledPanel);
    m_bottom->setFixedHeight(twipsToPixelsY(330, this));
    m_operatorLine = new QLabel(m_bottom);
    auto* bottom = new QHBoxLayout(m_bottom);
    bottom->setContentsMargins(8, 0, 8, 0);
    bottom->addWidget(m_operatorLine);
    // The operator line is written once, at construction.
    const OperatorContext& op = Operator();
    m_operatorLine->setText(QStringLiteral("操作员：%1    部门：%2    岗位：%3")
                                .arg(op.EmployeeName, op.DepartmentName, op.PositionName));
}

void AcceptanceWindow::buildLists() {
    // Widget names are derived from the list index. For i = 1 this gives Picture2(1), MSFlexGrid2,
    // Label1(13) and firstImage 4.
    auto spec = [](int i, const char* title, const QString& format, const char* action) {
        controls::PagedListSpec l;
        l.panelName = QStringLiteral("Picture2(%1)").arg(i);
        l.title = QString::fromUtf8(title);
        l.gridName = QStringLiteral("MSFlexGrid%1").arg(i + 1);
        l.pageLabelName = QStringLiteral("Label1(%1)").arg(12 + i);
        l.firstImage = 4 * i;
        l.format = format;
        l.actionWord = QString::fromUtf8(action);
        return l;
    };
    controls::PagedListSpec pending = spec(Pending, "待受理投诉", kPendingFormat, "受理");
    // The receiver follows the leading cells, so it lands under 接待人.
    pending.cells = [](const desk::ComplaintListRow& r) { return r.leadingCells() << r.receiver; };
    // Column indices count from the format string's 序 as 0, so 4 is 投诉时间.
    pending.wholeColumns = {4};
    pending.yieldingColumns = {8, 6, 9, 7, 2, 3, 10, 5};
    controls::PagedListSpec inProcess = spec(InProcess, "处理中投诉", kInProcessFormat, "处理");
    inProcess.cells = [](const desk::ComplaintListRow& r) {
        return r.leadingCells() << r.acceptanceTime << r.status;
    };
    // 10 and 11 here are 受理时间 and 处理状态.
    inProcess.wholeColumns = {4, 10, 11};
    inProcess.yieldingColumns = {8, 6, 9, 7, 2, 3, 5};
    controls::PagedListSpec processed = spec(Processed, "处理完成的投诉", kProcessedFormat, "查看");
    processed.cells = [](const desk::ComplaintListRow& r) {
        return r.leadingCells() << r.answer << r.handledTime << r.satisfied;
    };
    // 11 and 12 here are 处理时间 and 是否满意.
    processed.wholeColumns = {4, 11, 12};
    processed.yieldingColumns = {8, 10, 6, 9, 7, 2, 3, 5};
    m_lists[Pending] = new controls::PagedList(pending, this);
    m_lists[InProcess] = new controls::PagedList(inProcess, this);
    m_lists[Processed] = new controls::PagedList(processed, this);

    // Any click on the pending list closes the detail panel; opening a row opens it again.
    connect(m_lists[Pending], &controls::PagedList::clicked, this, [this] { m_detail->hide(); });
    connect(m_lists[Pending], &controls::PagedList::opened, this,
            &AcceptanceWindow::openPendingDetail);
    connect(m_lists[InProcess], &controls::PagedList::opened, this,
            &AcceptanceWindow::openFromInProcess);
    connect(m_lists[Processed], &controls::PagedList::opened, this,
            &AcceptanceWindow::openFromProcessed);
}

void AcceptanceWindow::buildPanels() {
    m_detail = new attachments::DetailPanel(QStringLiteral("投诉内容"), true, this);
    m_processing = new ProcessingPanel(this);
    m_dispatch = new picker::PickerPanel(QStringLiteral("Command3(1)"), this);
    m_dispatch->setPositionsWaitForButton(true);
    // The reply date's calendar closes with the panel, however the panel is closed.
    m_processing->installEventFilter(this);
    // The reply date box becomes calendar index 2, next to the side bar's two boxes.
    m_dateBoxes[2] = m_processing->replyDateBox();
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("MonthView1"));
    m_calendar->setGridVisible(true);
    m_calendar->setAutoFillBackground(true);
    // The calendar is sized once; clickDateButton positions it from this width and height.
    m_calendar->resize(m_calendar->sizeHint());
    m_calendar->hide();

    connect(m_detail, &attachments::DetailPanel::acceptClicked, this,
            &AcceptanceWindow::acceptComplaint);
    connect(m_processing, &ProcessingPanel::dispatchClicked, this,
            &AcceptanceWindow::openDispatchPanel);
    connect(m_processing, &ProcessingPanel::doneClicked, this, &AcceptanceWindow::finishReply);
    connect(m_processing, &ProcessingPanel::reviewClicked, this, &AcceptanceWindow::openReview);
    connect(m_processing, &ProcessingPanel::detailsClicked, this,
            &AcceptanceWindow::openParticulars);
    connect(m_processing, &ProcessingPanel::closeClicked, this,
            &AcceptanceWindow::closeProcessingPanel);
    connect(m_processing, &ProcessingPanel::dateClicked, this, [this] { clickDateButton(2); });
    connect(m_dispatch, &picker::PickerPanel::confirmClicked, this,
            &AcceptanceWindow::dispatchComplaint);
    connect(m_calendar, &QCalendarWidget::clicked, this, &AcceptanceWindow::clickCalendarDate);
}

void AcceptanceWindow::loadWindow() {
    // Resetting the flag makes the next activation reload all three lists.
    m_loadedOnce = false;
    const QDate today = Platform::now().date();
    // The processed range defaults to the last month. addMonths keeps the day when the earlier
    // month has it, and otherwise takes that month's last day.
    m_dateBoxes[0]->setText(today.addMonths(-1).toString(kShortDate));
    m_dateBoxes[1]->setText(today.toString(kShortDate));
    // On a DbError the error is shown, and the dispatch tree and reply methods keep whatever they
    // held before.
    try {
        m_store.reopen();
        m_dispatch->buildTree();
        获取回复方式();
    } catch (const desk::DbError& e) {
        showDbError(e);
    }
}

// ---------------------------------------------------------------- frame

void AcceptanceWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutFrame();
}

void AcceptanceWindow::layoutFrame() {
    const QRect area = controls::layoutListFrame(this, m_top, m_side, m_bottom);
    for (controls::PagedList* l : m_lists) {
        l->setGeometry(area);
        l->layoutGrid(); // a hidden list hears of its new size only when shown
    }

    // The processing panel over the lists, a little left of their centre and above it; the
    // other two line up with its bottom edge. All of them inside the list area.
    const QSize design = m_processing->designSize();
    // The panel's left edge sits at the free width divided by 2.5, left of centre. For an area
    // 1000 wide and a panel 500 wide, that is 200 from the area's left edge instead of 250. The
    // top edge sits at a third of the free height.
    m_processing->placeInside(area, QPoint(area.left() + int((area.width() - design.width()) / 2.5),
                                           area.top() + (area.height() - design.height()) / 3));
    const int bottom = m_processing->y() + m_processing->height();
    // The dispatch and detail panels share the processing panel's x and bottom edge. Their height
    // is clamped to the area, so their top never rises above it.
    for (controls::FloatingPanel* panel : {static_cast<controls::FloatingPanel*>(m_dispatch),
                                           static_cast<controls::FloatingPanel*>(m_detail)}) {
        const int height = qMin(panel->designSize().height(), area.height());
        panel->placeInside(area, QPoint(m_processing->x(), bottom - height));
    }
}

// This is the space between the title bar, the side bar and the bottom bar. Both sizes are clamped
// at 0 when the window is too small.
QRect AcceptanceWindow::listArea() const {
    const int top = m_top->height();
    const int left = m_side->width();
    return QRect(left, top, qMax(0, width() - left), qMax(0, m_bottom->y() - top));
}

bool AcceptanceWindow::eventFilter(QObject* watched, QEvent* event) {
    // The calendar is hidden only while it serves the reply date box (tag 2). A calendar open for
    // the processed list's dates stays.
    if (watched == m_processing && event->type() == QEvent::Hide && m_calendarTag == 2)
        m_calendar->hide();
    return QWidget::eventFilter(watched, event);
}

bool AcceptanceWindow::event(QEvent* event) {
    // The platform's child-activated event is consumed here and not passed on.
    if (event->type() == Platform::childActivatedEvent()) {
        activate();
        return true;
    }
    return QWidget::event(event);
}

void AcceptanceWindow::activate() {
    Platform::maximiseInFrame(this);
    // Only the first activation after loadWindow loads the lists; later activations just maximise.
    if (!m_loadedOnce) {
        reloadAll();
        m_loadedOnce = true;
    }
}

// Every tab switch goes through this, so no panel or calendar opened over one list stays over
// another.
void AcceptanceWindow::恢复() {
    m_side->markTab(-1);
    for (controls::PagedList* l : m_lists)
        l->hide();
    m_detail->hide();
    m_processing->hide();
    m_dispatch->hide();
    m_calendar->hide();
}

void AcceptanceWindow::clickTab(int index) {
    恢复();
    m_side->markTab(index);
    m_lists[index]->show();
    m_lists[index]->raise();
}

// Called by the refresh button and by the first activation.
void AcceptanceWindow::reloadAll() {
    for (int i = 0; i < 3; ++i)
        reload(i);
}

// Any index other than Pending or InProcess reloads the processed list.
void AcceptanceWindow::reload(int index) {
    switch (index) {
    case Pending:
        待受理刷新();
        break;
    case InProcess:
        处理中刷新();
        break;
    default:
        已处理刷新();
        break;
    }
}

void AcceptanceWindow::showDbError(const desk::DbError& error) {
    Platform::showTrappedError(this, error.number, error.description);
}

void AcceptanceWindow::exitWindow() {
    // Inside an MDI frame the sub-window is closed; otherwise the widget closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// ---------------------------------------------------------------- the lists

void AcceptanceWindow::待受理刷新() {
    try {
        m_lists[Pending]->reload(m_store.pending(Operator().DepartmentCode));
    } catch (const desk::DbError& e) {
        showDbError(e);
    }
}

void AcceptanceWindow::待受理列表(int page) {
    // Shows a page of the rows the last refresh loaded; no store call is made here.
    m_lists[Pending]->fill(page);
}

void AcceptanceWindow::处理中刷新() {
    try {
        m_lists[InProcess]->reload(m_store.inProcess(Operator().DepartmentCode));
    } catch (const desk::DbError& e) {
        showDbError(e);
    }
}

void AcceptanceWindow::处理中列表(int page) {
    m_lists[InProcess]->fill(page);
}

void AcceptanceWindow::已处理刷新() {
    const desk::TypedDate from =
        desk::readTypedDate(m_dateBoxes[0]->text(), QStringLiteral("已完成列表的开始日期"));
    const desk::TypedDate to =
        desk::readTypedDate(m_dateBoxes[1]->text(), QStringLiteral("已完成列表的结束日期"));
    // Both dates are read before any query. The first bad one's problem is shown, the from date
    // before the to date, and the list keeps its previous rows.
    if (!from.ok() || !to.ok()) {
        Platform::message(this, from.ok() ? to.problem : from.problem);
        return;
    }
    try {
        m_lists[Processed]->reload(m_store.processed(Operator().DepartmentCode, from.day, to.day));
    } catch (const desk::DbError& e) {
        showDbError(e);
    }
}

void AcceptanceWindow::已处理列表(int page) {
    m_lists[Processed]->fill(page);
}

// ---------------------------------------------------------------- pending: detail and accept

void AcceptanceWindow::openPendingDetail() {
    controls::FlexGrid* g = m_lists[Pending]->grid();
    const int r = g->row();
    // Row 0 is the header. Nothing opens when the grid holds only the header or no row is current.
    if (g->rows() <= 1 || r < 1)
        return;
    // Grid columns 1 to 10 (编号 to 接待人) go to detail fields 0 to 9.
    for (int c = 1; c <= 10; ++c)
        m_detail->setField(c - 1, g->textMatrix(r, c));
    资料列表();
    QString origin;
    // An origin is shown only for the 微信 and App channels. Otherwise it is set empty, which clears
    // the previous complaint's origin.
    if (const desk::ComplaintListRow* record = m_lists[Pending]->currentRecord()) {
        if (record->channel == QStringLiteral("微信"))
            origin = QStringLiteral("微信名:") + record->messagingName;
        else if (record->channel == QLatin1String("App"))
            origin = QStringLiteral("App名:") + record->appName;
    }
    m_detail->setOrigin(origin);
    // The accept button shows only when the panel is opened from the pending list; openParticulars
    // hides it.
    m_detail->setAcceptVisible(true);
    m_detail->showInFront();
}

void AcceptanceWindow::acceptComplaint() {
    const QString number = m_detail->number();
    const OperatorContext& op = Operator();
    Result result;
    try {
        // The two times are read by separate calls, so the step's opening time can be a little
        // later than the acceptance.
        const QDateTime acceptedAt = Platform::now();
        const QDateTime stepOpenedAt = Platform::now();
        result =
            m_store.accept(number, op.DepartmentCode, op.PositionCode, acceptedAt, stepOpenedAt);
    } catch (const desk::DbError& e) {
        showDbError(e);
        return;
    }
    if (!result.ok()) {
        // Accepted or voided meanwhile: the list is brought up to date.
        Platform::message(this, result.message);
        m_detail->hide();
        待受理刷新();
        return;
    }
    // After a successful acceptance, the accepted complaint is shown on the in-process tab and
    // opened in the processing panel. This happens only when the reloaded list holds its number.
    待受理刷新();
    处理中刷新();
    clickTab(InProcess);
    if (!showInProcessComplaint(number))
        return;
    openFromInProcess();
}

bool AcceptanceWindow::showInProcessComplaint(const QString& number) {
    controls::PagedList* l = m_lists[InProcess];
    // findNumber gives a row below 1 when the loaded list lacks the number.
    const int row = l->findNumber(number);
    if (row < 1)
        return false;
    // This makes the row current, so openFromInProcess reads this complaint.
    l->showCacheRow(row);
    return true;
}

// ---------------------------------------------------------------- dispatch

void AcceptanceWindow::openDispatchPanel() {
    m_dispatch->prepare(QString());
    // The picker opens 60 twips right of and below the processing panel's corner, kept inside the
    // list area.
    m_dispatch->placeInside(listArea(), m_processing->pos() + QPoint(twipsToPixelsX(60, this),
                                                                     twipsToPixelsY(60, this)));
    m_dispatch->showInFront();
}

void AcceptanceWindow::dispatchComplaint() {
    const QString number = m_processing->complaintNumber();
    // The draft carries the panels' current texts and the state the operator saw when the
    // processing panel was opened, not the state as it is now.
    DispatchDraft draft{number, m_dispatch->reason(), m_dispatch->departmentItem(),
                        m_dispatch->positionItem(), m_processing->investigation()};
    draft.seen = m_seen;
    Result result;
    try {
        result = m_store.dispatch(draft, Platform::now());
    } catch (const desk::DbError& e) {
        showDbError(e);
        return;
    }
    // A refused draft keeps both panels open so the operator can correct it.
    if (result.outcome == Outcome::Refused) {
        Platform::message(this, result.message);
        return;
    }
    if (!result.ok()) {
        // The complaint changed meanwhile: the lists show it as it is now.
        Platform::message(this, result.message);
        closeProcessingPanel();
        处理中刷新();
        已处理刷新();
        return;
    }
    // On success the pending and in-process lists are reloaded, the complaint's row is made
    // current again and both panels close.
    待受理刷新();
    处理中刷新();
    showInProcessComplaint(number);
    m_dispatch->hide();
    m_processing->hide();
}

// ---------------------------------------------------------------- in process and processed

void AcceptanceWindow::openFromInProcess() {
    controls::FlexGrid* g = m_lists[InProcess]->grid();
    const int r = g->row();
    // The same header and no-current-row guard as the pending list.
    if (g->rows() <= 1 || r < 1)
        return;
    // All three buttons are off until the status decides them.
    m_processing->setButtons(false, false, false);
    const QString number = g->textMatrix(r, 1);
    const QString status = g->textMatrix(r, 11);
    // Any status other than awaiting reply or accepted means a department holds the complaint. The
    // status line then names that department, and only the third button is enabled.
    if (status != desk::statusAwaitingReply() && status != desk::statusAccepted()) {
        m_processing->setStatusLine(QStringLiteral("编号为【") + number +
                                    QStringLiteral("】的投诉已转到 ") + 处理部门(number));
        m_processing->setButtons(false, false, true);
    } else {
        m_processing->setStatusLine(QStringLiteral("正在处理：编号为【") + number +
                                    QStringLiteral("】的投诉 "));
        // The third button is enabled only while the complaint awaits a reply.
        m_processing->setButtons(true, true, status == desk::statusAwaitingReply());
    }
    m_processing->setComplaintNumber(number);
    m_processing->setOpenedFrom(QStringLiteral("2"));
    // A copy of the row, so openParticulars can still show it after the list is refreshed or
    // another row becomes current.
    m_openRecord = *m_lists[InProcess]->currentRecord();
    // The reset clears the previous complaint's last step; 获取处理信息 fills it for this one.
    m_seen = desk::SeenState();
    m_seen.status = status;
    获取处理信息(number);
    m_dispatch->hide();
    m_processing->showInFront();
}

void AcceptanceWindow::openFromProcessed() {
    controls::FlexGrid* g = m_lists[Processed]->grid();
    const int r = g->row();
    if (g->rows() <= 1 || r < 1)
        return;
    // A processed complaint opens read-only: every button is off and m_seen keeps an empty status.
    m_processing->setButtons(false, false, false);
    const QString number = g->textMatrix(r, 1);
    m_processing->setStatusLine(QStringLiteral("编号为【") + number +
                                QStringLiteral("】的投诉，已经处理完毕 "));
    m_processing->setComplaintNumber(number);
    m_processing->setOpenedFrom(QStringLiteral("3"));
    m_openRecord = *m_lists[Processed]->currentRecord();
    m_seen = desk::SeenState();
    获取处理信息(number);
    m_dispatch->hide();
    m_processing->showInFront();
}

QString AcceptanceWindow::处理部门(const QString& number) {
    try {
        const QString name = m_store.currentDepartmentName(number);
        // " 进行处理" is appended only when a department was found. Otherwise, and on a DbError, the
        // status line ends after "已转到 ".
        return name.isEmpty() ? QString() : name + QStringLiteral(" 进行处理");
    } catch (const desk::DbError& e) {
        showDbError(e);
        return QString();
    }
}

void AcceptanceWindow::获取处理信息(const QString& number) {
    try {
        const ProcessingRecord record = m_store.processingRecord(number);
        // On a DbError m_seen.lastStep stays 0 from the caller's reset, and the panel keeps what
        // it showed before.
        m_seen.lastStep = record.lastStep;
        m_processing->load(record);
    } catch (const desk::DbError& e) {
        showDbError(e);
    }
}

void AcceptanceWindow::获取回复方式() {
    // There is no try here, so a DbError reaches the caller; loadWindow catches it.
    m_processing->setReplyMethods(m_store.replyMethods());
}

void AcceptanceWindow::closeProcessingPanel() {
    m_processing->hide();
    m_dispatch->hide();
    m_detail->hide();
}

void AcceptanceWindow::finishReply() {
    // The operator's name and the state seen when the panel was opened are added to what the panel
    // holds.
    ReplyDraft draft = m_processing->replyDraft();
    draft.handlerName = Operator().EmployeeName;
    draft.today = Platform::now().date();
    draft.seen = m_seen;
    Result result;
    try {
        result = m_store.reply(draft);
    } catch (const desk::DbError& e) {
        showDbError(e);
        return;
    }
    // A refused draft keeps the panel open. A conflict shows its message and then closes the panel
    // and reloads, just as a successful reply does.
    if (result.outcome == Outcome::Refused) {
        Platform::message(this, result.message);
        return;
    }
    if (!result.ok())
        Platform::message(this, result.message);
    closeProcessingPanel();
    处理中刷新();
    已处理刷新();
}

void AcceptanceWindow::openReview() {
    if (m_reviewOpener)
        m_reviewOpener(this, m_processing->complaintNumber());
}

// The particulars of the complaint open in the processing panel, whichever row of its list
// is current now, and after a refresh too.
void AcceptanceWindow::openParticulars() {
    // Nothing opens when no row was opened, or when the panel now shows a different number than
    // the row copied at opening.
    if (m_openRecord.number.isEmpty() || m_openRecord.number != m_processing->complaintNumber())
        return;
    m_detail->showComplaint(m_openRecord, m_processing->statusLine());
    m_detail->setAcceptVisible(false);
    m_detail->showInFront();
}

// ---------------------------------------------------------------- attachments

void AcceptanceWindow::资料列表() {
    // The pending detail panel lists its own attachments. TpmePath and 删除资料 below work on the
    // processing panel's attachments.
    m_detail->attachments()->资料列表();
}

QString AcceptanceWindow::TpmePath() {
    return m_processing->attachments()->TpmePath();
}

void AcceptanceWindow::删除资料() {
    m_processing->attachments()->删除资料();
}

// ---------------------------------------------------------------- calendar

void AcceptanceWindow::clickDateButton(int index) {
    // One calendar serves three boxes. Switching to another box hides it first, so the toggle
    // below always shows it; clicking the same box again toggles it.
    if (m_calendarTag != index)
        m_calendar->hide();
    m_calendarTag = index;
    QLineEdit* box = m_dateBoxes[index];
    const QDate shown = dateOfBox(box->text());
    // An empty or unreadable box opens the calendar on today.
    m_calendar->setSelectedDate(shown.isValid() ? shown : Platform::now().date());
    // There is a 15-twip gap between the box and the calendar. The side bar's boxes get the
    // calendar below them.
    const int gap = twipsToPixelsY(15, this);
    const QPoint boxAt = box->mapTo(this, QPoint(0, 0));
    if (index == 2) {
        // Above the reply date box, right edges aligned.
        m_calendar->move(boxAt.x() + box->width() - m_calendar->width(),
                         boxAt.y() - m_calendar->height() - gap);
    } else {
        m_calendar->move(boxAt.x(), boxAt.y() + box->height() + gap);
    }
    // Always on the window.
    m_calendar->move(qBound(0, m_calendar->x(), qMax(0, width() - m_calendar->width())),
                     qBound(0, m_calendar->y(), qMax(0, height() - m_calendar->height())));
    m_calendar->setVisible(m_calendar->isHidden());
    m_calendar->raise();
}

void AcceptanceWindow::clickCalendarDate(const QDate& day) {
    // A tag outside 0 to 2 writes no box; the calendar only closes.
    if (m_calendarTag >= 0 && m_calendarTag < 3)
        m_dateBoxes[m_calendarTag]->setText(day.toString(kShortDate));
    m_calendar->hide();
}

} // namespace acceptance
