#pragma once

#include <array>
#include <cstdint>

#include "crypto/field_element.h"

namespace quillmark::ecfast {

// A GF(2^255) element in the same basis as FieldElement (coefficient i of t^i, 15 bits each),
// held in fixed 32-bit slots so that a whole product is one carry-less multiplication of two
// 544-bit polynomials: the product of two 15-bit coefficients needs 29 bits and never reaches the
// next slot. Slot 17 is always zero.
struct Fe {
    std::array<std::uint32_t, 18> c{};

    bool isZero() const;
    bool operator==(const Fe& other) const = default;
};

// The same element in the other representation.
Fe toFe(const FieldElement& element);
FieldElement toFieldElement(const Fe& element);
// The constant s, a small-field element.
Fe feConstant(std::uint32_t s);

// r := a + b.
void feAdd(Fe& r, const Fe& a, const Fe& b);
// r := a b. r may alias a or b, here and in every function below.
void feMul(Fe& r, const Fe& a, const Fe& b);
// r := a^2.
void feSqr(Fe& r, const Fe& a);
// r := s a for a small-field constant s known at compile time: a few shifts per pair of slots.
template <std::uint32_t s>
inline void feMulConstant(Fe& r, const Fe& a) {
    static_assert(s < 0x8000);
    for (std::size_t i = 0; i < r.c.size(); i += 2) {
        const std::uint64_t w = a.c[i] | (static_cast<std::uint64_t>(a.c[i + 1]) << 32);
        std::uint64_t product = 0;
        for (unsigned bit = 0; bit < 15; ++bit) {
            if ((s >> bit) & 1) product ^= w << bit;
        }
        const std::uint64_t h =
            (product >> 15) & 0x00003FFF00003FFFull;  // at most 29 bits per slot
        product = (product ^ h ^ (h << 1)) & 0x00007FFF00007FFFull;
        r.c[i] = static_cast<std::uint32_t>(product);
        r.c[i + 1] = static_cast<std::uint32_t>(product >> 32);
    }
}
// The same without carry-less multiplication instructions (used where the processor lacks them).
void feMulPortable(Fe& r, const Fe& a, const Fe& b);
void feSqrPortable(Fe& r, const Fe& a);
// r := a^(2^n).
void feSqrN(Fe& r, const Fe& a, int n);
// r := a^-1 (a^(2^255 - 2)); r := 0 when a = 0.
void feInv(Fe& r, const Fe& a);
// Tr(a): in this basis, bit 0 of the constant coefficient.
inline int feTrace(const Fe& a) { return static_cast<int>(a.c[0] & 1); }
// The half trace: a solution of x^2 + x = beta when Tr(beta) = 0.
void feHalfTrace(Fe& r, const Fe& beta);

}  // namespace quillmark::ecfast
