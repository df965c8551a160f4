#pragma once

#include <array>
#include <cstdint>

#include "crypto/long_integer.h"

namespace quillmark {

// An element of GF(2^255) = GF(2^15)[t] / (t^17 + t^3 + 1): word i (1..36) is the small-field
// coefficient of t^(i-1), word 0 the number of significant words. 36 words hold an unreduced
// product; after every public operation the length is at most 17 and the top word is non-zero.
class FieldElement {
public:
    static constexpr int degree = 17;
    static constexpr int capacity = 36;

    FieldElement() = default;

    // Sets self to zero.
    void clear() { words_.fill(0); }
    void assign(const FieldElement& a) { words_ = a.words_; }
    bool isEqual(const FieldElement& a) const;
    bool isZero() const { return words_[0] == 0; }
    // Sets self to the constant s & 7FFF.
    void setSmall(std::int32_t s);
    // Sets self to the x (which true) or y (which false) coordinate of the curve's base point.
    void loadBaseCoordinate(bool which);
    // self := a + b. self may be a or b, here and in multiply and square.
    void add(const FieldElement& a, const FieldElement& b);
    // self := a * b.
    void multiply(const FieldElement& a, const FieldElement& b);
    // self := a^2.
    void square(const FieldElement& a);
    // self += alpha * t^j * b, alpha a non-zero small-field element; no reduction. Throws
    // std::invalid_argument for another alpha, std::out_of_range when the sum would pass 36 words.
    void addMul(std::uint32_t alpha, int j, const FieldElement& b);
    // self /= s, s a non-zero small-field element (std::domain_error for zero).
    void smallDivide(std::uint32_t s);
    // self := a^-1. Returns 1 and leaves self unchanged when a = 0, else 0.
    int invert(const FieldElement& a);
    // self := the square root of the constant s.
    void squareRoot(std::int32_t s);
    // The trace Tr(self), 0 or 1.
    int trace() const;
    // The selector bit of point compression for self = y / x: its trace.
    int ybit() const { return trace(); }
    // self += 1.
    void toggleBit0();
    // self := a solution of self^2 + self = beta. Returns 1 (self unchanged) when Tr(beta) = 1,
    // else 0.
    int quadSolve(const FieldElement& beta);
    // Brings an unreduced polynomial (up to 36 words) below degree 17.
    void reduce();
    // k (zero on entry) := the integer sum of word[i] * 2^(15 (i-1)).
    void pack(LongInteger& k) const;
    // self := the element of that integer form. Throws std::invalid_argument when k is not below
    // 2^255.
    void unpack(const LongInteger& k);

    int length() const { return words_[0]; }
    // Word i (0..36); throws std::out_of_range for another i.
    std::int32_t word(int i) const { return words_.at(static_cast<std::size_t>(i)); }
    // Sets the coefficients of t^0..t^16 and normalises the length. Throws std::invalid_argument
    // for a coefficient of 8000 hex or more.
    void setCoefficients(const std::array<std::uint32_t, degree>& coefficients);
    std::array<std::uint32_t, degree> coefficients() const;

private:
    void normalise();

    std::array<std::int32_t, capacity + 1> words_{};
};

}  // namespace quillmark
