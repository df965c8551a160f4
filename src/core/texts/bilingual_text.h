#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "texts/language.h"

namespace quillmark {

// A user-visible text in its two languages, UTF-8 ("\n" is a line break). The texts are the
// named constants of the tables (namespace texts), so the views refer to string literals.
// "%1", "%2"... stand for arguments filled in by in(language, arguments).
struct BilingualText {
    std::string_view english;
    std::string_view french;

    constexpr std::string_view in(Language language) const {
        return language == Language::English ? english : french;
    }

    // The text in language, "%1" to "%9" replaced by the arguments in order (by nothing when
    // there is no such argument). Arguments are inserted as they are, never read for "%".
    std::string in(Language language, std::initializer_list<std::string_view> arguments) const;

    bool operator==(const BilingualText&) const = default;
};

}  // namespace quillmark
