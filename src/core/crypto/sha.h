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

// htSHA1: SHA-1 (FIPS 180-1); htSHA: the earlier SHA (FIPS 180, "SHA-0"), whose message schedule
// lacks the one-bit rotation.
enum class THashType : std::uint8_t { htSHA1 = 0, htSHA = 1 };
using HashType = THashType;

constexpr std::size_t shaBlockSize = 64;
constexpr std::size_t shaDigestSize = 20;

// The compression function: folds one 64-byte block into the chaining value. SHA-1 uses the
// processor's SHA instructions when it has them.
void shaCompress(std::span<std::uint32_t, 5> state, std::span<const std::uint8_t, shaBlockSize> block,
                 HashType type);
// The same in plain C++ on every processor.
void shaCompressPortable(std::span<std::uint32_t, 5> state,
                         std::span<const std::uint8_t, shaBlockSize> block, HashType type);

// Incremental SHA-1 / SHA-0 hasher. Drive it with Init (or Burn), any number of Hash* / Update
// calls, Finish, then read the digest. After Finish the working state is zero; the digest stays
// until the next Finish. A new instance is all zero and has not been initialised.
class TSHA {
public:
    using Digest = std::array<std::uint8_t, shaDigestSize>;

    explicit TSHA(THashType type = THashType::htSHA1) : FHashType(type) {}
    ~TSHA();
    TSHA(const TSHA&) = default;
    TSHA& operator=(const TSHA&) = default;

    THashType hashType() const { return FHashType; }
    void setHashType(THashType type) { FHashType = type; }

    void Init();
    void Update(std::span<const std::uint8_t> bytes);
    void HashByte(std::uint8_t byte);
    void HashBuffer(std::span<const std::uint8_t> bytes);
    // Feeds the text's bytes in pieces of at most 2048 bytes.
    void HashString(std::string_view text);
    // Hashes the whole file. A file that cannot be opened or read throws std::system_error naming it.
    void HashFile(const std::filesystem::path& path);
    // Hashes the stream from its current position to its end. Any failure while reading throws
    // std::runtime_error("Invalid Stream Object") with the cause nested.
    void HashStream(Stream& stream);
    // Pads, writes the digest and wipes the working state.
    void Finish();

    // The digest as 40 upper-case hexadecimal digits.
    std::string GetHashString() const;
    void GetHashDigest(std::span<std::uint8_t, shaDigestSize> destination) const;
    const Digest& digest() const { return digest_; }

    // Same as Init; the last digest is kept.
    void Burn() { Init(); }

    static std::string GetVersion() { return "1.15"; }

    static constexpr std::size_t pieceSize = 2048;

private:
    void wipeWorkingState();

    std::array<std::uint32_t, 5> state_{};
    std::uint32_t countLow_ = 0;   // message length in bits, low word
    std::uint32_t countHigh_ = 0;  // and high word
    std::array<std::uint8_t, shaBlockSize> buffer_{};
    Digest digest_{};
    THashType FHashType;
};

}  // namespace quillmark
