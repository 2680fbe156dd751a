/*
 * Builds the fixed frame of a paged-list window: a title bar with the title on the left and 退出 on
 * the right, a side bar whose tab labels, two date buttons and 刷新 are passed on as the bar's own
 * signals, and a function that places both bars and an optional bottom strip and returns the room
 * left over. Every size is given in twips and turned into pixels for the widget at hand. The title
 * bar places its two children by hand on each resize, while the side bar uses a vertical layout.
 * layoutListFrame only sets geometry, so it has to run again whenever the window's size changes.
 */
#include "controls/listbars.h"

#include "controls/panelwidgets.h"
#include "controls/twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace controls {

namespace {

// The background shared by both bars. It is set through fill.
const QColor kBarColour(214, 226, 242);
// markTab paints the marked tab's rectangle in kTabShown and every other one in kTabHidden.
const QColor kTabShown(0, 0x80, 0);  // &H8000
const QColor kTabHidden(0, 0xC0, 0); // &HC000
// The band sizes used by layoutListFrame. At 1440 twips to the inch, the title bar is half an inch
// high.
constexpr int kTopHeight = 720;      // twips
constexpr int kLeftWidth = 2600;     // twips

// Sets only the Window role of the palette. It shows because every caller also turns on
// autoFillBackground.
void fill(QWidget* widget, const QColor& colour) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
}

} // namespace

TitleBar::TitleBar(const QString& title, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Picture1(0)"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    fill(this, kBarColour);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("Label1(0)"));
    QFont big = m_title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    m_title->setFont(big);
    m_exit = commandButton(QStringLiteral("Command6"), QStringLiteral("退出"), this);
}

void TitleBar::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // 退出 120 twips from the right edge.
    const int exitWidth = qMax(m_exit->sizeHint().width(), twipsToPixelsX(1000, this));
    const int exitHeight = m_exit->sizeHint().height();
    // 退出 is centred vertically in the bar.
    m_exit->setGeometry(width() - exitWidth - twipsToPixelsX(120, this),
                        (height() - exitHeight) / 2, exitWidth, exitHeight);
    const int left = twipsToPixelsX(240, this);
    // The title fills the room from 240 twips in up to 8 pixels before 退出. For example, with 退出 at
    // x = 600 and left = 16, the title is 576 wide. The width is clamped at 0 when the bar is too
    // narrow.
    m_title->setGeometry(left, 0, qMax(0, m_exit->x() - left - 8), height());
}

SideBar::SideBar(const QStringList& tabs, const QString& rangeLabelName, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("Picture1(1)"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    fill(this, kBarColour);
    auto* column = new QVBoxLayout(this);
    const int margin = twipsToPixelsX(120, this);
    column->setContentsMargins(margin, twipsToPixelsY(240, this), margin, margin);
    column->setSpacing(twipsToPixelsY(120, this));

    QFont tabFont = font();
    tabFont.setBold(true);
    tabFont.setPointSizeF(tabFont.pointSizeF() * 1.15);
    // Each tab is a PressLabel filling its own frame. The frames are kept in m_shapes in the order
    // of `tabs`, so markTab and shape() take the same index as tabClicked.
    for (int i = 0; i < tabs.size(); ++i) {
        auto* shape = new QFrame(this);
        shape->setObjectName(QStringLiteral("Shape1(%1)").arg(i));
        shape->setAutoFillBackground(true);
        shape->setFixedHeight(twipsToPixelsY(480, this));
        auto* inside = new QHBoxLayout(shape);
        inside->setContentsMargins(0, 0, 0, 0);
        auto* tab = new PressLabel(shape);
        tab->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        tab->setText(tabs.at(i));
        tab->setAlignment(Qt::AlignCenter);
        tab->setFont(tabFont);
        tab->setCursor(Qt::PointingHandCursor);
        QPalette tp = tab->palette();
        tp.setColor(QPalette::WindowText, Qt::white);
        tab->setPalette(tp);
        inside->addWidget(tab);
        column->addWidget(shape);
        m_shapes << shape;
        // i is captured by value, so each label reports its own position in `tabs`.
        connect(tab, &PressLabel::clicked, this, [this, i] { emit tabClicked(i); });
    }
    // Runs after the loop so that every rectangle exists. Because -1 matches no index, all tabs
    // start in the light colour.
    markTab(-1);
    column->addSpacing(twipsToPixelsY(240, this));
    auto* rangeLabel = new QLabel(QStringLiteral("已完成列表日期范围"), this);
    rangeLabel->setObjectName(rangeLabelName);
    column->addWidget(rangeLabel);
    for (int i = 0; i < 2; ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        m_dateBoxes[i] = new QLineEdit(this);
        m_dateBoxes[i]->setObjectName(QStringLiteral("Text6(%1)").arg(i));
        m_dateButtons[i] =
            commandButton(QStringLiteral("Command7(%1)").arg(i), QStringLiteral("…"), this);
        m_dateButtons[i]->setFixedWidth(twipsToPixelsX(330, this));
        // Stretch 1 gives the date box all the spare width, since the button next to it is fixed
        // at 330 twips.
        row->addWidget(m_dateBoxes[i], 1);
        row->addWidget(m_dateButtons[i]);
        column->addLayout(row);
        connect(m_dateButtons[i], &QPushButton::clicked, this,
                [this, i] { emit dateButtonClicked(i); });
    }
    column->addSpacing(twipsToPixelsY(120, this));
    m_refresh = commandButton(QStringLiteral("Command5"), QStringLiteral("刷新"), this);
    column->addWidget(m_refresh);
    // The closing stretch keeps all the controls packed at the top of the bar.
    column->addStretch();
    connect(m_refresh, &QPushButton::clicked, this, &SideBar::refreshClicked);
}

// Any index outside the tabs, not only -1, leaves every tab light.
void SideBar::markTab(int index) {
    for (int i = 0; i < m_shapes.size(); ++i)
        fill(m_shapes.at(i), i == index ? kTabShown : kTabHidden);
}

// Example at 96 dpi, with a window of 1000×700 and a strip 40 high: the top is 48 high, the side
// bar about 173 wide, the strip starts at 660, and the list area is (173, 48, 827, 612). Without a
// strip, the middle band runs to the bottom edge.
QRect layoutListFrame(QWidget* window, TitleBar* top, SideBar* left, QWidget* bottom) {
    const int topHeight = twipsToPixelsY(kTopHeight, window);
    const int leftWidth = twipsToPixelsX(kLeftWidth, window);
    const int bottomHeight =
        bottom ? qMax(bottom->minimumHeight(), bottom->sizeHint().height()) : 0;
    const int width = window->width();
    // The strip never rises above the title bar. In a window too short for it, the strip runs past
    // the bottom edge instead.
    const int bottomTop = qMax(topHeight, window->height() - bottomHeight);
    top->setGeometry(0, 0, width, topHeight);
    if (bottom)
        bottom->setGeometry(0, bottomTop, width, bottomHeight);
    const int middle = qMax(0, bottomTop - topHeight);
    left->setGeometry(0, topHeight, leftWidth, middle);
    return QRect(leftWidth, topHeight, qMax(0, width - leftWidth), middle);
}

} // namespace controls
