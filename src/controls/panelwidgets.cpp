/*
 * Builds the small widgets of the floating panels. PressLabel turns a left press followed by a
 * release inside it into clicked(), and shows a box frame while the button is held. FloatingPanel
 * filters out double-click events on its buttons and PressLabels and, when draggable, follows the
 * pointer while staying inside its parent. It also provides builders for field captions, command
 * buttons and title strips, and WaitCursor, which sets the application's wait cursor while it
 * lives. Children added to a panel are guarded only once showInFront() has run after they were
 * added.
 */
#include "panelwidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace controls {

PressLabel::PressLabel(QWidget* parent) : QLabel(parent) {
    setFrameShape(QFrame::NoFrame);
    setLineWidth(1);
}

// The cross is painted at run time on a transparent 18x18 pixmap and centred in a fixed 22x22
// label, so the pressed box frame has a margin around it.
PressLabel* PressLabel::closeIcon(QWidget* parent, const QString& objectName) {
    auto* icon = new PressLabel(parent);
    icon->setObjectName(objectName);
    QPixmap cross(18, 18);
    cross.fill(Qt::transparent);
    QPainter painter(&cross);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(160, 40, 40), 2.2));
    painter.drawLine(QPointF(4, 4), QPointF(14, 14));
    painter.drawLine(QPointF(14, 4), QPointF(4, 14));
    painter.end();
    icon->setPixmap(cross);
    icon->setFixedSize(22, 22);
    icon->setAlignment(Qt::AlignCenter);
    icon->setCursor(Qt::PointingHandCursor);
    icon->setToolTip(QStringLiteral("关闭"));
    return icon;
}

void PressLabel::setPressed(bool pressed) {
    m_pressed = pressed;
    setFrameShape(pressed ? QFrame::Box : QFrame::NoFrame);
}

// Accepting the press keeps it from reaching the parent widget, so pressing a label on a draggable
// panel does not start a drag.
void PressLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        setPressed(true);
    event->accept();
}

void PressLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The pressed state is read before it is cleared, so clicked() needs both a press that began
    // on the label and a release inside its rect; dragging out before releasing cancels the click.
    const bool wasPressed = m_pressed;
    setPressed(false);
    event->accept();
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit clicked();
}

FloatingPanel::FloatingPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    hide();
}

void FloatingPanel::setDesignSize(const QSize& size) {
    m_designSize = size;
    resize(size);
}

void FloatingPanel::showInFront() {
    // Buttons added since the panel was built are guarded too (installing twice is once).
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        button->installEventFilter(this);
    for (PressLabel* label : findChildren<PressLabel*>())
        label->installEventFilter(this);
    show();
    raise();
}

void FloatingPanel::placeInside(const QRect& area, const QPoint& topLeft) {
    // Example: a 400-wide design in an area 300 wide starting at 0, asked for x 100, gets width
    // 300 and x = max(0, min(100, 0 + 1 + 299 - 300)) = 0. The +1 is there because QRect's right()
    // is inclusive.
    const QSize design = m_designSize.isValid() ? m_designSize : size();
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    const QSize fitted = design.boundedTo(area.size()).expandedTo(least);
    resize(fitted);
    const int x = qMax(area.left(), qMin(topLeft.x(), area.right() + 1 - fitted.width()));
    const int y = qMax(area.top(), qMin(topLeft.y(), area.bottom() + 1 - fitted.height()));
    move(x, y);
}

// Returning true drops the event. Qt's default double-click handling treats the second click as
// another press, which would press whatever button lies under the pointer.
bool FloatingPanel::eventFilter(QObject* watched, QEvent* event) {
    // The second press of a double click is no click of a button or label.
    if (event->type() == QEvent::MouseButtonDblClick && watched->isWidgetType())
        return true;
    return QFrame::eventFilter(watched, event);
}

void FloatingPanel::mousePressEvent(QMouseEvent* event) {
    if (m_draggable && event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Global coordinates are used because the panel moves under the pointer, which would shift
        // local positions during the drag.
        m_grab = event->globalPosition().toPoint();
    }
    QFrame::mousePressEvent(event);
}

void FloatingPanel::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        const QPoint at = event->globalPosition().toPoint();
        QPoint to = pos() + (at - m_grab);
        // Dragged, the panel stays on its window.
        if (const QWidget* window = parentWidget()) {
            // qMax(0, …) keeps the upper bound valid when the panel is larger than its window; the
            // panel is then pinned at 0.
            to.setX(qBound(0, to.x(), qMax(0, window->width() - width())));
            to.setY(qBound(0, to.y(), qMax(0, window->height() - height())));
        }
        move(to);
        // The grab point follows the pointer, so each move applies only the displacement since the
        // previous event.
        m_grab = at;
    }
    QFrame::mouseMoveEvent(event);
}

void FloatingPanel::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    QFrame::mouseReleaseEvent(event);
}

QLabel* fieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QPushButton* commandButton(const QString& objectName, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // Without autoDefault the button does not become the default when it takes focus, so Enter in
    // a field does not press it.
    b->setAutoDefault(false);
    return b;
}

QWidget* titleStrip(const QString& caption, PressLabel* closeIcon, QWidget* parent) {
    auto* strip = new QWidget(parent);
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, QColor(214, 226, 242));
    strip->setPalette(pal);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 3, 4, 3);
    auto* title = new QLabel(caption, strip);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    row->addWidget(title);
    row->addStretch();
    // Reparenting makes the strip own the close icon, whoever created it.
    closeIcon->setParent(strip);
    row->addWidget(closeIcon);
    return strip;
}

// Override cursors stack, and each constructor is paired with one restore in the destructor, so
// nested WaitCursors unwind correctly.
WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace controls
