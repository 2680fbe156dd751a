/*
 * Builds and runs the complaint-reception window: a list grid of complaints, a two-line command
 * bar and a status bar, with floating entry, time, address and search panels laid over the list.
 * Data comes from m_store. RefreshComplaintList reads rows through listFilter into the grid, and
 * OpenComplaintInPanel reloads one row into the snapshot m_loaded and shows it in the entry panel.
 * confirmEntry then sends the panel to SaveData or UpdateData according to m_entryMode. UpdateData
 * hands m_store the draft together with m_loaded, and the outcome tells whether another desk
 * changed, voided or accepted the complaint in between, so such a change is reported instead of
 * overwritten.
 */
#include "reception/receptionwindow.h"

#include "attachments/attachmentpanel.h"
#include "controls/flexgrid.h"
#include "controls/panelwidgets.h"
#include "controls/twips.h"
#include "data/connection.h"
#include "data/status.h"
#include "platform/activation.h"
#include "platform/operator.h"
#include "platform/platform.h"
#include "reception/addresspanel.h"
#include "reception/entrypanel.h"
#include "reception/export/listexport.h"
#include "reception/listcolours.h"
#include "reception/listcolumns.h"
#include "reception/listgrid.h"
#include "reception/searchpanel.h"
#include "reception/store/receptionrules.h"
#include "reception/timepanel.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

using controls::commandButton;
using controls::twipsToPixelsX;
using controls::twipsToPixelsY;
using controls::WaitCursor;
using namespace reception::listcol;

// Order matters: startWindow fills the entry, address and search panels that buildPanels creates.
ReceptionWindow::ReceptionWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm投诉接待"));
    setWindowTitle(QStringLiteral("投诉接待"));
    buildWindow();
    buildPanels();
    startWindow();
}

// The widgets are Qt children of the window and are deleted with it.
ReceptionWindow::~ReceptionWindow() = default;

// ---------------------------------------------------------------- building the window

void ReceptionWindow::buildWindow() {
    // The list fills the window down to the command bar; the command bar and the status bar
    // are placed by placeBars() and commandBarResized().
    m_list = new controls::FlexGrid(this);
    m_list->setObjectName(QStringLiteral("MSFlexGrid1"));
    // The returned layout is kept in m_layoutWidths and passed to every export of the list.
    m_layoutWidths = reception::setUpListGrid(m_list);

    // The command bar below the list. First line: the list's own commands; second line:
    // the export with its progress bar, the colour legend and "退出".
    m_commandBar = new QWidget(this);
    m_commandBar->setObjectName(QStringLiteral("Picture2"));
    // Lets eventFilter re-lay the bar's contents, the list and the panels whenever the bar changes
    // size.
    m_commandBar->installEventFilter(this);

    m_listCommands = new QWidget(m_commandBar);
    auto* top = new QHBoxLayout(m_listCommands);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(6);
    m_newButton =
        commandButton(QStringLiteral("Command3"), QStringLiteral("新投诉"), m_listCommands);
    m_refreshButton =
        commandButton(QStringLiteral("Command2"), QStringLiteral("刷新"), m_listCommands);
    m_filterButton =
        commandButton(QStringLiteral("Command12"), QStringLiteral("筛选条件"), m_listCommands);
    top->addWidget(m_newButton);
    top->addWidget(m_refreshButton);
    top->addWidget(m_filterButton);
    top->addSpacing(18);
    top->addWidget(new QLabel(QStringLiteral("投诉人定位"), m_listCommands));
    m_locateBox = new QLineEdit(m_listCommands);
    m_locateBox->setObjectName(QStringLiteral("Text2"));
    m_locateBox->setFixedWidth(twipsToPixelsX(1500));
    top->addWidget(m_locateBox);
    m_locateButton =
        commandButton(QStringLiteral("Command11"), QStringLiteral("定位"), m_listCommands);
    // The Tag holds the row the last locate search stopped at; "0" makes the next search start at
    // the first data row.
    m_locateButton->setProperty("Tag", QStringLiteral("0"));
    top->addWidget(m_locateButton);
    top->addSpacing(18);
    m_monthOption = new QRadioButton(QStringLiteral("默认（当月投诉信息）"), m_listCommands);
    m_monthOption->setObjectName(QStringLiteral("Option1(0)"));
    m_rangeOption = new QRadioButton(QStringLiteral("指定日期范围"), m_listCommands);
    m_rangeOption->setObjectName(QStringLiteral("Option1(1)"));
    // The current-month option is the default; listFilter asks only whether the range option is
    // checked, and then uses the two pickers' dates.
    m_monthOption->setChecked(true);
    top->addWidget(m_monthOption);
    top->addWidget(m_rangeOption);
    auto picker = [this](int index) {
        auto* p = new QDateEdit(m_listCommands);
        p->setObjectName(QStringLiteral("DTPicker1(%1)").arg(index));
        p->setCalendarPopup(true);
        p->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return p;
    };
    m_fromPicker = picker(0);
    m_toPicker = picker(1);
    top->addWidget(m_fromPicker);
    top->addWidget(new QLabel(QStringLiteral("至"), m_listCommands));
    top->addWidget(m_toPicker);
    top->addStretch();

    m_exportButton =
        commandButton(QStringLiteral("Command20"), QStringLiteral("导出Excel"), m_commandBar);
    // The swatch uses the same colour that SaveData gives to new, unfinished rows.
    m_legend = new QWidget(m_commandBar);
    auto* legendRow = new QHBoxLayout(m_legend);
    legendRow->setContentsMargins(0, 0, 0, 0);
    auto* swatch = new QLabel(m_legend);
    swatch->setFixedSize(28, 14);
    swatch->setAutoFillBackground(true);
    QPalette sp = swatch->palette();
    sp.setColor(QPalette::Window, reception::unfinishedColour());
    swatch->setPalette(sp);
    swatch->setFrameShape(QFrame::Box);
    legendRow->addWidget(swatch);
    legendRow->addWidget(
        new QLabel(QStringLiteral("表中这个底色的投诉是尚未处理完成的投诉"), m_legend));
    legendRow->addStretch();
    // Hidden until an export runs; it shares the second line with the legend and is raised over it
    // while shown.
    m_progress = new QProgressBar(m_commandBar);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->hide();
    m_exitButton = commandButton(QStringLiteral("Command5"), QStringLiteral("退出"), m_commandBar);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar2"));
    m_statusBar->setSizeGripEnabled(false);
    // Panels 8 and 9, date and time, are permanent widgets at the right; panel 7, the message
    // panel, takes the spare width with stretch 1, and the others keep their own size.
    auto panel = [this](int index, const QString& text = QString()) {
        auto* label = new QLabel(text, m_statusBar);
        label->setObjectName(QStringLiteral("Panel%1").arg(index));
        label->setContentsMargins(6, 0, 6, 0);
        if (index >= 8)
            m_statusBar->addPermanentWidget(label);
        else
            m_statusBar->addWidget(label, index == 7 ? 1 : 0);
        return label;
    };
    panel(1, QStringLiteral("操作员"));
    m_employeePanel = panel(2);
    panel(3, QStringLiteral("部门"));
    m_departmentPanel = panel(4);
    panel(5, QStringLiteral("岗位"));
    m_positionPanel = panel(6);
    m_messagePanel = panel(7);
    m_datePanel = panel(8);
    m_timePanelClock = panel(9);

    // The status bar keeps its date and time panels current by itself.
    auto* clock = new QTimer(this);
    auto tick = [this] {
        const QDateTime at = Platform::now();
        m_datePanel->setText(at.date().toString(QStringLiteral("yyyy-MM-dd")));
        m_timePanelClock->setText(at.time().toString(QStringLiteral("HH:mm:ss")));
    };
    connect(clock, &QTimer::timeout, this, tick);
    clock->start(1000);
    // Called once at once, so the date and time are not blank during the first second.
    tick();

    connect(m_newButton, &QPushButton::clicked, this, &ReceptionWindow::newComplaint);
    connect(m_refreshButton, &QPushButton::clicked, this, &ReceptionWindow::refreshList);
    connect(m_filterButton, &QPushButton::clicked, this, &ReceptionWindow::openSearchPanel);
    connect(m_locateButton, &QPushButton::clicked, this, &ReceptionWindow::locateComplainant);
    connect(m_locateBox, &QLineEdit::textChanged, this, &ReceptionWindow::resetLocate);
    connect(m_exportButton, &QPushButton::clicked, this, &ReceptionWindow::exportList);
    connect(m_exitButton, &QPushButton::clicked, this, &ReceptionWindow::exitWindow);
    connect(m_list, &controls::FlexGrid::gridClick, this, &ReceptionWindow::clickList);
    // A double-click on the header leaves the current row as it was and opens that row.
    connect(m_list, &controls::FlexGrid::gridDoubleClick, this, [this](int row, int) {
        if (row >= 1)
            m_list->setRow(row);
        OpenComplaintInPanel();
    });
    // Sizes the bars for the window as built; later sizes come through resizeEvent.
    placeBars();
}

