#pragma once
// The launcher argument against the organisation, once the database is open.

#include <QString>
#include <QStringList>

namespace Startup {

// The launcher passes ten fields joined by ","; a comma inside a name shifts every field
// after it, so that a name would stand where the department or position code belongs
// and complaints would be recorded under it. Returns an empty text when the position
// (field 4) belongs to the department (field 2), or both are empty; otherwise the message
// to show. A database that cannot answer lets the argument pass.
QString checkLauncherPosition(const QStringList& fields);

} // namespace Startup
