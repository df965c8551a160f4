// readComment and writeCommentTo on arbitrary files. A write that succeeds must read back the
// comment it wrote, and a second write of the result must give the same bytes. The comment read
// goes on to show and info as a picture's would, with bounded expansion (a picture whose comment
// is a bomb standing for a gigabyte is in the corpus).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "jpeg/jpeg_comment.h"
#include "show_checks.h"
#include "texts/messages.h"

namespace {

const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("jpeg-comment-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return dir;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quillmark::JpegComment;
    const auto source = scratch() / "in.jpg";
    const auto dest = scratch() / "out.jpg";
    const auto again = scratch() / "again.jpg";
    // New files each time: replacing one waits for the disk.
    std::filesystem::remove(dest);
    std::filesystem::remove(again);
    {
        std::ofstream out(source, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    JpegComment jpeg;
    jpeg.fileName = source;
    try {
        jpeg.readComment();
    } catch (const quillmark::UserError&) {
        return 0;  // not a JPEG, or cut short: the writer refuses it the same way
    }
    quillmark::fuzz::checkShowAndInfoAgree(jpeg.comment);
    // The comment to write: empty, the old one, or a fixed payload, chosen by the size.
    const std::string comments[] = {"", jpeg.comment, "262A00FF"};
    jpeg.comment = comments[size % 3];
    try {
        jpeg.writeCommentTo(dest);
    } catch (const quillmark::UserError& error) {
        if (error.text() != quillmark::texts::jpegNoFrameHeader &&
            error.text() != quillmark::texts::messageTooLong)
            __builtin_trap();
        return 0;
    }
    JpegComment check;
    check.fileName = dest;
    check.readComment();
    if (check.comment != jpeg.comment) __builtin_trap();
    check.comment = jpeg.comment;
    check.writeCommentTo(again);
    if (readFile(again) != readFile(dest)) __builtin_trap();
    return 0;
}
