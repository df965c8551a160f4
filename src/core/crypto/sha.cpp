/*
 * Computes SHA-1 and SHA-0 digests. Blocks are compressed either by a portable transform that the
 * compiler unrolls into all 80 steps, or by the x86 SHA instructions; that choice is made once per
 * process at run time. ShaHasher adds the rest: a 64-byte buffer, a 64-bit bit counter split over
 * two words, padding, and readers for strings, files and streams. Every entry point feeds update,
 * which hands whole blocks to compressBlocks. finish pads the message, writes the big-endian
 * digest and zeroes the working state.
 */
#include "crypto/sha.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
// The SHA-instruction path is built only for x86 with GCC or Clang, because it needs cpuid.h and
// target attributes; on other builds only the portable transform exists.
#define QUILLMARK_SHA_NI 1
#include <cpuid.h>
#include <immintrin.h>
#else
#define QUILLMARK_SHA_NI 0
#endif

#include "io/file_stream.h"
#include "io/hex_text.h"

namespace quillmark {
namespace {

// Callers pass only 1, 5 and 30, and bits must stay within 1..31 because a shift by 32 is
// undefined for a 32-bit value.
constexpr std::uint32_t rotateLeft(std::uint32_t value, int bits) {
    return value << bits | value >> (32 - bits);
}

// The block's bytes as a big-endian word.
inline std::uint32_t bigEndianWord(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// One of the 80 steps. The five working variables live in v; instead of moving them after each
// step, the roles a..e rotate through the slots, so every index here is a compile-time constant.
template <std::size_t T, bool RotateSchedule>
[[gnu::always_inline]] inline void step(std::uint32_t (&v)[5], std::uint32_t (&w)[16],
                                        const std::uint8_t* block) {
    // a is the slot that the previous step's e wrote into. At T = 0 the roles are a..e = 0..4; at
    // T = 1, a = 4 (last step's e), b = 0 and e = 3.
    constexpr std::size_t a = (5 - T % 5) % 5, b = (a + 1) % 5, c = (a + 2) % 5, d = (a + 3) % 5,
                          e = (a + 4) % 5;
    std::uint32_t word;
    if constexpr (T < 16) {
        word = w[T] = bigEndianWord(block + 4 * T);
    } else {
        // w is a ring of 16 words, so slots (T+13), (T+8), (T+2) and T mod 16 hold W[T-3], W[T-8],
        // W[T-14] and W[T-16]. For T = 16 these are w[13], w[8], w[2] and w[0].
        word = w[(T + 13) % 16] ^ w[(T + 8) % 16] ^ w[(T + 2) % 16] ^ w[T % 16];
        if constexpr (RotateSchedule) word = rotateLeft(word, 1);
        w[T % 16] = word;
    }
    std::uint32_t f, k;
    if constexpr (T < 20) {
        f = v[d] ^ (v[b] & (v[c] ^ v[d]));
        k = 0x5A827999;
    } else if constexpr (T < 40) {
        f = v[b] ^ v[c] ^ v[d];
        k = 0x6ED9EBA1;
    } else if constexpr (T < 60) {
        f = (v[b] & v[c]) | (v[d] & (v[b] | v[c]));
        k = 0x8F1BBCDC;
    } else {
        f = v[b] ^ v[c] ^ v[d];
        k = 0xCA62C1D6;
    }
    // Only e and b change in each step; the rotation of roles then turns them into the next step's
    // a and c.
    v[e] += rotateLeft(v[a], 5) + f + k + word;
    v[b] = rotateLeft(v[b], 30);
}

template <bool RotateSchedule>
void transform(std::span<std::uint32_t, 5> state, const std::uint8_t* block) {
    std::uint32_t v[5] = {state[0], state[1], state[2], state[3], state[4]};
    std::uint32_t w[16];
    [&]<std::size_t... T>(std::index_sequence<T...>) {
        (step<T, RotateSchedule>(v, w, block), ...);
    }
    (std::make_index_sequence<80>{});
    // The chaining value is added back into the result of the 80 steps, so state carries the
    // running hash from one block to the next.
    for (int i = 0; i < 5; ++i) state[i] += v[i];
}

#if QUILLMARK_SHA_NI
// SHA-1 with the x86 SHA extensions, four steps per instruction. m holds the schedule words of
// four consecutive groups; e alternates between the group's E input and the saved ABCD.
#define QUILLMARK_SHA_NI_TARGET gnu::target("sha,sse4.1,ssse3")

template <int G>
[[gnu::always_inline, QUILLMARK_SHA_NI_TARGET]] inline void niGroup(__m128i& abcd, __m128i (&e)[2],
                                                                    __m128i (&m)[4],
                                                                    const std::uint8_t* block) {
    constexpr int mine = G % 2, other = 1 - G % 2;
    if constexpr (G < 4) {
        // The shuffle reorders the 16 loaded bytes into the big-endian word order that the SHA
        // instructions read.
        const __m128i swap = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
        m[G] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * G)),
                                swap);
    }
    // The first group has no earlier ABCD to derive E from, so E comes straight from the chaining
    // value plus the first schedule words.
    if constexpr (G == 0)
        e[mine] = _mm_add_epi32(e[mine], m[0]);
    else
        e[mine] = _mm_sha1nexte_epu32(e[mine], m[G % 4]);
    e[other] = abcd;
    // The limits on G keep the schedule expansion to the words that groups up to 19 still read;
    // outside those ranges m is left unchanged.
    if constexpr (G >= 3 && G <= 18) m[(G + 1) % 4] = _mm_sha1msg2_epu32(m[(G + 1) % 4], m[G % 4]);
    // G / 5 selects the round function: groups 0..4 are steps 0..19, groups 5..9 are steps 20..39,
    // and so on.
    abcd = _mm_sha1rnds4_epu32(abcd, e[mine], G / 5);
    if constexpr (G >= 1 && G <= 16) m[(G + 3) % 4] = _mm_sha1msg1_epu32(m[(G + 3) % 4], m[G % 4]);
    if constexpr (G >= 2 && G <= 17) m[(G + 2) % 4] = _mm_xor_si128(m[(G + 2) % 4], m[G % 4]);
}

