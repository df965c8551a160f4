#pragma once

#include <optional>

#include <QSettings>
#include <QString>

namespace quillmark {

// One stored value: its name under the organisation key and the default written when reading
// it fails.
template <typename T>
struct SettingKey {
    const char* name;
    T defaultValue;
};

// The per-user settings, one entry per value.
namespace settings {
// 1: the password field is masked and "Masked password" is checked; anything else: not.
inline constexpr SettingKey<int> password{"Password", 0};
// 2: symmetric mode (password); anything else: asymmetric mode (public key).
inline constexpr SettingKey<int> typeOfCipher{"Type of Cipher", 1};
}  // namespace settings

inline constexpr const char* kOrganisationKey = "Quillmark_ORVELANE";

// The settings store of the current user: an INI file named after the organisation key in the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config). Opened per call, nothing is
// held between events.
class SettingsStore {
public:
    SettingsStore();

    // The value, or nothing when it is missing or not of the setting's type.
    std::optional<int> read(const SettingKey<int>& key) const;
    std::optional<QString> read(const SettingKey<QString>& key) const;

    // Writes and flushes; false when the store cannot be written.
    bool write(const SettingKey<int>& key, int value);
    bool write(const SettingKey<QString>& key, const QString& value);

    QString fileName() const { return settings_.fileName(); }

private:
    bool flush();
    mutable QSettings settings_;
};

}  // namespace quillmark
