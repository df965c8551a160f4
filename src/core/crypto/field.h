#pragma once

#include <array>
#include <cstdint>

#include "crypto/long_integer.h"

namespace quillmark {

// An element of GF(2^255) = GF(2^15)[t] / (t^17 + t^3 + 1): word i (1..36) is the small-field
// coefficient of t^(i-1), word 0 the number of significant words. 36 words hold an unreduced
// product; after every public operation the length is at most 17 and the top word is non-zero.
class TgfPoint {
public:
    static constexpr int degree = 17;
    static constexpr int capacity = 36;

    TgfPoint() = default;

    void Clear() { words_.fill(0); }
    void Assign(const TgfPoint& a) { words_ = a.words_; }
    bool IsEqual(const TgfPoint& a) const;
    bool IsZero() const { return words_[0] == 0; }
    // The constant s AND 7FFF.
    void SetSmall(std::int32_t s);
    // x (which true) or y (which false) coordinate of the curve's base point.
    void LoadBaseCoordinate(bool which);
    void Add(const TgfPoint& a, const TgfPoint& b);
    void Multiply(const TgfPoint& a, const TgfPoint& b);
    void Square(const TgfPoint& a);
    // self += alpha * t^j * b, alpha a non-zero small-field element; no reduction.
    void AddMul(std::uint32_t alpha, int j, const TgfPoint& b);
    // self /= s, s a non-zero small-field element.
    void SmallDiv(std::uint32_t s);
    // self := a^-1. Returns 1 and leaves self unchanged when a = 0, else 0.
    int Invert(const TgfPoint& a);
    // self := the square root of the constant s.
    void SquareRoot(std::int32_t s);
    int Trace() const;
    int Ybit() const { return Trace(); }
    void ToggleBit0();
    // self := a solution of self^2 + self = beta. Returns 1 (self unchanged) when Tr(beta) = 1.
    int QuadSolve(const TgfPoint& beta);
    // Brings an unreduced polynomial (up to 36 words) below degree 17.
    void Reduce();
    // k (zero on entry) := the integer sum of word[i] * 2^(15 (i-1)).
    void Pack(TvlPoint& k) const;
    // self := the element of that integer form (k below 2^255).
    void Unpack(const TvlPoint& k);

    int length() const { return words_[0]; }
    std::int32_t word(int i) const { return words_.at(static_cast<std::size_t>(i)); }
    // Sets the coefficients of t^0..t^16 and normalises the length (each below 8000 hex).
    void setCoefficients(const std::array<std::uint32_t, degree>& coefficients);
    std::array<std::uint32_t, degree> coefficients() const;

private:
    void normalise();

    std::array<std::int32_t, capacity + 1> words_{};
};

}  // namespace quillmark
