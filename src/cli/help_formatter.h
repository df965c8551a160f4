#pragma once

#include <map>
#include <string>

#include <CLI/CLI.hpp>

#include "texts/language.h"

namespace quillmark::cli {

// CLI11's help, worded from our table: a usage line of our own per command, the description,
// the option groups, the sub-commands (first line of each description) and the footer.
class HelpFormatter : public CLI::Formatter {
public:
    explicit HelpFormatter(Language language);

    void setUsage(const CLI::App* app, std::string usage);

    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override;
    std::string make_subcommand(const CLI::App* sub) const override;
    std::string make_option_desc(const CLI::Option* option) const override;

private:
    // text as one paragraph, broken into lines that fit beside the option column.
    std::string wrapped(const std::string& text) const;

    Language language_;
    std::map<const CLI::App*, std::string> usages_;
};

}  // namespace quillmark::cli
