/*
 * Implements affine arithmetic on the binary curve y^2 + xy = x^3 + b using `FieldElement`
 * operations, with O stored as (0,0). `add`, `doublePoint` and `subtract` use the characteristic-2
 * chord and tangent formulas. `multiply`, `ybit` and `calcY` convert to the `ecfast`
 * representation and back. The signed-digit and `*Reference` functions compute the same results on
 * the table arithmetic. `pack` and `unpack` convert between a point and the integer x * 2 + ybit.
 */
#include "crypto/curve_point.h"

#include "crypto/fast_point.h"
#include "crypto/gf_tables.h"

namespace quillmark {

void CurvePoint::setBase(bool g) {
    if (g) {
        x.loadBaseCoordinate(true);
        y.loadBaseCoordinate(false);
    } else {
        x.clear();
        y.clear();
    }
}

// λ = (y1 + y2) / (x1 + x2), x3 = λ² + λ + x1 + x2, y3 = λ (x1 + x3) + x3 + y1; addition is XOR in
// GF(2^n).
void CurvePoint::add(const CurvePoint& q) {
    if (q.isInfinity()) return;
    if (isInfinity()) {
        x.assign(q.x);
        y.assign(q.y);
        return;
    }
    // Equal x means q is either self, which is doubled, or -self = (x, x + y), which makes the sum
    // O.
    if (x.isEqual(q.x)) {
        if (y.isEqual(q.y)) {
            doublePoint();
        } else {
            x.clear();
            y.clear();
        }
        return;
    }
    FieldElement sumX, sumY, inverse, lambda, lambdaSquared, x3, y3, t;
    sumX.add(x, q.x);
    sumY.add(y, q.y);
    inverse.invert(sumX);
    lambda.multiply(sumY, inverse);
    lambdaSquared.square(lambda);
    x3.add(lambdaSquared, lambda);
    x3.add(x3, sumX);
    t.add(x, x3);
    y3.multiply(lambda, t);
    y3.add(y3, x3);
    y3.add(y3, y);
    x.assign(x3);
    y.assign(y3);
}

// The negative of (x, y) on this curve is (x, x + y); negating O gives (0, 0), which `add` skips.
void CurvePoint::subtract(const CurvePoint& q) {
    CurvePoint negative;
    negative.x.assign(q.x);
    negative.y.add(q.x, q.y);
    add(negative);
}

// λ = x + y / x, x3 = λ² + λ, y3 = x² + λ x3 + x3.
void CurvePoint::doublePoint() {
    FieldElement inverse, lambda, lambdaSquared, x3, y3, t;
    inverse.invert(x);  // stays 0 when x = 0, which makes the result O
    lambda.multiply(y, inverse);
    lambda.add(lambda, x);
    lambdaSquared.square(lambda);
    x3.add(lambdaSquared, lambda);
    y3.square(x);
    t.multiply(lambda, x3);
    y3.add(y3, t);
    y3.add(y3, x3);
    x.assign(x3);
    y.assign(y3);
}

// Digit i is bit i of 3k minus bit i of k, which is -1, 0 or 1 and weighs 2^(i-1); r holds 2^(i-1)
// point. For k = 7, h = 21 (10101b), which gives -P at i = 1 and +8P at i = 4, so 7P.
void multiplyBySignedDigits(CurvePoint& point, const LongInteger& k) {
    CurvePoint r = point;
    point.setBase(false);
    LongInteger h;
    h.shortMultiply(k, 3);
    const int z = h.bitLength();
    for (int i = 1;; ++i) {
        const int hi = h.testBit(i);
        const int ki = k.testBit(i);
        if (hi == 1 && ki == 0) point.add(r);
        if (hi == 0 && ki == 1) point.subtract(r);
        if (i >= z - 1) break;
        r.doublePoint();
    }
}

void CurvePoint::multiply(const LongInteger& k) {
    CurvePoint base;
    base.setBase(true);
    ecfast::Affine result;
    // The base point takes the dedicated base-point path; any other point is converted, with its
    // infinity flag.
    if (isEqual(base)) {
        result = ecfast::multiplyBase(k);
    } else {
        const ecfast::Affine self{ecfast::toFe(x), ecfast::toFe(y), isInfinity()};
        result = ecfast::multiply(self, k);
    }
    // An infinite result is stored as (0,0), since that is this class's form of O.
    if (result.infinity) {
        setBase(false);
    } else {
        x = ecfast::toFieldElement(result.x);
        y = ecfast::toFieldElement(result.y);
    }
}

int CurvePoint::ybit() const {
    return ecfast::ybit(ecfast::Affine{ecfast::toFe(x), ecfast::toFe(y), isInfinity()});
}

bool CurvePoint::calcY(int bit) {
    ecfast::Fe newY;
    if (!ecfast::calcY(newY, ecfast::toFe(x), bit)) return false;
    y = ecfast::toFieldElement(newY);
    return true;
}

int ybitReference(const CurvePoint& point) {
    if (point.x.isZero()) return 0;
    FieldElement inverse, ratio;
    inverse.invert(point.x);
    ratio.multiply(point.y, inverse);
    return ratio.ybit();
}

// Substituting y = x t gives t² + t = x + b / x², which has a solution only when its trace is 0.
// The two roots t and t + 1 differ in bit 0, and bit picks one of them.
bool calcYReference(CurvePoint& point, int bit) {
    FieldElement& x = point.x;
    FieldElement& y = point.y;
    // With x = 0 the curve equation reduces to y² = b.
    if (x.isZero()) {
        y.squareRoot(CurvePoint::curveB);
        return true;
    }
    FieldElement b, xSquared, alpha, beta, t;
    b.setSmall(CurvePoint::curveB);
    xSquared.square(x);
    alpha.multiply(xSquared, x);
    alpha.add(alpha, b);
    // x³ + b = 0 leaves t = 0 as a root, so y = 0.
    if (alpha.isZero()) {
        y.clear();
        return true;
    }
    t.assign(xSquared);
    t.smallDivide(CurvePoint::curveB);
    beta.invert(t);
    beta.add(beta, x);
    if (beta.trace() == 1) return false;
    t.quadSolve(beta);
    if (t.ybit() != bit) t.toggleBit0();
    y.multiply(x, t);
    return true;
}

// O packs as 0, and a point with x = 0 and y ≠ 0 packs as 1.
void CurvePoint::pack(LongInteger& k) const {
    if (!x.isZero()) {
        x.pack(k);
        k.shiftLeft(1);
        if (ybit() == 1) {
            LongInteger one;
            one.setSmall(1);
            k.add(one);
        }
    } else if (!y.isZero()) {
        k.setSmall(1);
    }
}

// The low bit of k selects y and the rest is x: k = 0 gives O, and k = 1 gives x = 0 with y from
// `calcY`.
void CurvePoint::unpack(const LongInteger& k) {
    const int bit = k.testBit(0);
    LongInteger shifted;
    shifted.assign(k);
    shifted.normalise();
    shifted.shiftRight(1);
    x.unpack(shifted);
    if (!x.isZero() || bit == 1) {
        calcY(bit);
    } else {
        y.clear();
    }
}

void CurvePoint::packX(LongInteger& k) const { x.pack(k); }

// Returns false for (0,0): the left side is 0 and the right side is b = 161.
bool CurvePoint::isOnCurve() const {
    FieldElement left, right, t, b;
    left.square(y);
    t.multiply(x, y);
    left.add(left, t);
    right.square(x);
    right.multiply(right, x);
    b.setSmall(curveB);
    right.add(right, b);
    return left.isEqual(right);
}

}  // namespace quillmark
