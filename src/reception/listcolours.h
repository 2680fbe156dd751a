#pragma once
// Colours of the reception list and of the time panel's cells.

#include <QColor>

namespace reception {

// Colour of every cell of a complaint that has no reply yet (column 13 empty).
inline QColor unfinishedColour() {
    return QColor(255, 238, 228);
}

inline QColor hourCellColour() {
    return QColor(0, 255, 255);
}
inline QColor minuteCellColour(int minute) {
    return minute % 5 == 0 ? QColor(255, 255, 128) : QColor(255, 192, 128);
}
inline QColor selectedCellColour() { // blue
    return QColor(0, 0, 255);
}
inline QColor selectedCellTextColour() { // white
    return QColor(255, 255, 255);
}

} // namespace reception
