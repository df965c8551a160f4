#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "io/memory_stream.h"

namespace quillmark {

// What a load may expand a compressed body to, by what the reader can use; a larger stored
// length is refused (CorruptFileError) before anything is allocated for it. A message holds at most
// 30 000 characters, so its archive needs far less than kMessageExpandedLimit; a key file or a
// store of thousands of public keys stays far below kKeyFileExpandedLimit.
inline constexpr std::int64_t kMessageExpandedLimit = 256 << 10;
inline constexpr std::int64_t kKeyFileExpandedLimit = 16 << 20;

// A set of named in-memory streams, serialised as one byte stream:
//   flag byte  '&' (0x26) when the body is LZH-compressed, else ' '
//   flag byte  '*' (0x2A) when the body is Blowfish-enciphered, else ' '
//   body       plain body, compressed (lzhCompress) and then enciphered (encryptStream)
// The plain body: the check bytes 01..08, a 32-bit entry count, then per entry a 16-bit name
// length, the name's bytes, a 32-bit data length and the data (integers little-endian).
// A damaged archive or a wrong key raises CorruptFileError ("File is corrupt.").
//
// Names are kept in ascending order without regard to case (compareStreamNames); one entry
// per name.
class THKStreams {
public:
    using TOnAskForKey = std::function<std::string(THKStreams& sender)>;
    using TNotifyEvent = std::function<void(THKStreams& sender)>;

    // Compress the body on save.
    bool Compressed = true;
    // Encipher the body on save (only when Key is not empty).
    bool Encrypted = false;
    // The key for enciphering and, unless OnAskForKey is set, for deciphering.
    std::string Key;
    // Asked for the key when an enciphered archive is loaded.
    TOnAskForKey OnAskForKey;
    // Called just before CorruptFileError is raised.
    TNotifyEvent OnCorrupt;

    THKStreams() = default;
    THKStreams(const THKStreams&) = delete;
    THKStreams& operator=(const THKStreams&) = delete;

    // Copies the whole of source (from its start) under name; an entry with an equal name keeps
    // its name and takes the new data. An empty name or no source does nothing; a name longer
    // than 65 535 bytes throws std::length_error.
    void AddStream(std::string_view name, Stream* source);
    // Writes the entry's data at dest's position, then rewinds dest to 0 (also when no entry
    // has that name). An empty name or no dest does nothing.
    void GetStream(std::string_view name, Stream* dest) const;
    void RemoveStream(std::string_view name);
    void ClearStreams() noexcept;
    // The held names, in order.
    std::vector<std::string> StreamNames() const;

    // Writes the serialised archive at dest's position; nothing is written when it fails.
    void SaveToStream(Stream& dest) const;
    // Writes the plain body only.
    void SaveToStreamNor(Stream& dest) const;
    // Reads a serialised archive from the start of source. On success the held set is replaced
    // and Key, Compressed and Encrypted take the archive's; on failure (CorruptFileError) Key and
    // the flags are unchanged, see LoadFromStreamNor for the held set. A compressed body that
    // would expand beyond expandedLimit bytes is corrupt. Running out of memory throws
    // std::bad_alloc, never CorruptFileError.
    void LoadFromStream(Stream& source, std::int64_t expandedLimit = kKeyFileExpandedLimit);
    // Reads a plain body from the start of source. Until the check bytes have matched the held
    // set is untouched; after that it is replaced as a whole, and emptied when the rest of the
    // body is damaged, never left half loaded.
    void LoadFromStreamNor(Stream& source);
    // Replaces the file atomically (written beside it, then renamed over it).
    void SaveToFile(const std::filesystem::path& path) const;
    void LoadFromFile(const std::filesystem::path& path,
                      std::int64_t expandedLimit = kKeyFileExpandedLimit);

    // A name as its 16-bit length and its bytes; longer than 65 535 bytes throws std::length_error.
    static void WriteStr(std::string_view text, Stream& dest);
    // Reads a name written by WriteStr; a short stream is corrupt (FoundCorrupt).
    std::string ReadStr(Stream& source);
    // Seeks to 0 and compares the first 8 bytes with the check bytes; true, or FoundCorrupt.
    bool CheckGood(Stream& stream);
    // OnCorrupt, then CorruptFileError("File is corrupt.").
    [[noreturn]] void FoundCorrupt();

private:
    struct Entry {
        std::string name;
        MemoryStream data;
    };
    using EntryList = std::vector<Entry>;

    EntryList readEntries(Stream& source);
    std::int32_t readInt32(Stream& source);

    EntryList entries_;
};

// Orders stream names without regard to case: < 0, 0 or > 0. Bytes are Windows-1252; the ASCII
// letters and the Latin letters that have both cases in that code page fold to lower case
// (A-Z, À-Þ except ×, and Š Œ Ž Ÿ), then the folded bytes compare as unsigned numbers.
// Names that differ only in the case of these letters are equal. The order is a simple,
// deterministic one rather than a locale's collation (which places accented letters beside
// their base letters); only the order in which entries are written depends on it.
int compareStreamNames(std::string_view a, std::string_view b) noexcept;

}  // namespace quillmark