template <int... G>
[[gnu::always_inline, QUILLMARK_SHA_NI_TARGET]] inline void niBlock(
    __m128i& abcd, __m128i (&e)[2], __m128i (&m)[4], const std::uint8_t* block,
    std::integer_sequence<int, G...>) {
    (niGroup<G>(abcd, e, m, block), ...);
}

[[QUILLMARK_SHA_NI_TARGET]] void transformShaNi(std::uint32_t* state, const std::uint8_t* blocks,
                                                std::size_t count) {
    __m128i abcd =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e[2] = {_mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0), _mm_setzero_si128()};
    __m128i m[4];
    for (; count > 0; --count, blocks += shaBlockSize) {
        const __m128i abcdSaved = abcd, eSaved = e[0];
        niBlock(abcd, e, m, blocks, std::make_integer_sequence<int, 20>{});
        // Adds the block's input E to the E derived from the last group's state, which completes
        // the feed-forward for E.
        e[0] = _mm_sha1nexte_epu32(e[0], eSaved);
        abcd = _mm_add_epi32(abcd, abcdSaved);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e[0], 3));
}

bool cpuHasShaNi() {
    // The CPUID query runs only once; the result is cached in a function-local static.
    static const bool present = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
        const bool ssse3 = ecx & (1u << 9), sse41 = ecx & (1u << 19);
        if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
        const bool sha = ebx & (1u << 29);
        return ssse3 && sse41 && sha;
    }();
    return present;
}
#endif

// Compresses count consecutive blocks.
void compressBlocks(std::span<std::uint32_t, 5> state, const std::uint8_t* blocks,
                    std::size_t count, ShaVariant type) {
    // The SHA instructions compute the SHA-1 schedule, which includes the one-bit rotation, so
    // SHA-0 always takes the portable loop.
    if (type == ShaVariant::Sha0) {
        for (; count > 0; --count, blocks += shaBlockSize) transform<false>(state, blocks);
        return;
    }
#if QUILLMARK_SHA_NI
    if (cpuHasShaNi()) {
        transformShaNi(state.data(), blocks, count);
        return;
    }
#endif
    for (; count > 0; --count, blocks += shaBlockSize) transform<true>(state, blocks);
}

}  // namespace

void shaCompress(std::span<std::uint32_t, 5> state,
                 std::span<const std::uint8_t, shaBlockSize> block, ShaVariant type) {
    compressBlocks(state, block.data(), 1, type);
}

void shaCompressPortable(std::span<std::uint32_t, 5> state,
                         std::span<const std::uint8_t, shaBlockSize> block, ShaVariant type) {
    if (type == ShaVariant::Sha0)
        transform<false>(state, block.data());
    else
        transform<true>(state, block.data());
}

ShaHasher::~ShaHasher() { wipeWorkingState(); }

void ShaHasher::init() {
    state_ = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    countLow_ = 0;
    countHigh_ = 0;
}

