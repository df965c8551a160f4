#include "crypto/fast_field.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define QUILLMARK_EC_HAVE_PCLMUL 1
#endif

namespace quillmark::ecfast {

static_assert(std::endian::native == std::endian::little,
              "slot layout assumes little-endian words");

namespace {

constexpr int words = 9;  // 64-bit words of one element (17 slots)
// An unreduced product: 33 slots (two to a word), slot i holding the coefficient of t^i.
using Product = std::array<std::uint64_t, 2 * words>;

constexpr std::uint64_t lowSlot = 0x00000000FFFFFFFFull;
constexpr std::uint64_t highSlot = 0xFFFFFFFF00000000ull;

// t^17 = t^3 + 1 on the unreduced slots, then alpha^15 = alpha + 1 within each slot. Both steps
// are linear, so reducing the slots after the polynomial gives the same element. Slot i + 14 is
// word-aligned with slot i (7 words up); slot i + 17 sits half a word further.
void reduce(Fe& r, Product& z) {
    // Slots 31 and 32 first: their t^3 images are slots 17 and 18, still to be reduced.
    const std::uint64_t s31 = z[15] >> 32, s32 = z[16] & lowSlot;
    z[7] ^= s31 | (s32 << 32);
    z[8] ^= s31 << 32;
    z[9] ^= s32;
    // Slots 17..30 land on 0..13 and 3..16, none of them a source.
    std::array<std::uint64_t, 10> high{};  // high[w - 8] = slots of word w within 17..30
    high[0] = z[8] & highSlot;
    for (std::size_t w = 9; w <= 14; ++w) high[w - 8] = z[w];
    high[7] = z[15] & lowSlot;
    z[8] &= lowSlot;
    for (std::size_t w = 8; w <= 15; ++w) z[w - 7] ^= high[w - 8];
    for (std::size_t j = 0; j <= 6; ++j) z[j] ^= (high[j] >> 32) | (high[j + 1] << 32);
    for (std::size_t j = 0; j < words; ++j) {
        const std::uint64_t h = (z[j] >> 15) & 0x00003FFF00003FFFull;  // degree <= 13 per slot
        z[j] = (z[j] ^ h ^ (h << 1)) & 0x00007FFF00007FFFull;
    }
    std::memcpy(r.c.data(), z.data(), words * sizeof(std::uint64_t));
}

void loadWords(std::array<std::uint64_t, words>& w, const Fe& a) {
    std::memcpy(w.data(), a.c.data(), sizeof(w));
}

// Portable carry-less 64 x 64 -> 128 multiplication, four bits at a time.
void clmulPortable(std::uint64_t a, std::uint64_t b, std::uint64_t& lo, std::uint64_t& hi) {
    std::array<std::uint64_t, 16> tableLo{}, tableHi{};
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
    for (std::size_t i = 0; i < words; ++i) clmulPortable(x[i], x[i], p[2 * i], p[2 * i + 1]);
}

#ifdef QUILLMARK_EC_HAVE_PCLMUL
#define QUILLMARK_EC_SIMD __attribute__((target("pclmul,ssse3,sse4.1")))

// The same reduction on registers of four slots: v[m] holds slots 4m..4m+3 of the product.
// With h = slots 17..32 the result is L + h + t^3 h, and the two slots of t^3 h above 16 are
// folded once more.
QUILLMARK_EC_SIMD inline void reduceSimd(Fe& r, const __m128i (&v)[words]) {
    __m128i h[4];
    for (int m = 0; m < 4; ++m) h[m] = _mm_alignr_epi8(v[m + 5], v[m + 4], 4);
    const __m128i zero = _mm_setzero_si128();
    __m128i out[5];
    for (int m = 0; m < 4; ++m) {
        const __m128i shifted = _mm_alignr_epi8(h[m], m == 0 ? zero : h[m - 1], 4);  // t^3 h
        out[m] = _mm_xor_si128(_mm_xor_si128(v[m], h[m]), shifted);
    }
    const __m128i top = _mm_alignr_epi8(zero, h[3], 4);  // slots 16, 17, 18 of t^3 h
    const __m128i fold = _mm_srli_si128(top, 4);         // slots 17, 18 moved to 0, 1
    out[0] = _mm_xor_si128(out[0], _mm_xor_si128(fold, _mm_slli_si128(fold, 12)));
    out[1] = _mm_xor_si128(out[1], _mm_srli_si128(fold, 4));
    out[4] = _mm_and_si128(_mm_xor_si128(v[4], top), _mm_set_epi32(0, 0, 0, -1));
    const __m128i slotMask = _mm_set1_epi32(0x7FFF);
    for (auto& o : out) {
        const __m128i high = _mm_srli_epi32(o, 15);  // degree <= 13 per slot
        o = _mm_and_si128(_mm_xor_si128(_mm_xor_si128(o, high), _mm_slli_epi32(high, 1)), slotMask);
    }
    for (int m = 0; m < 4; ++m)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&r.c[static_cast<std::size_t>(4 * m)]), out[m]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&r.c[16]), out[4]);
}

