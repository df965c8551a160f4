#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "io/stream.h"

namespace quillmark {

// Sha1: SHA-1 (FIPS 180-1); Sha0: the earlier SHA (FIPS 180, "SHA-0"), whose message schedule
// lacks the one-bit rotation.
enum class ShaVariant : std::uint8_t { Sha1 = 0, Sha0 = 1 };

constexpr std::size_t shaBlockSize = 64;
constexpr std::size_t shaDigestSize = 20;

// The compression function: folds one 64-byte block into the chaining value state. SHA-1 uses
// the processor's SHA instructions when it has them.
void shaCompress(std::span<std::uint32_t, 5> state,
                 std::span<const std::uint8_t, shaBlockSize> block, ShaVariant type);
// The same in plain C++ on every processor.
void shaCompressPortable(std::span<std::uint32_t, 5> state,
                         std::span<const std::uint8_t, shaBlockSize> block, ShaVariant type);

// Incremental SHA-1 / SHA-0 hasher. Drive it with init, any number of update / hash* calls,
// finish, then read the digest. After finish the working state is zero; the digest stays until the
// next finish. A new instance is all zero (its digest too) and has not been initialised.
class ShaHasher {
public:
    using Digest = std::array<std::uint8_t, shaDigestSize>;

    explicit ShaHasher(ShaVariant type = ShaVariant::Sha1) : variant_(type) {}
    // Wipes the working state.
    ~ShaHasher();
    ShaHasher(const ShaHasher&) = default;
    ShaHasher& operator=(const ShaHasher&) = default;

    ShaVariant variant() const { return variant_; }
    void setVariant(ShaVariant type) { variant_ = type; }

    // Starts a new message; the last digest is kept.
    void init();
    // Feeds bytes; hashByte and hashBuffer do the same.
    void update(std::span<const std::uint8_t> bytes);
    void hashByte(std::uint8_t byte);
    void hashBuffer(std::span<const std::uint8_t> bytes);
    // Feeds the text's bytes in pieces of at most 2048 bytes.
    void hashString(std::string_view text);
    // Feeds the whole file. Throws std::system_error naming the file when it cannot be opened or
    // read.
    void hashFile(const std::filesystem::path& path);
    // Feeds the stream from its current position to its end. Any failure while reading throws
    // std::runtime_error("Invalid Stream Object") with the cause nested.
    void hashStream(Stream& stream);
    // Pads, writes the digest and wipes the working state.
    void finish();

    // The digest as 40 upper-case hexadecimal digits.
    std::string hexDigest() const;
    // Copies the digest's 20 bytes to destination.
    void copyDigest(std::span<std::uint8_t, shaDigestSize> destination) const;
    const Digest& digest() const { return digest_; }

    static constexpr std::size_t pieceSize = 2048;

private:
    void wipeWorkingState();

    std::array<std::uint32_t, 5> state_{};
    std::uint32_t countLow_ = 0;   // message length in bits, low word
    std::uint32_t countHigh_ = 0;  // and high word
    std::array<std::uint8_t, shaBlockSize> buffer_{};
    Digest digest_{};
    ShaVariant variant_;
};

}  // namespace quillmark
