/*
 * Keeps strings in one section of an INI file through QSettings, with the section name and a slash
 * put before each key. Changes are written out at the latest by the destructor, which reports
 * nothing, so a caller that needs the outcome calls sync() first.
 */
#include "platform/settingsstore.h"

#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

SettingsStore::SettingsStore(const QString& application, const QString& section) : section_(section)
{
    const QString folder = paths::userConfigFolder();
    QDir().mkpath(folder);
    settings_ = std::make_unique<QSettings>(folder + QLatin1Char('/') + application + QStringLiteral(".ini"),
                                            QSettings::IniFormat);
}

SettingsStore::~SettingsStore()
{
    settings_->sync();
}

QString SettingsStore::get(const QString& key, const QString& defaultValue) const
{
    // An invalid variant means the key is absent; a key stored with empty text gives that text,
    // not the default.
    const QVariant v = settings_->value(section_ + QLatin1Char('/') + key);
    if (!v.isValid())
        return defaultValue;
    // A hand-edited value with an unquoted comma reads back as a list; keep it as the text it was.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

bool SettingsStore::contains(const QString& key) const
{
    return settings_->contains(section_ + QLatin1Char('/') + key);
}

void SettingsStore::set(const QString& key, const QString& value)
{
    settings_->setValue(section_ + QLatin1Char('/') + key, value);
}

bool SettingsStore::sync()
{
    // Makes the folder again in case it was removed after construction.
    QDir().mkpath(QFileInfo(settings_->fileName()).absolutePath());
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

QString SettingsStore::fileName() const
{
    return settings_->fileName();
}
