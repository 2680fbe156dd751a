#pragma once
// The login's and the main window's statements, without a window: the password check, the
// operator's positions, the menu rights of a position.

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace desk {
class SqlConnection;
}

namespace shell {

// The staff row of a number and password (the password as typed, trimmed by the caller).
QString passwordCheckStatement(const QString& employeeNo, const QString& password);
// Every current position of an employee with its department and categories.
QString positionsStatement(const QString& employeeNo);
// The menu items a position is granted, with their on/off flag.
QString privilegesStatement(const QString& positionCode);

struct StaffPosition {
    QStringList fields; // the ten operator fields, in OperatorContext::fields() order
    QString line;       // "department position(主要|兼职)", as the login lists it
};

class ShellStore {
public:
    // Runs on the process's shared connection. Every call throws desk::DbError.
    ShellStore();
    explicit ShellStore(desk::SqlConnection& db);

    // True when a staff member has this number and password; the statement log masks it.
    bool passwordMatches(const QString& employeeNo, const QString& password);
    QVector<StaffPosition> positions(const QString& employeeNo);
    // Menu item name and whether it is on, in the order of the rights; a right without its
    // flag is an error (DbError 94).
    QVector<QPair<QString, bool>> privileges(const QString& positionCode);

private:
    desk::SqlConnection& m_db;
};

} // namespace shell
