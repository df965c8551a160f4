#pragma once

// What a run of quillmark-cli gave: its exit status and what it printed, compared whole.

#include <ostream>
#include <string>

namespace quillmark::testing {

struct Outcome {
    int exitCode = -1;
    std::string output;  // standard output, then standard error (or standard error alone)

    friend bool operator==(const Outcome&, const Outcome&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Outcome& o) {
        return out << o.exitCode << " [" << o.output << "]";
    }
};

}  // namespace quillmark::testing
