#pragma once

#include <optional>
#include <ostream>

#include <QStringList>

#include "texts/language.h"

namespace quillmark {

// The exit status of a start that cannot show the window: no display.
inline constexpr int kNoDisplayStatus = 2;

// The language of what the program prints before its window exists: the stored "Tongue" when
// there is one, else the locale ($LC_ALL, $LC_MESSAGES, $LANG; French when it starts with "fr").
Language startLanguage();

// Answers what the command line asks before the application is built, which needs a display:
// --help and --version are printed to `out` (status 0); without a display a sentence naming the
// command-line tool that does the same job goes to `err` (kNoDisplayStatus), naming
// `publicKeyFiles` when the start was to import them. Nothing when the window is to start.
std::optional<int> answerBeforeApplication(int argc, const char* const* argv,
                                           const QStringList& publicKeyFiles, std::ostream& out,
                                           std::ostream& err);

}  // namespace quillmark
