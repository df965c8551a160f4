#pragma once

#include <random>

#include "crypto/field_element.h"
#include "crypto/long_integer.h"

namespace quillmark::ec_test {

inline FieldElement randomElement(std::mt19937& rng) {
    std::array<std::uint32_t, FieldElement::degree> c{};
    for (auto& word : c) word = rng() & 0x7FFF;
    FieldElement e;
    e.setCoefficients(c);
    return e;
}

// A random integer of `digits` 16-bit digits (top digit non-zero when digits > 0).
inline LongInteger randomInteger(std::mt19937& rng, int digits) {
    LongInteger v;
    for (int i = 1; i <= digits; ++i) v.setDigit(i, static_cast<std::int32_t>(rng() & 0xFFFF));
    if (digits > 0 && v.digit(digits) == 0) v.setDigit(digits, 1);
    v.setLength(digits);
    return v;
}

}  // namespace quillmark::ec_test
