/*
 * Does arithmetic in a binary field built as 17 slot coefficients in t, each slot a 15-bit
 * polynomial in alpha, two 32-bit slots to a 64-bit word. Multiplication and squaring first form
 * an unreduced carry-less product, using PCLMUL when the processor has it (chosen once) or a
 * portable table method. reduce then folds the product with t^17 = t^3 + 1 and alpha^15 = alpha +
 * 1. Inversion and the half trace are built on top of these from chains of squarings and
 * multiplications. toFe and toTgf convert to and from TgfPoint.
 */
#include "ec_fast_field.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLMARK_EC_HAVE_PCLMUL 1
#endif

namespace quillmark::ecfast {

static_assert(std::endian::native == std::endian::little, "slot layout assumes little-endian words");

namespace {

constexpr int words = 9;          // 64-bit words of one element (17 slots)
// An unreduced product: 33 slots (two to a word), slot i holding the coefficient of t^i.
using Product = std::array<std::uint64_t, 2 * words>;

// The masks select the low or high 32-bit slot of a word.
constexpr std::uint64_t lowSlot = 0x00000000FFFFFFFFull;
constexpr std::uint64_t highSlot = 0xFFFFFFFF00000000ull;

// t^17 = t^3 + 1 on the unreduced slots, then alpha^15 = alpha + 1 within each slot. Both steps
// are linear, so reducing the slots after the polynomial gives the same element. Slot i + 14 is
// word-aligned with slot i (7 words up); slot i + 17 sits half a word further.
void reduce(Fe& r, Product& z) {
    // Slots 31 and 32 first: their t^3 images are slots 17 and 18, still to be reduced.
    const std::uint64_t s31 = z[15] >> 32, s32 = z[16] & lowSlot;
    // Slot 31 maps to slots 14 and 17, and slot 32 to slots 15 and 18, because t^(i) = t^(i-14) +
    // t^(i-17) for i >= 17.
    z[7] ^= s31 | (s32 << 32);
    z[8] ^= s31 << 32;
    z[9] ^= s32;
    // Slots 17..30 land on 0..13 and 3..16, none of them a source.
    std::array<std::uint64_t, 10> high{};  // high[w - 8] = slots of word w within 17..30
    high[0] = z[8] & highSlot;
    for (std::size_t w = 9; w <= 14; ++w) high[w - 8] = z[w];
    high[7] = z[15] & lowSlot;
    // Slot 17 is cleared here. Words 9..15 still hold their old slots, but only words 0..8 are
    // copied out.
    z[8] &= lowSlot;
    // Shifting by 7 words moves slot i to slot i - 14, which is the t^3 term.
    for (std::size_t w = 8; w <= 15; ++w) z[w - 7] ^= high[w - 8];
    // Shifting by 8.5 words moves slot i to slot i - 17, which is the constant term. Example: the
    // high half of high[0] (slot 17) lands in the low half of z[0] (slot 0).
    for (std::size_t j = 0; j <= 6; ++j) z[j] ^= (high[j] >> 32) | (high[j + 1] << 32);
    for (std::size_t j = 0; j < words; ++j) {
        // A product of two 15-bit slots has degree up to 28. h holds the 14 bits of degree 15..28,
        // and alpha^(15+j) = alpha^(j+1) + alpha^j folds them down to h << 1 and h.
        const std::uint64_t h = (z[j] >> 15) & 0x00003FFF00003FFFull;  // degree <= 13 per slot
        z[j] = (z[j] ^ h ^ (h << 1)) & 0x00007FFF00007FFFull;
    }
    std::memcpy(r.c.data(), z.data(), words * sizeof(std::uint64_t));
}

void loadWords(std::array<std::uint64_t, words>& w, const Fe& a) { std::memcpy(w.data(), a.c.data(), sizeof(w)); }

// Portable carry-less 64 x 64 -> 128 multiplication, four bits at a time.
void clmulPortable(std::uint64_t a, std::uint64_t b, std::uint64_t& lo, std::uint64_t& hi) {
    std::array<std::uint64_t, 16> tableLo{}, tableHi{};
    // tableLo and tableHi hold the 128-bit products of b with every 4-bit multiplier. Example: m =
    // 5 gives b ^ (b << 2), with the bits shifted out going into the high word.
    for (unsigned m = 1; m < 16; ++m) {
        std::uint64_t l = 0, h = 0;
        for (unsigned bit = 0; bit < 4; ++bit) {
            if (m & (1u << bit)) {
                l ^= b << bit;
                h ^= bit == 0 ? 0 : b >> (64 - bit);
            }
        }
        tableLo[m] = l;
        tableHi[m] = h;
    }
    lo = 0;
    hi = 0;
    // Horner's rule over a's 16 nibbles, starting from the most significant one.
    for (int shift = 60; shift >= 0; shift -= 4) {
        hi = (hi << 4) | (lo >> 60);
        lo <<= 4;
        const unsigned m = static_cast<unsigned>(a >> shift) & 0xF;
        lo ^= tableLo[m];
        hi ^= tableHi[m];
    }
}

void mulPortable(Product& p, const Fe& a, const Fe& b) {
    std::array<std::uint64_t, words> x{}, y{};
    loadWords(x, a);
    loadWords(y, b);
    p.fill(0);
    // Slots are 15 bits wide in 32-bit fields, so each slot product (degree 28 or less) stays
    // inside its own 32-bit field of the word product, and XOR-accumulating the words adds up the
    // slot columns.
    for (int i = 0; i < words; ++i) {
        for (int j = 0; j < words; ++j) {
            std::uint64_t lo, hi;
            clmulPortable(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(j)], lo, hi);
            p[static_cast<std::size_t>(i + j)] ^= lo;
            p[static_cast<std::size_t>(i + j + 1)] ^= hi;
        }
    }
}

void sqrPortable(Product& p, const Fe& a) {
    std::array<std::uint64_t, words> x{};
    loadWords(x, a);
    // In characteristic 2 the cross terms of a square cancel, so each word is squared on its own
    // into words 2i and 2i+1. This also writes every word of p, so no zeroing is needed.
    for (std::size_t i = 0; i < words; ++i) clmulPortable(x[i], x[i], p[2 * i], p[2 * i + 1]);
}

#ifdef QUILLMARK_EC_HAVE_PCLMUL
__attribute__((target("pclmul,sse4.1"))) void mulPclmul(Product& p, const Fe& a, const Fe& b) {
    __m128i x[words], y[words];
    for (int i = 0; i < words; ++i) {
        std::uint64_t u, v;
        std::memcpy(&u, &a.c[static_cast<std::size_t>(2 * i)], 8);
        std::memcpy(&v, &b.c[static_cast<std::size_t>(2 * i)], 8);
        x[i] = _mm_cvtsi64_si128(static_cast<long long>(u));
        y[i] = _mm_cvtsi64_si128(static_cast<long long>(v));
    }
    // Column sums: column k collects the 128-bit products of words i + j = k.
    __m128i column[2 * words - 1];
    for (auto& c : column) c = _mm_setzero_si128();
    for (int i = 0; i < words; ++i) {
        for (int j = 0; j < words; ++j) column[i + j] = _mm_xor_si128(column[i + j], _mm_clmulepi64_si128(x[i], y[j], 0x00));
    }
    p[0] = static_cast<std::uint64_t>(_mm_cvtsi128_si64(column[0]));
    // Column k supplies its low half to word k and its high half to word k + 1.
    for (std::size_t k = 1; k < 2 * words - 1; ++k) {
        p[k] = static_cast<std::uint64_t>(_mm_cvtsi128_si64(column[k])) ^
               static_cast<std::uint64_t>(_mm_extract_epi64(column[k - 1], 1));
    }
    p[2 * words - 1] = static_cast<std::uint64_t>(_mm_extract_epi64(column[2 * words - 2], 1));
}

__attribute__((target("pclmul,sse4.1"))) void sqrPclmul(Product& p, const Fe& a) {
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t u;
        std::memcpy(&u, &a.c[2 * i], 8);
        const __m128i x = _mm_cvtsi64_si128(static_cast<long long>(u));
        const __m128i square = _mm_clmulepi64_si128(x, x, 0x00);
        p[2 * i] = static_cast<std::uint64_t>(_mm_cvtsi128_si64(square));
        p[2 * i + 1] = static_cast<std::uint64_t>(_mm_extract_epi64(square, 1));
    }
}
#endif

