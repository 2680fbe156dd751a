#include "buttonkeys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace Platform {

namespace {

// Space already presses a button (Qt does it on the key's release); Enter presses a push or
// tool button here, wherever it stands (Qt would do it only for a dialog's default button).
class ButtonKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
            return false;
        if (!button->isEnabled() || !button->isVisible())
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

QPointer<ButtonKeys> g_filter;

} // namespace

void installButtonKeys() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || g_filter)
        return;
    g_filter = new ButtonKeys(app);
    app->installEventFilter(g_filter);
}

} // namespace Platform
