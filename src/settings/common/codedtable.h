#pragma once
// The statements the coded lists (categories, channels) share: a table of id, 编号 and a
// name column. Texts arrive as literals, so each store checks them against its own columns.

#include "coderules.h"

#include "data/connection.h"

namespace settings {

struct CodedTable {
    QString table;      // 投诉类别
    QString nameColumn; // 类别

    // "SELECT * … ORDER BY 编号", the row with an id.
    QString listStatement() const;
    QString rowStatement(qint64 id) const;
    // Inserts only while no row holds the code (letter case aside), in the one statement, so
    // two desks adding one code store it once.
    QString insertStatement(const QString& codeLiteral, const QString& nameLiteral) const;
    // The row just added under `code`, the newest first.
    QString addedStatement(const QString& code) const;
    // The condition that the row still holds what the window showed (a null as an empty text).
    QString asSeen(const CodeItem& seen) const;
    CodeItem itemAt(const desk::Recordset& rs, int row) const;
};

// '…' around a text, its quotes doubled.
QString quotedText(const QString& text);

// Why a write to the list line `seen` of `what` (投诉类别, 投诉方式) wrote nothing: the gone or
// changed message.
QString unwrittenMessage(Outcome outcome, const QString& what, const CodeItem& seen);

} // namespace settings