struct Kernels {
    void (*mul)(Product&, const Fe&, const Fe&);
    void (*sqr)(Product&, const Fe&);
};

const Kernels& kernels() {
    static const Kernels chosen = [] {
#ifdef QUILLMARK_EC_HAVE_PCLMUL
        __builtin_cpu_init();
        // Both PCLMUL and SSE4.1 are required, because the kernel uses _mm_extract_epi64.
        if (__builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1")) return Kernels{&mulPclmul, &sqrPclmul};
#endif
        return Kernels{&mulPortable, &sqrPortable};
    }();
    return chosen;
}

}  // namespace

bool Fe::isZero() const {
    // The slots are ORed together so that every slot is examined, with no early exit.
    std::uint32_t any = 0;
    for (const std::uint32_t w : c) any |= w;
    return any == 0;
}

Fe toFe(const TgfPoint& element) {
    Fe r;
    const auto coefficients = element.coefficients();
    std::copy(coefficients.begin(), coefficients.end(), r.c.begin());
    return r;
}

TgfPoint toTgf(const Fe& element) {
    std::array<std::uint32_t, TgfPoint::degree> coefficients{};
    std::copy(element.c.begin(), element.c.begin() + TgfPoint::degree, coefficients.begin());
    TgfPoint r;
    r.setCoefficients(coefficients);
    return r;
}

