#pragma once
// The indexes that the desk's lists and counts rely on, for SQLite files made before the
// schema had them. A file made by "deskdb init" or "deskdb generate" has them all.

#include <QSqlDatabase>
#include <QStringList>

namespace desk {

// The CREATE INDEX statements of db/schema-sqlite.sql, in its order.
const QStringList& sqliteIndexStatements();

// Creates each index of sqliteIndexStatements() that the database lacks (by name); true when
// every one is there afterwards. `created` receives the names of those made now. A database
// that cannot take an index now (read-only, another desk writing, no such table) is left as
// it is: the desk works without the index, only more slowly, and the next opening tries
// again. Over a million complaints the first opening takes some seconds.
bool addMissingIndexes(QSqlDatabase& db, QStringList* created = nullptr);

} // namespace desk
