/*
 * Builds the SQL text for the channels in 投诉方式 and their rows in 投诉接待部门设置, and runs it on the
 * shared connection for ChannelStore. Plain channel statements come from the CodedTable kChannels.
 * Writes carry a guard clause, so they touch a row only while its id and code still match what the
 * window showed. Each write is judged by its row count: a positive count is Done. A zero count is
 * followed by a read by id, which tells Gone (the row is missing) from Changed (the row is there
 * but differs). Texts stored through rename and add are checked against the column sizes first.
 */
#include "channelstore.h"

#include "data/connection.h"
#include "data/textlimits.h"
#include "settings/common/codedtable.h"

namespace settings {

namespace {
const QString kTable = QStringLiteral("投诉方式");

const CodedTable kChannels{kTable, QStringLiteral("方式")};

QString quoted(const QString& text) {
    return quotedText(text);
}
// A text stored into `table`.`column`, checked against that column.
QString quoted(const QString& text, const char16_t* table, const char16_t* column) {
    return desk::sqlLiteral(text, QString::fromUtf16(table), QString::fromUtf16(column));
}
// IsNull turns a stored null into '', so a row read with a null department still matches the empty
// code the window holds.
QString departmentAsSeen(const ReceivingDepartment& seen) {
    return QStringLiteral(" Where ID = ") + desk::sqlNumber(seen.id) +
           QStringLiteral(" And IsNull(部门, '') = ") + quoted(seen.departmentCode);
}
// All fields are checked before any SQL is sent; a non-empty message stops the write with a
// TooLong DbError.
void refuseTooLong(const QList<QPair<QString, QVariant>>& fields) {
    const QString tooLong = desk::tooLongMessage(kTable, fields);
    if (!tooLong.isEmpty())
        throw desk::DbError(desk::DbError::TooLong, tooLong);
}
} // namespace

QString channelListStatement() {
    return kChannels.listStatement();
}
QString channelRowStatement(qint64 id) {
    return kChannels.rowStatement(id);
}
QString channelInsertStatement(const QString& code, const QString& name) {
    return kChannels.insertStatement(quoted(code), quoted(name));
}
QString channelAddedStatement(const QString& code) {
    return kChannels.addedStatement(code);
}
// Only 方式 is set; the code of the row never changes here.
QString channelRenameStatement(const CodeItem& seen, const QString& name) {
    return QStringLiteral("Update 投诉方式 Set 方式 = ") + quoted(name, u"投诉方式", u"方式") +
           QStringLiteral(" where ") + kChannels.asSeen(seen);
}
QString channelDeleteStatement(const CodeItem& seen) {
    return QStringLiteral("delete  FROM 投诉方式 where ") + kChannels.asSeen(seen);
}
// Receiving departments are tied to the channel's code, not its id, so channels that share a code
// also share these rows.
QString receivingDepartmentsStatement(const QString& channelCode) {
    return QStringLiteral("SELECT ID, 编号, 部门") + QStringLiteral(" From 投诉接待部门设置") +
           QStringLiteral(" where 编号=") + quoted(channelCode);
}
QString receivingDepartmentRowStatement(qint64 id) {
    return QStringLiteral("SELECT ID, 编号, 部门 From 投诉接待部门设置 Where ID = ") +
           desk::sqlNumber(id);
}
QString receivingDepartmentDeleteStatement(const ReceivingDepartment& seen) {
    return QStringLiteral("Delete From 投诉接待部门设置") + departmentAsSeen(seen);
}
QString receivingDepartmentUpdateStatement(const ReceivingDepartment& seen,
                                           const QString& departmentCode) {
    return QStringLiteral("Update 投诉接待部门设置 Set 部门 =") +
           quoted(departmentCode, u"投诉接待部门设置", u"部门") + departmentAsSeen(seen);
}
// Insert … Select with Where Exists inserts zero rows when no channel with this id and code
// remains, and pickDepartment reports that as Gone.
QString receivingDepartmentInsertStatement(const CodeItem& channel, const QString& departmentCode) {
    // The channel is held until the row is in, so that it cannot be deleted in between.
    return QStringLiteral("Insert Into 投诉接待部门设置(编号, 部门)") + QStringLiteral(" Select ") +
           quoted(channel.code, u"投诉接待部门设置", u"编号") + QStringLiteral(", ") +
           quoted(departmentCode, u"投诉接待部门设置", u"部门") +
           QStringLiteral(" Where Exists (Select * From 投诉方式 With (UpdLock, HoldLock) Where "
                          "id = ") +
           desk::sqlNumber(channel.id) + QStringLiteral(" And IsNull(编号, '') = ") +
           quoted(channel.code) + QLatin1Char(')');
}

void ChannelStore::reopen() {
    Connection::ReopenConnection();
}

QVector<CodeItem> ChannelStore::list() {
    const desk::Recordset rs = Connection::SharedConnection().query(channelListStatement());
    QVector<CodeItem> out;
    for (int r = 0; r < rs.size(); ++r)
        out.append(kChannels.itemAt(rs, r));
    return out;
}

std::optional<CodeItem> ChannelStore::find(qint64 id) {
    const desk::Recordset rs = Connection::SharedConnection().query(channelRowStatement(id));
    if (rs.isEmpty())
        return std::nullopt;
    return kChannels.itemAt(rs, 0);
}

Outcome ChannelStore::rename(const CodeItem& seen, const QString& name) {
    refuseTooLong({{QStringLiteral("方式"), name}});
    // The reopen follows the length check, so a name that is too long throws before the connection
    // is touched.
    reopen();
    if (Connection::SharedConnection().execute(channelRenameStatement(seen, name)) > 0)
        return Outcome::Done;
    // Example: seen has id 7. If another desk deleted row 7, the update counts 0 and find returns
    // nothing, giving Gone; if row 7 is still there but no longer matches seen, the result is
    // Changed.
    return find(seen.id) ? Outcome::Changed : Outcome::Gone;
}

Outcome ChannelStore::add(const QString& code, const QString& name, CodeItem* stored) {
    refuseTooLong({{QStringLiteral("编号"), code}, {QStringLiteral("方式"), name}});
    reopen();
    desk::SqlConnection& db = Connection::SharedConnection();
    // Zero rows inserted means the guard found the code already held.
    if (db.execute(channelInsertStatement(code, name)) == 0)
        return Outcome::CodeTaken;
    if (stored) {
        const desk::Recordset rs = db.query(channelAddedStatement(code));
        *stored = rs.isEmpty() ? CodeItem{0, code, name} : kChannels.itemAt(rs, 0);
    }
    return Outcome::Done;
}

Outcome ChannelStore::remove(const CodeItem& seen) {
    if (Connection::SharedConnection().execute(channelDeleteStatement(seen)) > 0)
        return Outcome::Done;
    // The same row-count rule as rename.
    return find(seen.id) ? Outcome::Changed : Outcome::Gone;
}

QVector<ReceivingDepartment> ChannelStore::departments(const QString& channelCode) {
    const desk::Recordset rs =
        Connection::SharedConnection().query(receivingDepartmentsStatement(channelCode));
    QVector<ReceivingDepartment> out;
    for (int r = 0; r < rs.size(); ++r)
        out.append({rs.value(r, 0).toLongLong(), rs.text(r, 1), rs.text(r, 2)});
    return out;
}

namespace {
// Only existence is checked: a row that is still present after a failed guarded write is taken to
// hold another department now.
Outcome departmentUnwritten(qint64 id) {
    return Connection::SharedConnection().query(receivingDepartmentRowStatement(id)).isEmpty()
               ? Outcome::Gone
               : Outcome::Changed;
}
} // namespace

Outcome ChannelStore::removeDepartment(const ReceivingDepartment& seen) {
    if (Connection::SharedConnection().execute(receivingDepartmentDeleteStatement(seen)) > 0)
        return Outcome::Done;
    return departmentUnwritten(seen.id);
}

Outcome ChannelStore::pickDepartment(const ReceivingDepartment& seen, const CodeItem& channel,
                                     const QString& departmentCode) {
    desk::SqlConnection& db = Connection::SharedConnection();
    // Id 0 marks the grid's empty last row, so an insert is made. Zero inserted rows means the
    // channel was deleted or its code changed, which is Gone.
    if (seen.id == 0)
        return db.execute(receivingDepartmentInsertStatement(channel, departmentCode)) > 0
                   ? Outcome::Done
                   : Outcome::Gone;
    if (db.execute(receivingDepartmentUpdateStatement(seen, departmentCode)) > 0)
        return Outcome::Done;
    return departmentUnwritten(seen.id);
}

} // namespace settings
