#include "language.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "texts/messages.h"

namespace quillmark::cli {
namespace {

std::optional<int> languageNamed(std::string_view value) {
    if (value == "en") return kEnglish;
    if (value == "fr") return kFrench;
    return std::nullopt;
}

int languageOfLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return std::string_view(value).starts_with("fr") ? kFrench : kEnglish;
    }
    return kEnglish;
}

}  // namespace

int chooseLanguage(std::span<char* const> args) {
    std::optional<int> chosen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--") break;
        if (arg == "--lang" && i + 1 < args.size()) {
            if (const auto language = languageNamed(args[++i])) chosen = language;
        } else if (arg.starts_with("--lang=")) {
            if (const auto language = languageNamed(arg.substr(7))) chosen = language;
        }
    }
    return chosen.value_or(languageOfLocale());
}

}  // namespace quillmark::cli
