#pragma once
// frm投诉接待: the complaint desk's reception window. The department's complaint list with
// its command bar, and floating panels over it: the entry panel (Picture1) for one
// complaint, the address panel (Picture3) to pick the complainant from the property
// register, the time panel (Picture4) to set the complaint time, the search panel
// (Picture5). The window composes the panels, the list and the store; the statements live
// in the store (reception/store).

#include "reception/store/receptionstore.h"

#include <QString>
#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTreeWidgetItem;

namespace attachments {
class AttachmentPanel;
}
namespace controls {
class FlexGrid;
}
namespace desk {
class DbError;
}

namespace reception {
class AddressPanel;
class EntryPanel;
class SearchPanel;
class TimePanel;
} // namespace reception

class ReceptionWindow : public QWidget {
    Q_OBJECT
public:
    // Creates the window and runs its start: status bar, lists of the entry panel, the
    // offices of the address panel, receivers. The list is filled at activation.
    explicit ReceptionWindow(QWidget* parent = nullptr);
    ~ReceptionWindow() override;

    // ---- routines of the design ----

    // Inserts the complaint of the entry panel; true when it was stored.
    bool SaveData();
    // Writes the complaint shown in the entry panel back.
    void UpdateData();
    // Fills the time panel from a date-time text (the current time when it is none).
    void LoadTime(const QString& text);
    // True when the operator's position holds the special right over every office.
    bool 接待专项();
    // The office combo's item of an office code; empty when the operator has no such office.
    QString 对应管理处(const QString& code) const;
    void LoadManagementOffices();
    void LoadBuildingTree();
    // Rebuilds the list from the database: the default month or the chosen date range,
    // narrowed by the search panel.
    void RefreshComplaintList();
    // Fills the search panel's category and channel drop-downs and its two combos, every
    // field on "全部".
    void InitSearchLists();
    // Writes the list as shown to the workbook chosen in the save dialog (exportPath()),
    // with the progress bar running; says how it went.
    void ExportComplaintList();

    // ---- attachments of the complaint shown (Text1(5)) ----

    // The temporary folder for opened attachments, created when missing.
    QString TpmePath();
    void 资料列表();
    void 删除资料();
    attachments::AttachmentPanel* attachmentPanel() const { return m_attachmentPanel; }

    // ---- what the operator does ----

    // The window became the active child of the main window: maximised, list refreshed.
    void activate();
    void newComplaint();         // "新投诉"
    void OpenComplaintInPanel(); // list row into the entry panel
    void voidComplaint();        // Command13 "投诉作废"

    // ---- state ----

    // "New" while a new complaint is being recorded, empty when the panel shows a stored one.
    QString entryMode() const { return m_entryMode; }
    // ZH_ID of the occupant the complainant field stands for; empty when none.
    QString ownerIdentifier() const;
    // The chosen categories and channels as the In lists of the search: 'a','b'.
    QString categoryFilterList() const;
    QString channelFilterList() const;
    // The workbook the save dialog chose last.
    QString exportPath() const { return m_exportPath; }
    // What the list shows now: the department, the month or range, the search.
    reception::ListFilter listFilter() const;
    // The window's storage (tests reach its seams through it).
    reception::ReceptionStore& store() { return m_store; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildWindow();
    void buildPanels();
    void startWindow();
    void placeEntryPanel();
    void placeAddressPanelForResize();
    void layoutListColumns();
    // The window's parts placed: status bar at the bottom, command bar above it.
    void placeBars();
    // The list and the command bar's controls follow the command bar's size.
    void commandBarResized();

    void confirmEntry();                   // "确定" of the entry panel
    void toggleAddressPanel();             // Command1
    void openTimePanel();                  // Command9
    void clickNode(QTreeWidgetItem* node); // TreeView1
    void clickList(int row, int col);      // MSFlexGrid1
    void exitWindow();                     // "退出"
    void refreshList();                    // "刷新"
    void resetLocate();
    void locateComplainant(); // Command11 "定位" / "下一条"
    void exportList();        // Command20 "导出Excel"
    void openSearchPanel();   // Command12 "筛选条件"

    void showDbError(const desk::DbError& error);
    // The complaint time and office of the entry panel, checked; false after a message.
    bool checkTimeAndOffice(QDateTime* when, QString* officeCode);
    // The list row holding a complaint number; 0 when none does.
    int rowOfNumber(const QString& number) const;
    // The list row of a complaint just written: its cells from the stored row.
    void showStoredInRow(int row, const reception::StoredComplaint& stored);
    // The list row of a complaint as the entry panel loads it, in the list's own forms.
    void showLoadedInRow(int row, const reception::LoadedComplaint& loaded);

    reception::ReceptionStore m_store;

    // the list and its bars
    controls::FlexGrid* m_list = nullptr;   // MSFlexGrid1
    QWidget* m_commandBar = nullptr;        // Picture2
    QWidget* m_listCommands = nullptr;      // the command bar's first line
    QWidget* m_legend = nullptr;            // the unfinished colour and its explanation
    QStatusBar* m_statusBar = nullptr;      // StatusBar2
    QLabel* m_employeePanel = nullptr;      // Panel2
    QLabel* m_departmentPanel = nullptr;    // Panel4
    QLabel* m_positionPanel = nullptr;      // Panel6
    QLabel* m_messagePanel = nullptr;       // Panel7
    QLabel* m_datePanel = nullptr;          // Panel8
    QLabel* m_timePanelClock = nullptr;     // Panel9
    QPushButton* m_newButton = nullptr;     // Command3
    QPushButton* m_refreshButton = nullptr; // Command2
    QPushButton* m_filterButton = nullptr;  // Command12
    QLineEdit* m_locateBox = nullptr;       // Text2
    QPushButton* m_locateButton = nullptr;  // Command11; its "Tag" is the locate position
    QPushButton* m_exportButton = nullptr;  // Command20
    QRadioButton* m_monthOption = nullptr;  // Option1(0)
    QRadioButton* m_rangeOption = nullptr;  // Option1(1)
    QDateEdit* m_fromPicker = nullptr;      // DTPicker1(0)
    QDateEdit* m_toPicker = nullptr;        // DTPicker1(1)
    QProgressBar* m_progress = nullptr;     // ProgressBar1
    QPushButton* m_exitButton = nullptr;    // Command5

    reception::EntryPanel* m_entry = nullptr;          // Picture1
    reception::TimePanel* m_timePanel = nullptr;       // Picture4
    reception::AddressPanel* m_addressPanel = nullptr; // Picture3
    reception::SearchPanel* m_searchPanel = nullptr;   // Picture5
    attachments::AttachmentPanel* m_attachmentPanel = nullptr;

    QVector<int> m_layoutWidths; // the list's layout string widths, for the exported sheet
    QString m_exportPath;
    // The complaint of the entry panel as it was loaded: UpdateData writes only while the
    // stored row still holds it.
    std::optional<reception::LoadedComplaint> m_loaded;
    QString m_entryMode;
    bool m_activating = false;
};
