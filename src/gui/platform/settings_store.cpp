#include "platform/settings_store.h"

namespace quillmark {

SettingsStore::SettingsStore()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(kOrganisationKey))
{
}

std::optional<int> SettingsStore::read(const SettingKey<int>& key) const
{
    const QVariant value = settings_.value(QString::fromLatin1(key.name));
    if (!value.isValid()) {
        return std::nullopt;
    }
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return number;
}

std::optional<QString> SettingsStore::read(const SettingKey<QString>& key) const
{
    const QVariant value = settings_.value(QString::fromLatin1(key.name));
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString();
}

bool SettingsStore::write(const SettingKey<int>& key, int value)
{
    settings_.setValue(QString::fromLatin1(key.name), value);
    return flush();
}

bool SettingsStore::write(const SettingKey<QString>& key, const QString& value)
{
    settings_.setValue(QString::fromLatin1(key.name), value);
    return flush();
}

bool SettingsStore::flush()
{
    settings_.sync();
    return settings_.status() == QSettings::NoError;
}

}  // namespace quillmark
