/*
 * Implements the Blowfish cipher: `init` builds a key schedule into a box table, the block
 * functions encipher and decipher two 32-bit halves, and ECB and CBC run them over the whole
 * 8-byte blocks of a byte buffer in place. Each half is read from four bytes, low byte first.
 * `init` must run before any enciphering, since it sets both the boxes and the even round count
 * that every block function reads. A function-local instance holds the process-wide schedule, and
 * the free `blowfish*` functions all work on that one instance.
 */
#include "cipher/blowfish.h"

#include <string.h>  // explicit_bzero

#include <algorithm>
#include <stdexcept>

namespace quillmark {

namespace {

// Reads four bytes low byte first: bytes 01 02 03 04 give 0x04030201.
std::uint32_t loadHalf(const std::uint8_t* bytes) noexcept {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Writes word back in the byte order that `loadHalf` reads.
void storeHalf(std::uint8_t* bytes, std::uint32_t word) noexcept {
    bytes[0] = static_cast<std::uint8_t>(word);
    bytes[1] = static_cast<std::uint8_t>(word >> 8);
    bytes[2] = static_cast<std::uint8_t>(word >> 16);
    bytes[3] = static_cast<std::uint8_t>(word >> 24);
}

// F(x) = ((S0[a] + S1[b]) ^ S2[c]) + S3[d], where a is the top byte of x and d the bottom byte;
// the additions wrap modulo 2^32 as `uint32_t` arithmetic.
inline std::uint32_t feistel(const BlowfishBoxTable& boxes, std::uint32_t x) noexcept {
    return ((boxes.s[0][x >> 24] + boxes.s[1][(x >> 16) & 0xFF]) ^ boxes.s[2][(x >> 8) & 0xFF]) +
           boxes.s[3][x & 0xFF];
}

// Two rounds per step without exchanging the halves; after an even number of rounds the
// halves stand where the exchanging form leaves them before its final exchange.
template <int Rounds>
inline void encipher(const BlowfishBoxTable& boxes, std::uint32_t& left, std::uint32_t& right,
                     int rounds = Rounds) noexcept {
    // A positive `Rounds` fixes the loop bound at compile time so the loop can unroll; with
    // `Rounds` 0 the runtime argument is used.
    if constexpr (Rounds > 0) rounds = Rounds;
    const auto& p = boxes.p;
    std::uint32_t l = left;
    std::uint32_t r = right;
#pragma GCC unroll 16
    // rounds must be even, which `effectiveRounds` ensures; the loop reads p[0] to p[rounds - 1]
    // and the output step reads p[rounds] and p[rounds + 1], so p needs rounds + 2 entries.
    for (int i = 0; i < rounds; i += 2) {
        l ^= p[i];
        r ^= feistel(boxes, l);
        r ^= p[i + 1];
        l ^= feistel(boxes, r);
    }
    // The halves cross on output: with 16 rounds left = r ^ p[17] and right = l ^ p[16].
    left = r ^ p[rounds + 1];
    right = l ^ p[rounds];
}

template <int Rounds>
inline void decipher(const BlowfishBoxTable& boxes, std::uint32_t& left, std::uint32_t& right,
                     int rounds = Rounds) noexcept {
    if constexpr (Rounds > 0) rounds = Rounds;
    const auto& p = boxes.p;
    std::uint32_t l = left;
    std::uint32_t r = right;
#pragma GCC unroll 16
    // Takes the P entries in reverse pairs, (17,16) down to (3,2) for 16 rounds, then p[0] and
    // p[1] on output, so each step undoes the matching step of `encipher`.
    for (int i = rounds + 1; i >= 2; i -= 2) {
        l ^= p[i];
        r ^= feistel(boxes, l);
        r ^= p[i - 1];
        l ^= feistel(boxes, r);
    }
    left = r ^ p[0];
    right = l ^ p[1];
}

// Applies a block function to every whole block of buffer in place.
template <typename BlockFunction>
void forEachBlock(std::span<std::uint8_t> buffer, BlockFunction&& function) noexcept {
    // Bytes after the last whole block are left untouched: a 20-byte buffer gets 2 blocks, and its
    // last 4 bytes stay as they were.
    const std::size_t blocks = buffer.size() / 8;
    std::uint8_t* block = buffer.data();
    for (std::size_t i = 0; i < blocks; ++i, block += 8) {
        std::uint32_t left = loadHalf(block);
        std::uint32_t right = loadHalf(block + 4);
        function(left, right);
        storeHalf(block, left);
        storeHalf(block + 4, right);
    }
}

// Every whole block of buffer in place, with the 16-round loop unrolled.
template <bool Decipher>
void ecb(const BlowfishBoxTable& boxes, int rounds, std::span<std::uint8_t> buffer) noexcept {
    // The default count takes the unrolled instantiation; any other count passes rounds at run
    // time.
    if (rounds == Blowfish::kDefaultRounds) {
        forEachBlock(buffer, [&boxes](std::uint32_t& l, std::uint32_t& r) {
            if constexpr (Decipher)
                decipher<Blowfish::kDefaultRounds>(boxes, l, r);
            else
                encipher<Blowfish::kDefaultRounds>(boxes, l, r);
        });
    } else {
        forEachBlock(buffer, [&boxes, rounds](std::uint32_t& l, std::uint32_t& r) {
            if constexpr (Decipher)
                decipher<0>(boxes, l, r, rounds);
            else
                encipher<0>(boxes, l, r, rounds);
        });
    }
}

// The `uint8_t` subtraction wraps, so requests 0 and 1 become 254 and 255; these, like anything
// above 32, fall back to the default. Odd counts round up to even: 5 gives 6, 31 gives 32.
int effectiveRounds(std::uint8_t requested) noexcept {
    if (static_cast<std::uint8_t>(requested - 2) > 30) return Blowfish::kDefaultRounds;
    return requested + requested % 2;
}

// Sorting a copy puts equal entries next to each other. The copy holds key-derived words, so it is
// wiped before returning.
bool hasRepeatedEntry(const std::array<std::uint32_t, 256>& box) {
    auto sorted = box;
    std::sort(sorted.begin(), sorted.end());
    const bool repeated = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
    explicit_bzero(sorted.data(), sizeof sorted);
    return repeated;
}

// A function-local static is built on first use, and its initialisation is thread-safe under
// C++11.
Blowfish& processBlowfish() {
    static Blowfish instance;
    return instance;
}

}  // namespace

// Wipes the key-derived P-array and S-boxes when the object goes away.
Blowfish::~Blowfish() { explicit_bzero(&boxes_, sizeof boxes_); }

// Drops the key schedule by restoring the default table and round count.
void Blowfish::reset() noexcept {
    boxes_ = kDefaultBlowfishBoxes;
    rounds_ = kDefaultRounds;
}

// Returns false when keying gives any S-box with two equal entries. Even then, boxes_ and rounds_
// hold the new schedule.
bool Blowfish::init(std::span<const std::uint8_t> key, const BlowfishBoxTable* boxes,
                    std::uint8_t rounds) {
    if (key.empty()) throw std::invalid_argument("Blowfish key is empty");
    if (key.size() > 255) throw std::invalid_argument("Blowfish key is longer than 255 bytes");

    // Passing the object's own table keys on top of its current boxes without copying; null starts
    // from the default table.
    if (boxes != &boxes_) boxes_ = boxes ? *boxes : kDefaultBlowfishBoxes;
    rounds_ = effectiveRounds(rounds);

    // The key bytes go into the P-array read as big-endian words.
    const int keyedBytes = (rounds_ + 2) * 4;
    // The key bytes repeat cyclically over (rounds + 2) * 4 bytes, 72 for 16 rounds. Byte i goes
    // into word i / 4 at shift 24, 16, 8, then 0.
    for (int i = 0; i < keyedBytes; ++i) {
        const std::uint32_t keyByte = key[static_cast<std::size_t>(i) % key.size()];
        boxes_.p[i / 4] ^= keyByte << (8 * (3 - i % 4));
    }

    std::uint32_t left = 0;
    std::uint32_t right = 0;
    // Each encryption uses the entries replaced so far, starting from an all-zero block, and the
    // result replaces the next two P entries.
    for (int i = 0; i < rounds_ + 2; i += 2) {
        encryptBlock(left, right);
        boxes_.p[i] = left;
        boxes_.p[i + 1] = right;
    }
    // The chain continues through each S-box, with 128 encryptions per box of 256 entries.
    for (auto& box : boxes_.s) {
        for (std::size_t i = 0; i < box.size(); i += 2) {
            encryptBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }

    return std::none_of(boxes_.s.begin(), boxes_.s.end(), hasRepeatedEntry);
}

void Blowfish::encryptBlock(std::uint32_t& left, std::uint32_t& right) const noexcept {
    if (rounds_ == kDefaultRounds)
        encipher<kDefaultRounds>(boxes_, left, right);
    else
        encipher<0>(boxes_, left, right, rounds_);
}

void Blowfish::decryptBlock(std::uint32_t& left, std::uint32_t& right) const noexcept {
    if (rounds_ == kDefaultRounds)
        decipher<kDefaultRounds>(boxes_, left, right);
    else
        decipher<0>(boxes_, left, right, rounds_);
}

void Blowfish::ecbEncrypt(std::span<std::uint8_t> buffer) const noexcept {
    ecb<false>(boxes_, rounds_, buffer);
}

void Blowfish::ecbDecrypt(std::span<std::uint8_t> buffer) const noexcept {
    ecb<true>(boxes_, rounds_, buffer);
}

// left and right carry the chaining value: the initialisation vector on entry and the last
// ciphertext block on return, so consecutive calls continue one chain.
void Blowfish::cbcEncrypt(std::span<std::uint8_t> buffer, std::uint32_t& left,
                          std::uint32_t& right) const noexcept {
    forEachBlock(buffer, [&](std::uint32_t& l, std::uint32_t& r) {
        left ^= l;
        right ^= r;
        encryptBlock(left, right);
        l = left;
        r = right;
    });
}

void Blowfish::cbcDecrypt(std::span<std::uint8_t> buffer, std::uint32_t& left,
                          std::uint32_t& right) const noexcept {
    forEachBlock(buffer, [&](std::uint32_t& l, std::uint32_t& r) {
        // The ciphertext is saved before it is deciphered in place, because it becomes the
        // chaining value for the next block.
        const std::uint32_t cipherLeft = l;
        const std::uint32_t cipherRight = r;
        decryptBlock(l, r);
        l ^= left;
        r ^= right;
        left = cipherLeft;
        right = cipherRight;
    });
}

bool blowfishInit(std::span<const std::uint8_t> key, const BlowfishBoxTable* boxes,
                  std::uint8_t rounds) {
    return processBlowfish().init(key, boxes, rounds);
}

void blowfishDone() noexcept { processBlowfish().reset(); }

void blowfishEcbEncrypt(std::span<std::uint8_t> buffer) noexcept {
    processBlowfish().ecbEncrypt(buffer);
}

void blowfishEcbDecrypt(std::span<std::uint8_t> buffer) noexcept {
    processBlowfish().ecbDecrypt(buffer);
}

void blowfishCbcEncrypt(std::span<std::uint8_t> buffer, std::uint32_t& left,
                        std::uint32_t& right) noexcept {
    processBlowfish().cbcEncrypt(buffer, left, right);
}

void blowfishCbcDecrypt(std::span<std::uint8_t> buffer, std::uint32_t& left,
                        std::uint32_t& right) noexcept {
    processBlowfish().cbcDecrypt(buffer, left, right);
}

// Passing this pointer back to `blowfishInit` keys on top of the current process-wide table
// instead of the default one.
const BlowfishBoxTable* blowfishBoxes() noexcept { return &processBlowfish().boxes(); }

}  // namespace quillmark