Fe feConstant(std::uint32_t s) {
    Fe r;
    // Only the low 15 bits are kept, so s becomes a polynomial in alpha placed in slot 0.
    r.c[0] = s & 0x7FFF;
    return r;
}

void feAdd(Fe& r, const Fe& a, const Fe& b) {
    for (std::size_t i = 0; i < r.c.size(); ++i) r.c[i] = a.c[i] ^ b.c[i];
}

void feMul(Fe& r, const Fe& a, const Fe& b) {
    Product p;
    kernels().mul(p, a, b);
    reduce(r, p);
}

void feSqr(Fe& r, const Fe& a) {
    Product p;
    kernels().sqr(p, a);
    reduce(r, p);
}

void feMulPortable(Fe& r, const Fe& a, const Fe& b) {
    Product p{};
    mulPortable(p, a, b);
    reduce(r, p);
}

void feSqrPortable(Fe& r, const Fe& a) {
    Product p{};
    sqrPortable(p, a);
    reduce(r, p);
}

void feSqrN(Fe& r, const Fe& a, int n) {
    r = a;
    for (int i = 0; i < n; ++i) feSqr(r, r);
}

// Squaring a^(2^254 - 1) gives a^(2^255 - 2), which is a^-1 in this field of 2^(15·17) = 2^255
// elements; zero maps to zero. Example: from k = 7, seven squarings give a^(2^14 - 2^7), and
// multiplying by a^(2^7 - 1) gives a^(2^14 - 1).
void feInv(Fe& r, const Fe& a) {
    // a^(2^k - 1) along 1, 2, 3, 6, 7, 14, 15, 30, 31, 62, 63, 126, 127, 254; then one squaring.
    Fe power = a;  // a^(2^k - 1) for the current k
    int k = 1;
    for (const int target : {2, 3, 6, 7, 14, 15, 30, 31, 62, 63, 126, 127, 254}) {
        Fe t;
        if (target == 2 * k) {
            feSqrN(t, power, k);
            feMul(power, t, power);
        } else {
            feSqr(t, power);
            feMul(power, t, a);
        }
        k = target;
    }
    feSqr(r, power);
}

void feHalfTrace(Fe& r, const Fe& beta) {
    Fe x = beta;
    // Each pass computes x^4 + beta. After 127 passes x is the sum of beta^(4^i) for i = 0..127,
    // which is the half trace for the odd degree 255.
    for (int i = 0; i < 127; ++i) {
        feSqr(x, x);
        feSqr(x, x);
        feAdd(x, x, beta);
    }
    r = x;
}

}  // namespace quillmark::ecfast
