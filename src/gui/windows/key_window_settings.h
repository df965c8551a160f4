#pragma once

#include <QString>

#include "platform/settings_store.h"

namespace quillmark::settings {

// 1: "Hide the password" of the key creation panel starts checked.
inline constexpr SettingKey<int> password2{"Password2", 0};
// The owner's name and e-mail address of the last key pair created, offered again.
inline const SettingKey<QString> name{"Name", QString()};
inline const SettingKey<QString> email{"E-mail", QString()};
// 1: "Hide the password" of the password prompt starts checked.
inline constexpr SettingKey<int> password3{"Password3", 0};

}  // namespace quillmark::settings
