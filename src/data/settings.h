#pragma once
// The four connection settings, kept per user where the suite's other programs keep them.

#include <QString>

namespace desk {

struct DbSettings {
    QString svr;    // "Svr": the server name, or the path of an SQLite database file
    QString uid;    // "UID": the login name
    QString pwd;    // "PWD": the login password
    QString dbname; // "DBname": the database (initial catalog)
};

// Reads the settings afresh; a missing key gives an empty text. Each value is exactly what
// was written (by hand or by writeDbSettings()): in the settings file, everything after the
// first '=' of its line.
DbSettings readDbSettings();
// Writes all four settings (the installers' tool; the client only reads them) so that they
// read back exactly; the settings file is readable by its owner only. A value holding a line
// break is refused. False with *error when nothing was written.
bool writeDbSettings(const DbSettings& settings, QString* error = nullptr);
// Where the settings are kept: the registry key on Windows, the settings file elsewhere
// (which follows XDG_CONFIG_HOME).
QString dbSettingsLocation();

} // namespace desk
