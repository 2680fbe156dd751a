#pragma once
// The one database connection of the process and the statement rules on top of it.
//
// Every statement is written once, in SQL Server's dialect. On SQL Server it is sent
// as it stands; on SQLite the dialect object rewrites it to the same meaning first.
// Failures are thrown as DbError so that each window's error trap can show them in
// its own message form.

#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <stdexcept>

class QDateTime;
class QDate;

namespace desk {

// A failed statement or connection. `number` follows the server's native error code
// where there is one, otherwise a fixed number of ours (see DbError::Generic).
class DbError : public std::runtime_error {
public:
    enum {
        Generic = -2147217900,
        NotANumber = 13,
        ItemNotFound = 3265,
        NotOpen = 3704,
        Busy = -2147217871, // the database is held by another program or session: try again
        TooLong = 8152, // a text longer than its column (the server's truncation error)
        BadText = 105, // a text with a character no column keeps (NUL): refused before sending
        TooLarge = 7 // a file larger than the engine can store in one value
    };
    DbError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number(number), description(description) {}
    int number;
    QString description;
};

enum class Engine { None, Sqlite, SqlServer };

// An engine's error as the operator sees it. A busy database (another program holds the
// SQLite file, another session's locks outlast the time-out on SQL Server) gives
// DbError::Busy with busyText(); anything else keeps the engine's number and text
// (`fallback` when the engine gave none), after the Chinese sentence of
// engineFailureSentence() where it has one.
DbError dbErrorFrom(const QString& nativeCode, const QString& engineText,
                    const QString& fallback = QString());
QString busyText();
// An existing SQLite file that holds no desk database (empty, or another program's): what
// the operator is told, naming the file and how to create a desk database; empty otherwise
// (a missing, damaged or busy file is left to the open to report). The file is only read.
QString noDeskDatabase(const QString& path);
// A Chinese sentence for a common failure an engine reports in its own words (a read-only
// file, a full disk, a damaged file, an unreadable character, a missing table): what
// happened and what to do. Empty for any other text. dbErrorFrom() puts the engine's own
// text after it, in brackets, for the administrator.
QString engineFailureSentence(const QString& engineText);

// A fully read forward-only result. Field names compare without regard to case,
// as the server's identifiers do.
class Recordset {
public:
    int size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int fieldCount() const { return m_names.size(); }
    QString fieldName(int col) const { return m_names.value(col); }
    int fieldIndex(const QString& name) const; // -1 when absent
    QVariant value(int row, int col) const;
    // Throws DbError(DbError::ItemNotFound, ...) for an unknown field, as do isNull() and text().
    QVariant value(int row, const QString& field) const;
    // True for a database null. An empty text or a binary value of 0 bytes is not null.
    bool isNull(int row, const QString& field) const;
    // The value as text; a null gives an empty text. Date-times come back, from value() too,
    // in the canonical text form of sqlDateTime() on both engines.
    QString text(int row, const QString& field) const;
    QString text(int row, int col) const; // by position, for row loops

private:
    int requireField(const QString& field) const; // throws DbError for an unknown field

public:
    QStringList m_names;
    QVector<QVector<QVariant>> m_rows;
};

// Everything that differs between the engines. Statements go in written for SQL Server;
// statements() gives what is actually sent, one entry per statement.
class Dialect {
public:
    virtual ~Dialect() = default;
    virtual Engine engine() const = 0;
    virtual QStringList statements(const QString& batch) const = 0;
};
// The kind of a column, by its name (lower case), for the SQLite adaptation.
enum class ColumnKind { Text, Number, DateTime };
using ColumnKinds = QHash<QString, ColumnKind>;
// `columns` gives the kind of the database's columns by name. On SQLite a date or date-time
// literal compared with a date-time column, or stored into one, is rewritten to the
// canonical text of sqlDateTime(), as SQL Server would read it as a date-time; the same
// literal anywhere else (a password, say) stays as written. The kinds tell a + that joins
// texts from one that adds numbers. statements() throws DbError for a form the SQLite
// adaptation does not know (see dialect.cpp), before anything is sent.
std::unique_ptr<Dialect> makeDialect(Engine engine, const ColumnKinds& columns);
// The same with only the date-time columns known.
std::unique_ptr<Dialect> makeDialect(Engine engine, const QStringList& dateTimeColumns = {});

// Which engine a connection string's Data Source names: a file ending in .db, .sqlite
// or .sqlite3 is SQLite, anything else a SQL Server host.
Engine engineForDataSource(const QString& dataSource);
// The value of one key of a connection string ("Data Source", "Initial Catalog", ...),
// with the single quotes around it removed. Keys compare without regard to case; an absent
// key gives an empty text. A string laid out as Connection::BuildConnectionString() makes
// it is read by its fixed pieces, so a password or a name may hold ';' or '\''.
QString connectionStringValue(const QString& connectionString, const QString& key);
// The DSN-less ODBC string for the SQL Server that a connection string names. `driver` is
// the ODBC driver's name (empty: COMPLAINT_DESK_ODBC_DRIVER, else "FreeTDS").
QString odbcConnectionString(const QString& connectionString, const QString& driver = QString());

class SqlConnection {
public:
    SqlConnection();
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Opens with the given connection string; throws DbError on failure. An SQLite file that
    // does not exist, or is no database, is refused (never created); one held by another
    // program gives DbError::Busy. Each open registers a database connection of its own name.
    // `timeoutSeconds`: on SQL Server the login time-out and the most a statement waits for
    // another session's locks; on SQLite the most one action (a query, a batch, an insert)
    // waits for a busy file in all.
    void open(const QString& connectionString, int timeoutSeconds = 30);
    void close();
    bool isOpen() const;
    Engine engine() const;
    QString connectionString() const { return m_connectionString; }
    // The most bytes one binary value may hold on this engine: SQLite's length limit (about
    // 1 GB unless the library was built otherwise), 2 GB − 1 on SQL Server. insertRow() and
    // updateRows() refuse a larger value (DbError::TooLarge) before sending anything.
    qint64 largestBinary() const;

