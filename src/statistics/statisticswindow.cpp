/*
 * A statistics window made of a date bar, a host laying out four breakdown panels side by side,
 * and a status bar. Counting reads all four breakdowns through StatisticsStore::all before
 * anything changes, fills each panel's FlexGrid (sequence, name, count, share, with the colour
 * index in the row data), then draws each pie from that grid. Export and picture saving read the
 * grids back, so the grids are the state shared between counting, drawing and saving. The counted
 * range is kept separately from the bar's dates, and export is enabled only after a successful
 * count.
 */
#include "statistics/statisticswindow.h"

#include "controls/flexgrid.h"
#include "controls/panelwidgets.h"
#include "controls/twips.h"
#include "data/connection.h"
#include "platform/activation.h"
#include "platform/platform.h"
#include "statistics/statisticsexport.h"
#include "statistics/statisticspanels.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QSaveFile>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

namespace statistics {

namespace {

// One per breakdown, in Breakdown order: the title label's object name, its text, and the grid's
// layout string.
struct PanelSpec {
    const char* titleName;
    const char* title;
    const char* format;
};
// "|" separates the columns, and each caption's trailing blanks set its width; the panel trims the
// captions afterwards.
const PanelSpec kPanels[kBreakdowns] = {
    {"Label1(0)", "各项目（部门）投诉数量统计",
     "序  |项目或部门                            |投诉数量|占比         "},
    {"Label1(3)", "各投诉类别统计", "序  |投诉类别                            |投诉数量|占比         "},
    {"Label1(4)", "各投诉方式统计", "序  |投诉方式                            |投诉数量|占比         "},
    {"Label1(5)", "办结率统计", "序  |处理状态                          |投诉数量|占比         "},
};

// Grids start with the fixed row and 200 empty rows.
constexpr int kInitialRows = 201;
// The gaps around and between the drawing panels, and the panels' top.
constexpr int kPanelGap = 300;
constexpr int kPanelTop = 300;

// `Picture1`: lays the drawing panels out whenever it is resized.
class ResizeHost : public QWidget {
public:
    explicit ResizeHost(QWidget* parent) : QWidget(parent) {}
    // Empty until the constructor sets it, which is why resizeEvent tests it first.
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (onResize)
            onResize();
    }
};

QColor entryColour(const Rgb& c) {
    return QColor(c.red, c.green, c.blue);
}

} // namespace

