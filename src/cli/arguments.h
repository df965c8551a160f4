#pragma once

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillmark::cli {

// Bad command-line usage; the message says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The options and positional arguments of one verb. Options take a value ("-o FILE",
// "--output FILE" or "--output=FILE") unless declared as flags.
class Arguments {
public:
    // valueOptions and flagOptions list every accepted spelling; short ones map to their long
    // form through aliases.
    Arguments(std::span<char* const> args, const std::vector<std::string>& valueOptions,
              const std::vector<std::string>& flagOptions,
              const std::map<std::string, std::string>& aliases = {});

    std::optional<std::string> value(const std::string& option) const;
    bool flag(const std::string& option) const;
    const std::vector<std::string>& positional() const { return positional_; }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> flags_;
    std::vector<std::string> positional_;
};

}  // namespace quillmark::cli
