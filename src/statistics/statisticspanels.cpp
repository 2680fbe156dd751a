#include "statistics/statisticspanels.h"

#include "controls/flexgrid.h"
#include "controls/panelwidgets.h"
#include "controls/twips.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace statistics {

namespace {

QDateEdit* datePicker(const QString& objectName, QWidget* parent) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(objectName);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return picker;
}

QLabel* barLabel(const QString& objectName, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

// Title of a drawing panel: 120 twips from its top-left corner.
constexpr int kTitleInset = 120;
// The narrowest the group names get, in twips.
constexpr int kMinimumNameWidth = 1300;

} // namespace

DateRangeBar::DateRangeBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture2"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(controls::twipsToPixelsX(300, this), 4, 8, 4);
    m_first = datePicker(QStringLiteral("DTPicker1"), this);
    m_last = datePicker(QStringLiteral("DTPicker2"), this);
    m_count = controls::commandButton(QStringLiteral("Command1"), QStringLiteral("统计"), this);
    m_export = controls::commandButton(QStringLiteral("cmdExport"), QStringLiteral("导出"), this);
    m_exit = controls::commandButton(QStringLiteral("Command5"), QStringLiteral("退出"), this);
    m_export->setToolTip(QStringLiteral("把四张统计表导出为电子表"));
    m_export->setEnabled(false);
    row->addWidget(barLabel(QStringLiteral("Label1(1)"), QStringLiteral("投诉日期范围"), this));
    row->addWidget(m_first);
    row->addWidget(barLabel(QStringLiteral("Label1(2)"), QStringLiteral("至"), this));
    row->addWidget(m_last);
    row->addSpacing(12);
    row->addWidget(m_count);
    row->addWidget(m_export);
    row->addWidget(m_exit);
    row->addStretch(1);
    connect(m_count, &QPushButton::clicked, this, &DateRangeBar::countRequested);
    connect(m_export, &QPushButton::clicked, this, &DateRangeBar::exportRequested);
    connect(m_exit, &QPushButton::clicked, this, &DateRangeBar::exitRequested);
}

QDate DateRangeBar::firstDay() const {
    return m_first->date();
}

QDate DateRangeBar::lastDay() const {
    return m_last->date();
}

void DateRangeBar::setRange(const QDate& first, const QDate& last) {
    m_first->setDate(first);
    m_last->setDate(last);
}

void DateRangeBar::setExportEnabled(bool on) {
    m_export->setEnabled(on);
}

BreakdownPanel::BreakdownPanel(int index, const QString& titleName, const QString& title,
                               const QString& gridFormat, QWidget* parent)
    : QWidget(parent), m_index(index) {
    setObjectName(QStringLiteral("Picture3(%1)").arg(index));
    setAutoFillBackground(true);
    m_title = new QLabel(title, this);
    m_title->setObjectName(titleName);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->adjustSize();
    m_save = new QToolButton(this);
    m_save->setObjectName(QStringLiteral("cmdSavePicture"));
    m_save->setText(QStringLiteral("存图"));
    m_save->setToolTip(QStringLiteral("把这张饼图保存为图片"));
    m_save->setAutoRaise(true);
    m_save->setEnabled(false);
    m_save->adjustSize();
    connect(m_save, &QToolButton::clicked, this, [this] { emit savePictureRequested(m_index); });
    m_grid = new controls::FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("MSFlexGrid1(%1)").arg(index));
    m_grid->setFormatString(gridFormat);
    // The blanks of the layout string set the widths; centred captions go without them.
    for (int c = 0; c < m_grid->cols(); ++c)
        m_grid->setTextMatrix(0, c, m_grid->textMatrix(0, c).trimmed());
}

QString BreakdownPanel::title() const {
    return m_title->text();
}

void BreakdownPanel::setSaveEnabled(bool on) {
    m_save->setEnabled(on);
}

void BreakdownPanel::drawChart(const QVector<PieSlice>& slices) {
    m_slices = slices;
    render();
    update();
}

