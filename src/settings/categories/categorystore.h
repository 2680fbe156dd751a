#pragma once
// The complaint categories (`投诉类别`): the statements of their settings window and the
// reads and writes behind it. No widgets.

#include "settings/common/coderules.h"

#include <optional>

namespace settings {

QString categoryListStatement();
QString categoryRowStatement(const QString& code);
// Another category holding `code`, the category of `oldCode` aside.
QString categoryOtherWithCodeStatement(const QString& code, const QString& oldCode);
QString categoryRowForUpdateStatement(const QString& oldCode);
QString categoryDeleteStatement(const QString& code);

class CategoryStore {
public:
    enum class Result { Saved, CodeTaken, NotFound };

    // By code. Each method throws desk::DbError on failure.
    QVector<CodeItem> list();
    std::optional<CodeItem> find(const QString& code);
    // The category of `oldCode` gets `code` and `name`, unless another category has `code`.
    // Of several rows with the old code only the first is changed. On Saved, *stored holds
    // the row as written.
    Result rename(const QString& oldCode, const QString& code, const QString& name,
                  CodeItem* stored = nullptr);
    // A new category, unless the code is taken. On Saved, *stored holds it with its id.
    Result add(const QString& code, const QString& name, CodeItem* stored = nullptr);
    void remove(const QString& code);
};

} // namespace settings
