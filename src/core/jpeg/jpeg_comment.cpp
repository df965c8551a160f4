#include "jpeg/jpeg_comment.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "io/atomic_file.h"
#include "io/file_stream.h"
#include "texts/messages.h"

namespace quillmark {
namespace {

constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kComment = 0xFE;
constexpr std::uint8_t kStartOfScan = 0xDA;

// One byte of source; reading past its end throws UserError(texts::jpegTruncated).
std::uint8_t readByte(Stream& source) {
    std::uint8_t byte = 0;
    if (source.read(std::span(&byte, 1)) != 1) throw UserError(texts::jpegTruncated);
    return byte;
}

bool isInsertionMarker(std::uint8_t marker) { return (marker & 0xF0) == 0xC0; }

// Markers without a length field: TEM and the restart markers RST0-RST7.
bool isStandaloneMarker(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

struct Segment {
    std::uint8_t marker = 0;
    bool standalone = false;  // no length field and no data
    std::uint8_t lengthHigh = 0;
    std::uint8_t lengthLow = 0;
    std::string data;
};

// Reads the start-of-image marker, then hands every marker segment to visit, up to and including
// the scan header. Returns the position just after the scan header.
template <typename Visit>
std::int64_t walkSegments(Stream& source, Visit&& visit) {
    std::uint8_t start[2] = {};
    if (source.read(start) != 2 || start[0] != kMarkerPrefix || start[1] != kStartOfImage) {
        throw UserError(texts::notAJpeg);
    }
    Segment segment;
    do {
        while (readByte(source) != kMarkerPrefix) {
        }
        segment.marker = readByte(source);
        while (segment.marker == kMarkerPrefix) segment.marker = readByte(source);
        segment.standalone = isStandaloneMarker(segment.marker);
        if (segment.standalone) {
            segment.data.clear();
            visit(std::as_const(segment));
            continue;
        }
        segment.lengthHigh = readByte(source);
        segment.lengthLow = readByte(source);
        const int dataSize = segment.lengthHigh * 256 + segment.lengthLow - 2;
        segment.data.assign(static_cast<std::size_t>(dataSize > 0 ? dataSize : 0), '\0');
        const auto bytes =
            std::span(reinterpret_cast<std::uint8_t*>(segment.data.data()), segment.data.size());
        if (source.read(bytes) != bytes.size()) throw UserError(texts::jpegTruncated);
        visit(std::as_const(segment));
    } while (segment.marker != kStartOfScan);
    return source.position();
}

void appendSegment(std::string& out, const Segment& segment) {
    out += static_cast<char>(kMarkerPrefix);
    out += static_cast<char>(segment.marker);
    if (segment.standalone) return;
    out += static_cast<char>(segment.lengthHigh);
    out += static_cast<char>(segment.lengthLow);
    out += segment.data;
}

// Opens path for reading and takes its exclusive lock, waiting while another writer holds it.
// A writer that replaced the file meanwhile is followed: the stream returned is the file that
// path names once the lock is held. File systems without locks are written unlocked.
FileStream openLocked(const std::filesystem::path& path) {
    for (;;) {
        FileStream file(path, FileStream::Mode::Read);
        int locked;
        do {
            locked = ::flock(file.descriptor(), LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            if (errno == ENOLCK || errno == EOPNOTSUPP) return file;
            throw std::system_error(errno, std::generic_category(), "Cannot lock " + path.string());
        }
        struct stat held {
        }, named{};
        if (::fstat(file.descriptor(), &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            return file;
        }
    }
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// Runs body, naming file in the JPEG errors it raises.
template <typename Body>
auto namingFile(const std::filesystem::path& file, Body&& body) {
    try {
        return body();
    } catch (const UserError& error) {
        if (!error.detail().empty()) throw;
        throw UserError(error.text(), file.string());
    }
}

}  // namespace

void JpegComment::readComment() {
    comment = namingFile(fileName, [&] {
        FileStream source(fileName, FileStream::Mode::Read);
        std::string candidate;
        canHoldComment = false;
        walkSegments(source, [&](const Segment& segment) {
            if (segment.marker == kComment) candidate = segment.data;
            if (isInsertionMarker(segment.marker)) canHoldComment = true;
        });
        return candidate;
    });
}

void JpegComment::writeCommentTo(const std::filesystem::path& dest) const {
    if (comment.size() > kMaximumCommentSize) throw UserError(texts::messageTooLong);
    namingFile(fileName, [&] {
        // The header and the rest are read through one descriptor, so that another writer's
        // replacing the file in between cannot mix two files; writers of the same file queue.
        FileStream source = sameFile(fileName, dest) ? openLocked(fileName)
                                                     : FileStream(fileName, FileStream::Mode::Read);
        std::string header;
        header += static_cast<char>(kMarkerPrefix);
        header += static_cast<char>(kStartOfImage);
        bool toWrite = !comment.empty();
        const std::int64_t remainder = walkSegments(source, [&](const Segment& segment) {
            if (toWrite && isInsertionMarker(segment.marker)) {
                const std::size_t length = comment.size() + 2;
                appendSegment(header, Segment{.marker = kComment,
                                              .lengthHigh = static_cast<std::uint8_t>(length >> 8),
                                              .lengthLow = static_cast<std::uint8_t>(length & 0xFF),
                                              .data = comment});
                toWrite = false;
            }
            if (segment.marker != kComment) appendSegment(header, segment);
        });
        if (toWrite) throw UserError(texts::jpegNoFrameHeader);

        struct stat sourceInfo {};
        if (::fstat(source.descriptor(), &sourceInfo) != 0) {
            throw std::system_error(errno, std::generic_category(),
                                    "Cannot read " + fileName.string());
        }
        AtomicFileWriter out(dest, sourceInfo.st_mode & 07777);
        out.write(header);
        out.copyFrom(source.descriptor(), remainder);
        out.commit();
    });
}

void JpegComment::writeComment() const { writeCommentTo(fileName); }

std::string readPictureComment(const std::filesystem::path& picture) {
    JpegComment jpeg;
    jpeg.fileName = picture;
    jpeg.readComment();
    return std::move(jpeg.comment);
}

}  // namespace quillmark
