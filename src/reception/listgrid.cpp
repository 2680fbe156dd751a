/*
 * Sets up the reception list grid and fills its rows from typed complaint rows. setUpListGrid must
 * run first: it applies the layout string, fixes the first column, widens some columns to fit a
 * typical entry, hides ColOwner through ColId, and returns the layout's own widths for the export.
 * fillListGrid then cuts the grid back to its header and adds one row per complaint. It sizes rows
 * from the widths that setup left, looks up each office code once per fill, and redraws only when
 * it is done.
 */
#include "reception/listgrid.h"

#include "controls/flexgrid.h"
#include "reception/listcolours.h"
#include "reception/listcolumns.h"
#include "reception/store/receptionrules.h"

#include <QHash>

using namespace reception::listcol;

namespace reception {

QVector<int> setUpListGrid(controls::FlexGrid* grid) {
    grid->setFormatString(listLayout());
    grid->setHeaderAlignment(Qt::AlignCenter);
    // 序 stays in view when the list scrolls to the right.
    grid->setFixedCols(1);
    grid->setRows(1);
    // The widths are read before any widening below, so the caller gets the layout string's
    // widths, not the widened ones the grid ends up with.
    QVector<int> layoutWidths;
    for (int c = 0; c < grid->cols(); ++c)
        layoutWidths << grid->colWidth(c);
    // Captions padded with blanks come out narrower in a proportional font than the texts
    // their columns hold; each column is at least as wide as a typical entry.
    const QPair<int, QString> typical[] = {{ColNo, QStringLiteral("9999")},
                                           {ColNumber, QStringLiteral("00000000")},
                                           {ColTime, QStringLiteral("2024-05-01 09:30")},
                                           {ColComplainant, QStringLiteral("欧阳小明")},
                                           {ColPhone, QStringLiteral("13800000000")},
                                           {ColReceiver, QStringLiteral("欧阳小明")},
                                           {ColResult, QStringLiteral("不满意")},
                                           {ColReplyTime, QStringLiteral("2024-05-01 09:30")},
                                           {ColView, QStringLiteral("查看")}};
    // Each listed column grows to its sample text's width plus 240 twips of margin; qMax never
    // narrows a column the layout already made wider.
    for (const auto& [col, text] : typical)
        grid->setColWidth(col, qMax(grid->colWidth(col), grid->textWidth(text) + 240));
    // A width of zero hides ColOwner through ColId; their cells still hold text, which voiding
    // reads back from ColId.
    for (int c = ColOwner; c <= ColId; ++c)
        grid->setColWidth(c, 0);
    return layoutWidths;
}

void fillListGrid(controls::FlexGrid* grid, const QVector<desk::ComplaintListRow>& rows,
                  const std::function<QString(const QString&)>& officeText) {
    // The cache lives for this call only, so officeText runs once per distinct code in each fill.
    QHash<QString, QString> offices;
    auto office = [&](const QString& code) {
        auto found = offices.constFind(code);
        if (found == offices.constEnd())
            found = offices.insert(code, officeText(code));
        return *found;
    };

    // Redraw stays off while the rows are added and comes back on only after the current row is
    // set.
    grid->setRedraw(false);
    grid->setWordWrap(true);
    // Keeps only the header row; every earlier complaint row is dropped.
    grid->setRows(1);
    // Read once, after setUpListGrid has widened the columns; row heights are computed against
    // these widths.
    const int contentWidth = grid->colWidth(ColContent);
    const int statusWidth = grid->colWidth(ColStatus);
    const QString view = QStringLiteral("查看");
    const QString satisfied = QStringLiteral("满意");
    const QString dissatisfied = QStringLiteral("不满意");
    for (const desk::ComplaintListRow& row : rows) {
        const int r = grid->addRow();
        auto cell = [&](int col, const QString& text) { grid->setTextMatrix(r, col, text); };
        // Row 0 is the header, so the first complaint is numbered 1 and the number always equals
        // the grid row.
        cell(ColNo, QString::number(r));
        cell(ColNumber, row.number);
        cell(ColCategory, row.category);
        cell(ColChannel, row.channel);
        cell(ColTime, listTimeText(row.complaintTime));
        cell(ColComplainant, row.complainant);
        cell(ColAddress, row.address);
        cell(ColPhone, row.telephone);
        const QString content = listContent(row.content);
        cell(ColContent, content);
        // A positive result sets the row height; a status height above zero replaces the content's
        // even when it is smaller.
        int height = listRowHeight(grid->textWidth(content), contentWidth);
        cell(ColOffice, row.officeCode.isEmpty() ? QString() : office(row.officeCode));
        cell(ColReceiver, row.receiver);
        cell(ColStatus, row.status);
        const int statusHeight = listRowHeight(grid->textWidth(row.status), statusWidth);
        if (statusHeight > 0)
            height = statusHeight;
        if (height > 0)
            grid->setRowHeight(r, height);
        // ColResult stays empty until the complaint is handled; then an empty satisfied text reads
        // 不满意 and any other text 满意.
        if (!row.handledTime.isEmpty())
            cell(ColResult, row.satisfied.isEmpty() ? dissatisfied : satisfied);
        cell(ColReplyTime, listTimeText(row.handledTime));
        cell(ColView, view);
        // An owner id of 0 leaves the hidden cell empty rather than writing "0".
        cell(ColOwner, row.ownerId != 0 ? QString::number(row.ownerId) : QString());
        cell(ColWechat, row.messagingId);
        cell(ColApp, row.appId);
        cell(ColId, QString::number(row.id));
        if (isUnfinished(row.handledTime))
            grid->setRowBackColor(r, unfinishedColour());
    }
    // With at least one complaint the last row becomes current; an empty list leaves the current
    // row as it was.
    if (grid->rows() > 1)
        grid->setRow(grid->rows() - 1);
    grid->setRedraw(true);
}

} // namespace reception
