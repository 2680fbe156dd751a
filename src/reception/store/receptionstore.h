#pragma once
// The reception desk's storage, without a window: the statements of the complaint list and
// its search, of storing and writing back a complaint, of voiding it and of the lookups the
// window's panels read (categories, channels, staff, offices, buildings, rooms, occupants),
// each built from typed values; and ReceptionStore, which runs them on a connection and
// returns typed rows. Times come from the caller; nothing here reads the clock.

#include "data/complaintlistrow.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace desk {
class Recordset;
class SqlConnection;
} // namespace desk

namespace reception {

// ---------------------------------------------------------------- the list and its search

// What the list shows: the department's complaints of a month or a range of days, narrowed
// by the search panel. An empty text narrows nothing; so does an empty choice list.
struct ListFilter {
    QString departmentCode;
    QDate today;            // the default month is today's
    bool dateRange = false; // the days from..to (both included) instead of the month
    QDate from;
    QDate to;
    QStringList categories; // 投诉类别 In (...)
    QStringList channels;   // 投诉方式 In (...)
    QString complainant;    // the Like texts; trailing blanks do not count
    QString telephone;
    QString address;
    QString content;
    QString receiver;
    QString status;       // a 处理状态 word of the search ("全部" or empty: any)
    QString satisfaction; // "满意", "不满意" ("全部" or empty: any)
};

// The word the search panel shows for "no narrowing".
QString allChoice();
// The names quoted for an In list: 'a','b'.
QString inList(const QStringList& names);
// The date condition on a column: the current month, or the chosen date range.
QString dateRangeCondition(const ListFilter& filter, const QString& column);
// The search conditions, each starting with " And"; empty while nothing narrows the list.
QString searchConditions(const ListFilter& filter);
// The list: the department's complaints not voided, in the date range and narrowed by the
// search, in number order.
QString listStatement(const ListFilter& filter);
// Which result column fills which list field.
desk::ComplaintListColumns listColumns();

// ---------------------------------------------------------------- one complaint

// A complaint as the entry panel holds it.
struct ComplaintDraft {
    QString number;                  // the stored complaint written back (update only)
    std::optional<QString> category; // the chosen names; unset: the stored value stays
    std::optional<QString> channel;
    QString officeCode; // empty: the column is not written
    QString ownerId;    // ZH_ID; not a number: null
    QString complainant;
    QString address; // empty texts are stored as null
    QString telephone;
    QString content;
    QDateTime time; // required
    QString receiver;
};

using Fields = QList<QPair<QString, QVariant>>;

// The columns of a new complaint, in the order they are stored.
Fields newComplaintFields(const ComplaintDraft& draft, qint64 serial, const QString& departmentCode,
                          const QString& departmentName);
// The columns UpdateData writes back.
Fields updatedComplaintFields(const ComplaintDraft& draft);
// The message for the first typed or looked-up text longer than its column ("地址不能超过200
// 个字"), else empty. Saving and writing back refuse such a draft before anything is sent.
QString tooLongMessage(const ComplaintDraft& draft);

QString largestSerialStatement();
QString numberProbeStatement(const QString& number);
QString storedByIdStatement(qint64 id);
QString storedByNumberStatement(const QString& number);
// The complaint as the entry panel loads it for a write-back.
QString foundForUpdateStatement(const QString& number);

// A complaint as the entry panel loaded it: the stored values (nulls kept) of the columns
// UpdateData writes, read when the panel opened it or after the panel's last write-back.
struct LoadedComplaint {
    QString number;
    Fields values; // column, stored value; a null as a null QVariant
    QString status;        // 处理状态
    bool accepted = false; // 受理时间 set
    bool voided = false;   // 撤销时间 set
    QVariant value(const QString& column) const;
};
// The rows UpdateData may write: the complaint of the number while nobody accepted or voided
// it and while each column written still holds the value the panel loaded, so that a
// correction made at another desk meanwhile is never overwritten unseen.
QString updateCondition(const LoadedComplaint& loaded, const Fields& written);
// Voids the complaint of an ID at a time, while nobody accepted or voided it.
QString voidStatement(const QString& id, const QDateTime& at);

// A complaint as read back after it was written.
struct StoredComplaint {
    qint64 id = 0;
    QString number;
    QString category;
    QString channel;
    QString time;
    QString complainant;
    QString address;
    QString telephone;
    QString content;
    QString receiver;
    QString status;
    QString ownerId;
};

// ---------------------------------------------------------------- lookups

QString categoriesStatement();
QString channelsStatement();
// The search panel's choice lists: every name of the table in code order.
QString searchChoicesStatement(const QString& table, const QString& nameColumn);
QString staffStatement(const QString& departmentCode);
QString specialRightStatement(const QString& departmentCode, const QString& positionCode);
// Every office (with the special right) or those of the department.
QString officesStatement(bool everyOffice, const QString& departmentCode);
QString buildingsStatement(const QString& officeCode);
// `buildingId` must be a number (desk::sqlNumber throws otherwise).
QString roomsStatement(const QString& buildingId);
// `identity` must be digits only (isIdentity()).
QString occupantStatement(const QString& identity);

struct Occupant {
    QString ownerId;
    QString name;
    QString address;
    QString telephone;
};
struct Room {
    QString text; // room and unit word, a blank, the occupant's name
    QString key;  // "@" S_ID " " ZH_ID
};
struct Building {
    QString text;
    QString key; // "$" L_ID
};

// ---------------------------------------------------------------- running them

class ReceptionStore {
public:
    // Runs on the process's shared connection.
    ReceptionStore();
    explicit ReceptionStore(desk::SqlConnection& db);

