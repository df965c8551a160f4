#pragma once

#include <stdexcept>
#include <string>

namespace quillmark {

// Raised for a damaged archive or a wrong key ("File is corrupt.") and for an invalid
// compressed stream ("Compressed file is corrupt").
class CorruptFileError : public std::runtime_error {
public:
    explicit CorruptFileError(const std::string& message = "File is corrupt.")
        : std::runtime_error(message) {}
};

}  // namespace quillmark
