/*
 * Converts between a key file's plain text and its stored form, which is upper-case hexadecimal
 * text of a one-stream archive enciphered under kKeyFileKey, and reads and writes such files
 * within fixed size bounds. saveKeyFile encodes the text, checks that it could be read back, and
 * only then writes it atomically. loadKeyFile reads the stored text through the path overload of
 * readKeyFileText, which opens the file, checks its type and hands the descriptor to the bounded
 * descriptor reader, and then decodes it. splitKeyLines and joinKeyLines move between the plain
 * text and its CR LF lines.
 */
#include "keys/key_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "archive/single_stream.h"
#include "io/atomic_file.h"
#include "io/corrupt_file_error.h"
#include "io/hex_text.h"

namespace quillmark {
namespace {

// Encoding and decoding name the same stream; loading looks this name up, so changing it makes
// every existing key file fail to decode.
constexpr std::string_view kStreamName = "MEMO1";

}  // namespace

std::string encodeKeyText(std::string_view plain) {
    return encodeHex(saveSingleStream(kStreamName, plain, kKeyFileKey).data());
}

std::optional<std::string> decodeKeyText(std::string_view keyText) {
    const auto bytes = decodeWholeHex(keyText);
    // A text that decodes to no bytes is rejected before any archive is loaded.
    if (!bytes || bytes->empty()) return std::nullopt;
    std::string plain;
    try {
        // Only CorruptFileError is turned into nothing; any other exception from loading
        // propagates to the caller.
        plain = loadSingleStream(*bytes, kStreamName, kKeyFileKey, kKeyFileExpandedLimit);
    } catch (const CorruptFileError&) {
        return std::nullopt;
    }
    // find returns npos when there is no zero byte, and min then keeps the whole text; "ab\0cd"
    // finds 2 and keeps "ab".
    plain.resize(std::min(plain.size(), plain.find('\0')));
    return plain;
}

bool isReadableKeyFile(std::string_view plain, std::string_view keyText) {
    return plain.size() <= kLongestKeyFilePlainText &&
           static_cast<std::int64_t>(keyText.size()) <= kMaximumKeyFileSize;
}

void saveKeyFile(const std::filesystem::path& path, std::string_view plain) {
    const std::string text = encodeKeyText(plain);
    // The check runs before the writer is created, so an unreadable result leaves the existing
    // file untouched.
    if (!isReadableKeyFile(plain, text)) {
        throw std::length_error("A key file of this size could not be read back: " + path.string());
    }
    AtomicFileWriter file(path);
    file.write(text);
    file.commit();
}

std::optional<std::string> readKeyFileText(int fd, const std::string& name) {
    std::string text;
    std::array<char, 65536> buffer;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        // A read interrupted by a signal is retried rather than reported.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw std::system_error(errno, std::generic_category(), "Cannot read " + name);
        if (got == 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(got));
        // Checked after each append, so reading stops with nothing once more than
        // kMaximumKeyFileSize bytes have arrived, at most one buffer past the limit.
        if (static_cast<std::int64_t>(text.size()) > kMaximumKeyFileSize) return std::nullopt;
    }
    return text;
}

std::optional<std::string> readKeyFileText(const std::filesystem::path& path,
                                           KeyFileSource source) {
    // A named pipe opened without O_NONBLOCK waits for a writer: only where one is expected.
    const int flags = source == KeyFileSource::RegularFile ? O_NONBLOCK : 0;
    // O_NONBLOCK is set for RegularFile, so a named pipe at that path opens at once and is
    // rejected by the type check below.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags));
    if (!fd)
        throw std::system_error(errno, std::generic_category(), "Cannot open " + path.string());
    struct stat info {};
    // The checks use fstat on the opened descriptor, so they apply to the file that is actually
    // read, not to whatever the path names later.
    if (::fstat(fd.get(), &info) != 0) {
        throw std::system_error(errno, std::generic_category(), "Cannot read " + path.string());
    }
    if (S_ISDIR(info.st_mode)) {
        throw std::system_error(EISDIR, std::generic_category(), "Cannot read " + path.string());
    }
    if (S_ISREG(info.st_mode)) {
        // A regular file's stated size allows an early refusal; streams have no size, so the
        // descriptor reader's running bound covers them.
        if (info.st_size > kMaximumKeyFileSize) return std::nullopt;
    } else if (source == KeyFileSource::RegularFile) {
        throw std::system_error(EINVAL, std::generic_category(), "Not a file: " + path.string());
    }
    // Regular files are still read with the running bound, because a file can grow after fstat.
    return readKeyFileText(fd.get(), path.string());
}

std::optional<std::string> loadKeyFile(const std::filesystem::path& path) {
    const auto text = readKeyFileText(path);
    return text ? decodeKeyText(*text) : std::nullopt;
}

std::vector<std::string> splitKeyLines(std::string_view plain) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < plain.size()) {
        const std::size_t end = plain.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(plain.substr(start));
            break;
        }
        lines.emplace_back(plain.substr(start, end - start));
        // CR LF is skipped as a single break, and a lone CR or LF as one; in "a\r\nb" end is 1,
        // plain[2] is '\n', start becomes 3, and the next line is "b". A break at the very end
        // leaves start equal to the size, which ends the loop.
        start =
            end + (plain[end] == '\r' && end + 1 < plain.size() && plain[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::string joinKeyLines(const std::vector<std::string>& lines) {
    std::string text;
    // Every line, the last included, gets CR LF, so joining the lines of "a" gives "a\r\n".
    for (const std::string& line : lines) text.append(line).append("\r\n");
    return text;
}

}  // namespace quillmark
