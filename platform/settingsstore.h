#pragma once
// The per-user program settings store (GetSetting/SaveSetting): one application, one section, string values.
// Kept as an INI file in the user's config folder (paths::userConfigFolder() + "/<application>.ini").
#include <QString>
#include <memory>

class QSettings;

class SettingsStore {
public:
    explicit SettingsStore(const QString& application = QStringLiteral("TlxPC2"),
                           const QString& section = QStringLiteral("Settings"));
    ~SettingsStore();
    QString get(const QString& key, const QString& defaultValue) const;
    bool contains(const QString& key) const;
    void set(const QString& key, const QString& value);
    bool sync();  // false when the store could not be written
    QString fileName() const;

private:
    QString section_;
    std::unique_ptr<QSettings> settings_;
};
