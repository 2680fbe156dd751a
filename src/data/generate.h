#pragma once
// Made-up complaints in bulk, for trying the client and its benchmarks on a database of a
// realistic size (deskdb generate).

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace desk {

struct GenerateSummary {
    int complaints = 0;
    int steps = 0;
    int files = 0;
};

// Adds `count` complaints made in the two years up to `today` (noon), with their
// processing steps and a few attached files, to a database that holds the schema and the
// demonstration organisation (departments, positions, staff, offices, occupants and the
// reference lists); existing complaints are removed first. The same count and day give
// the same rows. Runs inside the caller's transaction; on failure sets *error and returns
// false, leaving the rollback to the caller.
bool generateComplaints(QSqlDatabase& db, int count, const QDate& today, GenerateSummary* summary,
                        QString* error);

} // namespace desk
