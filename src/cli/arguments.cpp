/*
 * Splits one verb's raw arguments into flags, option values and positional operands in a single
 * pass over args, using the declared option lists and aliases. The accessors then answer only from
 * what the constructor stored. Any unknown option or misplaced value throws UsageError from the
 * constructor, so a built Arguments holds only accepted options.
 */
#include "arguments.h"

#include <algorithm>

namespace quillmark::cli {
namespace {

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

Arguments::Arguments(std::span<char* const> args, const std::vector<std::string>& valueOptions,
                     const std::vector<std::string>& flagOptions,
                     const std::map<std::string, std::string>& aliases) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // A lone "-" and an empty string are operands, as is every argument once "--" has been
        // seen.
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            positional_.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::optional<std::string> inlineValue;
        // Only long options split at "=": "--output=a.jpg" gives "--output" and "a.jpg", while
        // "-o=a.jpg" stays whole and is looked up as written.
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string::npos) {
            inlineValue = arg.substr(equals + 1);
            arg.resize(equals);
        }
        if (const auto alias = aliases.find(arg); alias != aliases.end()) arg = alias->second;
        if (contains(flagOptions, arg)) {
            if (inlineValue) throw UsageError("option " + arg + " takes no value");
            flags_.push_back(arg);
        } else if (contains(valueOptions, arg)) {
            if (inlineValue) {
                // A repeated value option keeps its last value, while a repeated flag is stored
                // once per occurrence.
                values_[arg] = *inlineValue;
            } else if (i + 1 < args.size()) {
                // The next argument is taken as the value even when it starts with "-", and the
                // loop then skips it.
                values_[arg] = args[++i];
            } else {
                throw UsageError("option " + arg + " needs a value");
            }
        } else {
            throw UsageError("unknown option " + arg);
        }
    }
}

std::optional<std::string> Arguments::value(const std::string& option) const {
    const auto found = values_.find(option);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool Arguments::flag(const std::string& option) const { return contains(flags_, option); }

}  // namespace quillmark::cli