// Three words times three words with six carry-less products (Karatsuba); out[j] is the 128-bit
// column at word offset j.
QUILLMARK_EC_SIMD inline void mul3(__m128i (&out)[5], const __m128i* a, const __m128i* b) {
    const __m128i d0 = _mm_clmulepi64_si128(a[0], b[0], 0x00);
    const __m128i d1 = _mm_clmulepi64_si128(a[1], b[1], 0x00);
    const __m128i d2 = _mm_clmulepi64_si128(a[2], b[2], 0x00);
    const __m128i d01 =
        _mm_clmulepi64_si128(_mm_xor_si128(a[0], a[1]), _mm_xor_si128(b[0], b[1]), 0x00);
    const __m128i d02 =
        _mm_clmulepi64_si128(_mm_xor_si128(a[0], a[2]), _mm_xor_si128(b[0], b[2]), 0x00);
    const __m128i d12 =
        _mm_clmulepi64_si128(_mm_xor_si128(a[1], a[2]), _mm_xor_si128(b[1], b[2]), 0x00);
    out[0] = d0;
    out[1] = _mm_xor_si128(d01, _mm_xor_si128(d0, d1));
    out[2] = _mm_xor_si128(_mm_xor_si128(d02, d0), _mm_xor_si128(d1, d2));
    out[3] = _mm_xor_si128(d12, _mm_xor_si128(d1, d2));
    out[4] = d2;
}

QUILLMARK_EC_SIMD inline void addColumns(__m128i* columns, const __m128i (&part)[5]) {
    for (int j = 0; j < 5; ++j) columns[j] = _mm_xor_si128(columns[j], part[j]);
}

// Nine words times nine: Karatsuba on blocks of three words, 36 carry-less products.
QUILLMARK_EC_SIMD void mulPclmul(Fe& r, const Fe& a, const Fe& b) {
    __m128i x[words + 6], y[words + 6];  // blocks A0, A1, A2, then A0+A1, A0+A2, A1+A2
    for (int i = 0; i < words; ++i) {
        x[i] = _mm_loadl_epi64(
            reinterpret_cast<const __m128i*>(&a.c[static_cast<std::size_t>(2 * i)]));
        y[i] = _mm_loadl_epi64(
            reinterpret_cast<const __m128i*>(&b.c[static_cast<std::size_t>(2 * i)]));
    }
    for (int i = 0; i < 3; ++i) {
        x[9 + i] = _mm_xor_si128(x[i], x[3 + i]);
        y[9 + i] = _mm_xor_si128(y[i], y[3 + i]);
        x[12 + i] = _mm_xor_si128(x[i], x[6 + i]);
        y[12 + i] = _mm_xor_si128(y[i], y[6 + i]);
    }
    __m128i x12[3], y12[3];
    for (int i = 0; i < 3; ++i) {
        x12[i] = _mm_xor_si128(x[3 + i], x[6 + i]);
        y12[i] = _mm_xor_si128(y[3 + i], y[6 + i]);
    }
    __m128i d0[5], d1[5], d2[5], d01[5], d02[5], d12[5];
    mul3(d0, x, y);
    mul3(d1, x + 3, y + 3);
    mul3(d2, x + 6, y + 6);
    mul3(d01, x + 9, y + 9);
    mul3(d02, x + 12, y + 12);
    mul3(d12, x12, y12);
    __m128i columns[2 * words - 1];  // columns[k]: the 128-bit sum at word offset k
    for (auto& c : columns) c = _mm_setzero_si128();
    addColumns(columns, d0);
    addColumns(columns + 3, d01);
    addColumns(columns + 3, d0);
    addColumns(columns + 3, d1);
    addColumns(columns + 6, d02);
    addColumns(columns + 6, d0);
    addColumns(columns + 6, d1);
    addColumns(columns + 6, d2);
    addColumns(columns + 9, d12);
    addColumns(columns + 9, d1);
    addColumns(columns + 9, d2);
    addColumns(columns + 12, d2);
    __m128i v[words];
    for (auto& w : v) w = _mm_setzero_si128();
    for (int k = 0; k < 2 * words - 1; ++k) {
        if (k % 2 == 0) {
            v[k / 2] = _mm_xor_si128(v[k / 2], columns[k]);
        } else {
            v[k / 2] = _mm_xor_si128(v[k / 2], _mm_slli_si128(columns[k], 8));
            v[k / 2 + 1] = _mm_xor_si128(v[k / 2 + 1], _mm_srli_si128(columns[k], 8));
        }
    }
    reduceSimd(r, v);
}

