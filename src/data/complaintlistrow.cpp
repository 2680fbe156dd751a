/*
 * Turns each row of a query result into a ComplaintListRow. Each configured column name is
 * resolved to a result index once, before the row loop. Text fields are copied through a table of
 * member pointers. The id, the owner and the satisfaction flag are read separately because they
 * are not plain texts.
 */
#include "complaintlistrow.h"

#include "connection.h"

namespace desk {

QVector<ComplaintListRow> complaintListRows(const Recordset& result,
                                            const ComplaintListColumns& columns) {
    // An empty name gives -1 without a lookup; any negative index makes the loop skip that field.
    auto col = [&](const QString& name) { return name.isEmpty() ? -1 : result.fieldIndex(name); };
    struct Text {
        int col;
        QString ComplaintListRow::*field;
    };
    const Text texts[] = {
        {col(columns.number), &ComplaintListRow::number},
        {col(columns.officeCode), &ComplaintListRow::officeCode},
        {col(columns.complainant), &ComplaintListRow::complainant},
        {col(columns.address), &ComplaintListRow::address},
        {col(columns.telephone), &ComplaintListRow::telephone},
        {col(columns.category), &ComplaintListRow::category},
        {col(columns.channel), &ComplaintListRow::channel},
        {col(columns.complaintTime), &ComplaintListRow::complaintTime},
        {col(columns.content), &ComplaintListRow::content},
        {col(columns.investigation), &ComplaintListRow::investigation},
        {col(columns.receiver), &ComplaintListRow::receiver},
        {col(columns.status), &ComplaintListRow::status},
        {col(columns.acceptanceTime), &ComplaintListRow::acceptanceTime},
        {col(columns.handledTime), &ComplaintListRow::handledTime},
        {col(columns.messagingId), &ComplaintListRow::messagingId},
        {col(columns.appId), &ComplaintListRow::appId},
        {col(columns.messagingName), &ComplaintListRow::messagingName},
        {col(columns.appName), &ComplaintListRow::appName},
        {col(columns.officeName), &ComplaintListRow::officeName},
        {col(columns.answer), &ComplaintListRow::answer},
    };
    const int idCol = col(columns.id);
    const int ownerCol = col(columns.ownerId);
    const int satisfiedCol = col(columns.satisfied);

    QVector<ComplaintListRow> rows;
    rows.reserve(result.size());
    for (int r = 0; r < result.size(); ++r) {
        ComplaintListRow row;
        if (idCol >= 0)
            row.id = result.value(r, idCol).toInt();
        if (ownerCol >= 0)
            row.ownerId = result.value(r, ownerCol).toInt();
        if (satisfiedCol >= 0) {
            const QVariant v = result.value(r, satisfiedCol);
            // Only a value that converts to 1 gives the tick; null, 0 or any other number leave
            // the field empty.
            if (v.isValid() && !v.isNull() && v.toInt() == 1)
                row.satisfied = QStringLiteral("√");
        }
        // Each resolved column is written into its field through the member pointer.
        for (const Text& t : texts)
            if (t.col >= 0)
                row.*(t.field) = result.text(r, t.col);
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace desk
