#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "texts/language.h"

namespace quillmark::cli {

class PictureInput;

// Where hide writes: the picture itself, a named file, or standard output.
struct HideDestination {
    enum class Kind { InPlace, File, StandardOutput };
    Kind kind = Kind::InPlace;
    std::filesystem::path file;  // Kind::File: the name with ".jpg" applied
};

// The destination for -o output (nullopt: no -o). "-" is standard output; an existing folder
// (or a name ending in "/") receives the picture's own name; an existing FIFO or device is written
// into under its own name. Throws a usage error for an empty name, a picture read from a stream
// without -o, a stream rewritten in place, and a name that is only an extension; CliError (exit
// 7) without force for an existing file, and in place for a picture the caller may not write or
// that belongs to another user (the rewritten picture would be the caller's).
HideDestination resolveDestination(const std::optional<std::string>& output,
                                   const PictureInput& picture, bool force, Language language);

}  // namespace quillmark::cli
