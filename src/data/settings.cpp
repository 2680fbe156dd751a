#include "settings.h"

#include <QSettings>
#include <memory>

namespace desk {

namespace {

std::unique_ptr<QSettings> openStore() {
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Tallowmark2011"),
        QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Tallowmark2011"),
                                       QStringLiteral("Tallowmark2011"));
#endif
}

// A value as the text that was written. A settings file edited by hand holds texts in
// their own forms: an unquoted value with commas reads as a list (a password "se,cret",
// a path "/srv/desk,2011/desk.db"), "@ByteArray(...)" as bytes; the registry may hold
// numbers or several texts. A list is joined again; a value with no text form reads as
// missing.
QString settingText(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

} // namespace

DbSettings readDbSettings() {
    const auto store = openStore();
    store->beginGroup(QStringLiteral("DBConfig"));
    DbSettings s;
    s.svr = settingText(store->value(QStringLiteral("Svr")));
    s.uid = settingText(store->value(QStringLiteral("UID")));
    s.pwd = settingText(store->value(QStringLiteral("PWD")));
    s.dbname = settingText(store->value(QStringLiteral("DBname")));
    return s;
}

void writeDbSettings(const DbSettings& settings) {
    const auto store = openStore();
    store->beginGroup(QStringLiteral("DBConfig"));
    store->setValue(QStringLiteral("Svr"), settings.svr);
    store->setValue(QStringLiteral("UID"), settings.uid);
    store->setValue(QStringLiteral("PWD"), settings.pwd);
    store->setValue(QStringLiteral("DBname"), settings.dbname);
    store->endGroup();
    store->sync();
}

QString dbSettingsLocation() {
    return openStore()->fileName();
}

} // namespace desk