    // Every call throws desk::DbError on a failed statement.

    QVector<desk::ComplaintListRow> complaintList(const ListFilter& filter);
    // "code name" items of a table ordered by code.
    QStringList codeAndNameItems(const QString& statement, const QString& nameColumn);
    QStringList names(const QString& statement, const QString& nameColumn);
    QStringList staffNames(const QString& departmentCode);
    bool hasSpecialRight(const QString& departmentCode, const QString& positionCode);
    QStringList offices(bool everyOffice, const QString& departmentCode);
    QVector<Building> buildings(const QString& officeCode);
    QVector<Room> rooms(const QString& buildingId);
    std::optional<Occupant> occupant(const QString& identity);

    // ---- storing ----

    bool numberTaken(const QString& number);
    struct Insert {
        bool stored = false; // false: every number tried was taken by another desk meanwhile
        QString number;      // the number stored (or the last one tried)
        qint64 id = 0;
    };
    // Numbers and stores a new complaint: the serial after the largest stored one, probed
    // up to the first free number; when another desk stores that number before us, the
    // next free number, at most MaxStoreAttempts times.
    Insert insertComplaint(const ComplaintDraft& draft, const QString& departmentCode,
                           const QString& departmentName);
    // Called with each number found free, right before it is stored (tests let another
    // desk take it there).
    void setBeforeInsert(std::function<void(const QString& number)> hook) {
        m_beforeInsert = std::move(hook);
    }
    std::optional<StoredComplaint> storedById(qint64 id);
    std::optional<StoredComplaint> storedByNumber(const QString& number);

    // The complaint of a number as the entry panel loads it; none when there is no such
    // complaint.
    std::optional<LoadedComplaint> loadForEdit(const QString& number);

    // Changed: another desk corrected a column written here since the panel loaded it.
    enum class Update { Written, Missing, Accepted, Voided, Changed };
    // Writes the draft back to the complaint of its number while it is neither accepted nor
    // voided and still holds what `loaded` holds; otherwise writes nothing and says why.
    Update updateComplaint(const ComplaintDraft& draft, const LoadedComplaint& loaded);
    enum class Void { Voided, Accepted, AlreadyVoided, Missing };
    // Voids the complaint of an ID at `at` unless it was accepted or voided meanwhile.
    Void voidComplaint(const QString& id, const QDateTime& at);

private:
    desk::SqlConnection& m_db;
    std::function<void(const QString&)> m_beforeInsert;
};

} // namespace reception
