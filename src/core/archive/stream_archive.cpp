/*
 * Keeps a set of named in-memory streams, sorted without regard to case, and turns it into flagged
 * archive bytes and back. Saving writes the plain body into memory, optionally compresses and
 * enciphers it, and only then writes two flag bytes and the body to the destination. Loading reads
 * the flags, limits the body's size, deciphers, expands, then checks the eight check bytes before
 * replacing the held entries. The entries_ vector is the shared state: every lookup, insert and
 * load keeps it ordered by compareStreamNames with one entry per name.
 */
#include "archive/stream_archive.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <new>
#include <stdexcept>

#include "cipher/blowfish_stream.h"
#include "io/corrupt_file_error.h"
#include "lzh/lzh.h"

namespace quillmark {

namespace {

// Both tables are indexed by a bool, so [false] is the unset byte and [true] the set one; load
// treats any byte but the set one as unset.
constexpr std::uint8_t kCompressedByte[2] = {0x20, 0x26};  // ' ', '&'
constexpr std::uint8_t kEncryptedByte[2] = {0x20, 0x2A};   // ' ', '*'
constexpr std::array<std::uint8_t, 8> kGoodbytes = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::size_t kLongestName = 0xFFFF;

std::uint8_t foldCase(std::uint8_t c) noexcept {
    if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(c + 0x20);
    // Adding 0x20 maps À-Þ onto à-þ; × (0xD7) is skipped because 0xF7 is ÷, not its lower case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<std::uint8_t>(c + 0x20);  // À-Þ
    switch (c) {
    // In Windows-1252 these upper-case letters sit outside the À-Þ run, so each is mapped to its
    // lower-case byte one by one.
    case 0x8A: return 0x9A;  // Š
    case 0x8C: return 0x9C;  // Œ
    case 0x8E: return 0x9E;  // Ž
    case 0x9F: return 0xFF;  // Ÿ
    default: return c;
    }
}

bool nameLess(std::string_view a, std::string_view b) noexcept {
    return compareStreamNames(a, b) < 0;
}

// The first entry whose name is not below name.
template <typename Entries>
auto lowerBound(Entries& entries, std::string_view name) {
    // std::lower_bound is valid here only because entries_ is kept sorted by nameLess; the lambda
    // compares an entry with the searched name.
    return std::lower_bound(
        entries.begin(), entries.end(), name,
        [](const auto& entry, std::string_view n) { return nameLess(entry.name, n); });
}

// The entry named name, or end.
template <typename Entries>
auto findEntry(Entries& entries, std::string_view name) {
    const auto at = lowerBound(entries, name);
    // lower_bound gives the first entry not below name, which is a match only when the two compare
    // equal; otherwise name is absent.
    return at != entries.end() && compareStreamNames(at->name, name) == 0 ? at : entries.end();
}

void writeInt32(Stream& dest, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    // Little-endian: 0x01020304 is written as the bytes 04 03 02 01.
    const std::array<std::uint8_t, 4> bytes = {
        static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
        static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    dest.write(bytes);
}

std::int64_t remaining(const Stream& source) { return source.size() - source.position(); }

[[noreturn]] void throwCorrupt() { throw CorruptFileError("File is corrupt."); }

// A name as its 16-bit length and its bytes; longer than 65 535 bytes throws std::length_error.
void writeName(std::string_view text, Stream& dest) {
    if (text.size() > kLongestName) throw std::length_error("Stream name longer than 65535 bytes");
    const auto length = static_cast<std::uint16_t>(text.size());
    const std::array<std::uint8_t, 2> bytes = {static_cast<std::uint8_t>(length),
                                               static_cast<std::uint8_t>(length >> 8)};
    dest.write(bytes);
    dest.write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Reads a name written by writeName; a short stream is corrupt.
std::string readName(Stream& source) {
    std::array<std::uint8_t, 2> bytes;
    if (source.read(bytes) != bytes.size()) throwCorrupt();
    // The little-endian length is checked against the bytes left before the string is allocated,
    // so a damaged length of up to 65 535 fails without a large allocation.
    const std::size_t length = bytes[0] | bytes[1] << 8;
    if (static_cast<std::int64_t>(length) > remaining(source)) throwCorrupt();
    std::string text(length, '\0');
    if (source.read({reinterpret_cast<std::uint8_t*>(text.data()), length}) != length)
        throwCorrupt();
    return text;
}

std::int32_t readInt32(Stream& source) {
    std::array<std::uint8_t, 4> bytes;
    if (source.read(bytes) != bytes.size()) throwCorrupt();
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

// Reads the first 8 bytes of stream (from its start); anything but the check bytes is corrupt.
void checkGoodBytes(Stream& stream) {
    stream.seek(0);
    std::array<std::uint8_t, kGoodbytes.size()> bytes{};
    const std::size_t got = stream.read(bytes);
    // A body shorter than eight bytes fails through the short read; any differing byte fails
    // through the comparison.
    if (got != bytes.size() || bytes != kGoodbytes) throwCorrupt();
}

}  // namespace

int compareStreamNames(std::string_view a, std::string_view b) noexcept {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int x = foldCase(static_cast<std::uint8_t>(a[i]));
        const int y = foldCase(static_cast<std::uint8_t>(b[i]));
        // The folded bytes decide: "B" (0x42 folds to 0x62) against "a" (0x61) gives 1.
        if (x != y) return x - y;
    }
    // When one name is a prefix of the other, the shorter sorts first: "ab" before "abc".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

void StreamArchive::addStream(std::string_view name, Stream* source) {
    if (name.empty() || !source) return;
    if (name.size() > kLongestName) throw std::length_error("Stream name longer than 65535 bytes");
    MemoryStream copy;
    // Seeking to 0 first copies the whole source whatever its current position.
    source->seek(0);
    copy.copyFrom(*source);

    const auto at = lowerBound(entries_, name);
    // An equal name keeps the held spelling: adding "MSG" over "Msg" leaves the name "Msg" with
    // the new data.
    if (at != entries_.end() && compareStreamNames(at->name, name) == 0)
        at->data = std::move(copy);
    else
        entries_.insert(at, Entry{std::string(name), std::move(copy)});
}

void StreamArchive::copyStreamTo(std::string_view name, Stream* dest) const {
    if (name.empty() || !dest) return;
    if (const auto at = findEntry(entries_, name); at != entries_.end())
        dest->write(at->data.data());
    // dest is rewound even when nothing was written, so the caller reads from 0 in both cases.
    dest->seek(0);
}

void StreamArchive::removeStream(std::string_view name) {
    if (name.empty()) return;
    if (const auto at = findEntry(entries_, name); at != entries_.end()) entries_.erase(at);
}

void StreamArchive::clearStreams() noexcept { entries_.clear(); }

std::vector<std::string> StreamArchive::streamNames() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& entry : entries_) names.push_back(entry.name);
    return names;
}

void StreamArchive::savePlainBody(Stream& dest) const {
    constexpr auto kLargest = std::numeric_limits<std::int32_t>::max();
    // The count is checked before anything is written. An oversized entry is only found inside the
    // loop, after earlier entries are already in dest.
    if (entries_.size() > static_cast<std::size_t>(kLargest))
        throw std::length_error("Too many streams for an archive");
    dest.write(kGoodbytes);
    writeInt32(dest, static_cast<std::int32_t>(entries_.size()));
    for (const auto& entry : entries_) {
        if (entry.data.size() > kLargest)
            throw std::length_error("Stream \"" + entry.name + "\" is too large for an archive");
        writeName(entry.name, dest);
        writeInt32(dest, static_cast<std::int32_t>(entry.data.size()));
        dest.write(entry.data.data());
    }
}

void StreamArchive::save(Stream& dest, const ArchiveSaveOptions& options) const {
    // The body is built in memory streams, so any throw during building, compressing or
    // enciphering leaves dest untouched.
    MemoryStream plain;
    savePlainBody(plain);
    plain.seek(0);

    MemoryStream body;
    if (options.compress)
        lzhCompress(plain, body);
    else
        body = std::move(plain);
    const bool encipher = !options.key.empty();
    if (encipher) encryptStream(body, options.key);

    // For example, compressed and enciphered gives "&*", and uncompressed with an empty key gives
    // two spaces.
    const std::array<std::uint8_t, 2> flags = {kCompressedByte[options.compress],
                                               kEncryptedByte[encipher]};
    dest.write(flags);
    dest.write(body.data());
}

ArchiveFormat StreamArchive::load(Stream& source, std::string_view key,
                                  std::int64_t expandedLimit) {
    // A step that fails on the data makes the archive corrupt; memory running out does not.
    const auto corruptOnFailure = [](auto&& step) {
        try {
            step();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            throwCorrupt();
        }
    };
    source.seek(0);
    const std::int64_t size = source.size();
    // Both flag bytes must be present; anything shorter is corrupt.
    if (size < 2) throwCorrupt();
    std::array<std::uint8_t, 2> flags;
    source.readExact(flags);
    const ArchiveFormat format{.compressed = flags[0] == kCompressedByte[true],
                               .enciphered = flags[1] == kEncryptedByte[true]};
    // A body much larger than what it may stand for is refused before it is copied: compressed
    // data takes well under two bytes a byte, enciphering adds a trailer of at most 9 bytes.
    const std::int64_t bodyLimit = format.compressed ? 2 * expandedLimit + 1024 : expandedLimit + 9;
    // With kKeyFileExpandedLimit (16 777 216), a compressed body may be at most 33 555 456 bytes
    // and an uncompressed one 16 777 225.
    if (size - 2 > bodyLimit) throwCorrupt();
    MemoryStream body;
    body.copyFrom(source, size - 2);
    body.seek(0);

    // The body is deciphered before it is expanded, the reverse of save's order.
    if (format.enciphered) corruptOnFailure([&] { decryptStream(body, key); });

    MemoryStream plain;
    if (format.compressed) {
        body.seek(0);
        corruptOnFailure([&] { lzhExpand(body, plain, expandedLimit); });
    } else {
        // An uncompressed body is its own plain body, so the expansion limit applies to its size
        // directly.
        if (body.size() > expandedLimit) throwCorrupt();
        plain = std::move(body);
    }
    loadPlainBody(plain);
    return format;
}

void StreamArchive::loadPlainBody(Stream& source) {
    checkGoodBytes(source);
    // The order matters: the check bytes must match before anything is cleared, and clearing
    // before readEntries leaves the set empty, not half loaded, when reading throws.
    clearStreams();
    entries_ = readEntries(source);
}

StreamArchive::EntryList StreamArchive::readEntries(Stream& source) {
    source.seek(kGoodbytes.size());
    const std::int32_t count = readInt32(source);
    if (count < 0) throwCorrupt();

    // Every entry takes at least 6 bytes, so a count beyond the bytes present fails on reading
    // rather than on reserving.
    EntryList entries;
    for (std::int32_t i = 0; i < count; ++i) {
        std::string name = readName(source);
        const std::int32_t size = readInt32(source);
        // A negative or overlong data length is corrupt before any copy is made.
        if (size < 0 || size > remaining(source)) throwCorrupt();
        MemoryStream data;
        if (size > 0) data.copyFrom(source, size);
        entries.push_back(Entry{std::move(name), std::move(data)});
    }

    // Sort, then keep one entry per name: the first name met with the last data met.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return nameLess(a.name, b.name); });
    EntryList unique;
    for (auto& entry : entries) {
        if (!unique.empty() && compareStreamNames(unique.back().name, entry.name) == 0)
            unique.back().data = std::move(entry.data);
        else
            unique.push_back(std::move(entry));
    }
    return unique;
}

}  // namespace quillmark