void ShaHasher::update(std::span<const std::uint8_t> bytes) {
    const std::size_t length = bytes.size();
    // The bytes left in the buffer are taken from the bit count before this call's length is
    // added. Example: 520 bits gives 65 bytes, so 65 & 63 = 1 byte buffered.
    std::size_t buffered = (countLow_ >> 3) & 63;
    const auto bits = static_cast<std::uint32_t>(length << 3);
    countLow_ += bits;
    // The low word wrapped, so its carry goes into the high word. The next line adds the length
    // bits that do not fit in the low word.
    if (countLow_ < bits) ++countHigh_;
    countHigh_ += static_cast<std::uint32_t>(static_cast<std::uint64_t>(length) >> 29);

    std::size_t used = 0;
    if (buffered > 0) {
        used = std::min(length, shaBlockSize - buffered);
        std::memcpy(buffer_.data() + buffered, bytes.data(), used);
        buffered += used;
        if (buffered < shaBlockSize) return;
        compressBlocks(state_, buffer_.data(), 1, variant_);
    }
    const std::size_t blocks = (length - used) / shaBlockSize;
    // Whole blocks are compressed straight from the caller's memory without being copied into
    // buffer_.
    compressBlocks(state_, bytes.data() + used, blocks, variant_);
    used += blocks * shaBlockSize;
    if (used < length) std::memcpy(buffer_.data(), bytes.data() + used, length - used);
}

void ShaHasher::hashByte(std::uint8_t byte) { update(std::span(&byte, 1)); }

void ShaHasher::hashBuffer(std::span<const std::uint8_t> bytes) { update(bytes); }

void ShaHasher::hashString(std::string_view text) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    for (std::size_t done = 0; done < bytes.size(); done += pieceSize)
        update(bytes.subspan(done, std::min(pieceSize, bytes.size() - done)));
}

void ShaHasher::hashFile(const std::filesystem::path& path) {
    FileStream file(path, FileStream::Mode::Read);
    std::vector<std::uint8_t> piece(pieceSize);
    for (;;) {
        const std::size_t count = file.read(piece);
        update(std::span(piece).first(count));
        // A short read marks the end. A file whose size is a multiple of 2048 ends with one extra
        // read that returns 0 bytes.
        if (count < pieceSize) break;
    }
}

void ShaHasher::hashStream(Stream& stream) {
    try {
        std::vector<std::uint8_t> piece(pieceSize);
        for (;;) {
            const std::size_t count = stream.read(piece);
            // Checked before count is passed to first, which needs count within the piece.
            if (count > piece.size()) throw std::length_error("Stream read past its buffer");
            update(std::span(piece).first(count));
            if (count < pieceSize) break;
        }
    } catch (...) {
        std::throw_with_nested(std::runtime_error("Invalid Stream Object"));
    }
}

void ShaHasher::finish() {
    std::uint8_t length[8];
    // The bit count is captured before padding, because the update calls below add to it.
    for (int i = 0; i < 4; ++i) {
        length[i] = static_cast<std::uint8_t>(countHigh_ >> (24 - 8 * i));
        length[4 + i] = static_cast<std::uint8_t>(countLow_ >> (24 - 8 * i));
    }
    const std::size_t buffered = (countLow_ >> 3) & 63;
    // Pads to 56 bytes mod 64 so the 8 length bytes end a block. With 55 buffered only the 0x80
    // byte is added; with 56 a full 64 bytes are added.
    const std::size_t padding = buffered < 56 ? 56 - buffered : 120 - buffered;
    std::uint8_t pad[shaBlockSize] = {0x80};
    update(std::span(pad, padding));
    update(length);
    for (std::size_t i = 0; i < shaDigestSize; ++i)
        digest_[i] = static_cast<std::uint8_t>(state_[i / 4] >> (24 - 8 * (i % 4)));
    wipeWorkingState();
}

void ShaHasher::wipeWorkingState() {
    // Volatile stores, so that wiping the key material is not optimised away.
    auto wipe = [](void* data, std::size_t size) {
        auto* p = static_cast<volatile std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) p[i] = 0;
    };
    // digest_ is left alone, so the result can still be read after the wipe.
    wipe(state_.data(), sizeof state_);
    wipe(&countLow_, sizeof countLow_);
    wipe(&countHigh_, sizeof countHigh_);
    wipe(buffer_.data(), buffer_.size());
}

std::string ShaHasher::hexDigest() const { return encodeHex(digest_); }

void ShaHasher::copyDigest(std::span<std::uint8_t, shaDigestSize> destination) const {
    std::copy(digest_.begin(), digest_.end(), destination.begin());
}

}  // namespace quillmark
