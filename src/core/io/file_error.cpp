/*
 * Builds the English message of a FileError from a phrase for the action followed by the path, to
 * which std::system_error appends the text for the errno value.
 */
#include "io/file_error.h"

#include <string>

namespace quillmark {
namespace {

const char* englishFor(FileAction action) {
    switch (action) {
    case FileAction::Open: return "Cannot open ";
    case FileAction::Create: return "Cannot create ";
    case FileAction::Read: return "Cannot read ";
    case FileAction::Write: return "Cannot write ";
    case FileAction::Replace: return "Cannot replace ";
    case FileAction::Close: return "Cannot close ";
    case FileAction::Lock: return "Cannot lock ";
    case FileAction::SetMode: return "Cannot set the mode of ";
    case FileAction::FollowLinks: return "Cannot follow the links of ";
    }
    // Reached only for a value outside the enumeration, such as one made by a cast.
    return "Cannot use ";
}

}  // namespace

FileError::FileError(int error, FileAction action, std::filesystem::path path)
    : std::system_error(error, std::generic_category(), englishFor(action) + path.string()),
      action_(action),
      path_(std::move(path)) {}

}  // namespace quillmark
