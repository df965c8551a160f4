/*
 * Chooses English or French for the run, first from --lang options before "--" and otherwise from
 * the locale environment variables.
 */
#include "language.h"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace quillmark::cli {
namespace {

std::optional<Language> languageNamed(std::string_view value) {
    if (value == "en") return Language::English;
    if (value == "fr") return Language::French;
    return std::nullopt;
}

Language languageOfLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            // The first variable that is set and not empty decides, even when it is not French:
            // LC_ALL=C with LANG=fr_FR gives English.
            return std::string_view(value).starts_with("fr") ? Language::French : Language::English;
        }
    }
    return Language::English;
}

}  // namespace

Language chooseLanguage(std::span<char* const> args) {
    std::optional<Language> chosen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Anything after "--" is an operand, so a "--lang" there is ignored.
        if (arg == "--") break;
        if (arg == "--lang" && i + 1 < args.size()) {
            // An unknown value keeps the earlier choice; when several valid options are given, the
            // last one wins.
            if (const auto language = languageNamed(args[++i])) chosen = language;
        } else if (arg.starts_with("--lang=")) {
            if (const auto language = languageNamed(arg.substr(7))) chosen = language;
        }
    }
    return chosen.value_or(languageOfLocale());
}

}  // namespace quillmark::cli
