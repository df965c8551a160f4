#pragma once

#include <filesystem>
#include <string>

#include "io/atomic_file.h"
#include "texts/language.h"

namespace quillmark::cli {

// A picture named on the command line, checked before anything else is asked: it exists, it is
// not a folder, and a regular file opens for reading. "-" is standard input; standard input, a
// FIFO or a device is read once, as a stream.
class PictureInput {
public:
    // Checks argument; throws CliError (a folder, a missing or unreadable file) in language.
    PictureInput(const std::string& argument, Language language);

    // The name to show the user: the argument, or "standard input".
    const std::string& displayName() const { return displayName_; }
    // The path the core reads; for a stream, the copy made by spool().
    const std::filesystem::path& path() const { return path_; }
    bool isRegularFile() const { return regular_; }
    bool isStandardInput() const { return standardInput_; }

    // Reads a stream into an unnamed temporary file, so the core can walk it and copy it like a
    // regular file (it seeks). Refuses what does not start as a JPEG picture (FF D8, then a
    // marker's FF) before copying anything more. Does nothing for a regular file.
    void spool();

    // The picture's comment (empty when none), with every failure worded in the user's language:
    // CliError for file errors, UserError naming the picture for what is not a JPEG picture.
    std::string readComment() const;

    // readComment, refusing (UserError texts::jpegNoFrameHeader) a picture a comment cannot be
    // written to.
    std::string readCommentToReplace() const;

private:
    std::string read(bool toReplace) const;

    Language language_;
    std::string displayName_;
    std::filesystem::path path_;
    bool regular_ = false;
    bool standardInput_ = false;
    UniqueFd spooled_;
};

}  // namespace quillmark::cli
