#pragma once
// The time panel (Picture4): a date, hour and minute picker for the complaint time, with
// its calendar (MonthView1) floating over the whole window.

#include "controls/panelwidgets.h"

#include <QDateTime>
#include <QVector>

class QCalendarWidget;
class QLineEdit;
class QPushButton;

namespace reception {

class TimePanel : public controls::FloatingPanel {
    Q_OBJECT
public:
    // `window` holds the calendar, so that the panel does not cut it off.
    explicit TimePanel(QWidget* window);

    // Shows a date-time in the fields and marks its hour and minute.
    void load(const QDateTime& when);
    // The fields as the complaint time: "date hour:minute".
    QString chosenText() const;

    void clickHour(int hour);                // Label2(hour)
    void clickMinute(int minute);            // Label3(minute)
    void toggleCalendar(const QDate& today); // Command6
    void clickCalendarDate(const QDate& day);
    // Hides the panel and its calendar.
    void close();

signals:
    void confirmed(const QString& text);
    void calendarRequested();

private:
    void resetHourCells();
    void resetMinuteCells();

    QLineEdit* m_dateBox = nullptr;               // Text3(0)
    QLineEdit* m_hourBox = nullptr;               // Text3(1)
    QLineEdit* m_minuteBox = nullptr;             // Text3(2)
    QPushButton* m_calendarButton = nullptr;      // Command6
    QCalendarWidget* m_calendar = nullptr;        // MonthView1
    QVector<controls::PressLabel*> m_hourCells;   // Label2(0..23)
    QVector<controls::PressLabel*> m_minuteCells; // Label3(0..59)
};

} // namespace reception
