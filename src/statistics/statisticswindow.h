#pragma once
// The complaint statistics window: the complaints of a range of days counted by office or
// department, by category, by channel and by processing status, each count table beside
// a tilted pie chart whose slice colours stand behind the group names as the legend.

#include "statistics/colourtable.h"
#include "statistics/statisticsstore.h"

#include <QWidget>
#include <array>

class QStatusBar;

namespace controls {
class FlexGrid;
}

namespace statistics {

class BreakdownPanel;
class DateRangeBar;

class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsWindow(QWidget* parent = nullptr);

    // Fills the colour table with 200 light colours of the program's random sequence.
    void 获取随机颜色();
    // True when the colour must be refused for the table (grey, or close to one in it).
    bool YSCF(int red, int green, int blue) const;
    // Draws chart i from grid i: each data row's share and its colour index.
    void 绘饼图(short i);

    const ColourTable& colours() const { return m_colours; }
    controls::FlexGrid* grid(int i) const;
    BreakdownPanel* panel(int i) const { return m_panels.at(std::size_t(i)); }
    DateRangeBar* dateBar() const { return m_bar; }

    // Opened inside the main window at a size that shows the four panels.
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    void countClicked();  // Command1 "统计"
    void exportClicked(); // the four tables to a workbook
    void savePicture(int index);
    void fillGrid(int i, const BreakdownTable& table);
    void layoutPanels();

    StatisticsStore m_store;
    ColourTable m_colours;
    std::array<qint64, kBreakdowns> m_totals{};
    QDate m_countedFirst, m_countedLast; // the range of the tables shown
    DateRangeBar* m_bar = nullptr;
    QWidget* m_main = nullptr; // Picture1
    std::array<BreakdownPanel*, kBreakdowns> m_panels{};
    QStatusBar* m_status = nullptr;
};

} // namespace statistics