    // A read (forward-only, read-only), one statement. Throws DbError.
    // `maskForLog`: a secret spliced into the statement (a password); the SQL log shows
    // "***" in its place. The statement sent is not changed.
    Recordset query(const QString& sql, const QString& maskForLog = QString());
    // One action: every statement of the batch in one transaction; all or nothing.
    // Returns the rows affected by the last statement. Throws DbError.
    // A statement that must apply only while the data is still as the action found it
    // follows the one that checks it as "If @@ROWCOUNT > 0 <statement>"; the engine itself
    // decides, and the count returned tells whether the guarded statement ran.
    int execute(const QString& batch);
    // Inserts one row field by field (values bound as parameters; a QByteArray is stored as
    // binary, a null QByteArray as 0 bytes, QDateTime/QDate as date-times) and returns
    // the identity the database gave it. Throws DbError.
    qint64 insertRow(const QString& table, const QList<QPair<QString, QVariant>>& fields);
    // Updates the columns of the rows matching `where` (a condition in the server's
    // dialect, already quoted); values bound as for insertRow(). Returns rows affected.
    // An empty `where` is refused (DbError) rather than changing every row.
    int updateRows(const QString& table, const QList<QPair<QString, QVariant>>& fields,
                   const QString& where);

    QSqlDatabase database() const;

private:
    // SQLite: the file at the path must still be the file opened. A write to a removed file
    // would go into the removed copy and be reported as done: it is refused (DbError). A file
    // put in its place (or back after a refused write) is opened; a write that finds it
    // replaced is refused once, as the operator saw the other file's contents.
    void followFile(bool writing);

    struct Impl;
    std::unique_ptr<Impl> d;
    QString m_connectionString;
};

// ---- quoting: every value spliced into a statement goes through these ----

// The text with each single quote doubled, for use between quotes: "'" + sqlText(x) + "'".
QString sqlText(const QString& text);
// The same for a text stored into `table`.`column`, checked first: throws
// DbError(DbError::TooLong, "处理部门不能超过20个字") when the column cannot hold it, and
// DbError(DbError::BadText, ...) when it holds a NUL character, which would end the statement
// on SQLite and be lost on SQL Server.
QString sqlText(const QString& text, const QString& table, const QString& column);
// The same between single quotes: "'" + sqlText(text, table, column) + "'".
QString sqlLiteral(const QString& text, const QString& table, const QString& column);
// The statement with each text literal written N'...': SQL Server then keeps every character
// of the literal (emoji, rare characters) where a plain '...' would pass through the
// database's code page and arrive as '?'. Literals already N'...', bracketed names and
// double-quoted names stay as they are. What SqlConnection sends to SQL Server.
QString nationalTextLiterals(const QString& sql);
// A number spliced without quotes: the text trimmed, checked to be a (signed, decimal)
// number. Throws DbError(DbError::NotANumber, ...) when it is not.
QString sqlNumber(const QString& text);
QString sqlNumber(qint64 value);
// Canonical date-time text, the same on both engines: "yyyy-MM-dd HH:mm:ss".
QString sqlDateTime(const QDateTime& when);
// Canonical day text: "yyyy-MM-dd".
QString sqlDate(const QDate& day);
// Reads a date or date-time text as the server reads it for a date-time: year, month and day
// separated by '-', '/' or '.', month and day with or without a leading zero, optionally
// followed by a blank (or 'T') and hours:minutes[:seconds]. With `allowCompact` an
// unseparated "yyyyMMdd" is accepted too. Anything else gives an invalid QDateTime.
QDateTime parseSqlDateTime(const QString& text, bool allowCompact = false);

// ---- diagnostics ----
// True while COMPLAINT_DESK_SQL_LOG names a file.
bool sqlLogEnabled();
// When COMPLAINT_DESK_SQL_LOG names a file, each statement or batch sent is appended to it,
// one per line, as written (before any adaptation).
void logStatement(const QString& text);
// As logStatement(), with the secret (a password spliced into the text, as it stands or as
// sqlText() quoted it) shown as "***". The login's password check logs through this.
void logMaskedStatement(const QString& text, const QString& secret);

} // namespace desk

// Module `Connection`: the process-wide connection state.
namespace Connection {
// Builds ConnectionString from the four settings, releases SharedConnection's database
// connection and opens a new one. On failure returns false with the engine's description in
// *error; ConnectionString keeps the new text. The operator's messages are the login's
// (Startup::ConnectDatabase). SharedConnection stays
// the same object throughout, so a reference to it never dangles.
// *errorNumber (when given) receives the DbError's number (DbError::Busy for a busy database).
bool ConnectDatabase(const QString& uid, const QString& pwd, const QString& dbName,
                     const QString& svr, QString* error = nullptr, int* errorNumber = nullptr);
// Closes SharedConnection and opens it again with ConnectionString. Throws desk::DbError.
void ReopenConnection();
desk::SqlConnection& SharedConnection();
// The seconds SharedConnection waits (SqlConnection::open's `timeoutSeconds`): 30.
int& TimeoutSeconds();
QString ConnectionString();
// The nine pieces, nothing trimmed or escaped.
QString BuildConnectionString(const QString& uid, const QString& pwd, const QString& dbName,
                              const QString& svr);
} // namespace Connection
