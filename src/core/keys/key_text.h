#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/stream_archive.h"

namespace quillmark {

// Byte layout: docs/formats.md, section 5.2.

// The key file encoding, the text form of Key.skey, Key.pkey, exported public keys and the
// public key store: the plain text (Windows-1252, CR LF) as the only stream "MEMO1" of an
// archive, compressed and enciphered under kKeyFileKey, written as upper-case hexadecimal text
// with no line end. Each call works on an archive of its own.

inline constexpr std::string_view kKeyFileKey = "%kWeR #pQ&Z?";
// The longest key file read: more text than the expanded limit can come from.
inline constexpr std::int64_t kMaximumKeyFileSize =
    2 * (kKeyFileExpandedLimit + kKeyFileExpandedLimit / 4);
// The longest plain text written: its archive (the text with the check bytes and the stream's
// header around it) stays within what decodeKeyText expands.
inline constexpr std::size_t kLongestKeyFilePlainText = kKeyFileExpandedLimit - 64;

// The key file text of plain (Windows-1252, CR LF) as described above.
std::string encodeKeyText(std::string_view plain);

// The plain text of a key file's text, up to its first zero byte; nothing when the text is
// empty, is not hexadecimal (a lone last digit stands for a byte of its value), does not load
// as an archive under kKeyFileKey, or would expand beyond kKeyFileExpandedLimit.
std::optional<std::string> decodeKeyText(std::string_view keyText);

// True when decodeKeyText reads the key file text made of plain back: plain is at most
// kLongestKeyFilePlainText long and its text at most kMaximumKeyFileSize.
bool isReadableKeyFile(std::string_view plain, std::string_view keyText);

// Writes encodeKeyText(plain) as the file's whole content, replaced atomically. Throws
// std::length_error, writing nothing, when the result would not be readable (isReadableKeyFile).
void saveKeyFile(const std::filesystem::path& path, std::string_view plain);

// What a key file read by path may be.
enum class KeyFileSource {
    // A regular file only: anything else (a named pipe, a device, a folder) throws
    // std::system_error (EINVAL, EISDIR) at once, without waiting on it.
    RegularFile,
    // A named pipe, a pipe (/dev/fd/N) or a device too, read to its end.
    AnyStream,
};
// The text of a key file as stored; nothing when it is larger than kMaximumKeyFileSize (reading
// stops there). Throws std::system_error naming the file when it cannot be read (code
// std::errc::no_such_file_or_directory when it is missing).
std::optional<std::string> readKeyFileText(const std::filesystem::path& path,
                                           KeyFileSource source = KeyFileSource::RegularFile);
// The same from an open descriptor (standard input, say), read to its end; name is for errors.
std::optional<std::string> readKeyFileText(int fd, const std::string& name);
// The plain text of a key file; nothing when it does not decode (a file larger than
// kMaximumKeyFileSize included). Throws as readKeyFileText.
std::optional<std::string> loadKeyFile(const std::filesystem::path& path);

// The lines of a plain text, as a list of lines reads it: broken at CR LF, a lone CR or a lone
// LF; a line break at the very end starts no further line ("" has no line, "\r\n" one empty one).
std::vector<std::string> splitKeyLines(std::string_view plain);
// Each line followed by CR LF.
std::string joinKeyLines(const std::vector<std::string>& lines);

}  // namespace quillmark