void BreakdownPanel::render() {
    const double pixelsPerTwip = logicalDpiX() / 1440.0;
    m_chart = renderPie(size(), devicePixelRatioF(), pixelsPerTwip, m_slices,
                        palette().color(QPalette::Window), &m_stats);
}

QImage BreakdownPanel::picture() const {
    // The chart over the square of the panel's width with the title, then the grid's rows as
    // the legend under the disc: the colour, the name, the count and the share.
    const int side = std::max(width(), 1);
    const qreal ratio = devicePixelRatioF();
    const QImage chart = renderPie(QSize(side, side), ratio, logicalDpiX() / 1440.0, m_slices,
                                   palette().color(QPalette::Window));
    const QFontMetrics metrics(font());
    const int line = metrics.height() + 4;
    const int inset = controls::twipsToPixelsX(kTitleInset, this);
    const int legendTop = int(side * 0.74);
    const int rows = m_grid->rows() - 1;
    const int height = std::max(side, legendTop + rows * line + inset);
    QImage image(QSize(side, height) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.drawImage(QPoint(0, 0), chart);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(m_title->font());
    painter.drawText(m_title->geometry(), Qt::AlignLeft | Qt::AlignVCenter, m_title->text());
    painter.setFont(font());
    const int swatch = metrics.height() - 4;
    const int countRight = side - inset - metrics.horizontalAdvance(QStringLiteral("100.00%")) - 8;
    for (int r = 1; r <= rows; ++r) {
        const int y = legendTop + (r - 1) * line;
        painter.fillRect(QRect(inset, y + 2, swatch, swatch), m_grid->cellBackColor(r, 1));
        const QRect text(inset + swatch + 6, y, countRight - inset - swatch - 6, line);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(m_grid->textMatrix(r, 1), Qt::ElideRight,
                                            text.width() - 40));
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, m_grid->textMatrix(r, 2));
        painter.drawText(QRect(countRight, y, side - inset - countRight, line),
                         Qt::AlignRight | Qt::AlignVCenter, m_grid->textMatrix(r, 3));
    }
    return image;
}

void BreakdownPanel::paintEvent(QPaintEvent*) {
    // Moved to a screen of another density: drawn again for it.
    if (m_chart.isNull() || m_chart.devicePixelRatio() != devicePixelRatioF())
        render();
    QPainter painter(this);
    if (!m_chart.isNull())
        painter.drawImage(QPoint(0, 0), m_chart);
}

void BreakdownPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int inset = controls::twipsToPixelsX(kTitleInset, this);
    m_title->move(inset, controls::twipsToPixelsY(kTitleInset, this));
    m_save->move(std::max(0, width() - m_save->width() - inset / 2),
                 m_title->y() + (m_title->height() - m_save->height()) / 2);
    placeGrid();
    // Drawn again for the new size, never stretched.
    render();
}

void BreakdownPanel::placeGrid() {
    // The grid sits 150 twips under the disc's wall rather than under the square of the
    // panel's width, which would leave a blank band between them. Sizes too small to hold
    // the grid leave it as small as it can be.
    const int w = controls::pixelsToTwipsX(width(), this);
    const int h = controls::pixelsToTwipsY(height(), this);
    const PieGeometry disc = PieGeometry::forWidth(w);
    const int top = int(std::ceil(disc.cy + disc.Ry + disc.D)) + 150;
    const int gridWidth = std::max(w - 180, 0);
    const int gridHeight = std::max(h - 30 - top, 0);
    controls::setGeometryTwips(m_grid, (w - gridWidth) / 2, top, gridWidth, gridHeight);
    // The count and the share are as wide as their longest texts; the names take the rest
    // and keep a readable width on narrow panels (the grid scrolls sideways then).
    const int margin = 180;
    m_grid->setColWidth(2, m_grid->textWidth(QStringLiteral("投诉数量")) + margin);
    m_grid->setColWidth(3, m_grid->textWidth(QStringLiteral("100.00%")) + margin);
    const int nameWidth = gridWidth - m_grid->colWidth(0) - m_grid->colWidth(2) -
                          m_grid->colWidth(3) - 300;
    m_grid->setColWidth(1, std::max(nameWidth, kMinimumNameWidth));
}

} // namespace statistics
