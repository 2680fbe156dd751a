#include "activation.h"

#include <QCoreApplication>
#include <QWidget>

namespace Platform {

QEvent::Type childActivatedEvent() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void sendChildActivated(QWidget* window) {
    if (!window)
        return;
    QEvent event(childActivatedEvent());
    QCoreApplication::sendEvent(window, &event);
}

} // namespace Platform
