/*
 * Gives child-window activation its own event type, delivers that event synchronously to a window,
 * and maximises the window's MDI frame when it sits in one.
 */
#include "activation.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QWidget>

namespace Platform {

QEvent::Type childActivatedEvent() {
    // The static is set up once, so every sender and receiver compares against the same registered
    // type.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void sendChildActivated(QWidget* window) {
    if (!window)
        return;
    QEvent event(childActivatedEvent());
    QCoreApplication::sendEvent(window, &event);
}

void maximiseInFrame(QWidget* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window ? window->parentWidget() : nullptr)) {
        if (!frame->isMaximized())
            frame->showMaximized();
    }
}

} // namespace Platform
