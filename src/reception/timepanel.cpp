/*
 * Builds the floating picker for the complaint time: a date field with a calendar button, hour and
 * minute fields, a 24-cell hour grid, a 60-cell minute grid and OK and cancel buttons. load fills
 * the fields from a date-time and marks its hour and minute cells. A clicked cell is marked in its
 * grid and its two-digit text is copied into its field. OK reads chosenText, closes and emits it
 * through confirmed. The calendar button only emits calendarRequested; toggleCalendar takes
 * today's date from its caller and places the calendar, a child of the window, below the date
 * field.
 */
#include "reception/timepanel.h"

#include "controls/twips.h"
#include "reception/listcolours.h"
#include "reception/store/receptionrules.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using controls::commandButton;
using controls::PressLabel;
using controls::twipsToPixelsX;
using controls::twipsToPixelsY;

namespace reception {

namespace {

// Only the palette is set; the cells show the Window colour because makeCell turns on
// autoFillBackground.
void paintCell(QLabel* cell, const QColor& back, const QColor& text) {
    QPalette pal = cell->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, text);
    cell->setPalette(pal);
}

QLabel* sectionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

TimePanel::TimePanel(QWidget* window) : FloatingPanel(window) {
    setObjectName(QStringLiteral("Picture4"));
    resize(twipsToPixelsX(6600), twipsToPixelsY(5000));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 8);
    outer->setSpacing(6);
    auto* caption = new QLabel(QStringLiteral("日期及时间"), this);
    caption->setAutoFillBackground(true);
    QPalette cp = caption->palette();
    cp.setColor(QPalette::Window, QColor(214, 226, 242));
    caption->setPalette(cp);
    QFont cf = caption->font();
    cf.setBold(true);
    caption->setFont(cf);
    caption->setContentsMargins(8, 5, 8, 5);
    outer->addWidget(caption);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 0, 10, 0);
    body->setSpacing(5);
    outer->addLayout(body, 1);

    auto* fields = new QHBoxLayout;
    // The index becomes the object name, Text3(0) to Text3(2); widths are given in twips, 1500 for
    // the date and 540 for hour and minute.
    auto field = [this](int index, int widthTwips) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text3(%1)").arg(index));
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(twipsToPixelsX(widthTwips));
        return box;
    };
    m_dateBox = field(0, 1500);
    m_hourBox = field(1, 540);
    m_minuteBox = field(2, 540);
    m_calendarButton = commandButton(QStringLiteral("Command6"), QStringLiteral("日历"), this);
    fields->addWidget(new QLabel(QStringLiteral("日期"), this));
    fields->addWidget(m_dateBox);
    fields->addWidget(m_calendarButton);
    fields->addSpacing(16);
    fields->addWidget(new QLabel(QStringLiteral("时间"), this));
    fields->addWidget(m_hourBox);
    fields->addWidget(new QLabel(QStringLiteral("："), this));
    fields->addWidget(m_minuteBox);
    fields->addStretch();
    body->addLayout(fields);

    const QSize cellSize(twipsToPixelsX(480), twipsToPixelsY(300));
    // Each cell shows its value padded to two digits, so 7 reads "07". clickHour and clickMinute
    // copy that text into the fields, which makes chosenText read like "2024-01-01 07:05".
    auto makeCell = [&](const QString& name, int value) {
        auto* cell = new PressLabel(this);
        cell->setObjectName(name);
        cell->setText(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
        cell->setAlignment(Qt::AlignCenter);
        cell->setAutoFillBackground(true);
        cell->setFixedSize(cellSize);
        cell->setCursor(Qt::PointingHandCursor);
        return cell;
    };

    body->addWidget(sectionLabel(QStringLiteral("请选择小时"), this));
    auto* hours = new QGridLayout;
    hours->setSpacing(2);
    // Hours fill two rows of twelve: cell h sits at row h / 12, column h % 12, so 13 is row 1,
    // column 1. The lambda captures h by value, so each cell reports its own hour.
    for (int h = 0; h < 24; ++h) {
        m_hourCells.append(makeCell(QStringLiteral("Label2(%1)").arg(h), h));
        hours->addWidget(m_hourCells[h], h / 12, h % 12);
        connect(m_hourCells[h], &PressLabel::clicked, this, [this, h] { clickHour(h); });
    }
    // The stretch sits on column 12, past the last cell at column 11, so the fixed-size cells stay
    // packed to the left.
    hours->setColumnStretch(12, 1);
    body->addLayout(hours);

    body->addWidget(sectionLabel(QStringLiteral("请选择分钟"), this));
    auto* minutes = new QGridLayout;
    minutes->setSpacing(2);
    // Minutes fill six rows of ten: minute 37 is row 3, column 7.
    for (int m = 0; m < 60; ++m) {
        m_minuteCells.append(makeCell(QStringLiteral("Label3(%1)").arg(m), m));
        minutes->addWidget(m_minuteCells[m], m / 10, m % 10);
        connect(m_minuteCells[m], &PressLabel::clicked, this, [this, m] { clickMinute(m); });
    }
    minutes->setColumnStretch(10, 1);
    body->addLayout(minutes);
    body->addStretch();

    auto* buttons = new QHBoxLayout;
    auto* ok = commandButton(QStringLiteral("Command7"), QStringLiteral("确定"), this);
    auto* cancel = commandButton(QStringLiteral("Command8"), QStringLiteral("取消"), this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    body->addLayout(buttons);

    // The calendar floats over the whole window, so that it is not cut off by the panel.
    m_calendar = new QCalendarWidget(window);
    m_calendar->setObjectName(QStringLiteral("MonthView1"));
    m_calendar->setAutoFillBackground(true);
    m_calendar->setGridVisible(true);
    m_calendar->hide();

    // Paints the grids in their plain colours before any load, so the cells show their colours
    // even when the panel is never loaded.
    resetHourCells();
    resetMinuteCells();

    // The text is read before close and the signal is sent after it.
    connect(ok, &QPushButton::clicked, this, [this] {
        const QString text = chosenText();
        close();
        emit confirmed(text);
    });
    // Leaves the complaint time as it was.
    connect(cancel, &QPushButton::clicked, this, &TimePanel::close);
    connect(m_calendarButton, &QPushButton::clicked, this, &TimePanel::calendarRequested);
    connect(m_calendar, &QCalendarWidget::clicked, this, &TimePanel::clickCalendarDate);
}

void TimePanel::resetHourCells() {
    // The panel's own text colour undoes selectedCellTextColour on the cell marked before.
    const QColor text = palette().color(QPalette::WindowText);
    for (QLabel* cell : m_hourCells)
        paintCell(cell, hourCellColour(), text);
}

void TimePanel::resetMinuteCells() {
    const QColor text = palette().color(QPalette::WindowText);
    // Unlike the hours, which share one colour, each minute cell takes its colour from
    // minuteCellColour(m).
    for (int m = 0; m < m_minuteCells.size(); ++m)
        paintCell(m_minuteCells[m], minuteCellColour(m), text);
}

void TimePanel::load(const QDateTime& when) {
    m_dateBox->setText(when.date().toString(QStringLiteral("yyyy-MM-dd")));
    // Splitting "HH:mm" yields the two-digit hour and minute, e.g. 09:05 gives "09" and "05".
    // value() yields an empty text for a missing part.
    const QStringList hm = when.toString(QStringLiteral("HH:mm")).split(QLatin1Char(':'));
    m_hourBox->setText(hm.value(0));
    m_minuteBox->setText(hm.value(1));
    resetHourCells();
    // hour() lies in 0..23, so it indexes the hour cells directly, as minute() does the minute
    // cells below.
    paintCell(m_hourCells[when.time().hour()], selectedCellColour(), selectedCellTextColour());
    resetMinuteCells();
    paintCell(m_minuteCells[when.time().minute()], selectedCellColour(), selectedCellTextColour());
}

QString TimePanel::chosenText() const {
    return m_dateBox->text() + QLatin1Char(' ') + m_hourBox->text() + QLatin1Char(':') +
           m_minuteBox->text();
}

void TimePanel::clickHour(int hour) {
    resetHourCells();
    paintCell(m_hourCells[hour], selectedCellColour(), selectedCellTextColour());
    m_hourBox->setText(m_hourCells[hour]->text());
}

void TimePanel::clickMinute(int minute) {
    m_minuteBox->setText(m_minuteCells[minute]->text());
    resetMinuteCells();
    paintCell(m_minuteCells[minute], selectedCellColour(), selectedCellTextColour());
}

void TimePanel::toggleCalendar(const QDate& today) {
    // A second press of the calendar button hides the calendar again.
    if (m_calendar->isVisible()) {
        m_calendar->hide();
        return;
    }
    // A date field the operator typed over falls back to today.
    const QDateTime typed = parseDateTime(m_dateBox->text());
    m_calendar->setSelectedDate(typed.isValid() ? typed.date() : today);
    QWidget* window = m_calendar->parentWidget();
    // The point just below the date field, 2 pixels down, is taken in the window's coordinates
    // because the calendar is the window's child, not the panel's.
    const QPoint below = m_dateBox->mapTo(window, QPoint(0, m_dateBox->height() + 2));
    // The calendar is sized to its size hint before it is moved and shown.
    m_calendar->adjustSize();
    m_calendar->move(below);
    m_calendar->show();
    // Raised so that it lies above the panel and the window's other children.
    m_calendar->raise();
}

void TimePanel::clickCalendarDate(const QDate& day) {
    // Only the date field changes; the hour and minute stay as they were.
    m_dateBox->setText(day.toString(QStringLiteral("yyyy-MM-dd")));
    m_calendar->hide();
}

void TimePanel::close() {
    // The calendar belongs to the window, so hiding the panel alone would leave it showing.
    m_calendar->hide();
    hide();
}

} // namespace reception