StatisticsWindow::StatisticsWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm投诉信息统计"));
    setWindowTitle(QStringLiteral("投诉信息统计"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new DateRangeBar(this);
    auto* host = new ResizeHost(this);
    host->setObjectName(QStringLiteral("Picture1"));
    m_main = host;
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    column->addWidget(m_bar);
    column->addWidget(m_main, 1);
    column->addWidget(m_status);

    // The panels are children of the host, which places them through layoutPanels on every resize.
    for (int i = 0; i < kBreakdowns; ++i) {
        auto* panel = new BreakdownPanel(i, QString::fromUtf8(kPanels[i].titleName),
                                         QString::fromUtf8(kPanels[i].title),
                                         QString::fromUtf8(kPanels[i].format), m_main);
        m_panels[std::size_t(i)] = panel;
        connect(panel, &BreakdownPanel::savePictureRequested, this,
                [this](int index) { savePicture(index); });
    }
    // Set after all four panels exist, so the first resize lays out every one of them.
    host->onResize = [this] { layoutPanels(); };
    connect(m_bar, &DateRangeBar::countRequested, this, [this] { countClicked(); });
    connect(m_bar, &DateRangeBar::exportRequested, this, [this] { exportClicked(); });
    connect(m_bar, &DateRangeBar::exitRequested, this, [this] {
        // Inside the main window the frame around the window closes with it.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });

    // Loading.
    获取随机颜色();
    // Before the first count, each grid shows its header and 200 empty rows.
    for (int i = 0; i < kBreakdowns; ++i) {
        controls::FlexGrid* g = grid(i);
        g->setRows(kInitialRows);
        g->setHeaderAlignment(Qt::AlignCenter);
    }
    // Both days start at today, so the first count covers a single day.
    const QDate today = Platform::now().date();
    m_bar->setRange(today, today);
    resize(sizeHint());
}

QSize StatisticsWindow::sizeHint() const {
    return QSize(controls::twipsToPixelsX(15000, this), controls::twipsToPixelsY(9000, this));
}

controls::FlexGrid* StatisticsWindow::grid(int i) const {
    return panel(i)->grid();
}

// Builds the colour table that fillGrid and 绘饼图 index, so it runs before any grid is filled.
void StatisticsWindow::获取随机颜色() {
    m_colours.build();
}

bool StatisticsWindow::YSCF(int red, int green, int blue) const {
    return m_colours.reject(red, green, blue);
}

// Out-of-range indexes draw nothing. Each grid row below the header becomes one slice: its size is
// taken from the share text in column 3, its colour from the index kept in the row data.
void StatisticsWindow::绘饼图(short i) {
    if (i < 0 || i >= kBreakdowns)
        return;
    controls::FlexGrid* g = grid(i);
    QVector<PieSlice> slices;
    for (int row = 1; row < g->rows(); ++row) {
        bool ok = false;
        const int k = g->rowData(row).toInt(&ok);
        // Non-numeric row data falls back to index 0, and other values are clamped into the table:
        // −3 gives 0, and kSize or more gives kSize − 1.
        const int index = ok ? std::clamp(k, 0, ColourTable::kSize - 1) : 0;
        slices.append({slicePercent(g->textMatrix(row, 3)), entryColour(m_colours.at(index))});
    }
    panel(i)->drawChart(slices);
    panel(i)->setVisible(true);
}

void StatisticsWindow::countClicked() {
    const QDate first = m_bar->firstDay();
    const QDate last = m_bar->lastDay();
    if (!validRange(first, last)) {
        Platform::message(this, QStringLiteral("起始日期不能大于结束日期,请重新选择日期!"));
        return;
    }
    Breakdowns tables;
    std::optional<desk::DbError> failure;
    {
        controls::WaitCursor wait;
        try {
            // All four are read before any grid changes: a failure leaves the window as it was.
            tables = m_store.all(first, last);
        } catch (const desk::DbError& e) {
            // The error is copied out so that it can be reported after the cursor is restored.
            failure = e;
        }
    }
    if (failure) {
        Platform::showTrappedError(this, failure->number, failure->description);
        return;
    }
    {
        controls::WaitCursor wait;
        for (int i = 0; i < kBreakdowns; ++i)
            fillGrid(i, tables[std::size_t(i)]);
        for (short i = 0; i < kBreakdowns; ++i)
            绘饼图(i);
    }
    // The range is recorded only after a successful count, so the export is labelled with the
    // range the grids actually show.
    m_countedFirst = first;
    m_countedLast = last;
    m_bar->setExportEnabled(true);
    // Saving a picture is enabled only for panels whose grid has at least one group.
    for (BreakdownPanel* p : m_panels)
        p->setSaveEnabled(p->grid()->rows() > 1);
}

// Rebuilds one grid with drawing paused and then restores the previous redraw state. The first
// pass adds the rows and sums the total, and the second writes the shares, since they need the
// full total. setRows(1) keeps only the header, and one row is added per group, so grid row r
// holds group r − 1.
void StatisticsWindow::fillGrid(int i, const BreakdownTable& table) {
    controls::FlexGrid* g = grid(i);
    const bool redraw = g->redraw();
    g->setRedraw(false);
    g->setRows(1);
    m_totals[std::size_t(i)] = 0;
    for (const GroupCount& group : table.groups) {
        const int row = g->addRow();
        g->setTextMatrix(row, 0, QString::number(row));
        g->setTextMatrix(row, 1, group.name);
        g->setTextMatrix(row, 2, QString::number(group.count));
        m_totals[std::size_t(i)] += group.count;
    }
    for (int row = 1; row < g->rows(); ++row) {
        g->setTextMatrix(row, 3, shareText(table.groups.at(row - 1).count, m_totals[std::size_t(i)]));
        // The colour index is kept in the row data, so the pie and the export pick the same colour
        // for the row.
        const int k = ColourTable::nextChartIndex();
        g->setRowData(row, k);
        g->setCellBackColor(row, 1, entryColour(m_colours.at(k)));
    }
    g->setRedraw(redraw);
}

// Splits the host's width into four equal panels with 300-twip gaps. For a width of 15000 twips, w
// = (15000 − 300) / 4 − 300 = 3375, so the panels start at 300, 3975, 7650 and 11325, and the last
// ends at 14700.
void StatisticsWindow::layoutPanels() {
    const int innerWidth = controls::pixelsToTwipsX(m_main->width(), m_main);
    const int innerHeight = controls::pixelsToTwipsY(m_main->height(), m_main);
    const int w = std::max((innerWidth - kPanelGap) / 4 - kPanelGap, 0);
    const int h = std::max(innerHeight - kPanelTop - kPanelGap, 0);
    int left = kPanelGap;
    for (BreakdownPanel* p : m_panels) {
        controls::setGeometryTwips(p, left, kPanelTop, w, h);
        left += w + kPanelGap;
    }
}

void StatisticsWindow::exportClicked() {
    const QString proposed = QDir(QDir::homePath()).filePath(proposedWorkbookName(Platform::now().date()));
    const Platform::FileChoice choice = Platform::seam().saveFile(
        this, QStringLiteral("导出统计表"), proposed, QStringLiteral("电子表 (*.xlsx)"));
    // A cancelled dialog or a blank name exports nothing.
    if (choice.cancelled || choice.path.trimmed().isEmpty())
        return;
    QVector<SheetTable> tables;
    for (BreakdownPanel* p : m_panels) {
        controls::FlexGrid* g = p->grid();
        SheetTable table;
        table.title = p->title();
        for (int c = 0; c < g->cols(); ++c)
            table.heads << g->textMatrix(0, c).trimmed();
        for (int row = 1; row < g->rows(); ++row) {
            SheetRow r;
            r.name = g->textMatrix(row, 1);
            // The count is read back from the grid's text, and text that is not a number gives 0.
            r.count = g->textMatrix(row, 2).toLongLong();
            r.share = g->textMatrix(row, 3);
            bool ok = false;
            const int k = g->rowData(row).toInt(&ok);
            // The colour is copied only for a valid table index; otherwise the row keeps its
            // default Rgb.
            if (ok && k >= 0 && k < ColourTable::kSize)
                r.colour = m_colours.at(k);
            table.rows.append(r);
        }
        tables.append(table);
    }
    WorkbookResult result;
    {
        controls::WaitCursor wait;
        // Uses the last counted range, not the bar's current dates, so it matches the grids.
        result = writeStatisticsWorkbook(choice.path, m_countedFirst, m_countedLast, tables);
    }
    if (result.ok)
        Platform::message(this, QStringLiteral("已导出到 ") + QDir::toNativeSeparators(result.path),
                          QString(), Platform::Icon::Information);
    else
        Platform::message(this, QStringLiteral("导出失败：") + result.error, QString(),
                          Platform::Icon::Warning);
}

void StatisticsWindow::savePicture(int index) {
    BreakdownPanel* p = panel(index);
    const QString proposed = QDir(QDir::homePath()).filePath(
        p->title() + QLatin1Char('_') + Platform::now().date().toString(QStringLiteral("yyyyMMdd")) +
        QStringLiteral(".png"));
    const Platform::FileChoice choice = Platform::seam().saveFile(
        this, QStringLiteral("保存饼图"), proposed, QStringLiteral("PNG 图片 (*.png)"));
    if (choice.cancelled || choice.path.trimmed().isEmpty())
        return;
    QString path = choice.path.trimmed();
    // ".png" is added unless the name already ends with it in any case.
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    // The picture appears only when complete; a file that was there stays on failure.
    QSaveFile file(path);
    // Each step runs only if the one before succeeded. Nothing replaces the target unless commit()
    // succeeds.
    const bool saved = file.open(QIODevice::WriteOnly) && p->picture().save(&file, "PNG") &&
                       file.commit();
    if (!saved)
        Platform::message(this,
                          QStringLiteral("图片保存失败：") + QDir::toNativeSeparators(path) +
                              QStringLiteral("\n") + file.errorString(),
                          QString(), Platform::Icon::Warning);
}

bool StatisticsWindow::event(QEvent* event) {
    // Nothing to refresh on activation: the tables show the range last counted.
    if (event->type() == Platform::childActivatedEvent()) {
        // Activation is consumed once the window is maximised in its frame; every other event goes
        // to QWidget.
        Platform::maximiseInFrame(this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace statistics
