#pragma once
// Activation of a child window: the main window's active child changed to it (another child,
// or none, was active before). The program regaining the focus is not an activation: the
// same child stays the active one and receives nothing.
//
// A window reacts in its event():
//     if (event->type() == Platform::childActivatedEvent()) { ...; return true; }

#include <QEvent>

class QWidget;

namespace Platform {

QEvent::Type childActivatedEvent();
// Sends the event to `window` (the main window does this; a window shown on its own, as in a
// test, can be activated the same way).
void sendChildActivated(QWidget* window);
// Fills the main window's frame with `window` (its frame maximised); nothing for a window
// shown on its own.
void maximiseInFrame(QWidget* window);

} // namespace Platform
