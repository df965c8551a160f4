#pragma once

#include <optional>

#include <QSettings>
#include <QString>

#include "texts/language.h"

namespace quillmark {

// One stored value: its name under the organisation key and the default written when reading
// it fails.
template <typename T>
struct SettingKey {
    const char* name;
    T defaultValue;
};

// Text settings default to the empty text.
template <>
struct SettingKey<QString> {
    const char* name;
    const char* defaultValue;
};

// The per-user settings, one entry per value.
namespace settings {
// 1: the password field is masked and "Masked password" is checked; anything else: not.
inline constexpr SettingKey<int> password{"Password", 0};
// 2: symmetric mode (password); anything else: asymmetric mode (public key).
inline constexpr SettingKey<int> typeOfCipher{"Type of Cipher", 1};
// 2: French; anything else: English.
inline constexpr SettingKey<int> tongue{"Tongue", 1};
// The language of a stored tongue; a missing value reads as English.
constexpr Language languageOfTongue(std::optional<int> stored) {
    return stored == 2 ? Language::French : Language::English;
}
// The tongue stored for a language: 1 English, 2 French.
constexpr int storedTongue(Language language) { return language == Language::French ? 2 : 1; }
// Read and written by the key window. 1: "Hide the password" of the key-creation panel starts
// ticked.
inline constexpr SettingKey<int> password2{"Password2", 0};
// Name and e-mail address given at the last key creation; a missing value reads as empty.
inline constexpr SettingKey<QString> name{"Name", {}};
inline constexpr SettingKey<QString> email{"E-mail", {}};
// 1: "Hide the password" of the password prompt starts ticked.
inline constexpr SettingKey<int> password3{"Password3", 0};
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

    // The value; a value that cannot be read is given its default, which is written.
    int readOrWriteDefault(const SettingKey<int>& key);

    // Writes and flushes, unless the value is stored already (the file is then left alone);
    // false when the store cannot be written.
    bool write(const SettingKey<int>& key, int value);
    bool write(const SettingKey<QString>& key, const QString& value);

    QString fileName() const { return settings_.fileName(); }

private:
    bool flush();
    mutable QSettings settings_;
};

}  // namespace quillmark
