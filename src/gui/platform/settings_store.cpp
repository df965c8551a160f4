/*
 * Reads and writes typed settings in a per-user INI QSettings named after the organisation key. A
 * write is skipped when the stored value already matches; otherwise it is synced at once and its
 * status checked.
 */
#include "platform/settings_store.h"

namespace quillmark {

SettingsStore::SettingsStore()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(kOrganisationKey)) {
}

std::optional<int> SettingsStore::read(const SettingKey<int>& key) const {
    const QVariant value = settings_.value(QString::fromLatin1(key.name));
    if (!value.isValid()) {
        return std::nullopt;
    }
    bool ok = false;
    // Numbers are parsed from text, so " 2 " reads as 2 while "two" reads as missing.
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return number;
}

std::optional<QString> SettingsStore::read(const SettingKey<QString>& key) const {
    const QVariant value = settings_.value(QString::fromLatin1(key.name));
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString();
}

int SettingsStore::readOrWriteDefault(const SettingKey<int>& key) {
    if (const std::optional<int> value = read(key)) {
        return *value;
    }
    // The write's result is not checked: the default comes back even if it could not be stored.
    write(key, key.defaultValue);
    return key.defaultValue;
}

bool SettingsStore::write(const SettingKey<int>& key, int value) {
    // A missing value compares unequal, so it is always written.
    if (read(key) == value) {
        return true;
    }
    settings_.setValue(QString::fromLatin1(key.name), value);
    return flush();
}

bool SettingsStore::write(const SettingKey<QString>& key, const QString& value) {
    if (read(key) == value) {
        return true;
    }
    settings_.setValue(QString::fromLatin1(key.name), value);
    return flush();
}

bool SettingsStore::flush() {
    settings_.sync();
    return settings_.status() == QSettings::NoError;
}

}  // namespace quillmark
