/*
 * Builds the help text of each command from CLI11's pieces in the chosen language. make_help puts
 * a usage line first (one given by setUsage, else the command's name), then the description, the
 * option groups, the sub-commands and the footer. make_option_desc and make_subcommand refill
 * descriptions through wrapped(), so they fit in the space left of the line beside the name
 * column.
 */
#include "help_formatter.h"

#include <sstream>

#include "cli_texts.h"
#include "help_texts.h"

namespace quillmark::cli {
namespace {

constexpr std::size_t kLineWidth = 92;

}  // namespace

// Names take a 30-column column, so wrapped() has 92 - 30 = 62 columns for descriptions.
HelpFormatter::HelpFormatter(Language language) : language_(language) { column_width(30); }

void HelpFormatter::setUsage(const CLI::App* app, std::string usage) {
    usages_[app] = std::move(usage);
}

std::string HelpFormatter::make_help(const CLI::App* app, std::string name,
                                     CLI::AppFormatMode mode) const {
    std::ostringstream out;
    const auto usage = usages_.find(app);
    out << texts::usageLabel.in(language_) << ": "
        << (usage != usages_.end() ? usage->second : name) << "\n\n";
    out << app->get_description() << "\n";
    out << make_groups(app, mode);
    out << make_subcommands(app, mode);
    if (const std::string footer = app->get_footer(); !footer.empty())
        out << "\n" << footer << "\n";
    // CLI11 puts a blank line after each group and another before the next one.
    std::string help = out.str();
    // Each pass removes one newline from a run of three, so any run of blank lines ends as one
    // blank line: "a\n\n\n\nb" becomes "a\n\nb".
    for (std::size_t at; (at = help.find("\n\n\n")) != std::string::npos;) help.erase(at, 1);
    return help;
}

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const {
    return wrapped(option->get_description());
}

std::string HelpFormatter::wrapped(const std::string& text) const {
    // Spaces and line breaks both end a word, so runs of either collapse into a single space and
    // the text is refilled.
    const std::size_t width = kLineWidth - get_column_width();
    std::string result;
    std::size_t lineWidth = 0;
    std::size_t start = 0;
    bool glued = false;  // after "«": the next word stays on the same line
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        const std::string_view word(text.data() + start, end - start);
        if (!word.empty()) {
            // French puts a space before ; : ! ? and », which must not start a line.
            const bool attached =
                glued || word == ";" || word == ":" || word == "!" || word == "?" || word == "»";
            // A word is never moved to a new line when it would open an empty line or is attached,
            // so such a word may overrun the width. Example: at 55 columns, a 9-column word gives
            // 55 + 1 + 9 = 65 > 62, so it starts a new line.
            if (lineWidth > 0 && !attached && lineWidth + 1 + displayWidth(word) > width) {
                result += '\n';
                lineWidth = 0;
            } else if (lineWidth > 0) {
                result += ' ';
                ++lineWidth;
            }
            result += word;
            lineWidth += displayWidth(word);
            glued = word == "«";
        }
        // Skipping the separator here, with empty words ignored above, is what drops leading,
        // doubled and trailing blanks.
        start = end + 1;
    }
    return result;
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
    const std::string& description = sub->get_description();
    std::ostringstream out;
    CLI::detail::format_help(out, sub->get_name(), wrapped(description), get_column_width());
    return out.str();
}

}  // namespace quillmark::cli