void ReceptionWindow::buildPanels() {
    // The panels float over the list as children of the window; they are shown and hidden, never
    // recreated.
    m_entry = new reception::EntryPanel(this);
    m_timePanel = new reception::TimePanel(this);
    m_addressPanel = new reception::AddressPanel(this);
    m_searchPanel = new reception::SearchPanel(this);
    // The grid gets its layout (header centred, header row only, ID column hidden) here.
    m_attachmentPanel = new attachments::AttachmentPanel(
        m_entry->filesGrid(), m_entry->addFileButton(), m_entry->deleteFileButton(),
        [this] { return m_entry->number(); }, attachments::AttachmentConfig::reception(), this);

    connect(m_entry, &reception::EntryPanel::okClicked, this, &ReceptionWindow::confirmEntry);
    connect(m_entry, &reception::EntryPanel::voidClicked, this, &ReceptionWindow::voidComplaint);
    connect(m_entry, &reception::EntryPanel::chooseTimeClicked, this,
            &ReceptionWindow::openTimePanel);
    connect(m_entry, &reception::EntryPanel::ownerClicked, this,
            &ReceptionWindow::toggleAddressPanel);
    // A time confirmed in the time panel goes straight into the entry panel's time field, which
    // checkTimeAndOffice parses when OK is pressed.
    connect(m_timePanel, &reception::TimePanel::confirmed, m_entry,
            &reception::EntryPanel::setTimeText);
    connect(m_timePanel, &reception::TimePanel::calendarRequested, this,
            [this] { m_timePanel->toggleCalendar(Platform::now().date()); });
    // Choosing another office reloads the building tree under a wait cursor.
    connect(m_addressPanel, &reception::AddressPanel::officeChosen, this, [this] {
        WaitCursor wait;
        LoadBuildingTree();
    });
    connect(m_addressPanel, &reception::AddressPanel::nodeClicked, this,
            &ReceptionWindow::clickNode);
    // Confirming the search conditions re-reads the list at once; listFilter picks them up through
    // narrow.
    connect(m_searchPanel, &reception::SearchPanel::confirmed, this, [this] {
        RefreshComplaintList();
        m_searchPanel->hide();
    });
}

// ---------------------------------------------------------------- start and activation

void ReceptionWindow::showDbError(const desk::DbError& error) {
    // Every database error except those of UpdateData is shown through this one call.
    Platform::showTrappedError(this, error.number, error.description);
}

