/*
 * The group law of the binary curve on TgfPoint coordinates, and point compression. Add and Double
 * use the affine chord and tangent formulas with one inversion each, and Sub adds the negative (x,
 * x + y). Multiply, Ybit and CalcY hand their work to the ecfast routines, converting coordinates
 * with toFe and toTgf, while multiplyBySignedDigits, ybitReference and calcYReference do the same
 * work on the table arithmetic. Pack and Unpack convert between a point and the integer 2x +
 * selector bit.
 */
#include "crypto/point.h"

#include "crypto/fast_point.h"
#include "crypto/gf_tables.h"

namespace quillmark {

void TecPoint::SetBase(bool g) {
    if (g) {
        x.LoadBaseCoordinate(true);
        y.LoadBaseCoordinate(false);
    } else {
        x.Clear();
        y.Clear();
    }
}

void TecPoint::Add(const TecPoint& q) {
    if (q.IsInfinity()) return;
    if (IsInfinity()) {
        x.Assign(q.x);
        y.Assign(q.y);
        return;
    }
    // An equal x with a different y means q is the negative of self, so the sum is O.
    if (x.IsEqual(q.x)) {
        if (y.IsEqual(q.y)) {
            Double();
        } else {
            x.Clear();
            y.Clear();
        }
        return;
    }
    TgfPoint sumX, sumY, inverse, lambda, lambdaSquared, x3, y3, t;
    // lambda = (y1 + y2) / (x1 + x2), x3 = lambda^2 + lambda + x1 + x2 and y3 = lambda (x1 + x3) +
    // x3 + y1; addition and subtraction coincide in characteristic 2.
    sumX.Add(x, q.x);
    sumY.Add(y, q.y);
    inverse.Invert(sumX);
    lambda.Multiply(sumY, inverse);
    lambdaSquared.Square(lambda);
    x3.Add(lambdaSquared, lambda);
    x3.Add(x3, sumX);
    t.Add(x, x3);
    y3.Multiply(lambda, t);
    y3.Add(y3, x3);
    y3.Add(y3, y);
    x.Assign(x3);
    y.Assign(y3);
}

void TecPoint::Sub(const TecPoint& q) {
    TecPoint negative;
    negative.x.Assign(q.x);
    // On this curve -q = (x, x + y); for q = O this gives O again.
    negative.y.Add(q.x, q.y);
    Add(negative);
}

void TecPoint::Double() {
    TgfPoint inverse, lambda, lambdaSquared, x3, y3, t;
    inverse.Invert(x);  // stays 0 when x = 0, which makes the result O
    // lambda = x + y / x, x3 = lambda^2 + lambda and y3 = x^2 + lambda x3 + x3.
    lambda.Multiply(y, inverse);
    lambda.Add(lambda, x);
    lambdaSquared.Square(lambda);
    x3.Add(lambdaSquared, lambda);
    y3.Square(x);
    t.Multiply(lambda, x3);
    y3.Add(y3, t);
    y3.Add(y3, x3);
    x.Assign(x3);
    y.Assign(y3);
}

void multiplyBySignedDigits(TecPoint& point, const TvlPoint& k) {
    TecPoint r = point;
    point.SetBase(false);
    TvlPoint h;
    // Digit i of k is h_i - k_i, in -1..1, and weights r = 2^(i-1) times the starting point.
    // Example, k = 5: h = 1111 binary, so i = 1 adds r, i = 2 adds nothing and i = 3 adds 4r,
    // which gives 5 times the point.
    h.ShortMultiply(k, 3);
    const int z = h.NumBits();
    for (int i = 1;; ++i) {
        const int hi = h.TakeBit(i);
        const int ki = k.TakeBit(i);
        if (hi == 1 && ki == 0) point.Add(r);
        if (hi == 0 && ki == 1) point.Sub(r);
        // The top bit of h is at z - 1, so the last digit is taken there; for k = 0 the loop ends
        // at once and leaves O.
        if (i >= z - 1) break;
        r.Double();
    }
}

void TecPoint::Multiply(const TvlPoint& k) {
    TecPoint base;
    base.SetBase(true);
    ecfast::Affine result;
    // The base point goes through the separate multiplyBase path.
    if (IsEqual(base)) {
        result = ecfast::multiplyBase(k);
    } else {
        const ecfast::Affine self{ecfast::toFe(x), ecfast::toFe(y), IsInfinity()};
        result = ecfast::multiply(self, k);
    }
    if (result.infinity) {
        SetBase(false);
    } else {
        x = ecfast::toTgf(result.x);
        y = ecfast::toTgf(result.y);
    }
}

int TecPoint::Ybit() const { return ecfast::ybit(ecfast::Affine{ecfast::toFe(x), ecfast::toFe(y), IsInfinity()}); }

bool TecPoint::CalcY(int bit) {
    ecfast::Fe newY;
    if (!ecfast::calcY(newY, ecfast::toFe(x), bit)) return false;
    y = ecfast::toTgf(newY);
    return true;
}

int ybitReference(const TecPoint& point) {
    if (point.x.IsZero()) return 0;
    TgfPoint inverse, ratio;
    inverse.Invert(point.x);
    ratio.Multiply(point.y, inverse);
    return ratio.Ybit();
}

bool calcYReference(TecPoint& point, int bit) {
    TgfPoint& x = point.x;
    TgfPoint& y = point.y;
    // At x = 0 the equation is y^2 = b, which has a single root, so bit is not used.
    if (x.IsZero()) {
        y.SquareRoot(TecPoint::curveB);
        return true;
    }
    TgfPoint b, xSquared, alpha, beta, t;
    // With y = x t, the curve equation becomes t^2 + t = x + b / x^2, which is beta below.
    b.SetSmall(TecPoint::curveB);
    xSquared.Square(x);
    alpha.Multiply(xSquared, x);
    alpha.Add(alpha, b);
    // When x^3 + b = 0, the equation leaves y (y + x) = 0, and y = 0 is chosen.
    if (alpha.IsZero()) {
        y.Clear();
        return true;
    }
    t.Assign(xSquared);
    t.SmallDiv(TecPoint::curveB);
    beta.Invert(t);
    beta.Add(beta, x);
    if (beta.Trace() == 1) return false;
    t.QuadSolve(beta);
    // The two roots differ by 1, and since Tr(1) = 1 in the odd-degree field GF(2^255) their
    // traces differ, so toggling bit 0 selects the requested root.
    if (t.Ybit() != bit) t.ToggleBit0();
    y.Multiply(x, t);
    return true;
}

void TecPoint::Pack(TvlPoint& k) const {
    if (!x.IsZero()) {
        x.Pack(k);
        k.ShortLshift(1);
        if (Ybit() == 1) {
            TvlPoint one;
            one.SetSmall(1);
            k.Add(one);
        }
    } else if (!y.IsZero()) {
        // A zero x with non-zero y is the point of order 2, compressed as 1; O leaves k at zero.
        k.SetSmall(1);
    }
}

void TecPoint::Unpack(const TvlPoint& k) {
    // Bit 0 is the selector, and the remaining bits are x.
    const int bit = k.TakeBit(0);
    TvlPoint shifted;
    shifted.Assign(k);
    shifted.Normalise();
    shifted.ShortRshift(1);
    x.Unpack(shifted);
    // A zero x with selector 0 is O, and a zero x with selector 1 is (0, sqrt b).
    if (!x.IsZero() || bit == 1) {
        CalcY(bit);
    } else {
        y.Clear();
    }
}

void TecPoint::PackX(TvlPoint& k) const { x.Pack(k); }

bool TecPoint::IsOnCurve() const {
    TgfPoint left, right, t, b;
    left.Square(y);
    t.Multiply(x, y);
    left.Add(left, t);
    right.Square(x);
    right.Multiply(right, x);
    b.SetSmall(curveB);
    right.Add(right, b);
    return left.IsEqual(right);
}

}  // namespace quillmark
