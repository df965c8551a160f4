#pragma once

#include "crypto/field_element.h"
#include "crypto/long_integer.h"

namespace quillmark {

// A point of the curve y^2 + x y = x^3 + b over GF(2^255), b = 161. The point at infinity O is
// stored as x = 0, y = 0.
class CurvePoint {
public:
    static constexpr std::int32_t curveB = 161;

    CurvePoint() = default;

    // Sets self to the base point G when g is true, to O otherwise.
    void setBase(bool g);
    // self += q.
    void add(const CurvePoint& q);
    // self -= q.
    void subtract(const CurvePoint& q);
    // self := 2 self.
    void doublePoint();
    // self := k * self, k >= 0. Throws LongIntegerOverflowError when 3k needs more than 19 digits.
    void multiply(const LongInteger& k);
    // The selector bit of point compression: 0 when x = 0, else the trace of y / x.
    int ybit() const;
    // Sets y from x to the solution whose selector bit is bit. Returns false (y unchanged) when x
    // has no curve point.
    bool calcY(int bit);
    // k (zero on entry) := the compressed form: x shifted left by one bit plus ybit.
    void pack(LongInteger& k) const;
    // self := the point whose compressed form is k (y is left as it was when x has no point).
    void unpack(const LongInteger& k);
    // k (zero on entry) := the integer form of x.
    void packX(LongInteger& k) const;

    bool isInfinity() const { return x.isZero() && y.isZero(); }
    bool isEqual(const CurvePoint& q) const { return x.isEqual(q.x) && y.isEqual(q.y); }
    // y^2 + x y = x^3 + b.
    bool isOnCurve() const;

    FieldElement x;
    FieldElement y;
};

// The reference scalar multiplication: the signed-digit method with h = 3k, low bits first, on
// affine points. Slow; kept to check the fast one. Throws as CurvePoint::multiply.
void multiplyBySignedDigits(CurvePoint& point, const LongInteger& k);
// Reference forms of ybit and calcY on the table arithmetic, to check the fast ones.
int ybitReference(const CurvePoint& point);
bool calcYReference(CurvePoint& point, int bit);

}  // namespace quillmark
