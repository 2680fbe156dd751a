#pragma once
// The statistics window's panels: the bar with the date range and the commands, and the
// drawing panel of one breakdown (its title, its pie chart drawn on the panel itself, and
// its count grid under the chart).

#include "statistics/piechart.h"

#include <QDate>
#include <QImage>
#include <QWidget>

class QDateEdit;
class QLabel;
class QPushButton;
class QToolButton;

namespace controls {
class FlexGrid;
}

namespace statistics {

// `Picture2`: "投诉日期范围" first day "至" last day, 统计, 导出, 退出.
class DateRangeBar : public QWidget {
    Q_OBJECT
public:
    explicit DateRangeBar(QWidget* parent = nullptr);
    QDate firstDay() const;
    QDate lastDay() const;
    void setRange(const QDate& first, const QDate& last);
    void setExportEnabled(bool on);

signals:
    void countRequested();
    void exportRequested();
    void exitRequested();

private:
    QDateEdit* m_first = nullptr; // DTPicker1
    QDateEdit* m_last = nullptr;  // DTPicker2
    QPushButton* m_count = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_exit = nullptr;
};

// `Picture3(i)`: the chart is drawn on the panel within the square of its width; the grid
// sits 150 twips under that square and reaches 30 twips above the panel's bottom.
class BreakdownPanel : public QWidget {
    Q_OBJECT
public:
    BreakdownPanel(int index, const QString& titleName, const QString& title,
                   const QString& gridFormat, QWidget* parent = nullptr);
    int index() const { return m_index; }
    QString title() const;
    controls::FlexGrid* grid() const { return m_grid; }

    // Draws the chart of these slices at the panel's present size and resolution; the panel
    // draws it again whenever it is resized. No slices: the panel is cleared.
    void drawChart(const QVector<PieSlice>& slices);
    const QVector<PieSlice>& slices() const { return m_slices; }
    // The chart as drawn (device pixels, with the panel's ratio).
    const QImage& chartImage() const { return m_chart; }
    // What was drawn last time (for measuring).
    PieStats lastStats() const { return m_stats; }
    // The title and the chart over the square of the panel's width, with the grid's rows as
    // the legend under the disc: the picture saved for the chart.
    QImage picture() const;
    void setSaveEnabled(bool on);

signals:
    void savePictureRequested(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void placeGrid();

    int m_index;
    QLabel* m_title = nullptr;
    QToolButton* m_save = nullptr;
    controls::FlexGrid* m_grid = nullptr;
    QVector<PieSlice> m_slices;
    QImage m_chart;
    PieStats m_stats;
};

} // namespace statistics
