#pragma once
// The reception list grid MSFlexGrid1: its layout and its rows from the store's typed rows.

#include "data/complaintlistrow.h"

#include <QString>
#include <QVector>
#include <functional>

namespace controls {
class FlexGrid;
}

namespace reception {

// The layout string's columns, header centred, the first column fixed, the four last
// columns hidden. Returns the layout string's widths (twips), which the export gives its
// sheet; the grid widens a few columns beyond them so that their texts show whole.
QVector<int> setUpListGrid(controls::FlexGrid* grid);
// Replaces the grid's rows by the complaints: texts, row heights and the colour of the
// unfinished ones. `officeText` gives the office item of a 管理处代号 (looked up once per
// code). The last row becomes current.
void fillListGrid(controls::FlexGrid* grid, const QVector<desk::ComplaintListRow>& rows,
                  const std::function<QString(const QString& code)>& officeText);

} // namespace reception
