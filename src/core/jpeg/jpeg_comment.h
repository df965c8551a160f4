#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace quillmark {

// Byte layout: docs/formats.md, section 4.

// The largest comment one segment can hold: its length field counts itself.
inline constexpr std::size_t kMaximumCommentSize = 65533;

// Reads and replaces the comment (COM) segment of a JPEG file, walking its marker segments up to
// the scan header without decoding the image. The markers without a length field that may stand
// before the frame header (TEM FF01, RST0-RST7 FFD0-FFD7) are walked over and kept. Segments are
// streamed, never held: memory stays bounded by a buffer and the comment, whatever the header.
//
// A file that does not start with FF D8, or has anything but a marker (FF fill bytes, then the
// marker byte) where one must stand, throws UserError(texts::notAJpeg) at once; one that ends
// before its scan header, UserError(texts::jpegTruncated). File errors come as std::system_error.
// Nothing is written on any of these, and a replaced file keeps its old bytes until the new ones
// are complete.
class JpegComment {
public:
    // The JPEG file read, and rewritten by writeComment.
    std::filesystem::path fileName;
    // The comment bytes, one character per byte, no conversion; empty means no comment.
    std::string comment;
    // Set by readComment: fileName has a segment (C0-CF) before which a comment can be written.
    bool canHoldComment = false;

    // Sets comment from fileName's comment segment (the last one when there are several), or to
    // the empty text when it has none, and canHoldComment.
    void readComment();

    // Writes to dest a copy of fileName carrying comment as its only comment segment, placed just
    // before the first segment with a marker from C0 to CF; every other comment segment is
    // dropped and everything after the scan header is copied unchanged. Throws
    // UserError(texts::messageTooLong) for a comment of more than kMaximumCommentSize bytes and
    // UserError(texts::jpegNoFrameHeader) when a non-empty comment has nowhere to go.
    //
    // dest is replaced atomically (AtomicFileWriter: written through a symbolic link, its
    // permission bits narrowed to fileName's, so a copy of a private picture stays private; a FIFO
    // or a character device is written into). The kept bytes are copied in the kernel where it
    // can. Returns the number of bytes written.
    // dest may be fileName itself: the file is then read through one descriptor under an
    // exclusive advisory lock (flock) held until it is replaced, so that simultaneous writers
    // queue and the file always holds one whole picture with one of their comments.
    std::uintmax_t writeCommentTo(const std::filesystem::path& dest) const;

    // writeCommentTo(fileName).
    std::uintmax_t writeComment() const;
};

// The comment of picture, as JpegComment::readComment reads it (and throws).
std::string readPictureComment(const std::filesystem::path& picture);

}  // namespace quillmark
