#pragma once
// frm投诉受理: the acceptance desk. Three paged lists chosen by tabs on the left bar
// (complaints to accept, complaints in process, complaints replied to in a range of days)
// and floating panels over them: the read-only detail panel with the accept button, the
// processing panel where the desk replies, the dispatch panel and a month calendar.

#include "acceptancestore.h"
#include "data/complaintlistrow.h"

#include <QString>
#include <QWidget>
#include <functional>

class QCalendarWidget;
class QDate;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace desk {
class DbError;
}
namespace attachments {
class DetailPanel;
}
namespace controls {
class PagedList;
class SideBar;
class TitleBar;
}
namespace picker {
class PickerPanel;
}

namespace acceptance {

class ProcessingPanel;

class AcceptanceWindow : public QWidget {
    Q_OBJECT
public:
    enum ListIndex { Pending = 0, InProcess = 1, Processed = 2 };

    // Prepares the window: the department tree of the dispatch panel, the reply methods, the
    // date range of the processed list. The lists are loaded at the first activation.
    explicit AcceptanceWindow(QWidget* parent = nullptr);
    ~AcceptanceWindow() override;

    // ---- routines of the design ----

    // The tabs unmarked, every list and panel hidden.
    void 恢复();
    void 待受理刷新();
    void 待受理列表(int page);
    void 处理中刷新();
    void 处理中列表(int page);
    void 已处理刷新();
    void 已处理列表(int page);
    // Loads the processing panel for the complaint: step 1's investigation, every file of the
    // complaint, the reply fields.
    void 获取处理信息(const QString& number);
    void 获取回复方式();
    // The department holding the complaint's latest open step + " 进行处理"; empty when none.
    QString 处理部门(const QString& number);
    // Lists the complainant's files of the complaint in the detail panel.
    void 资料列表();
    QString TpmePath();
    void 删除资料();

    // The first activation loads the three lists; later ones only maximise the window.
    void activate();

    // ---- parts, for the desk's tests ----
    controls::PagedList* list(int index) const { return m_lists[index]; }
    attachments::DetailPanel* detailPanel() const { return m_detail; }
    ProcessingPanel* processingPanel() const { return m_processing; }
    picker::PickerPanel* dispatchPanel() const { return m_dispatch; }
    // Where the lists and the panels over them lie (window coordinates).
    QRect listArea() const;
    QCalendarWidget* calendar() const { return m_calendar; }
    // The opinion review window's opener (tests replace it; it is modal).
    void setReviewOpener(std::function<void(QWidget*, const QString&)> opener) {
        m_reviewOpener = std::move(opener);
    }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildBars();
    void buildLists();
    void buildPanels();
    void loadWindow();
    void layoutFrame();
    void reload(int index);
    void reloadAll();
    void showDbError(const desk::DbError& error);

    void clickTab(int index);
    void openPendingDetail();
    void acceptComplaint();
    void openDispatchPanel();
    void dispatchComplaint();
    void openFromInProcess();
    void openFromProcessed();
    void finishReply();
    void openReview();
    void openParticulars();
    void closeProcessingPanel();
    void clickDateButton(int index);
    void clickCalendarDate(const QDate& day);
    void exitWindow();
    // Shows the in-process page holding the complaint with its row selected; false when the
    // list does not hold it.
    bool showInProcessComplaint(const QString& number);

    controls::TitleBar* m_top = nullptr;  // Picture1(0)
    controls::SideBar* m_side = nullptr;  // Picture1(1)
    QFrame* m_bottom = nullptr;           // Picture1(2)
    QLineEdit* m_dateBoxes[3] = {};  // Text6(0), Text6(1); Text6(2) on the processing panel
    QLabel* m_operatorLine = nullptr;
    controls::PagedList* m_lists[3] = {};
    attachments::DetailPanel* m_detail = nullptr; // Picture3
    ProcessingPanel* m_processing = nullptr;      // Picture5
    picker::PickerPanel* m_dispatch = nullptr;    // Picture6
    QCalendarWidget* m_calendar = nullptr;    // MonthView1; its tag is the box it serves
    int m_calendarTag = -1;

    AcceptanceStore m_store;
    // What the processing panel's operator saw: the in-process row's status and the last step
    // when the panel was loaded. Reply and dispatch apply only while the complaint is still so.
    desk::SeenState m_seen;
    std::function<void(QWidget*, const QString&)> m_reviewOpener;
    bool m_loadedOnce = false;
    // The row the processing panel was opened from, as the list held it then.
    desk::ComplaintListRow m_openRecord;
};

} // namespace acceptance
