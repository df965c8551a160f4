#include "crypto/fast_point.h"

#include <vector>

#include "crypto/curve_point.h"

namespace quillmark::ecfast {

namespace {

constexpr std::uint32_t curveB = static_cast<std::uint32_t>(CurvePoint::curveB);
constexpr int windowBits = 4;
constexpr int windowCount = 62;  // signed base-16 digits of an integer below n (241 bits)
constexpr int multiplesPerWindow = 8;

void mulByB(Fe& r, const Fe& a) { feMulConstant<curveB>(r, a); }

const Fe& sqrtB() {
    static const Fe root = [] {
        Fe r;
        feSqrN(r, feConstant(curveB), 254);
        return r;
    }();
    return root;
}

// Affine forms of several points with one inversion.
std::vector<Affine> batchToAffine(const std::vector<LdPoint>& points) {
    std::vector<Affine> result(points.size());
    std::vector<Fe> prefix(points.size());
    Fe running = feConstant(1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        prefix[i] = running;
        if (!points[i].Z.isZero()) feMul(running, running, points[i].Z);
    }
    Fe inverse;
    feInv(inverse, running);
    for (std::size_t i = points.size(); i-- > 0;) {
        const LdPoint& p = points[i];
        if (p.Z.isZero()) continue;
        Fe invZ, invZ2;
        feMul(invZ, inverse, prefix[i]);
        feMul(inverse, inverse, p.Z);
        feSqr(invZ2, invZ);
        feMul(result[i].x, p.X, invZ);
        feMul(result[i].y, p.Y, invZ2);
        result[i].infinity = false;
    }
    return result;
}

struct BaseTable {
    // entry[w][j] = (j + 1) 16^w G
    std::vector<std::array<Affine, multiplesPerWindow>> entry;
};

BaseTable buildBaseTable() {
    BaseTable table;
    table.entry.resize(windowCount);
    LdPoint windowBase = toLd(basePoint());
    for (int w = 0; w < windowCount; ++w) {
        std::vector<LdPoint> multiples(multiplesPerWindow);
        const Affine base = toAffine(windowBase);
        multiples[0] = toLd(base);
        for (int j = 1; j < multiplesPerWindow; ++j)
            ldAddAffine(multiples[static_cast<std::size_t>(j)],
                        multiples[static_cast<std::size_t>(j - 1)], base);
        const std::vector<Affine> affine = batchToAffine(multiples);
        std::copy(affine.begin(), affine.end(), table.entry[static_cast<std::size_t>(w)].begin());
        ldDouble(windowBase, multiples[multiplesPerWindow - 1]);  // 16 times the window's base
    }
    return table;
}

const BaseTable& baseTable() {
    static const BaseTable table = buildBaseTable();
    return table;
}

}  // namespace

const Affine& basePoint() {
    static const Affine g = [] {
        CurvePoint p;
        p.setBase(true);
        return Affine{toFe(p.x), toFe(p.y), false};
    }();
    return g;
}

LdPoint toLd(const Affine& p) {
    LdPoint r;
    if (p.infinity) return r;
    r.X = p.x;
    r.Y = p.y;
    r.Z = feConstant(1);
    return r;
}

Affine toAffine(const LdPoint& p) {
    Affine r;
    if (p.Z.isZero()) return r;
    Fe invZ, invZ2;
    feInv(invZ, p.Z);
    feSqr(invZ2, invZ);
    feMul(r.x, p.X, invZ);
    feMul(r.y, p.Y, invZ2);
    r.infinity = false;
    return r;
}

Affine negate(const Affine& p) {
    Affine r = p;
    if (!p.infinity) feAdd(r.y, p.x, p.y);
    return r;
}

void ldDouble(LdPoint& r, const LdPoint& p) {
    if (p.Z.isZero()) {
        r = p;
        return;
    }
    Fe t1, t2, x3, y3, z3;
    feSqr(t1, p.Z);     // Z^2
    feSqr(t2, p.X);     // X^2
    feMul(z3, t1, t2);  // Z3 = X^2 Z^2
    feSqr(x3, t2);      // X^4
    feSqr(t1, t1);      // Z^4
    mulByB(t2, t1);     // b Z^4
    feAdd(x3, x3, t2);  // X3 = X^4 + b Z^4
    feSqr(t1, p.Y);     // Y^2
    feAdd(t1, t1, t2);  // Y^2 + b Z^4
    feMul(y3, x3, t1);
    feMul(t1, t2, z3);
    feAdd(y3, y3, t1);  // Y3 = b Z^4 Z3 + X3 (Y^2 + b Z^4)
    r.X = x3;
    r.Y = y3;
    r.Z = z3;
}

void ldAddAffine(LdPoint& r, const LdPoint& p, const Affine& q) {
    if (q.infinity) {
        r = p;
        return;
    }
    if (p.Z.isZero()) {
        r = toLd(q);
        return;
    }
    Fe t1, t2, t3, x3, y3, z3;
    feMul(t1, p.Z, q.x);
    feSqr(t2, p.Z);
    feAdd(x3, p.X, t1);  // B = X1 + x2 Z1
    feMul(t1, p.Z, x3);  // C = Z1 B
    feMul(t3, t2, q.y);
    feAdd(y3, p.Y, t3);  // A = Y1 + y2 Z1^2
    if (x3.isZero()) {
        if (y3.isZero()) {
            ldDouble(r, toLd(q));
        } else {
            r = LdPoint{};
        }
        return;
    }
    feSqr(z3, t1);      // Z3 = C^2
    feMul(t3, t1, y3);  // E = A C
    feSqr(t2, x3);
    feMul(x3, t2, t1);  // D = B^2 C
    feSqr(t2, y3);
    feAdd(x3, x3, t2);
    feAdd(x3, x3, t3);  // X3 = A^2 + D + E
    feMul(t2, q.x, z3);
    feAdd(t2, t2, x3);  // F = X3 + x2 Z3
    feSqr(t1, z3);
    feAdd(t3, t3, z3);
    feMul(y3, t3, t2);  // (E + Z3) F
    feAdd(t2, q.x, q.y);
    feMul(t3, t1, t2);  // (x2 + y2) Z3^2
    feAdd(y3, y3, t3);
    r.X = x3;
    r.Y = y3;
    r.Z = z3;
}

int ybit(const Affine& p) {
    if (p.infinity || p.x.isZero()) return 0;
    Fe inverse, ratio;
    feInv(inverse, p.x);
    feMul(ratio, p.y, inverse);
    return feTrace(ratio);
}

bool calcY(Fe& y, const Fe& x, int bit) {
    if (x.isZero()) {
        y = sqrtB();
        return true;
    }
    Fe xSquared, alpha, beta, t;
    feSqr(xSquared, x);
    feMul(alpha, xSquared, x);
    alpha.c[0] ^= curveB;
    if (alpha.isZero()) {
        y = Fe{};
        return true;
    }
    feInv(t, xSquared);
    mulByB(t, t);
    feAdd(beta, x, t);  // x + b / x^2
    if (feTrace(beta) == 1) return false;
    feHalfTrace(t, beta);
    if (feTrace(t) != bit) t.c[0] ^= 1;
    feMul(y, x, t);
    return true;
}

// The x-only ladder of Lopez and Dahab: afterwards (x1 : z1) = k p and (x2 : z2) = (k + 1) p,
// whose difference is always p; x is the x coordinate of p, non-zero. The formulas stay exact
// when a step meets O: (X : 0) is O, and the sum of O and a point q with q - O = p gives x(p).
void ladder(const Fe& x, const LongInteger& k, Fe& x1, Fe& z1, Fe& x2, Fe& z2) {
    x1 = feConstant(1);
    z1 = Fe{};
    x2 = x;
    z2 = feConstant(1);
    for (int i = k.bitLength() - 1; i >= 0; --i) {
        const bool bit = k.testBit(i) == 1;
        Fe& ax = bit ? x1 : x2;  // receives the sum
        Fe& az = bit ? z1 : z2;
        Fe& dx = bit ? x2 : x1;  // is doubled
        Fe& dz = bit ? z2 : z1;
        Fe t1, t2, sum;
        feMul(t1, x1, z2);
        feMul(t2, x2, z1);
        feAdd(sum, t1, t2);
        feMul(t1, t1, t2);
        feSqr(az, sum);
        feMul(t2, x, az);
        feAdd(ax, t2, t1);  // x = x_p z + (x1 z2)(x2 z1), z = (x1 z2 + x2 z1)^2
        feSqr(t1, dx);
        feSqr(t2, dz);
        feMul(dz, t1, t2);  // z = x^2 z^2
        feSqr(t1, t1);
        feSqr(t2, t2);
        mulByB(t2, t2);
        feAdd(dx, t1, t2);  // x = x^4 + b z^4
    }
}

bool hasOrderN(const Affine& p) {
    Fe x1, z1, x2, z2;
    ladder(p.x, curveOrder(), x1, z1, x2, z2);
    return z1.isZero() && !x1.isZero();
}

Affine multiply(const Affine& p, const LongInteger& k) {
    LongInteger h;
    h.shortMultiply(k, 3);  // the bound of the signed-digit method
    if (p.infinity || k.isZero()) return Affine{};
    if (p.x.isZero()) return k.testBit(0) == 1 ? p : Affine{};  // (0, sqrt b) has order 2
    Fe x1, z1, x2, z2;
    ladder(p.x, k, x1, z1, x2, z2);
    if (z1.isZero()) return Affine{};   // k p = O
    if (z2.isZero()) return negate(p);  // (k + 1) p = O
    // y from both ladder points (Lopez-Dahab):
    // y3 = (x + x3) ((x1 + x z1)(x2 + x z2) + (x^2 + y) z1 z2) / (x z1 z2) + y.
    Fe xz1, xz2, z1z2, t, inverse, a, b;
    feMul(xz1, p.x, z1);
    feMul(xz2, p.x, z2);
    feMul(z1z2, z1, z2);
    feMul(t, p.x, z1z2);
    feInv(inverse, t);
    feAdd(a, x1, xz1);
    feAdd(b, x2, xz2);
    feMul(a, a, b);
    feSqr(b, p.x);
    feAdd(b, b, p.y);
    feMul(b, b, z1z2);
    feAdd(a, a, b);
    Affine r;
    r.infinity = false;
    feMul(r.x, x1, xz2);
    feMul(r.x, r.x, inverse);  // x1 / z1
    feAdd(b, p.x, r.x);
    feMul(a, a, b);
    feMul(a, a, inverse);
    feAdd(r.y, a, p.y);
    return r;
}

Affine multiplyBase(const LongInteger& k) {
    LongInteger h;
    h.shortMultiply(k, 3);  // the same bound on k as the general multiplication
    LongInteger reduced;
    reduced.assign(k);
    reduced.normalise();
    reduced.remainder(curveOrder());  // G has order n
    const BaseTable& table = baseTable();
    LdPoint q;
    int carry = 0;
    for (int w = 0; w < windowCount; ++w) {
        int digit = carry;
        for (int b = 0; b < windowBits; ++b) digit += reduced.testBit(windowBits * w + b) << b;
        carry = 0;
        if (digit > multiplesPerWindow) {
            digit -= 1 << windowBits;
            carry = 1;
        }
        if (digit > 0) {
            ldAddAffine(
                q, q,
                table.entry[static_cast<std::size_t>(w)][static_cast<std::size_t>(digit - 1)]);
        } else if (digit < 0) {
            ldAddAffine(q, q,
                        negate(table.entry[static_cast<std::size_t>(w)]
                                          [static_cast<std::size_t>(-digit - 1)]));
        }
    }
    return toAffine(q);
}

}  // namespace quillmark::ecfast
