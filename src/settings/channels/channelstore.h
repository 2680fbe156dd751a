#pragma once
// The complaint channels (`投诉方式`) and, for each, the departments that receive its
// complaints (`投诉接待部门设置`): the statements of their settings window and the reads and
// writes behind it. No widgets.

#include "settings/common/coderules.h"

#include <optional>

namespace settings {

// One row of `投诉接待部门设置`.
struct ReceivingDepartment {
    qint64 id = 0;
    QString channelCode, departmentCode;
};

QString channelListStatement();
QString channelRowStatement(const QString& code);
QString channelRenameStatement(const QString& code, const QString& name);
QString channelDeleteStatement(const QString& code);
QString receivingDepartmentsStatement(const QString& channelCode);
QString receivingDepartmentDeleteStatement(qint64 id);
QString receivingDepartmentUpdateStatement(qint64 id, const QString& departmentCode);
QString receivingDepartmentInsertStatement(const QString& channelCode,
                                           const QString& departmentCode);

// Each method throws desk::DbError on failure.
class ChannelStore {
public:
    // Closes the shared connection and opens it again (before the window's tree and saves).
    void reopen();

    QVector<CodeItem> list(); // by code
    std::optional<CodeItem> find(const QString& code);
    // Renames the channel of `code` (after re-opening the connection); the code itself never
    // changes here.
    void rename(const QString& code, const QString& name);
    // A new channel unless the code is taken (after re-opening the connection). False when
    // taken; else *stored holds the row with its id.
    bool add(const QString& code, const QString& name, CodeItem* stored = nullptr);
    // The channel only: its receiving departments stay.
    void remove(const QString& code);

    QVector<ReceivingDepartment> departments(const QString& channelCode);
    void removeDepartment(qint64 id);
    // A department picked for a grid row: the stored row `id` changes to it, or, for id 0, a
    // row of the channel is added.
    void pickDepartment(qint64 id, const QString& channelCode, const QString& departmentCode);
};

} // namespace settings