QUILLMARK_EC_SIMD void sqrPclmul(Fe& r, const Fe& a) {
    __m128i v[words];
    for (int i = 0; i < words; ++i) {
        const __m128i x = _mm_loadl_epi64(
            reinterpret_cast<const __m128i*>(&a.c[static_cast<std::size_t>(2 * i)]));
        v[i] = _mm_clmulepi64_si128(x, x, 0x00);  // slots 2i, 2i+1 squared land on 4i, 4i+2
    }
    reduceSimd(r, v);
}
#endif

void mulPortableReduced(Fe& r, const Fe& a, const Fe& b) {
    Product p;
    mulPortable(p, a, b);
    reduce(r, p);
}

void sqrPortableReduced(Fe& r, const Fe& a) {
    Product p;
    sqrPortable(p, a);
    reduce(r, p);
}

struct Kernels {
    void (*mul)(Fe&, const Fe&, const Fe&);
    void (*sqr)(Fe&, const Fe&);
};

const Kernels& kernels() {
    static const Kernels chosen = [] {
#ifdef QUILLMARK_EC_HAVE_PCLMUL
        __builtin_cpu_init();
        if (__builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3") &&
            __builtin_cpu_supports("sse4.1")) {
            return Kernels{&mulPclmul, &sqrPclmul};
        }
#endif
        return Kernels{&mulPortableReduced, &sqrPortableReduced};
    }();
    return chosen;
}

}  // namespace

bool Fe::isZero() const {
    std::uint32_t any = 0;
    for (const std::uint32_t w : c) any |= w;
    return any == 0;
}

Fe toFe(const FieldElement& element) {
    Fe r;
    const auto coefficients = element.coefficients();
    std::copy(coefficients.begin(), coefficients.end(), r.c.begin());
    return r;
}

FieldElement toFieldElement(const Fe& element) {
    std::array<std::uint32_t, FieldElement::degree> coefficients{};
    std::copy(element.c.begin(), element.c.begin() + FieldElement::degree, coefficients.begin());
    FieldElement r;
    r.setCoefficients(coefficients);
    return r;
}

Fe feConstant(std::uint32_t s) {
    Fe r;
    r.c[0] = s & 0x7FFF;
    return r;
}

void feAdd(Fe& r, const Fe& a, const Fe& b) {
    for (std::size_t i = 0; i < r.c.size(); ++i) r.c[i] = a.c[i] ^ b.c[i];
}

void feMul(Fe& r, const Fe& a, const Fe& b) { kernels().mul(r, a, b); }

void feSqr(Fe& r, const Fe& a) { kernels().sqr(r, a); }

void feMulPortable(Fe& r, const Fe& a, const Fe& b) { mulPortableReduced(r, a, b); }

void feSqrPortable(Fe& r, const Fe& a) { sqrPortableReduced(r, a); }

void feSqrN(Fe& r, const Fe& a, int n) {
    r = a;
    for (int i = 0; i < n; ++i) feSqr(r, r);
}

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
    for (int i = 0; i < 127; ++i) {
        feSqr(x, x);
        feSqr(x, x);
        feAdd(x, x, beta);
    }
    r = x;
}

}  // namespace quillmark::ecfast
