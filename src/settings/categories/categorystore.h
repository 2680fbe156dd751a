#pragma once
// The complaint categories (`投诉类别`): the statements of their settings window and the
// reads and writes behind it. No widgets.
//
// A category is addressed by its row's id, never by its code: codes stored by earlier
// programs may hold a blank or be repeated. Codes compare without regard to letter case, as
// on the server.

#include "settings/common/coderules.h"

#include <optional>

namespace settings {

QString categoryListStatement();
QString categoryRowStatement(qint64 id);
// Adds the category only while no category holds its code.
QString categoryInsertStatement(const QString& code, const QString& name);
// The newest category holding `code` (read back after the insert).
QString categoryAddedStatement(const QString& code);
// Gives `seen` the code and name, only while it still holds what the window showed and, when
// the code changes, no other category holds the new one.
QString categoryRenameStatement(const CodeItem& seen, const QString& code, const QString& name);
// Deletes `seen`, only while it still holds what the window showed.
QString categoryDeleteStatement(const CodeItem& seen);

// Each method throws desk::DbError on failure.
class CategoryStore {
public:
    QVector<CodeItem> list(); // by code
    std::optional<CodeItem> find(qint64 id);
    // On Done, *stored holds the row as written.
    Outcome rename(const CodeItem& seen, const QString& code, const QString& name,
                   CodeItem* stored = nullptr);
    // Done or CodeTaken. On Done, *stored holds the new row with its id.
    Outcome add(const QString& code, const QString& name, CodeItem* stored = nullptr);
    Outcome remove(const CodeItem& seen);
};

} // namespace settings
