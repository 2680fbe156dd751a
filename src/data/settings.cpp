#include "settings.h"

#include "ownerfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace desk {

namespace {

const char* const kKeys[] = {"Svr", "UID", "PWD", "DBname"};

QString* valueOf(DbSettings& s, int key) {
    switch (key) {
    case 0:
        return &s.svr;
    case 1:
        return &s.uid;
    case 2:
        return &s.pwd;
    default:
        return &s.dbname;
    }
}

#ifdef Q_OS_WIN

std::unique_ptr<QSettings> openStore() {
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Tallowmark2011"),
        QSettings::NativeFormat);
}

// A registry value as the text that was written: the registry may hold numbers or several
// texts (joined again with commas); a value with no text form reads as missing.
QString settingText(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

#else

// The settings file holds lines "Key=value" under "[DBConfig]". A site writes it by hand, so
// it is read line by line and never with INI escaping: the key is what stands before the first
// '=' (blanks around it and letter case do not count), the value everything after it up to
// the end of the line, exactly as written (a backslash, a comma, a semicolon, quotes and
// blanks included).

QString settingsFile() {
    // Only the file's name; nothing is created.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tallowmark2011"),
                     QStringLiteral("Tallowmark2011"))
        .fileName();
}

QStringList readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isSection(const QString& line, QString* name) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// The index of the key a line of the group sets, or -1.
int keyOf(const QString& line, QString* value) {
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return -1;
    const QString key = line.left(eq).trimmed();
    for (int k = 0; k < 4; ++k) {
        if (key.compare(QLatin1String(kKeys[k]), Qt::CaseInsensitive) == 0) {
            *value = line.mid(eq + 1);
            return k;
        }
    }
    return -1;
}

bool isGroup(const QString& name) {
    return name.compare(QLatin1String("DBConfig"), Qt::CaseInsensitive) == 0;
}

#endif

} // namespace

DbSettings readDbSettings() {
    DbSettings s;
#ifdef Q_OS_WIN
    const auto store = openStore();
    store->beginGroup(QStringLiteral("DBConfig"));
    for (int k = 0; k < 4; ++k)
        *valueOf(s, k) = settingText(store->value(QLatin1String(kKeys[k])));
#else
    bool inGroup = false;
    for (const QString& line : readLines(settingsFile())) {
        QString section, value;
        if (isSection(line, &section)) {
            inGroup = isGroup(section);
            continue;
        }
        const int key = inGroup ? keyOf(line, &value) : -1;
        if (key >= 0)
            *valueOf(s, key) = value;
    }
#endif
    return s;
}

bool writeDbSettings(const DbSettings& settings, QString* error) {
    DbSettings copy = settings;
    for (int k = 0; k < 4; ++k) {
        const QString& v = *valueOf(copy, k);
        if (v.contains(QLatin1Char('\n')) || v.contains(QLatin1Char('\r'))) {
            if (error)
                *error = QStringLiteral("%1 must not contain a line break").arg(kKeys[k]);
            return false;
        }
    }
#ifdef Q_OS_WIN
    const auto store = openStore();
    store->beginGroup(QStringLiteral("DBConfig"));
    for (int k = 0; k < 4; ++k)
        store->setValue(QLatin1String(kKeys[k]), *valueOf(copy, k));
    store->endGroup();
    store->sync();
    if (store->status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("cannot write the settings to %1").arg(store->fileName());
        return false;
    }
    return true;
#else
    // Every other line of the file stays; the four keys are written at the head of the group.
    const QString path = settingsFile();
    QStringList out;
    bool inGroup = false, written = false;
    auto writeKeys = [&]() {
        for (int k = 0; k < 4; ++k)
            out << QLatin1String(kKeys[k]) + QLatin1Char('=') + *valueOf(copy, k);
        written = true;
    };
    for (const QString& line : readLines(path)) {
        QString section, value;
        if (isSection(line, &section)) {
            inGroup = isGroup(section);
            out << line;
            if (inGroup && !written)
                writeKeys();
            continue;
        }
        if (inGroup && keyOf(line, &value) >= 0)
            continue; // the old value
        out << line;
    }
    if (!written) {
        out << QStringLiteral("[DBConfig]");
        writeKeys();
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString why;
    if (!replaceOwnerOnlyFile(path, (out.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(),
                              &why)) {
        if (error)
            *error = QStringLiteral("cannot write the settings to %1: %2").arg(path, why);
        return false;
    }
    return true;
#endif
}

QString dbSettingsLocation() {
#ifdef Q_OS_WIN
    return openStore()->fileName();
#else
    return settingsFile();
#endif
}

} // namespace desk
