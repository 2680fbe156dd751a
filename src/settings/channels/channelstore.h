#pragma once
// The complaint channels (`投诉方式`) and, for each, the departments that receive its
// complaints (`投诉接待部门设置`): the statements of their settings window and the reads and
// writes behind it. No widgets.
//
// A channel is addressed by its row's id and a receiving department by its row's ID, never by
// a code: codes stored by earlier programs may hold a blank or be repeated. Codes compare
// without regard to letter case, as on the server.

#include "settings/common/coderules.h"

#include <optional>

namespace settings {

// One row of `投诉接待部门设置`.
struct ReceivingDepartment {
    qint64 id = 0;
    QString channelCode, departmentCode;
};

QString channelListStatement();
QString channelRowStatement(qint64 id);
// Adds the channel only while no channel holds its code.
QString channelInsertStatement(const QString& code, const QString& name);
// The newest channel holding `code` (read back after the insert).
QString channelAddedStatement(const QString& code);
// Renames `seen` (the code stays), only while it holds what the window showed.
QString channelRenameStatement(const CodeItem& seen, const QString& name);
// Deletes `seen` (not its receiving departments), only while it holds what the window showed.
QString channelDeleteStatement(const CodeItem& seen);
QString receivingDepartmentsStatement(const QString& channelCode);
QString receivingDepartmentRowStatement(qint64 id);
// The next three apply only while the row (or, for an insert, the channel) is as the window
// showed it.
QString receivingDepartmentDeleteStatement(const ReceivingDepartment& seen);
QString receivingDepartmentUpdateStatement(const ReceivingDepartment& seen,
                                           const QString& departmentCode);
QString receivingDepartmentInsertStatement(const CodeItem& channel, const QString& departmentCode);

// Each method throws desk::DbError on failure.
class ChannelStore {
public:
    // Closes the shared connection and opens it again (before the window's tree and saves).
    void reopen();

    QVector<CodeItem> list(); // by code
    std::optional<CodeItem> find(qint64 id);
    // After re-opening the connection.
    Outcome rename(const CodeItem& seen, const QString& name);
    // Done or CodeTaken, after re-opening the connection. On Done, *stored holds the new row.
    Outcome add(const QString& code, const QString& name, CodeItem* stored = nullptr);
    // The channel only: its receiving departments stay.
    Outcome remove(const CodeItem& seen);

    QVector<ReceivingDepartment> departments(const QString& channelCode);
    // Gone: another desk deleted the row; Changed: it holds another department now.
    Outcome removeDepartment(const ReceivingDepartment& seen);
    // A department picked for a grid row: the stored row `seen` changes to it, or, for id 0, a
    // row of `channel` is added. Gone when the row, or for a new row the channel, was deleted
    // meanwhile; Changed when the row holds another department now.
    Outcome pickDepartment(const ReceivingDepartment& seen, const CodeItem& channel,
                           const QString& departmentCode);
};

} // namespace settings
