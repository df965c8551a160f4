#pragma once

#include <span>

#include "texts/language.h"

namespace quillmark::cli {

// The language for this run: --lang en|fr anywhere before "--" wins; otherwise French when the
// locale's messages category (LC_ALL, else LC_MESSAGES, else LANG) starts with "fr"; English
// otherwise. A --lang value other than en or fr is left for the parser to refuse.
Language chooseLanguage(std::span<char* const> args);

}  // namespace quillmark::cli
