#pragma once
// frm投诉处理: where a handling position works on the complaints passed to it. Two paged
// lists of its steps (pending, and completed within a date range) chosen by tabs, and
// floating panels over them: processing (Picture5), transfer (Picture6), detail (Picture3),
// and the calendar of the date range.

#include "data/complaintlistrow.h"

#include <QDate>
#include <QString>
#include <functional>
#include <QWidget>

class QCalendarWidget;
class QDate;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace processing {
enum class Outcome;
}
namespace attachments {
class AttachmentPanel;
class DetailPanel;
}
namespace controls {
class PagedList;
class PressLabel;
class SideBar;
class TitleBar;
}
namespace picker {
class PickerPanel;
}
namespace processing {
class ProcessingPanel;
} // namespace processing

class ProcessingWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProcessingWindow(QWidget* parent = nullptr);
    ~ProcessingWindow() override;

    // ---- routines of the design ----

    // Reloads the completed steps of the date range and shows page 1.
    void 已处理刷新();
    void 已处理列表(int page);
    void 待处理列表(int page);
    // Tab colours reset; both lists and the three work panels hidden.
    void 恢复();
    // Loads the processing panel with the step of the list row; false (after a message)
    // when it could not be read.
    bool 获取处理信息(const QString& complaintNumber, const desk::ComplaintListRow& row);
    // The complainant's files of the complaint in the detail panel.
    void 资料列表();
    // Deletes the chosen investigation file.
    void 删除资料();
    QString TpmePath();

    // ---- what the controls do ----

    void chooseTab(int index);      // Label2(i)
    void toggleCalendar(int index); // Command7(i)
    void chooseCalendarDate(const QDate& day);
    void refreshLists();                // Command5 "刷新"
    void openPendingRow(int gridRow);   // MSFlexGrid1
    void openCompletedRow(int gridRow); // MSFlexGrid2
    void showDetail();                  // Label3 "投诉详情"
    void finishProcessing();            // Command2 "处理完成"
    void openTransferPanel();           // Command8 "转呈其他领导阅处"
    void confirmTransfer();             // Command12(0) "确定"
    void reviewOpinions();              // Command4 "阅处情况查阅"
    void exitWindow();                  // Command6 "退出"

    // ---- state ----

    QString currentComplaint() const;                   // the tag of Label3
    QString openedFrom() const { return m_openedFrom; } // "1" pending, "2" completed
    controls::PagedList* pendingList() const { return m_lists[0]; }
    controls::PagedList* completedList() const { return m_lists[1]; }
    // Where the lists and the panels over them lie.
    QRect listArea() const;
    attachments::AttachmentPanel* investigationFiles() const { return m_investigationFiles; }

    // The window's designed size; the main window opens it at this size.
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildFrame();
    void load();
    void 待处理刷新();
    // Reloads both lists. The completed list reads the range of its date boxes; a box that
    // holds no date is said so when `tellBadRange` (the refresh button), otherwise the
    // range last read is kept without a word (activation, after a finish or transfer).
    void reloadLists(bool tellBadRange);
    void placePanels();
    void hideWorkPanels();
    void openRow(int list, int gridRow);
    // Sends a finish or a transfer. Done: the lists reload and the work panels close. Refused:
    // the store's message; when `refreshAfter` says so for the outcome (the step changed
    // meanwhile) the lists reload and the work panels close as well.
    void submitStep(const std::function<processing::Outcome(QString*)>& submit,
                    const std::function<bool(processing::Outcome)>& refreshAfter);
    // The date of a range box; false when it holds none (after a message when `tell`).
    bool rangeDate(int index, QDate* day, bool tell);

    controls::TitleBar* m_top = nullptr;  // Picture1(0)
    controls::SideBar* m_left = nullptr;  // Picture1(1)
    QLineEdit* m_rangeBoxes[2] = {};      // Text6(0), Text6(1)
    controls::PagedList* m_lists[2] = {};
    QCalendarWidget* m_calendar = nullptr; // MonthView1
    processing::ProcessingPanel* m_processing = nullptr;
    picker::PickerPanel* m_transfer = nullptr;
    attachments::DetailPanel* m_detail = nullptr;
    attachments::AttachmentPanel* m_investigationFiles = nullptr;
    QStatusBar* m_statusBar = nullptr; // StatusBar1

    QString m_openedFrom;             // the tag of Shape3(1)
    desk::ComplaintListRow m_openRow; // the row the processing panel was opened from
    QDate m_rangeFrom, m_rangeTo;     // the completed list's range as last read
};