// Fills the status bar, reopens the connection and loads the choice lists; each database step is
// guarded, so the window still opens when the database cannot be reached.
void ReceptionWindow::startWindow() {
    WaitCursor wait;
    const OperatorContext& op = Operator();
    m_employeePanel->setText(op.EmployeeName);
    m_departmentPanel->setText(op.DepartmentName);
    m_positionPanel->setText(op.PositionName);

    bool connected = true;
    try {
        Connection::ReopenConnection();
        m_entry->setCategories(
            m_store.codeAndNameItems(reception::categoriesStatement(), QStringLiteral("类别")));
        m_entry->setChannels(
            m_store.codeAndNameItems(reception::channelsStatement(), QStringLiteral("方式")));
    } catch (const desk::DbError& e) {
        // After a failure the window carries on, and the office and staff lists are loaded only
        // while the shared connection is still open.
        connected = Connection::SharedConnection().isOpen();
        showDbError(e);
    }

    if (connected)
        LoadManagementOffices();

    const QDate today = Platform::now().date();
    for (QDateEdit* picker : {m_fromPicker, m_toPicker}) {
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setDate(today);
    }
    m_messagePanel->clear();

    QStringList staff;
    if (connected) {
        try {
            staff = m_store.staffNames(op.DepartmentCode);
        } catch (const desk::DbError& e) {
            showDbError(e);
        }
    }
    // Called even with an empty staff list, so the panel always gets the operator's name.
    m_entry->setReceivers(staff, op.EmployeeName);
    m_locateBox->clear();
    // InitSearchLists handles its own database errors.
    InitSearchLists();
}

// Maximises the window in its frame and re-reads the list each time it becomes the active child.
void ReceptionWindow::activate() {
    // An activation that arrives while one is still running is dropped, so the list is not read
    // twice over.
    if (m_activating)
        return;
    m_activating = true;
    Platform::maximiseInFrame(this);
    RefreshComplaintList();
    m_activating = false;
}

bool ReceptionWindow::event(QEvent* event) {
    // The platform's child-activation event is consumed here and not passed on to QWidget.
    if (event->type() == Platform::childActivatedEvent()) {
        activate();
        return true;
    }
    return QWidget::event(event);
}

void ReceptionWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The list and the panels follow through commandBarResized, once the command bar has its new
    // place.
    placeBars();
}

bool ReceptionWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_commandBar && event->type() == QEvent::Resize)
        commandBarResized();
    return QWidget::eventFilter(watched, event);
}

// Stacks the status bar at the bottom and the command bar above it. The bar is two lines high with
// a gap above, between and below: 25-pixel lines and a 4-pixel gap give 2*25 + 3*4 = 62 pixels.
void ReceptionWindow::placeBars() {
    const int statusHeight = m_statusBar->sizeHint().height();
    m_statusBar->setGeometry(0, height() - statusHeight, width(), statusHeight);
    const int line = qMax(m_newButton->sizeHint().height(), m_listCommands->sizeHint().height());
    const int gap = twipsToPixelsY(60, this);
    const int barHeight = 2 * line + 3 * gap;
    const QRect bar(0, m_statusBar->y() - barHeight, width(), barHeight);
    // setGeometry with an unchanged rectangle sends no resize event, so the filter would not run;
    // the layout is redone directly.
    if (m_commandBar->geometry() == bar)
        commandBarResized(); // the window moved the bar's neighbours only
    else
        m_commandBar->setGeometry(bar);
}

// Lays out everything that hangs on the command bar's position: the list above it, the list's
// columns, the floating panels and the two lines inside the bar.
void ReceptionWindow::commandBarResized() {
    // Every step on its own: a window too small for one of them still gets the others.
    const int margin = twipsToPixelsX(60, this);
    // The list starts 60 twips in from the top-left and ends 45 twips from the right edge and at
    // the top of the command bar; the sizes never go below 0.
    m_list->move(margin, margin);
    m_list->resize(qMax(0, width() - m_list->x() - twipsToPixelsX(45, this)),
                   qMax(0, m_commandBar->y() - m_list->y()));
    layoutListColumns();
    placeEntryPanel();
    placeAddressPanelForResize();

    const int gap = twipsToPixelsY(60, this);
    const int line = qMax(m_newButton->sizeHint().height(), m_listCommands->sizeHint().height());
    const int barWidth = m_commandBar->width();
    // Too narrow a window cuts the line off at the right rather than squeezing it.
    m_listCommands->setGeometry(
        margin, gap, qMax(barWidth - 2 * margin, m_listCommands->sizeHint().width()), line);
    // The second line starts below one gap, the first line and another gap.
    const int second = 2 * gap + line;
    m_exportButton->setGeometry(margin, second, m_exportButton->sizeHint().width(), line);
    const int exitWidth = m_exitButton->sizeHint().width();
    // The exit button keeps 300 twips from the bar's right edge but never moves left of 10890
    // twips: at 15 twips a pixel, a 1000-pixel bar and a 75-pixel button put it at 1000 - 20 - 75
    // = 905, while in a 700-pixel bar it stays at 726.
    const int exitLeft =
        qMax(barWidth - twipsToPixelsX(300, this) - exitWidth, twipsToPixelsX(10890, this));
    m_exitButton->setGeometry(exitLeft, second, exitWidth, line);
    const int progressLeft = m_exportButton->geometry().right() + 1 + twipsToPixelsX(100, this);
    // The progress bar leaves as much room at the right as the margin, the export button and the
    // gap take at the left.
    m_progress->setGeometry(progressLeft, second, qMax(0, barWidth - 2 * progressLeft), line);
    // The legend fills the space from the same left edge up to one margin before the exit button.
    m_legend->setGeometry(progressLeft, second, qMax(0, exitLeft - progressLeft - margin), line);
}

