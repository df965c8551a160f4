#pragma once

#include "crypto/fast_field.h"
#include "crypto/long_integer.h"

namespace quillmark::ecfast {

// A curve point in affine coordinates; O has infinity set.
struct Affine {
    Fe x, y;
    bool infinity = true;
};

// Lopez-Dahab projective coordinates: x = X / Z, y = Y / Z^2; Z = 0 is O.
struct LdPoint {
    Fe X, Y, Z;
};

// The same point in the other coordinates (Z = 1 for toLd).
LdPoint toLd(const Affine& p);
Affine toAffine(const LdPoint& p);
// -p = (x, x + y); O stays O.
Affine negate(const Affine& p);
// r := 2 p. r may be p.
void ldDouble(LdPoint& r, const LdPoint& p);
// r := p + q. r may be p. Exact for every pair of curve points.
void ldAddAffine(LdPoint& r, const LdPoint& p, const Affine& q);

// The selector bit of point compression: 0 when x = 0, else bit 0 of the constant word of y / x.
int ybit(const Affine& p);
// Sets y to the solution of the curve equation for x whose selector bit is bit; false (y unchanged)
// when x has no curve point.
bool calcY(Fe& y, const Fe& x, int bit);
// n p = O, for a point p of the curve other than O and (0, sqrt b); an x-only ladder.
bool hasOrderN(const Affine& p);

// k p for any curve point p and k >= 0, by the x-only ladder and the recovery of y. Throws
// LongIntegerOverflowError when 3k needs more than 19 digits, the bound of the signed-digit method.
Affine multiply(const Affine& p, const LongInteger& k);
// k G for the base point G, from a table of signed 4-bit windows built once per process (thread-
// safe, immutable afterwards). Same bound on k as multiply.
Affine multiplyBase(const LongInteger& k);
const Affine& basePoint();

}  // namespace quillmark::ecfast
