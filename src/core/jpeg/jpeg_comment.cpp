#include "jpeg/jpeg_comment.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

#include "io/atomic_file.h"
#include "io/buffered_file_reader.h"
#include "texts/messages.h"

namespace quillmark {
namespace {

constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kComment = 0xFE;
constexpr std::uint8_t kStartOfScan = 0xDA;

// One byte of source; reading past its end throws UserError(texts::jpegTruncated).
std::uint8_t readByte(BufferedFileReader& source) {
    const int byte = source.next();
    if (byte < 0) throw UserError(texts::jpegTruncated);
    return static_cast<std::uint8_t>(byte);
}

bool isInsertionMarker(std::uint8_t marker) { return (marker & 0xF0) == 0xC0; }

// Markers without a length field: TEM and the restart markers RST0-RST7.
bool isStandaloneMarker(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// A marker segment as the walk meets it; its data stays in the file.
struct Segment {
    std::int64_t start = 0;      // offset of the FF just before the marker (fill bytes excluded)
    std::int64_t fillStart = 0;  // offset of the first FF, where fill bytes begin
    std::uint8_t marker = 0;
    bool standalone = false;      // no length field and no data
    std::int64_t dataOffset = 0;  // where the data starts
    std::int64_t dataSize = 0;    // length field - 2, at least 0
    std::int64_t end() const { return dataOffset + dataSize; }
};

// Reads the start-of-image marker, then hands every marker segment to visit, up to and including
// the scan header, the reader standing at the segment's data; visit may read the data, else it
// is skipped. Where a marker must stand, only a marker is taken: FF fill bytes, then the marker
// byte; anything else is no JPEG picture, refused at once rather than searched through. Returns
// the offset just after the scan header.
template <typename Visit>
std::int64_t walkSegments(BufferedFileReader& source, Visit&& visit) {
    std::uint8_t start[2] = {};
    if (source.read(start) != 2 || start[0] != kMarkerPrefix || start[1] != kStartOfImage) {
        throw UserError(texts::notAJpeg);
    }
    Segment segment;
    do {
        segment.fillStart = source.offset();
        if (readByte(source) != kMarkerPrefix) throw UserError(texts::notAJpeg);
        segment.start = segment.fillStart;
        segment.marker = readByte(source);
        while (segment.marker == kMarkerPrefix) {
            segment.start = source.offset() - 1;
            segment.marker = readByte(source);
        }
        segment.standalone = isStandaloneMarker(segment.marker);
        segment.dataSize = 0;
        if (!segment.standalone) {
            const int high = readByte(source);
            const int low = readByte(source);
            segment.dataSize = std::max(high * 256 + low - 2, 0);
        }
        segment.dataOffset = source.offset();
        visit(std::as_const(segment));
        const std::int64_t left = segment.end() - source.offset();
        if (left > 0 && source.skip(left) != left) throw UserError(texts::jpegTruncated);
    } while (segment.marker != kStartOfScan);
    return source.offset();
}

// The bytes of the comment segment holding comment.
std::string commentSegment(std::string_view comment) {
    const std::size_t length = comment.size() + 2;
    std::string out = {static_cast<char>(kMarkerPrefix), static_cast<char>(kComment),
                       static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
    out += comment;
    return out;
}

// Opens path for reading and takes its exclusive lock, waiting while another writer holds it.
// A writer that replaced the file meanwhile is followed: the stream returned is the file that
// path names once the lock is held. File systems without locks are written unlocked.
UniqueFd openLocked(const std::filesystem::path& path) {
    for (;;) {
        UniqueFd file = openForReading(path);
        int locked;
        do {
            locked = ::flock(file.get(), LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            if (errno == ENOLCK || errno == EOPNOTSUPP) return file;
            throw FileError(errno, FileAction::Lock, path);
        }
        struct stat held {
        }, named{};
        if (::fstat(file.get(), &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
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
        const UniqueFd file = openForReading(fileName);
        BufferedFileReader source(file.get(), fileName);
        std::string candidate;
        canHoldComment = false;
        walkSegments(source, [&](const Segment& segment) {
            if (isInsertionMarker(segment.marker)) canHoldComment = true;
            if (segment.marker != kComment) return;
            candidate.resize(static_cast<std::size_t>(segment.dataSize));
            const auto bytes =
                std::span(reinterpret_cast<std::uint8_t*>(candidate.data()), candidate.size());
            if (source.read(bytes) != bytes.size()) throw UserError(texts::jpegTruncated);
        });
        return candidate;
    });
}

std::uintmax_t JpegComment::writeCommentTo(const std::filesystem::path& dest) const {
    if (comment.size() > kMaximumCommentSize) throw UserError(texts::messageTooLong);
    return namingFile(fileName, [&] {
        // The header and the rest are read through one descriptor, so that another writer's
        // replacing the file in between cannot mix two files; writers of the same file queue.
        const UniqueFd file =
            sameFile(fileName, dest) ? openLocked(fileName) : openForReading(fileName);
        struct stat sourceInfo {};
        if (::fstat(file.get(), &sourceInfo) != 0) {
            throw FileError(errno, FileAction::Read, fileName);
        }
        BufferedFileReader source(file.get(), fileName);
        AtomicFileWriter out(dest, sourceInfo.st_mode & 07777);

        // The kept bytes are copied from the source in runs, in the kernel where it can: a run
        // ends where something is dropped (a comment segment, fill bytes) or inserted.
        std::uintmax_t written = 2;
        std::int64_t runStart = 0;
        const auto copyRun = [&](std::int64_t runEnd) {
            if (runEnd > runStart) {
                out.copyRange(file.get(), runStart, runEnd - runStart);
                written += static_cast<std::uintmax_t>(runEnd - runStart);
            }
        };
        out.write(std::string_view("\xFF\xD8", 2));
        runStart = 2;
        bool toWrite = !comment.empty();
        const std::int64_t remainder = walkSegments(source, [&](const Segment& segment) {
            const bool insert = toWrite && isInsertionMarker(segment.marker);
            if (insert || segment.marker == kComment || segment.start != segment.fillStart) {
                copyRun(segment.fillStart);
                runStart = segment.start;
            }
            if (insert) {
                const std::string inserted = commentSegment(comment);
                out.write(inserted);
                written += inserted.size();
                toWrite = false;
            }
            if (segment.marker == kComment) runStart = segment.end();
        });
        if (toWrite) throw UserError(texts::jpegNoFrameHeader);
        // Everything after the scan header goes with the last run, to the end of the file.
        copyRun(std::max(remainder, static_cast<std::int64_t>(sourceInfo.st_size)));
        out.commit();
        return written;
    });
}

std::uintmax_t JpegComment::writeComment() const { return writeCommentTo(fileName); }

std::string readPictureComment(const std::filesystem::path& picture) {
    JpegComment jpeg;
    jpeg.fileName = picture;
    jpeg.readComment();
    return std::move(jpeg.comment);
}

}  // namespace quillmark
