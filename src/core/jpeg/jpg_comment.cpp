/*
 * Reads and replaces the comment segment of a JPEG file by walking its marker segments from the
 * start-of-image marker to the scan header. walkSegments reads each segment, data included, into
 * one reused Segment and hands it to a visitor. ReadComment keeps the last comment's data, while
 * WriteCommentTo rebuilds the header in memory without the old comments and with the new one. The
 * source is then closed and the file reopened so AtomicFileWriter writes that header and what
 * follows the scan header.
 */
#include "jpeg/jpg_comment.h"

#include <string_view>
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

bool isInsertionMarker(std::uint8_t marker) { return (marker & 0xF0) == 0xC0; }

struct Segment {
    std::uint8_t marker = 0;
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
        throw EUserError(MessageId::NotAJpeg);
    }
    Segment segment;
    do {
        // Bytes before the next FF are passed over, and repeated FFs before the marker byte are
        // fill; getbyte throws JpegTruncated at end of file, so the search cannot run past it.
        while (TJPGComment::getbyte(source) != kMarkerPrefix) {
        }
        segment.marker = TJPGComment::getbyte(source);
        while (segment.marker == kMarkerPrefix) segment.marker = TJPGComment::getbyte(source);
        segment.lengthHigh = TJPGComment::getbyte(source);
        segment.lengthLow = TJPGComment::getbyte(source);
        // The length field counts its own two bytes, and a field below 2 means no data. Example:
        // 00 10 gives 14 data bytes.
        const int dataSize = segment.lengthHigh * 256 + segment.lengthLow - 2;
        segment.data.assign(static_cast<std::size_t>(dataSize > 0 ? dataSize : 0), '\0');
        const auto bytes = std::span(reinterpret_cast<std::uint8_t*>(segment.data.data()),
                                     segment.data.size());
        if (source.read(bytes) != bytes.size()) throw EUserError(MessageId::JpegTruncated);
        visit(std::as_const(segment));
    } while (segment.marker != kStartOfScan);
    return source.position();
}

void appendSegment(std::string& out, std::uint8_t marker, std::uint8_t high, std::uint8_t low,
                   std::string_view data) {
    out += static_cast<char>(kMarkerPrefix);
    out += static_cast<char>(marker);
    out += static_cast<char>(high);
    out += static_cast<char>(low);
    out += data;
}

// Runs body, naming file in the JPEG errors it raises.
template <typename Body>
auto namingFile(const std::filesystem::path& file, Body&& body) {
    try {
        return body();
    } catch (const EUserError& error) {
        // An error that already carries a detail is passed on unchanged.
        if (!error.detail().empty()) throw;
        throw EUserError(error.id(), file.string());
    }
}

}  // namespace

std::uint8_t TJPGComment::getbyte(Stream& file) {
    std::uint8_t byte = 0;
    if (file.read(std::span(&byte, 1)) != 1) throw EUserError(MessageId::JpegTruncated);
    return byte;
}

void TJPGComment::ReadComment() {
    Comment = namingFile(FileName, [&] {
        FileStream source(FileName, FileStream::Mode::Read);
        std::string candidate;
        walkSegments(source, [&](const Segment& segment) {
            // Each comment segment overwrites candidate, so the last one wins.
            if (segment.marker == kComment) candidate = segment.data;
        });
        return candidate;
    });
}

void TJPGComment::WriteCommentTo(const std::filesystem::path& dest) const {
    if (Comment.size() > kMaximumCommentSize) throw EUserError(MessageId::MessageTooLong);
    namingFile(FileName, [&] {
        FileStream source(FileName, FileStream::Mode::Read);
        std::string header;
        header += static_cast<char>(kMarkerPrefix);
        header += static_cast<char>(kStartOfImage);
        bool toWrite = !Comment.empty();
        const std::int64_t remainder = walkSegments(source, [&](const Segment& segment) {
            // The new comment goes in once, before the first C0–CF segment; its length field is
            // Comment.size() + 2, so a 5-byte comment gets 00 07.
            if (toWrite && isInsertionMarker(segment.marker)) {
                const std::size_t length = Comment.size() + 2;
                appendSegment(header, kComment, static_cast<std::uint8_t>(length >> 8),
                              static_cast<std::uint8_t>(length & 0xFF), Comment);
                toWrite = false;
            }
            // Old comment segments are left out; every other segment is rewritten with its
            // original length bytes.
            if (segment.marker != kComment) {
                appendSegment(header, segment.marker, segment.lengthHigh, segment.lengthLow,
                              segment.data);
            }
        });
        // Thrown before dest is opened, so dest stays as it was.
        if (toWrite) throw EUserError(MessageId::JpegNoFrameHeader);
        source.close();

        const UniqueFd rest = openForReading(FileName);
        AtomicFileWriter out(dest);
        out.write(header);
        out.copyFrom(rest.get(), remainder);
        out.commit();
    });
}

void TJPGComment::WriteComment() const { WriteCommentTo(FileName); }

}  // namespace quillmark