// Gives the content column whatever width of the grid the other columns leave.
void ReceptionWindow::layoutListColumns() {
    int others = 0;
    // Only columns up to ColView are counted; the widths are in twips.
    for (int c = 0; c <= ColView; ++c)
        if (c != ColContent)
            others += m_list->colWidth(c);
    // 300 twips are held back and the column never gets less than 1600. At 15 twips a pixel a
    // 900-pixel grid is 13500 twips; with 9000 in the other columns the content gets 13500 - 9000
    // - 300 = 4200, and with 12500 it would get 200, raised to 1600.
    const int wide = controls::pixelsToTwipsX(m_list->width(), this) - others - 300;
    m_list->setColWidth(ColContent, wide > 1600 ? wide : 1600);
}

void ReceptionWindow::placeEntryPanel() {
    // Dividing the free space by 2.5 puts 40% of it left of and above the panel: a 1000-pixel
    // window and a 600-pixel panel give a left edge of 160. The result is clamped at 0 when the
    // panel is larger than the space.
    const int left = int((width() - m_entry->width()) / 2.5);
    const int top = int((m_commandBar->y() - m_entry->height()) / 2.5);
    m_entry->move(qMax(0, left), qMax(0, top));
}

void ReceptionWindow::exitWindow() {
    // Inside an MDI area the sub-window frame is closed; otherwise the window closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// ---------------------------------------------------------------- the entry panel

QString ReceptionWindow::ownerIdentifier() const {
    return m_entry->ownerId();
}

// Starts a new complaint with the current time. The "New" mode makes confirmEntry insert rather
// than update, and makes voidComplaint refuse.
void ReceptionWindow::newComplaint() {
    m_entry->clearForNew(Platform::now());
    m_entry->showInFront();
    m_entryMode = QStringLiteral("New");
    m_entry->setProperty("Tag", m_entryMode);
    m_entry->focusComplainant();
}

// Opens the current data row in the entry panel in update mode; a header row or an empty list
// opens nothing.
void ReceptionWindow::OpenComplaintInPanel() {
    const int r = m_list->row();
    if (m_list->rows() <= 1 || r < 1)
        return;
    // The panel shows, and later writes back over, the complaint as stored now: the row is
    // brought up to date first, since another desk may have changed it after the list was read.
    const QString number = m_list->textMatrix(r, ColNumber);
    // Reset first, so a failed load leaves no snapshot; UpdateData only writes over a snapshot
    // with the panel's number and otherwise ends silently.
    m_loaded.reset();
    try {
        m_loaded = m_store.loadForEdit(number);
    } catch (const desk::DbError& e) {
        showDbError(e);
        return;
    }
    // A complaint voided elsewhere is not opened; the list is re-read instead.
    if (m_loaded && m_loaded->voided) {
        m_loaded.reset();
        Platform::message(this,
                          QStringLiteral("编号为") + number +
                              QStringLiteral("的投诉已由其他工作站作废。"),
                          Platform::executableTitle(), Platform::Icon::Information);
        RefreshComplaintList();
        return;
    }
    // With no snapshot the row keeps the values it was listed with.
    if (m_loaded)
        showLoadedInRow(r, *m_loaded);
    // The panel is filled from the row's cells, which by now hold the stored values.
    auto cell = [&](int col) { return m_list->textMatrix(r, col); };
    reception::ListedComplaint shown;
    shown.number = cell(ColNumber);
    shown.time = cell(ColTime);
    shown.complainant = cell(ColComplainant);
    shown.address = cell(ColAddress);
    shown.telephone = cell(ColPhone);
    shown.content = cell(ColContent);
    shown.office = cell(ColOffice);
    shown.category = cell(ColCategory);
    shown.channel = cell(ColChannel);
    shown.receiver = cell(ColReceiver);
    shown.ownerId = cell(ColOwner);
    shown.origin = reception::originNote(cell(ColWechat), cell(ColApp));
    // Only a complaint in the not-accepted status is shown as open.
    shown.open = cell(ColStatus) == desk::statusNotAccepted();
    m_entry->showListed(shown);
    m_addressPanel->chooseOffice(shown.office);

    placeEntryPanel();
    资料列表();
    m_entry->deleteFileButton()->setEnabled(false);
    m_entry->showInFront();
    // An empty mode routes the next OK to UpdateData.
    m_entryMode.clear();
    m_entry->setProperty("Tag", m_entryMode);
}

void ReceptionWindow::confirmEntry() {
    if (m_entryMode != QLatin1String("New")) {
        UpdateData();
        return;
    }
    // The mode is cleared only after a successful insert, so a rejected or failed save stays a new
    // complaint and the next OK tries the insert again.
    if (SaveData()) {
        m_entryMode.clear();
        m_entry->setProperty("Tag", m_entryMode);
    }
}

// Parses the panel's time and office and hands back their values; on false the message has already
// been shown.
bool ReceptionWindow::checkTimeAndOffice(QDateTime* when, QString* officeCode) {
    const QString time = m_entry->timeText();
    // Every list reads a time range: a complaint without a time would never be listed again.
    if (time.trimmed().isEmpty()) {
        Platform::message(this, QStringLiteral("请输入投诉时间（格式“yyyy-mm-dd hh:mm”），"
                                               "或用“选择”设置时间。"));
        return false;
    }
    *when = reception::parseDateTime(time);
    if (!when->isValid()) {
        Platform::message(this, QStringLiteral("投诉时间“") + time +
                                    QStringLiteral("”不是有效的日期时间，请按“yyyy-mm-dd "
                                                   "hh:mm”的格式输入，或用“选择”设置时间。"));
        return false;
    }
    officeCode->clear();
    const QString office = m_entry->officeItem();
    // A non-empty office must be in "code name" form; itemCode puts the code into officeCode, and
    // an empty office hands back an empty code.
    if (!office.isEmpty() && !reception::itemCode(office, officeCode)) {
        Platform::message(this, QStringLiteral("对应项目“") + office +
                                    QStringLiteral("”不是“代号 名称”的形式，请从业户列表中选择"
                                                   "管理项目，或清空对应项目。"));
        return false;
    }
    return true;
}

// Row 0 is the header, so 0 means "not found" and callers test for a positive row; with two rows
// for one number the first one wins.
int ReceptionWindow::rowOfNumber(const QString& number) const {
    for (int r = 1; r < m_list->rows(); ++r)
        if (m_list->textMatrix(r, ColNumber) == number)
            return r;
    return 0;
}

// Updates the cells the entry panel can change; status, receiver and ID are left to the callers.
void ReceptionWindow::showStoredInRow(int row, const reception::StoredComplaint& stored) {
    m_list->setTextMatrix(row, ColCategory, stored.category);
    m_list->setTextMatrix(row, ColChannel, stored.channel);
    m_list->setTextMatrix(row, ColTime, stored.time);
    m_list->setTextMatrix(row, ColComplainant, stored.complainant);
    m_list->setTextMatrix(row, ColAddress, stored.address);
    m_list->setTextMatrix(row, ColPhone, stored.telephone);
    m_list->setTextMatrix(row, ColContent, stored.content);
    // The office cell takes the panel's office text rather than the stored code.
    m_list->setTextMatrix(row, ColOffice, m_entry->officeItem());
    // Kept in step with the stored occupant, so that opening the row again carries it.
    m_list->setTextMatrix(row, ColOwner, stored.ownerId);
}

// Refreshes a row from a snapshot just loaded for editing, including the status, which
// showStoredInRow leaves alone.
void ReceptionWindow::showLoadedInRow(int row, const reception::LoadedComplaint& loaded) {
    auto text = [&](const char* column) { return loaded.value(QString::fromUtf8(column)).toString(); };
    m_list->setTextMatrix(row, ColCategory, text("投诉类别"));
    m_list->setTextMatrix(row, ColChannel, text("投诉方式"));
    // Time and content are put in list form by listTimeText and listContent.
    m_list->setTextMatrix(row, ColTime, reception::listTimeText(text("投诉时间")));
    m_list->setTextMatrix(row, ColComplainant, text("投诉人"));
    m_list->setTextMatrix(row, ColAddress, text("地址"));
    m_list->setTextMatrix(row, ColPhone, text("联系电话"));
    m_list->setTextMatrix(row, ColContent, reception::listContent(text("投诉内容")));
    const QString office = text("管理处代号");
    // A stored office code is shown as the address panel's entry for it; no code gives an empty
    // cell.
    m_list->setTextMatrix(row, ColOffice, office.isEmpty() ? QString() : 对应管理处(office));
    m_list->setTextMatrix(row, ColOwner, text("ZH_ID"));
    m_list->setTextMatrix(row, ColStatus, loaded.status);
}

// Inserts the panel's content as a new complaint; true means it is stored, false that nothing was
// stored and the panel stays open.
bool ReceptionWindow::SaveData() {
    if (m_entry->complainant().isEmpty()) {
        Platform::message(this, QStringLiteral("请输入投诉人"));
        return false;
    }
    if (m_entry->content().isEmpty()) {
        Platform::message(this, QStringLiteral("请输入投诉内容"));
        return false;
    }
    if (!m_entry->category()) {
        Platform::message(this, QStringLiteral("请选择投诉类别！"));
        return false;
    }
    if (!m_entry->channel()) {
        Platform::message(this, QStringLiteral("请选择投诉方式！"));
        return false;
    }
    QDateTime when;
    QString officeCode;
    if (!checkTimeAndOffice(&when, &officeCode))
        return false;

    // The draft is checked for over-long fields before the database is touched; tooLongMessage
    // returns the text to show, empty when every field fits.
    const reception::ComplaintDraft draft = m_entry->draft(when, officeCode);
    if (const QString tooLong = reception::tooLongMessage(draft); !tooLong.isEmpty()) {
        Platform::message(this, tooLong);
        return false;
    }

    WaitCursor wait;
    const OperatorContext& op = Operator();
    reception::ReceptionStore::Insert inserted;
    try {
        // insertComplaint chooses the number. stored false means another desk took the numbers
        // tried, and the message asks for another OK.
        inserted = m_store.insertComplaint(draft, op.DepartmentCode, op.DepartmentName);
    } catch (const desk::DbError& e) {
        showDbError(e);
        return false;
    }
    if (!inserted.stored) {
        Platform::message(this, QStringLiteral("投诉编号") + inserted.number +
                                    QStringLiteral("已被其他工作站同时占用，投诉尚未保存。"
                                                   "请再按一次“确定”。"));
        return false;
    }

    // The file buttons become usable now that the complaint exists under its number.
    m_entry->setFilesEnabled(true, true);

    // A failing or empty storedById still counts as saved; the list then gets no new row.
    std::optional<reception::StoredComplaint> stored;
    try {
        stored = m_store.storedById(inserted.id);
    } catch (const desk::DbError& e) {
        showDbError(e);
    }
    if (stored) {
        const int r = m_list->addRow();
        // Row 0 is the header, so the row index doubles as the running number.
        m_list->setTextMatrix(r, ColNo, QString::number(r));
        m_list->setTextMatrix(r, ColNumber, stored->number);
        showStoredInRow(r, *stored);
        m_list->setTextMatrix(r, ColReceiver, stored->receiver);
        m_list->setTextMatrix(r, ColStatus, stored->status);
        m_list->setTextMatrix(r, ColView, QStringLiteral("查看"));
        m_list->setTextMatrix(r, ColId, QString::number(stored->id));
        m_list->setRowBackColor(r, reception::unfinishedColour());
        const QFontMetrics metrics(font());
        // One text line's height in twips, measured on a single glyph, so newRowHeight can size
        // the row for wrapped content; a height of 0 or less keeps the default.
        const int lineHeight =
            controls::pixelsToTwipsY(metrics.boundingRect(QStringLiteral("高")).height(), this);
        const int height =
            reception::newRowHeight(m_list->textWidth(m_list->textMatrix(r, ColContent)),
                                    m_list->colWidth(ColContent), lineHeight);
        if (height > 0)
            m_list->setRowHeight(r, height);
        // The new row becomes current and is scrolled into view when it is off screen.
        m_list->setRow(r);
        if (!m_list->isRowVisible(r))
            m_list->setTopRow(r);
    }
    m_entry->hide();
    return true;
}

// Writes the panel back over the complaint loaded in m_loaded, then handles the outcome the store
// reports.
void ReceptionWindow::UpdateData() {
    if (m_entry->complainant().isEmpty()) {
        Platform::message(this, QStringLiteral("请输入投诉人"));
        return;
    }
    if (m_entry->content().isEmpty()) {
        Platform::message(this, QStringLiteral("请输入投诉内容"));
        return;
    }
    QDateTime when;
    QString officeCode;
    if (!checkTimeAndOffice(&when, &officeCode))
        return;

    const reception::ComplaintDraft draft = m_entry->draft(when, officeCode);
    if (const QString tooLong = reception::tooLongMessage(draft); !tooLong.isEmpty()) {
        Platform::message(this, tooLong);
        return;
    }

    using Update = reception::ReceptionStore::Update;
    WaitCursor wait;
    try {
        // Without a snapshot, or with one for another number, the outcome is Missing and the
        // method ends without a message.
        const Update outcome = m_loaded && m_loaded->number == draft.number
                                   ? m_store.updateComplaint(draft, *m_loaded)
                                   : Update::Missing;
        if (outcome == Update::Missing)
            return;
        const QString who = QStringLiteral("编号为") + draft.number;
        // Voided elsewhere: the snapshot is dropped, the list re-read, and nothing is written.
        if (outcome == Update::Voided) {
            m_loaded.reset();
            Platform::message(this, who + QStringLiteral("的投诉已由其他工作站作废，不能再修改。"));
            RefreshComplaintList();
            return;
        }
        if (outcome == Update::Changed) {
            // The panel shows the complaint as the other desk left it; the operator redoes
            // the correction over that.
            Platform::message(this, who + QStringLiteral("的投诉已由其他工作站修改，您的修改没有"
                                                         "保存。现在显示的是修改后的内容，请核对"
                                                         "后重新修改。"));
            // Reopening the row reloads the snapshot and the panel from the other desk's version;
            // a complaint no longer listed is not reopened.
            if (const int r = rowOfNumber(draft.number); r > 0) {
                m_list->setRow(r);
                OpenComplaintInPanel();
            }
            return;
        }
        // Read for an accepted complaint as well as for a written one.
        const std::optional<reception::StoredComplaint> stored =
            m_store.storedByNumber(draft.number);
        // The row that holds the complaint, wherever the current row has gone meanwhile.
        const int r = rowOfNumber(draft.number);
        // Accepted in the meantime: the row shows the stored values and status, and the panel
        // turns read-only with both file buttons off.
        if (outcome == Update::Accepted) {
            m_loaded.reset();
            if (stored && r > 0) {
                showStoredInRow(r, *stored);
                m_list->setTextMatrix(r, ColStatus, stored->status);
            }
            m_entry->setWritable(false);
            m_entry->setFilesEnabled(false, false);
            Platform::message(this, who + QStringLiteral("的投诉已被受理，不能再修改。"));
            return;
        }
        // The next write-back of the open panel starts from what was written now.
        m_loaded = m_store.loadForEdit(draft.number);
        // Without a stored row or a listed row the list is left as it is.
        if (!stored || r < 1)
            return;
        showStoredInRow(r, *stored);
        const int height =
            reception::updatedRowHeight(m_list->textWidth(m_list->textMatrix(r, ColContent)),
                                        m_list->colWidth(ColContent), m_list->rowHeight(0));
        if (height > 0)
            m_list->setRowHeight(r, height);
    } catch (const desk::DbError& e) {
        // e.number and e.description are shown on the line below the heading.
        Platform::message(this, QStringLiteral("出现错误") + QLatin1Char('\n') +
                                    QString::number(e.number) + QLatin1Char(' ') + e.description);
    }
}

// ---------------------------------------------------------------- the time panel

void ReceptionWindow::LoadTime(const QString& text) {
    // An empty or unparsable time opens the time panel at the current time.
    QDateTime base = reception::parseDateTime(text);
    if (!base.isValid())
        base = Platform::now();
    m_timePanel->load(base);
}

void ReceptionWindow::openTimePanel() {
    LoadTime(m_entry->timeText());
    // The time panel opens 2400 twips below the entry panel's top edge, level with its left edge.
    m_timePanel->move(m_entry->x(), m_entry->y() + twipsToPixelsY(2400, this));
    m_timePanel->showInFront();
}

// ---------------------------------------------------------------- the address panel

void ReceptionWindow::toggleAddressPanel() {
    // The occupant button toggles: a second press hides the panel.
    if (m_addressPanel->isVisible()) {
        m_addressPanel->hide();
        return;
    }
    m_addressPanel->move(m_entry->x() + twipsToPixelsX(540, this),
                         m_entry->y() + twipsToPixelsY(60, this));
    m_addressPanel->showInFront();
}

// After a resize the address panel keeps a fixed offset from the entry panel, clamped to the
// window's top-left corner.
void ReceptionWindow::placeAddressPanelForResize() {
    const int left = m_entry->x() + twipsToPixelsX(1200, this);
    const int top = m_entry->y() - twipsToPixelsY(480, this);
    m_addressPanel->move(qMax(0, left), qMax(0, top));
}

bool ReceptionWindow::接待专项() {
    const OperatorContext& op = Operator();
    // The answer for the operator's department and position is passed by LoadManagementOffices to
    // m_store.offices.
    return m_store.hasSpecialRight(op.DepartmentCode, op.PositionCode);
}

QString ReceptionWindow::对应管理处(const QString& code) const {
    return m_addressPanel->officeOfCode(code);
}

void ReceptionWindow::LoadManagementOffices() {
    try {
        m_addressPanel->setOffices(m_store.offices(接待专项(), Operator().DepartmentCode));
        // The building tree is loaded only when at least one office is listed; an error is shown
        // and leaves the panel as far as it got.
        if (m_addressPanel->officeCount() > 0)
            LoadBuildingTree();
    } catch (const desk::DbError& e) {
        showDbError(e);
    }
}

// The chosen office item must be in "code name" form; its code selects the buildings to list.
void ReceptionWindow::LoadBuildingTree() {
    const QString item = m_addressPanel->officeItem();
    if (item.isEmpty())
        return;
    QString office;
    if (!reception::itemCode(item, &office)) {
        Platform::message(this,
                          QStringLiteral("管理项目“") + item +
                              QStringLiteral("”没有代号，无法列出它的楼宇。"),
                          QStringLiteral("提示"), Platform::Icon::Information);
        return;
    }
    try {
        m_addressPanel->setBuildings(m_store.buildings(office));
    } catch (const desk::DbError& e) {
        showDbError(e);
    }
}

// Handles clicks in the building tree by the node's key; a missing node, or a tree without
// buildings, is ignored.
void ReceptionWindow::clickNode(QTreeWidgetItem* node) {
    if (!m_addressPanel->hasBuildings() || !node)
        return;
    const QString key = reception::AddressPanel::keyOf(node);
    try {
        // "$" nodes get their rooms on the first click only, while they have no children; a key of
        // "$12" reads m_store.rooms("12"). The tree is disabled during the read, and the catch
        // below enables it again if the read fails.
        if (key.startsWith(QLatin1Char('$'))) {
            if (node->childCount() == 0) {
                m_addressPanel->setTreeEnabled(false);
                WaitCursor wait;
                m_addressPanel->addRooms(node, m_store.rooms(key.mid(1)));
                m_addressPanel->setTreeEnabled(true);
            }
        } else if (key.startsWith(QLatin1Char('@'))) {
            // "@" nodes are occupants: the key must contain a space and the part itemName returns
            // must pass isIdentity before the occupant is looked up.
            const QString identity = reception::itemName(key.mid(1));
            if (!key.contains(QLatin1Char(' ')) || !reception::isIdentity(identity)) {
                Platform::message(this,
                                  QStringLiteral("“") + node->text(0) +
                                      QStringLiteral("”没有有效的业户编号，不能选用。"),
                                  QStringLiteral("提示"), Platform::Icon::Information);
            } else if (const auto occupant = m_store.occupant(identity)) {
                // A found occupant fills the panel, together with the current office item, and the
                // address panel closes; an occupant not found changes nothing.
                m_entry->takeOccupant(*occupant, m_addressPanel->officeItem());
                m_addressPanel->hide();
            }
        }
        m_messagePanel->clear();
    } catch (const desk::DbError& e) {
        m_addressPanel->setTreeEnabled(true);
        showDbError(e);
    }
}

// ---------------------------------------------------------------- the search panel

void ReceptionWindow::InitSearchLists() {
    // Each list loads on its own: a failing read shows the error and gives that list no entries,
    // while the other is still filled.
    auto names = [this](const QString& table, const QString& nameColumn) {
        try {
            return m_store.names(reception::searchChoicesStatement(table, nameColumn), nameColumn);
        } catch (const desk::DbError& e) {
            showDbError(e);
            return QStringList();
        }
    };
    const QStringList categories = names(QStringLiteral("投诉类别"), QStringLiteral("类别"));
    const QStringList channels = names(QStringLiteral("投诉方式"), QStringLiteral("方式"));
    m_searchPanel->setChoices(categories, channels);
}

void ReceptionWindow::openSearchPanel() {
    // Centred in the window, clamped at 0 when the panel is larger.
    m_searchPanel->move(qMax(0, (width() - m_searchPanel->width()) / 2),
                        qMax(0, (height() - m_searchPanel->height()) / 2));
    m_searchPanel->showInFront();
}

QString ReceptionWindow::categoryFilterList() const {
    return m_searchPanel->categoryFilterList();
}

QString ReceptionWindow::channelFilterList() const {
    return m_searchPanel->channelFilterList();
}

// ---------------------------------------------------------------- the list

reception::ListFilter ReceptionWindow::listFilter() const {
    // Builds the list conditions: the operator's department, today for the default month view, the
    // pickers' dates when the range option is checked, then whatever the search panel adds through
    // narrow.
    reception::ListFilter filter;
    filter.departmentCode = Operator().DepartmentCode;
    filter.today = Platform::now().date();
    filter.dateRange = m_rangeOption->isChecked();
    filter.from = m_fromPicker->date();
    filter.to = m_toPicker->date();
    m_searchPanel->narrow(&filter);
    return filter;
}

void ReceptionWindow::RefreshComplaintList() {
    // The entry panel is hidden whenever the list is re-read; on an error the grid keeps its old
    // rows.
    m_entry->hide();
    QVector<desk::ComplaintListRow> rows;
    try {
        rows = m_store.complaintList(listFilter());
    } catch (const desk::DbError& e) {
        showDbError(e);
        return;
    }
    // Office codes in the rows are shown through 对应管理处.
    reception::fillListGrid(m_list, rows, [this](const QString& code) { return 对应管理处(code); });
}

// Any click in the list closes the floating panels; only data rows become current, and a click in
// the View column opens the row.
void ReceptionWindow::clickList(int row, int col) {
    m_entry->hide();
    m_addressPanel->hide();
    m_timePanel->close();
    if (m_list->rows() <= 1 || row < 1)
        return;
    m_list->setRow(row);
    if (col == ColView)
        OpenComplaintInPanel();
    m_list->selectRow(row);
}

void ReceptionWindow::refreshList() {
    RefreshComplaintList();
    // Locate restarts from the top, since the row numbers it kept no longer fit the re-read list.
    resetLocate();
}

// ---------------------------------------------------------------- finding a complainant

void ReceptionWindow::resetLocate() {
    m_locateButton->setProperty("Tag", QStringLiteral("0"));
    m_locateButton->setText(QStringLiteral("定位"));
}

// Finds the next row after the one in the locate button's Tag whose complainant contains the text,
// case-sensitive; an empty text matches every row.
void ReceptionWindow::locateComplainant() {
    const int after = m_locateButton->property("Tag").toString().toInt();
    const QString wanted = m_locateBox->text();
    // With Tag "3" the search starts at row 4; a match at row 7 stores "7" and the button reads
    // "下一条". A Tag that is not a number reads as 0 and starts at row 1.
    for (int r = qMax(after, 0) + 1; r < m_list->rows(); ++r) {
        if (!m_list->textMatrix(r, ColComplainant).contains(wanted, Qt::CaseSensitive))
            continue;
        m_locateButton->setProperty("Tag", QString::number(r));
        m_locateButton->setText(QStringLiteral("下一条"));
        m_list->setRow(r);
        m_list->selectRow(r);
        if (!m_list->isRowVisible(r))
            m_list->setTopRow(r);
        return;
    }
    // No further match: the search starts over from the top on the next press.
    resetLocate();
    Platform::message(this, QStringLiteral("未找到匹配记录"));
}

// ---------------------------------------------------------------- voiding

void ReceptionWindow::voidComplaint() {
    if (m_list->rows() <= 1 || m_entryMode == QLatin1String("New"))
        return;
    // The complaint of the entry panel: normally the current row; when the current row has
    // moved on meanwhile, the row that holds the panel's number. A complaint not stored yet
    // has no row.
    const QString number = m_entry->number();
    int r = m_list->row();
    if (r < 1 || m_list->textMatrix(r, ColNumber) != number)
        r = rowOfNumber(number);
    if (r < 1)
        return;
    const QString id = m_list->textMatrix(r, ColId).trimmed();
    // The ID cell identifies the complaint to the store; a row without one cannot be voided.
    if (id.isEmpty())
        return;
    if (!Platform::askYesNo(this, QStringLiteral("确认要作废编号为") + number +
                                      QStringLiteral("的投诉？")))
        return;
    // The status checked is the listed one; an acceptance after the list was read comes back from
    // the store as Accepted.
    if (m_list->textMatrix(r, ColStatus) != desk::statusNotAccepted()) {
        Platform::message(this, QStringLiteral("已经处理完成的投诉不能作废！"),
                          Platform::executableTitle(), Platform::Icon::Information);
        return;
    }
    using Void = reception::ReceptionStore::Void;
    try {
        const Void outcome = m_store.voidComplaint(id, Platform::now());
        // Accepted and AlreadyVoided only produce a message; after every outcome the snapshot is
        // dropped and the list re-read.
        if (outcome == Void::Accepted || outcome == Void::AlreadyVoided)
            Platform::message(this,
                              QStringLiteral("编号为") + number +
                                  (outcome == Void::Accepted
                                       ? QStringLiteral("的投诉已被受理，不能作废！")
                                       : QStringLiteral("的投诉已由其他工作站作废。")),
                              Platform::executableTitle(), Platform::Icon::Information);
    } catch (const desk::DbError& e) {
        // On an error nothing is refreshed and the snapshot is kept.
        showDbError(e);
        return;
    }
    m_loaded.reset();
    RefreshComplaintList();
}

// ---------------------------------------------------------------- attachments

QString ReceptionWindow::TpmePath() {
    return m_attachmentPanel->TpmePath();
}

void ReceptionWindow::资料列表() {
    m_attachmentPanel->资料列表();
}

void ReceptionWindow::删除资料() {
    m_attachmentPanel->删除资料();
}

// ---------------------------------------------------------------- export

void ReceptionWindow::exportList() {
    // The command bar stays disabled through the dialog and the export, so no other command starts
    // meanwhile.
    m_commandBar->setEnabled(false);
    const Platform::FileChoice choice = Platform::seam().saveFile(
        this, QString(), reception::proposedExportName(Platform::now().date()),
        reception::exportFilter());
    if (choice.cancelled) {
        m_commandBar->setEnabled(true);
        Platform::message(this, QStringLiteral("您取消了导出操作！"), QStringLiteral("系统提示"),
                          Platform::Icon::Information);
        return;
    }
    // An empty path without a cancel ends without a message.
    if (!choice.path.isEmpty()) {
        m_exportPath = choice.path;
        ExportComplaintList();
    }
    m_commandBar->setEnabled(true);
}

void ReceptionWindow::ExportComplaintList() {
    // The maximum is at least 1, since a 0-to-0 range makes QProgressBar show a busy indicator.
    m_progress->setRange(0, qMax(1, m_list->rows()));
    m_progress->setValue(0);
    m_progress->show();
    m_progress->raise();
    // Lets the progress bar paint before the export runs, without taking user input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const reception::ExportResult result = reception::exportComplaintList(
        *m_list, m_exportPath, Platform::now().date(), Operator().EmployeeName,
        [this](int done, int total) {
            // The export reports its own total, and the maximum follows it.
            if (m_progress->maximum() != qMax(1, total))
                m_progress->setMaximum(qMax(1, total));
            m_progress->setValue(done);
        },
        m_layoutWidths);
    if (result.ok)
        Platform::message(this, QStringLiteral("投诉信息表导出成功!"), QStringLiteral("系统提示"),
                          Platform::Icon::Information);
    else
        // Not the operator's doing: the reason goes with the message.
        Platform::message(this,
                          QStringLiteral("您取消了导出操作！") + QLatin1Char('\n') + result.error,
                          QStringLiteral("系统提示"), Platform::Icon::Information);
    // The progress bar is hidden again after success or failure.
    m_progress->hide();
}
