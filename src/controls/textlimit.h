#pragma once
// Entry boxes that stop accepting typed or pasted text at their column's length, while text
// set by the program (a looked-up address, say) is shown whole, so that saving can refuse it
// with a message instead of cutting it off unseen.

class QLineEdit;

namespace controls {

void limitTyping(QLineEdit* box, int length);

} // namespace controls
