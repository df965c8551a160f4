#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/memory_stream.h"

namespace quillmark {

// Byte layout: docs/formats.md, section 3.

// What a load may expand a compressed body to, by what the reader can use; a larger stored
// length is refused (CorruptFileError) before anything is allocated for it. A message holds at
// most 30 000 characters, so its archive needs far less than kMessageExpandedLimit; a key file
// or a store of thousands of public keys stays far below kKeyFileExpandedLimit.
inline constexpr std::int64_t kMessageExpandedLimit = 256 << 10;
inline constexpr std::int64_t kKeyFileExpandedLimit = 16 << 20;

// How StreamArchive::save writes the body.
struct ArchiveSaveOptions {
    // LZH-compress the body.
    bool compress = true;
    // Encipher the body under this key (Blowfish, see encryptStream); an empty key leaves it
    // unenciphered. The key is read during the call only.
    std::string_view key;
};

// What StreamArchive::load found in the flag bytes of the archive it read.
struct ArchiveFormat {
    bool compressed = false;
    bool enciphered = false;

    friend bool operator==(const ArchiveFormat&, const ArchiveFormat&) = default;
};

// A set of named in-memory streams, serialised as one byte stream:
//   flag byte  '&' (0x26) when the body is LZH-compressed, else ' '
//   flag byte  '*' (0x2A) when the body is Blowfish-enciphered, else ' '
//   body       plain body, compressed (lzhCompress) and then enciphered (encryptStream)
// The plain body: the check bytes 01..08, a 32-bit entry count, then per entry a 16-bit name
// length, the name's bytes, a 32-bit data length and the data (integers little-endian).
// A damaged archive or a wrong key throws CorruptFileError ("File is corrupt.").
//
// Names are kept in ascending order without regard to case (compareStreamNames); one entry
// per name. The archive holds its streams only: the key and the flags are given to each save
// and load.
class StreamArchive {
public:
    StreamArchive() = default;
    StreamArchive(const StreamArchive&) = delete;
    StreamArchive& operator=(const StreamArchive&) = delete;

    // Copies the whole of source (from its start) under name; an entry with an equal name keeps
    // its name and takes the new data. An empty name or no source does nothing; a name longer
    // than 65 535 bytes throws std::length_error.
    void addStream(std::string_view name, Stream* source);
    // Writes the data of the entry named name at dest's position, then rewinds dest to 0 (also
    // when no entry has that name). An empty name or no dest does nothing.
    void copyStreamTo(std::string_view name, Stream* dest) const;
    // Drops the entry named name, if any.
    void removeStream(std::string_view name);
    void clearStreams() noexcept;
    // The held names, in order.
    std::vector<std::string> streamNames() const;

    // Writes the serialised archive at dest's position; nothing is written when it fails.
    // Throws std::length_error when an entry or the entry count exceeds 32 bits, and
    // std::invalid_argument for a non-empty key whose length is a multiple of 256
    // (see encryptStream).
    void save(Stream& dest, const ArchiveSaveOptions& options = {}) const;
    // Writes the plain body only, at dest's position. Throws std::length_error as save does.
    void savePlainBody(Stream& dest) const;
    // Reads a serialised archive from the start of source, deciphering it under key when it is
    // enciphered, and returns its flags. On success the held set is replaced; on failure
    // (CorruptFileError) see loadPlainBody for the held set. A compressed body that would expand
    // beyond expandedLimit bytes is corrupt, and so is an enciphered one under an empty key.
    // Running out of memory throws std::bad_alloc, never CorruptFileError.
    ArchiveFormat load(Stream& source, std::string_view key,
                       std::int64_t expandedLimit = kKeyFileExpandedLimit);
    // Reads a plain body from the start of source. Until the check bytes have matched the held
    // set is untouched; after that it is replaced as a whole, and emptied when the rest of the
    // body is damaged (CorruptFileError), never left half loaded.
    void loadPlainBody(Stream& source);

private:
    struct Entry {
        std::string name;
        MemoryStream data;
    };
    using EntryList = std::vector<Entry>;

    static EntryList readEntries(Stream& source);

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
