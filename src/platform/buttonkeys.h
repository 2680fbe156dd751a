#pragma once
// Enter (and Space) on a focused button presses it, in every window of the program: an
// event filter on the application, installed as the application starts (see platform.cpp),
// so that each window, dialog and test gets it without doing anything.

class QObject;

namespace Platform {

// Installs the filter on the running application; a second call does nothing.
void installButtonKeys();

} // namespace Platform
