#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace quillmark {

class Stream;

// The largest comment one segment can hold: its length field counts itself.
inline constexpr std::size_t kMaximumCommentSize = 65533;

// Reads and replaces the comment (COM) segment of a JPEG file, walking its marker segments up to
// the scan header without decoding the image.
//
// A file that does not start with FF D8 throws EUserError(NotAJpeg); one that ends before its
// scan header, EUserError(JpegTruncated). File errors come as std::system_error. Nothing is
// written on any of these, and a replaced file keeps its old bytes until the new ones are
// complete.
class TJPGComment {
public:
    // The JPEG file read, and rewritten by WriteComment.
    std::filesystem::path FileName;
    // The comment bytes, one character per byte, no conversion; empty means no comment.
    std::string Comment;

    // Sets Comment from FileName's comment segment (the last one when there are several), or to
    // the empty text when it has none.
    void ReadComment();

    // Writes to dest a copy of FileName carrying Comment as its only comment segment, placed just
    // before the first segment with a marker from C0 to CF; every other comment segment is
    // dropped and everything after the scan header is copied unchanged. dest is replaced
    // atomically and may be FileName itself. Throws EUserError(MessageTooLong) for a Comment of
    // more than kMaximumCommentSize bytes and EUserError(JpegNoFrameHeader) when a non-empty
    // Comment has nowhere to go.
    void WriteCommentTo(const std::filesystem::path& dest) const;

    // WriteCommentTo(FileName).
    void WriteComment() const;

    // One byte of the stream; reading past its end throws EUserError(JpegTruncated).
    static std::uint8_t getbyte(Stream& file);
};

}  // namespace quillmark
