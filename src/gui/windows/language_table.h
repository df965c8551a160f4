#pragma once

#include <span>
#include <string_view>

#include <QString>

#include "windows/window_texts.h"

namespace quillmark {

// Object names of the windows that take part in the language switch.
namespace window_names {
inline constexpr std::string_view main = "MainWindow";
inline constexpr std::string_view keys = "KeyWindow";
inline constexpr std::string_view about = "AboutBox";
}  // namespace window_names

// What an entry sets on its control.
enum class TextRole {
    Caption,         // a menu, action, group box, button or label text
    Hint,            // the tool tip
    Prompt,          // a field's text, set only while the field shows a prompt of either language
    Filter,          // a file dialog's filter ("description|pattern;pattern"), read when it runs
    AccessibleName,  // what a screen reader announces for a control without a caption
    AccessibleDescription,  // what a screen reader adds about a field's use
};

// One text of the language switch: a control of a window, by object names, and its text in both
// languages. The windows' layouts give each control the room its text takes.
struct LanguageEntry {
    std::string_view window;
    std::string_view control;
    TextRole role;
    BilingualText text;
    // Set for a text composed at run time instead of `text`.
    QString (*composed)(Language language) = nullptr;

    QString in(Language language) const {
        return composed ? composed(language) : qtText(text, language);
    }
};

// Every text the language switch sets, for the main window, the key window and the about box.
// Each window takes its English texts from here when it is built.
std::span<const LanguageEntry> languageTable();

// The entry of a control, for texts that a window reads when it needs them (filters); throws
// std::out_of_range for a control the table does not hold.
const LanguageEntry& languageEntry(std::string_view window, std::string_view control,
                                   TextRole role);

}  // namespace quillmark
