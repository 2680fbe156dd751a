/*
 * Builds the reception desk's SQL statements as text and runs them through one connection. Free
 * functions assemble each statement (the filtered list, one complaint by ID or number, the
 * optimistic update and void, and the lookups for categories, channels, staff, offices, buildings,
 * rooms and occupants), splicing texts through desk::sqlText and numbers through desk::sqlNumber.
 * ReceptionStore keeps no rows: each method queries m_db and maps the recordset into the desk's
 * value types. Writes are guarded against other desks: inserts retry with the next free number,
 * and updates and voids touch only an unaccepted, unvoided row, then read its state back to say
 * why nothing changed.
 */
#include "reception/store/receptionstore.h"

#include "data/connection.h"
#include "data/status.h"
#include "data/textlimits.h"
#include "reception/store/receptionrules.h"

#include <algorithm>

namespace reception {

namespace {

// The text with its trailing blanks removed; leading blanks stay.
QString withoutTrailingBlanks(const QString& text) {
    // Only the space character counts; a trailing tab or other whitespace is kept.
    int end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

// The Like pattern of the texts containing `text` as typed: %, _ and [ are wildcards on the
// server, so a text holding one is escaped with '!' (as is '!' itself) and the pattern names
// its escape, which both engines read alike. Other texts are written plainly.
QString containsPattern(const QString& text) {
    // Example: "50%" becomes '%50!%%' ESCAPE '!', while "a!b" holds no wildcard and is written
    // plainly, because '!' only acts as an escape once the ESCAPE clause names it.
    const QString wild = QStringLiteral("%_[");
    if (std::none_of(text.begin(), text.end(), [&](QChar c) { return wild.contains(c); }))
        return QStringLiteral("'%") + desk::sqlText(text) + QStringLiteral("%'");
    QString escaped;
    for (const QChar c : text) {
        // Inside an escaped pattern '!' must itself be escaped, or it would swallow the character
        // after it.
        if (wild.contains(c) || c == QLatin1Char('!'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return QStringLiteral("'%") + desk::sqlText(escaped) + QStringLiteral("%' ESCAPE '!'");
}

// An empty choice and the 全部 choice both leave the field out of the search.
bool narrows(const QString& choice) {
    return !choice.isEmpty() && choice != allChoice();
}

// An empty text is passed as a null variant of string type rather than as an empty string.
QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// Blanks around the identity are ignored, so " 12 " gives 12. A blank or non-numeric text becomes
// a null of 64-bit integer type.
QVariant ownerValue(const QString& ownerId) {
    bool ok = false;
    const qint64 id = ownerId.trimmed().toLongLong(&ok);
    return ok ? QVariant(id) : QVariant(QMetaType::fromType<qlonglong>());
}

// An invalid time, from an empty or unreadable field, is passed as a null.
QVariant timeValue(const QDateTime& when) {
    return when.isValid() ? QVariant(when) : QVariant(QMetaType::fromType<QString>());
}

// Shared by the number probe and both single-complaint reads; firstStored reads these columns by
// name.
const QString StoredColumns = QStringLiteral(
    "SELECT ID, 投诉编号, 流水号, 部门编号, 部门名称, 管理处代号, ZH_ID, 投诉人, 地址, "
    "联系电话, 投诉类别, 投诉方式, 投诉时间, 投诉内容, 接待人, 处理状态 ");

// Starts with a blank so it can follow StoredColumns and the update check's column list directly.
QString rowOfNumber(const QString& number) {
    return QStringLiteral(" From 投诉信息") + QStringLiteral(" Where 投诉编号='") +
           desk::sqlText(number) + QStringLiteral("'");
}

// The full address of a building from its eight parts, nulls taken as empty; the occupant's
// statement appends the room and its unit word the same way.
const QString BuildingAddress =
    QStringLiteral("select (case when [地址1] is not null then [地址1] else '' end) +"
                   " (case when [字1] is not null then [字1] else '' end) +"
                   " (case when [地址2] is not null then [地址2] else '' end) +"
                   " (case when [字2] is not null then [字2] else '' end) +"
                   " (case when [地址3] is not null then [地址3] else '' end) +"
                   " (case when [字3] is not null then [字3] else '' end) +"
                   " (case when [地址4] is not null then [地址4] else '' end) +"
                   " (case when [字4] is not null then [字4] else '' end)");

// Maps only row 0, so a query that matched several rows yields the first. ID is read as a number
// and every other field as text.
std::optional<StoredComplaint> firstStored(const desk::Recordset& rs) {
    if (rs.isEmpty())
        return std::nullopt;
    auto field = [&](const char* name) { return rs.text(0, QString::fromUtf8(name)); };
    StoredComplaint c;
    c.id = rs.value(0, QStringLiteral("ID")).toLongLong();
    c.number = field("投诉编号");
    c.category = field("投诉类别");
    c.channel = field("投诉方式");
    c.time = field("投诉时间");
    c.complainant = field("投诉人");
    c.address = field("地址");
    c.telephone = field("联系电话");
    c.content = field("投诉内容");
    c.receiver = field("接待人");
    c.status = field("处理状态");
    c.ownerId = field("ZH_ID");
    return c;
}

} // namespace

// ---------------------------------------------------------------- the list and its search

QString allChoice() {
    return QStringLiteral("全部");
}

// Each name is quoted and joined with commas and no blanks: a and b give 'a','b'. An empty list
// gives an empty string, so searchConditions tests for emptiness before writing In (...).
QString inList(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('\'') + desk::sqlText(name) + QLatin1Char('\'');
    return quoted.join(QLatin1Char(','));
}

// With a date range, the upper bound is the day after filter.to, so times during the last day fall
// inside BETWEEN. Without one, the bounds are the first of filter.today's month and the first of
// the next month. Both bounds are read with CONVERT style 102.
QString dateRangeCondition(const ListFilter& filter, const QString& column) {
    QString from, to;
    if (filter.dateRange) {
        from = desk::sqlDate(filter.from);
        to = desk::sqlDate(filter.to.addDays(1));
    } else {
        from = monthStartText(filter.today);
        to = nextMonthStartText(filter.today);
    }
    return QStringLiteral(" AND (") + column + QStringLiteral(" BETWEEN CONVERT(DATETIME, '") +
           desk::sqlText(from) + QStringLiteral("', 102) AND CONVERT(DATETIME, '") +
           desk::sqlText(to) + QStringLiteral("', 102))");
}

// Each piece begins with " And ", so the result is appended to a WHERE that already holds a
// condition. A free-text field made only of blanks adds nothing once its trailing blanks are
// dropped.
QString searchConditions(const ListFilter& filter) {
    QString sql;
    if (!filter.categories.isEmpty())
        sql += QStringLiteral(" And 投诉类别 In (") + inList(filter.categories) + QLatin1Char(')');
    if (!filter.channels.isEmpty())
        sql += QStringLiteral(" And 投诉方式 In (") + inList(filter.channels) + QLatin1Char(')');

    const QPair<const QString*, const char*> likes[] = {
        {&filter.complainant, " And 投诉人 Like "}, {&filter.telephone, " And 联系电话 Like "},
        {&filter.address, " And 地址 Like "},       {&filter.content, " And 投诉内容 Like "},
        {&filter.receiver, " And 接待人 Like "},
    };
    for (const auto& [value, piece] : likes) {
        const QString text = withoutTrailingBlanks(*value);
        if (!text.isEmpty())
            sql += QString::fromUtf8(piece) + containsPattern(text);
    }

    // The 等待处理 choice matches any status containing 等待. Every other choice matches as a contained
    // text.
    if (narrows(filter.status)) {
        if (filter.status == QStringLiteral("等待处理"))
            sql += QStringLiteral(" And 处理状态 Like '%等待%'");
        else
            sql += QStringLiteral(" And 处理状态 Like '%") + desk::sqlText(filter.status) +
                   QStringLiteral("%'");
    }

    // 满意 and 不满意 map to 1 and 0, and any other narrowing choice adds no satisfaction test.
    // Whenever satisfaction narrows, the handled time must also fall within the same date range as
    // the complaint time.
    if (narrows(filter.satisfaction)) {
        if (filter.satisfaction == QStringLiteral("满意"))
            sql += QStringLiteral(" And 结果满意度=1");
        else if (filter.satisfaction == QStringLiteral("不满意"))
            sql += QStringLiteral(" And 结果满意度=0");
        sql += dateRangeCondition(filter, QStringLiteral("处理时间"));
    }
    return sql;
}

// The department, the not-voided test and the complaint-time range always apply, with the search
// conditions after them. Because every number is zero-padded to eight digits, ordering by number
// gives serial order up to 99999999.
QString listStatement(const ListFilter& filter) {
    return QStringLiteral(
               "SELECT ID, 投诉编号, 投诉类别 , 投诉方式 ,投诉时间, 投诉人, 地址, 联系电话, "
               "投诉内容, 接待人, 处理状态, 处理结果, 处理时间, 管理处代号, 结果满意度, ") +
           QStringLiteral(" 微信号, AppID,ZH_ID") + QStringLiteral(" From 投诉信息") +
           QStringLiteral(" WHERE 部门编号 = '") + desk::sqlText(filter.departmentCode) +
           QStringLiteral("' AND 撤销时间 Is Null") +
           dateRangeCondition(filter, QStringLiteral("投诉时间")) + searchConditions(filter) +
           QStringLiteral(" ORDER BY 投诉编号");
}

// Starts from the defaults of desk::ComplaintListColumns and empties only the names this statement
// does not select.
desk::ComplaintListColumns listColumns() {
    desk::ComplaintListColumns columns;
    // The list selects none of these.
    columns.investigation.clear();
    columns.acceptanceTime.clear();
    columns.messagingName.clear();
    columns.appName.clear();
    columns.officeName.clear();
    columns.answer.clear();
    return columns;
}

// ---------------------------------------------------------------- one complaint

Fields newComplaintFields(const ComplaintDraft& draft, qint64 serial, const QString& departmentCode,
                          const QString& departmentName) {
    // Category and channel are written as empty text when the draft holds none, while an empty
    // office code leaves the column out entirely. A new complaint always starts with
    // desk::statusNotAccepted(). The serial is written both as a number (流水号) and zero-padded
    // (投诉编号).
    Fields fields;
    fields << qMakePair(QStringLiteral("投诉编号"), QVariant(complaintNumber(serial)))
           << qMakePair(QStringLiteral("投诉类别"), QVariant(draft.category.value_or(QString())))
           << qMakePair(QStringLiteral("投诉方式"), QVariant(draft.channel.value_or(QString())))
           << qMakePair(QStringLiteral("流水号"), QVariant(serial))
           << qMakePair(QStringLiteral("部门编号"), QVariant(departmentCode))
           << qMakePair(QStringLiteral("部门名称"), QVariant(departmentName));
    if (!draft.officeCode.isEmpty())
        fields << qMakePair(QStringLiteral("管理处代号"), QVariant(draft.officeCode));
    fields << qMakePair(QStringLiteral("ZH_ID"), ownerValue(draft.ownerId))
           << qMakePair(QStringLiteral("投诉人"), QVariant(draft.complainant))
           << qMakePair(QStringLiteral("处理状态"), QVariant(desk::statusNotAccepted()))
           << qMakePair(QStringLiteral("地址"), textOrNull(draft.address))
           << qMakePair(QStringLiteral("联系电话"), textOrNull(draft.telephone))
           << qMakePair(QStringLiteral("投诉内容"), textOrNull(draft.content))
           << qMakePair(QStringLiteral("投诉时间"), timeValue(draft.time))
           << qMakePair(QStringLiteral("接待人"), QVariant(draft.receiver));
    return fields;
}

// Only the panel's editable columns are written: category and channel only when the draft holds a
// value, and the office only when it is non-empty. Number, serial, department, status and receiver
// stay as stored. updateCondition guards exactly the columns listed here.
Fields updatedComplaintFields(const ComplaintDraft& draft) {
    Fields fields;
    if (draft.category)
        fields << qMakePair(QStringLiteral("投诉类别"), QVariant(*draft.category));
    if (draft.channel)
        fields << qMakePair(QStringLiteral("投诉方式"), QVariant(*draft.channel));
    if (!draft.officeCode.isEmpty())
        fields << qMakePair(QStringLiteral("管理处代号"), QVariant(draft.officeCode));
    fields << qMakePair(QStringLiteral("投诉人"), QVariant(draft.complainant))
           << qMakePair(QStringLiteral("ZH_ID"), ownerValue(draft.ownerId))
           << qMakePair(QStringLiteral("地址"), textOrNull(draft.address))
           << qMakePair(QStringLiteral("联系电话"), textOrNull(draft.telephone))
           << qMakePair(QStringLiteral("投诉内容"), textOrNull(draft.content))
           << qMakePair(QStringLiteral("投诉时间"), timeValue(draft.time));
    return fields;
}

// Checks the columns in this order and returns the first message desk::tooLongMessage gives; an
// empty result means every checked text fits.
QString tooLongMessage(const ComplaintDraft& draft) {
    const QString table = QStringLiteral("投诉信息");
    const QPair<const char*, QString> texts[] = {{"投诉人", draft.complainant},
                                                 {"地址", draft.address},
                                                 {"联系电话", draft.telephone},
                                                 {"投诉类别", draft.category.value_or(QString())},
                                                 {"投诉方式", draft.channel.value_or(QString())},
                                                 {"接待人", draft.receiver},
                                                 {"管理处代号", draft.officeCode}};
    for (const auto& [column, text] : texts) {
        const QString message = desk::tooLongMessage(table, QString::fromUtf8(column), text);
        if (!message.isEmpty())
            return message;
    }
    return QString();
}

// Max over an empty table still returns one row holding null, which serialAfter turns into 1.
QString largestSerialStatement() {
    return QStringLiteral("Select Max(流水号) as LSH") + QStringLiteral(" From 投诉信息");
}

// The same statement as storedByNumberStatement; numberTaken only asks whether it returns a row.
QString numberProbeStatement(const QString& number) {
    return StoredColumns + rowOfNumber(number);
}

QString storedByIdStatement(qint64 id) {
    return StoredColumns + QStringLiteral(" From 投诉信息 Where ID=") + desk::sqlNumber(id);
}

QString storedByNumberStatement(const QString& number) {
    return StoredColumns + rowOfNumber(number);
}

// loadForEdit copies every column but the last three as the values updateCondition compares, so
// 处理状态, 受理时间 and 撤销时间 must stay last in this list.
QString foundForUpdateStatement(const QString& number) {
    // The columns UpdateData writes, then the status and whether the complaint was accepted
    // or voided.
    return QStringLiteral("SELECT 投诉类别, 投诉方式, 管理处代号, 投诉人, ZH_ID, 地址, 联系电话, "
                          "投诉内容, 投诉时间, 处理状态, 受理时间, 撤销时间") +
           rowOfNumber(number);
}

// Names are compared ignoring case. A column that was not loaded gives an invalid QVariant, which
// holds treats as null.
QVariant LoadedComplaint::value(const QString& column) const {
    for (const auto& [name, value] : values)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return value;
    return QVariant();
}

namespace {

// The columns UpdateData writes, besides the category and channel, whose kind is not text.
const QString TimeColumn = QStringLiteral("投诉时间");
const QString OwnerColumn = QStringLiteral("ZH_ID");

// The condition that a column still holds a value read from it. A time is read back to the
// second; the range takes in a fraction another program may have stored with it.
QString holds(const QString& column, const QVariant& value) {
    // A null read back becomes an Is Null test, because "= NULL" never matches a row.
    if (value.isNull())
        return column + QStringLiteral(" Is Null");
    // Example: a time read as 10:30:15 gives >= 10:30:15 And < 10:30:16. A value that does not
    // parse falls through to the text comparison below.
    if (column == TimeColumn) {
        const QDateTime at = desk::parseSqlDateTime(value.toString());
        if (at.isValid())
            return QStringLiteral("(") + column + QStringLiteral(" >= '") + desk::sqlDateTime(at) +
                   QStringLiteral("' And ") + column + QStringLiteral(" < '") +
                   desk::sqlDateTime(at.addSecs(1)) + QStringLiteral("')");
    }
    // The owner identity is compared as a number, not as a quoted text.
    if (column == OwnerColumn)
        return column + QStringLiteral(" = ") + desk::sqlNumber(value.toString());
    // N'': a stored text may hold characters the database's code page lacks, which a plain
    // literal would turn into '?' and so never match.
    return column + QStringLiteral(" = N'") + desk::sqlText(value.toString()) + QStringLiteral("'");
}

QString stateStatement(const QString& where) {
    return QStringLiteral("SELECT 受理时间, 撤销时间 From 投诉信息 Where ") + where;
}

} // namespace

// The row must still carry the number, be neither accepted nor voided, and hold in each column
// about to be written the value loadForEdit read. If another desk changed any of these, the update
// matches no row.
QString updateCondition(const LoadedComplaint& loaded, const Fields& written) {
    QString condition = QStringLiteral("投诉编号='") + desk::sqlText(loaded.number) +
                        QStringLiteral("' And 受理时间 Is Null And 撤销时间 Is Null");
    for (const auto& field : written)
        condition += QStringLiteral(" And ") + holds(field.first, loaded.value(field.first));
    return condition;
}

// Only an unaccepted, unvoided row is changed, so a second void or a void after acceptance writes
// nothing and voidComplaint reads the state back.
QString voidStatement(const QString& id, const QDateTime& at) {
    return QStringLiteral("Update 投诉信息 Set 撤销时间 = '") + desk::sqlDateTime(at) +
           QStringLiteral("' where ID=") + desk::sqlNumber(id) +
           QStringLiteral(" And 受理时间 Is Null And 撤销时间 Is Null");
}

// ---------------------------------------------------------------- lookups

QString categoriesStatement() {
    return QStringLiteral("select * from ") + QStringLiteral("投诉类别") +
           QStringLiteral(" order by 编号");
}

QString channelsStatement() {
    return QStringLiteral("select * from ") + QStringLiteral("投诉方式") +
           QStringLiteral(" order by 编号");
}

// Sorting by the code's length before the code puts numeric codes of different widths in numeric
// order: 2 comes before 10.
QString searchChoicesStatement(const QString& table, const QString& nameColumn) {
    return QStringLiteral("select *") + QStringLiteral(" From ") + table +
           QStringLiteral(" order by len(编号),编号,") + nameColumn;
}

// Staff of one department, found by joining the position table to the employee file on 工号 and
// ordered by position code.
QString staffStatement(const QString& departmentCode) {
    return QStringLiteral("SELECT 岗位信息new.职能部门代号, 员工档案.姓名, 岗位信息new.岗位代号") +
           QStringLiteral(" FROM 岗位信息new INNER JOIN 员工档案 ON 岗位信息new.工号 = "
                          "员工档案.工号") +
           QStringLiteral(" WHERE (岗位信息new.职能部门代号 = N'") + desk::sqlText(departmentCode) +
           QStringLiteral("')") + QStringLiteral(" ORDER BY 岗位信息new.岗位代号");
}

// Any matching row grants the right; hasSpecialRight tests only whether the result is empty.
QString specialRightStatement(const QString& departmentCode, const QString& positionCode) {
    return QStringLiteral("SELECT ID, 类型, 部门代号, 岗位代号") +
           QStringLiteral(" From 专项审核权限表") + QStringLiteral(" WHERE (部门代号 = N'") +
           desk::sqlText(departmentCode) + QStringLiteral("') AND (岗位代号 = N'") +
           desk::sqlText(positionCode) + QStringLiteral("') AND (类型 = N'投诉处理')");
}

// everyOffice lists every office; otherwise only the offices whose 对应部门代号 is the given department
// are listed.
QString officesStatement(bool everyOffice, const QString& departmentCode) {
    return everyOffice ? QStringLiteral("SELECT * ") + QStringLiteral(" FROM 设置管理处 ") +
                             QStringLiteral(" ORDER BY GYD_dh")
                       : QStringLiteral("SELECT * ") +
                             QStringLiteral(" FROM 设置管理处 WHERE 对应部门代号 ='") +
                             desk::sqlText(departmentCode) + QStringLiteral("'") +
                             QStringLiteral(" ORDER BY GYD_dh");
}

// Each address part is sorted by length first and then by text, so numbered parts fall in numeric
// order.
QString buildingsStatement(const QString& officeCode) {
    return BuildingAddress + QStringLiteral(" as DZ,L_ID") +
           QStringLiteral(" FROM 楼表 where  管理处='") + desk::sqlText(officeCode) +
           QStringLiteral("'") +
           QStringLiteral("ORDER BY len(地址1),地址1,len(地址2),地址2,len(地址3),地址3,len(地址4),"
                          "地址4");
}

// The condition on 业主表 keeps only rooms with an owner marked 新进户.
QString roomsStatement(const QString& buildingId) {
    return QStringLiteral("select 室表.*,业主表.姓名,业主表.ZH_ID from 室表 Left join 业主表 "
                          "on 室表.S_ID = 业主表.S_ID") +
           QStringLiteral(" where 业主表.说明 = '新进户'  and 室表.L_ID =") +
           desk::sqlNumber(buildingId) + QStringLiteral(" Order By Len(室),室");
}

// The identity is spliced without quotes; occupant runs isIdentity on it before building this
// statement.
QString occupantStatement(const QString& identity) {
    return BuildingAddress +
           QStringLiteral(" + (case when [室] is not null then [室] else '' end) +"
                          " (case when [字] is not null then [字] else '' end) as 业户地址,"
                          "楼表.L_ID,室表.S_ID,业主表.ZH_ID,") +
           QStringLiteral(" 业主表.姓名 as 业户名称,FWXZK.FWXZ_xz as 房屋性质,"
                          "业主表.联系方式 as 联系电话") +
           QStringLiteral(" FROM 楼表 inner join 室表 on 楼表.L_ID = 室表.L_ID") +
           QStringLiteral(" inner join 业主表 on 业主表.S_ID = 室表.S_ID") +
           QStringLiteral(" inner join FWXZK on 室表.房屋性质 = FWXZK.FWXZ_dh") +
           QStringLiteral(" Where 业主表.Zh_id = ") + identity;
}

// ---------------------------------------------------------------- running them

ReceptionStore::ReceptionStore() : m_db(Connection::SharedConnection()) {}

ReceptionStore::ReceptionStore(desk::SqlConnection& db) : m_db(db) {}

// Each column name read below is looked up in the result first, and a missing one throws
// ItemNotFound.
QVector<desk::ComplaintListRow> ReceptionStore::complaintList(const ListFilter& filter) {
    const desk::Recordset rs = m_db.query(listStatement(filter));
    const desk::ComplaintListColumns columns = listColumns();
    for (const QString& name :
         {columns.id, columns.number, columns.category, columns.channel, columns.complaintTime,
          columns.complainant, columns.address, columns.telephone, columns.content,
          columns.receiver, columns.status, columns.handledTime, columns.officeCode,
          columns.satisfied, columns.messagingId, columns.appId, columns.ownerId}) {
        if (rs.fieldIndex(name) < 0)
            throw desk::DbError(desk::DbError::ItemNotFound,
                                QStringLiteral("结果中缺少列表所需的字段"));
    }
    return desk::complaintListRows(rs, columns);
}

// Each row becomes desk::itemText of its 编号 and the given name column.
QStringList ReceptionStore::codeAndNameItems(const QString& statement, const QString& nameColumn) {
    const desk::Recordset rs = m_db.query(statement);
    QStringList items;
    for (int i = 0; i < rs.size(); ++i)
        items << desk::itemText(rs.text(i, QStringLiteral("编号")), rs.text(i, nameColumn));
    return items;
}

QStringList ReceptionStore::names(const QString& statement, const QString& nameColumn) {
    const desk::Recordset rs = m_db.query(statement);
    QStringList out;
    for (int i = 0; i < rs.size(); ++i)
        out << rs.text(i, nameColumn);
    return out;
}

QStringList ReceptionStore::staffNames(const QString& departmentCode) {
    return names(staffStatement(departmentCode), QStringLiteral("姓名"));
}

bool ReceptionStore::hasSpecialRight(const QString& departmentCode, const QString& positionCode) {
    return !m_db.query(specialRightStatement(departmentCode, positionCode)).isEmpty();
}

// Office rows carry their code and name in GYD_DH and GYD_Name instead of 编号.
QStringList ReceptionStore::offices(bool everyOffice, const QString& departmentCode) {
    const desk::Recordset rs = m_db.query(officesStatement(everyOffice, departmentCode));
    QStringList items;
    for (int i = 0; i < rs.size(); ++i)
        items << desk::itemText(rs.text(i, QStringLiteral("GYD_DH")),
                                rs.text(i, QStringLiteral("GYD_Name")));
    return items;
}

// A building's key is its L_ID with a '$' in front, while room keys below start with '@'.
QVector<Building> ReceptionStore::buildings(const QString& officeCode) {
    const desk::Recordset rs = m_db.query(buildingsStatement(officeCode));
    QVector<Building> out;
    for (int i = 0; i < rs.size(); ++i)
        out.append({rs.text(i, QStringLiteral("DZ")),
                    QStringLiteral("$") + rs.text(i, QStringLiteral("L_ID"))});
    return out;
}

QVector<Room> ReceptionStore::rooms(const QString& buildingId) {
    const desk::Recordset rs = m_db.query(roomsStatement(buildingId));
    QVector<Room> out;
    for (int i = 0; i < rs.size(); ++i) {
        // A null 室 leaves the room text empty, so the label becomes a blank followed by the
        // owner's name. Otherwise the room and its unit word run together. The key is '@', then
        // S_ID, a blank and ZH_ID.
        const QString room =
            rs.isNull(i, QStringLiteral("室"))
                ? QString()
                : rs.text(i, QStringLiteral("室")) + rs.text(i, QStringLiteral("字"));
        out.append({room + QLatin1Char(' ') + rs.text(i, QStringLiteral("姓名")),
                    QStringLiteral("@") + rs.text(i, QStringLiteral("S_ID")) + QLatin1Char(' ') +
                        rs.text(i, QStringLiteral("ZH_ID"))});
    }
    return out;
}

// Refuses a non-digit identity before building the statement, because occupantStatement splices it
// unquoted. No row gives nullopt, and several rows give the first.
std::optional<Occupant> ReceptionStore::occupant(const QString& identity) {
    if (!isIdentity(identity))
        throw desk::DbError(desk::DbError::NotANumber,
                            QStringLiteral("业户编号“") + identity + QStringLiteral("”不是数字"));
    const desk::Recordset rs = m_db.query(occupantStatement(identity));
    if (rs.isEmpty())
        return std::nullopt;
    return Occupant{rs.text(0, QStringLiteral("ZH_ID")), rs.text(0, QStringLiteral("业户名称")),
                    rs.text(0, QStringLiteral("业户地址")), rs.text(0, QStringLiteral("联系电话"))};
}

bool ReceptionStore::numberTaken(const QString& number) {
    return !m_db.query(numberProbeStatement(number)).isEmpty();
}

ReceptionStore::Insert ReceptionStore::insertComplaint(const ComplaintDraft& draft,
                                                       const QString& departmentCode,
                                                       const QString& departmentName) {
    if (const QString tooLong = tooLongMessage(draft); !tooLong.isEmpty())
        throw desk::DbError(desk::DbError::TooLong, tooLong);
    const desk::Recordset largest = m_db.query(largestSerialStatement());
    // A result with no row counts like a null maximum and starts at 1.
    qint64 serial = serialAfter(largest.isEmpty() ? QVariant() : largest.value(0, 0));
    Insert result;
    // Another desk may store the same number between our probe and our store; the number's
    // uniqueness then refuses ours and the next free number is taken.
    for (int attempt = 0; attempt < MaxStoreAttempts && !result.stored; ++attempt) {
        // Each attempt starts from the current serial and skips numbers already taken.
        serial = firstFreeSerial(serial, [this](const QString& n) { return numberTaken(n); });
        result.number = complaintNumber(serial);
        // The hook runs between the probe and the store, with the number about to be written.
        if (m_beforeInsert)
            m_beforeInsert(result.number);
        try {
            result.id =
                m_db.insertRow(QStringLiteral("投诉信息"),
                               newComplaintFields(draft, serial, departmentCode, departmentName));
            result.stored = true;
        } catch (const desk::DbError&) {
            // A failure counts as a clash only when the number is now taken; any other database
            // error is rethrown. After a clash the next serial is tried.
            if (!numberTaken(result.number))
                throw;
            ++serial;
        }
    }
    // stored stays false after MaxStoreAttempts clashes in a row, and number then holds the last
    // number tried.
    return result;
}

std::optional<StoredComplaint> ReceptionStore::storedById(qint64 id) {
    return firstStored(m_db.query(storedByIdStatement(id)));
}

std::optional<StoredComplaint> ReceptionStore::storedByNumber(const QString& number) {
    return firstStored(m_db.query(storedByNumberStatement(number)));
}

std::optional<LoadedComplaint> ReceptionStore::loadForEdit(const QString& number) {
    const desk::Recordset rs = m_db.query(foundForUpdateStatement(number));
    if (rs.isEmpty())
        return std::nullopt;
    LoadedComplaint loaded;
    loaded.number = number;
    // Copies every column but the last three, so values holds the nine columns
    // updatedComplaintFields may write, in the statement's order.
    for (int c = 0; c < rs.fieldCount() - 3; ++c)
        loaded.values << qMakePair(rs.fieldName(c), rs.value(0, c));
    loaded.status = rs.text(0, QStringLiteral("处理状态"));
    loaded.accepted = !rs.isNull(0, QStringLiteral("受理时间"));
    loaded.voided = !rs.isNull(0, QStringLiteral("撤销时间"));
    return loaded;
}

ReceptionStore::Update ReceptionStore::updateComplaint(const ComplaintDraft& draft,
                                                       const LoadedComplaint& loaded) {
    if (const QString tooLong = tooLongMessage(draft); !tooLong.isEmpty())
        throw desk::DbError(desk::DbError::TooLong, tooLong);
    // The guard uses the draft's number, while the values compared stay those read at load.
    LoadedComplaint seen = loaded;
    seen.number = draft.number;
    const Fields written = updatedComplaintFields(draft);
    // A count above zero means every guarded value still matched and the row was written.
    if (m_db.updateRows(QStringLiteral("投诉信息"), written, updateCondition(seen, written)) > 0)
        return Update::Written;
    // Nothing was written, so the state is read again to report why. Voided is tested before
    // accepted. A row that is neither must have had one of its guarded columns changed since the
    // load.
    const desk::Recordset rs = m_db.query(stateStatement(
        QStringLiteral("投诉编号='") + desk::sqlText(draft.number) + QStringLiteral("'")));
    if (rs.isEmpty())
        return Update::Missing;
    if (!rs.isNull(0, QStringLiteral("撤销时间")))
        return Update::Voided;
    if (!rs.isNull(0, QStringLiteral("受理时间")))
        return Update::Accepted;
    return Update::Changed;
}

ReceptionStore::Void ReceptionStore::voidComplaint(const QString& id, const QDateTime& at) {
    // Nothing voided: the row's state is read back by ID to report why.
    if (m_db.execute(voidStatement(id, at)) > 0)
        return Void::Voided;
    const desk::Recordset rs =
        m_db.query(stateStatement(QStringLiteral("ID=") + desk::sqlNumber(id)));
    if (rs.isEmpty())
        return Void::Missing;
    if (!rs.isNull(0, QStringLiteral("撤销时间")))
        return Void::AlreadyVoided;
    // A row that is still present and not voided can only have failed the acceptance test, since
    // ID and the two times are voidStatement's only conditions.
    return Void::Accepted;
}

} // namespace reception
