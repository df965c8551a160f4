#pragma once

#include "crypto/field.h"
#include "crypto/long_integer.h"

namespace quillmark {

// A point of the curve y^2 + x y = x^3 + b over GF(2^255), b = 161. The point at infinity O is
// stored as x = 0, y = 0.
class TecPoint {
public:
    static constexpr std::int32_t curveB = 161;

    TecPoint() = default;

    // true: the base point G; false: O.
    void SetBase(bool g);
    void Add(const TecPoint& q);
    void Sub(const TecPoint& q);
    void Double();
    // self := k * self, k >= 0. Throws ELongIntegerOverflow when 3k needs more than 19 digits.
    void Multiply(const TvlPoint& k);
    int Ybit() const;
    // Sets y from x for the solution whose selector bit is bit; false when x has no point.
    bool CalcY(int bit);
    // k (zero on entry) := the compressed form: x shifted left by one bit plus Ybit.
    void Pack(TvlPoint& k) const;
    // self := the point whose compressed form is k.
    void Unpack(const TvlPoint& k);
    // k (zero on entry) := the integer form of x.
    void PackX(TvlPoint& k) const;

    bool IsInfinity() const { return x.IsZero() && y.IsZero(); }
    bool IsEqual(const TecPoint& q) const { return x.IsEqual(q.x) && y.IsEqual(q.y); }
    // y^2 + x y = x^3 + b.
    bool IsOnCurve() const;

    TgfPoint x;
    TgfPoint y;
};

// The reference scalar multiplication: the signed-digit method with h = 3k, low bits first, on
// affine points. Slow; kept to check the fast one.
void multiplyBySignedDigits(TecPoint& point, const TvlPoint& k);
// Reference forms of Ybit and CalcY on the table arithmetic, to check the fast ones.
int ybitReference(const TecPoint& point);
bool calcYReference(TecPoint& point, int bit);

}  // namespace quillmark
