/*
 * Handles what the program must answer before a Qt application is built: --help and --version, and
 * a start with no reachable display. answerBeforeApplication checks the arguments first, then lets
 * DisplayProbe switch to Wayland and test the display. Only on failure does it work out the
 * language and print the no-display text, quoting any key files as shell arguments.
 */
#include "platform/early_start.h"

#include <cstring>
#include <string>

#include <QByteArray>

#include "platform/display_probe.h"
#include "platform/settings_store.h"
#include "platform/start_texts.h"

namespace quillmark {
namespace {

// Starts at 1 to skip the program's own name; only exact matches count.
bool hasArgument(int argc, const char* const* argv, const char* wanted) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], wanted) == 0) {
            return true;
        }
    }
    return false;
}

// A word as one shell argument: in single quotes when it holds anything but plain characters.
std::string shellQuoted(const QString& word) {
    const std::string text = word.toLocal8Bit().toStdString();
    // A non-empty word of only these characters is returned bare; anything else is quoted, so it's
    // becomes 'it'\''s'.
    if (!text.empty() &&
        text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                               "0123456789_-./+@%:,=") == std::string::npos) {
        return text;
    }
    std::string quoted = "'";
    for (const char c : text) {
        // Each single quote closes the quoting, adds an escaped quote and reopens it.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

Language startLanguage() {
    if (const std::optional<int> tongue = SettingsStore().read(settings::tongue)) {
        return settings::languageOfTongue(tongue);
    }
    // The first non-empty variable decides, so LC_MESSAGES=C with LANG=fr_FR gives English.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const QByteArray value = qgetenv(variable); !value.isEmpty()) {
            return value.startsWith("fr") ? Language::French : Language::English;
        }
    }
    return Language::English;
}

std::optional<int> answerBeforeApplication(int argc, const char* const* argv,
                                           const QStringList& publicKeyFiles, std::ostream& out,
                                           std::ostream& err) {
    if (hasArgument(argc, argv, "--help")) {
        out << texts::windowHelp.in(startLanguage()) << std::flush;
        return 0;
    }
    if (hasArgument(argc, argv, "--version")) {
        out << "quillmark " QUILLMARK_VERSION "\n" << std::flush;
        return 0;
    }
    // Runs before displayReachable because it may set $QT_QPA_PLATFORM, which changes the
    // platforms tested.
    DisplayProbe::preferReachableWayland(argc, argv);
    if (DisplayProbe::displayReachable(argc, argv)) {
        return std::nullopt;
    }
    const Language language = startLanguage();
    if (publicKeyFiles.isEmpty()) {
        err << texts::noDisplay.in(language) << std::flush;
    } else {
        std::string files;
        for (const QString& file : publicKeyFiles) {
            files += (files.empty() ? "" : " ") + shellQuoted(file);
        }
        err << texts::noDisplayForImport.in(language, {files}) << std::flush;
    }
    return kNoDisplayStatus;
}

}  // namespace quillmark
