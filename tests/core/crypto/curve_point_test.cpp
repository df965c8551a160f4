/*
 * Tests elliptic-curve point arithmetic on CurvePoint: multiplication, addition, packing and
 * recovering y. Both multiplication routines run through the same parameterised checks.
 * CurvePoint::multiply is also compared with multiplyBySignedDigits on random multiples of the
 * base point, on points outside its subgroup and on a point of order 2. The ecfast subgroup test
 * is checked against multiplying by the curve order. A default CurvePoint serves as the point at
 * infinity, and random multipliers come from fixed seeds so failures repeat.
 */
#include "crypto/curve_point.h"

#include <gtest/gtest.h>

#include "crypto/fast_point.h"
#include "ec_test_random.h"

namespace quillmark {
namespace {

using ec_test::randomInteger;

CurvePoint base() {
    CurvePoint g;
    g.setBase(true);
    return g;
}

LongInteger small(std::int32_t s) {
    LongInteger v;
    v.setSmall(s);
    v.normalise();
    return v;
}

CurvePoint negate(const CurvePoint& p) {
    CurvePoint n = p;
    // Negation keeps x and replaces y by x + y. AdditionRules checks that G plus this point is
    // infinity.
    n.y.add(p.x, p.y);
    return n;
}

using MultiplyFn = void (*)(CurvePoint&, const LongInteger&);
// Wraps the member multiply in the same function-pointer shape as multiplyBySignedDigits, so one
// parameterised suite tests both routines.
void fastMultiply(CurvePoint& p, const LongInteger& k) { p.multiply(k); }

class PointMultiply : public ::testing::TestWithParam<MultiplyFn> {};

TEST_P(PointMultiply, OrderOfTheBasePoint) {
    const MultiplyFn multiply = GetParam();
    EXPECT_TRUE(base().isOnCurve());
    CurvePoint p = base();
    // n·G is infinity, (n − 1)·G is −G, and (n + 2)·G is 2G, so multipliers at and just past the
    // order wrap around correctly.
    multiply(p, curveOrder());
    EXPECT_TRUE(p.isInfinity());

    LongInteger nMinusOne = curveOrder();
    nMinusOne.subtract(small(1));
    p = base();
    multiply(p, nMinusOne);
    EXPECT_TRUE(p.isEqual(negate(base())));

    LongInteger nPlusTwo = curveOrder();
    nPlusTwo.add(small(2));
    p = base();
    multiply(p, nPlusTwo);
    CurvePoint twoG = base();
    twoG.doublePoint();
    EXPECT_TRUE(p.isEqual(twoG));
}

TEST_P(PointMultiply, SmallMultiples) {
    const MultiplyFn multiply = GetParam();
    CurvePoint twoG = base();
    twoG.doublePoint();
    CurvePoint threeG = twoG;
    threeG.add(base());
    // k = 0 must give infinity, and below, infinity times 5 must stay infinity.
    const std::pair<std::int32_t, CurvePoint> cases[] = {
        {0, CurvePoint{}}, {1, base()}, {2, twoG}, {3, threeG}};
    for (const auto& [k, expected] : cases) {
        CurvePoint p = base();
        multiply(p, small(k));
        EXPECT_TRUE(p.isEqual(expected)) << k;
    }
    CurvePoint p = CurvePoint{};
    multiply(p, small(5));
    EXPECT_TRUE(p.isInfinity());
}

TEST_P(PointMultiply, DiffieHellmanCommutes) {
    const MultiplyFn multiply = GetParam();
    std::mt19937 rng(11);
    for (int i = 0; i < 2; ++i) {
        const LongInteger a = randomInteger(rng, 15), k = randomInteger(rng, 17);
        CurvePoint aG = base(), kG = base();
        multiply(aG, a);
        multiply(kG, k);
        EXPECT_TRUE(aG.isOnCurve());
        // Applying a and k in either order must give the same x coordinate, which is what a shared
        // secret compares.
        multiply(aG, k);
        multiply(kG, a);
        LongInteger left, right;
        aG.packX(left);
        kG.packX(right);
        EXPECT_TRUE(LongInteger::isEqual(left, right));
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, PointMultiply,
                         ::testing::Values(&multiplyBySignedDigits, &fastMultiply));

TEST(CurvePoint, FastMultiplyMatchesReference) {
    std::mt19937 rng(5);
    CurvePoint p = base();
    p.multiply(randomInteger(rng, 10));
    // Multipliers of several sizes, applied to a random multiple of G rather than to G itself.
    for (int digits : {1, 2, 15, 16, 17, 18}) {
        const LongInteger k = randomInteger(rng, digits);
        CurvePoint fast = p, reference = p;
        fast.multiply(k);
        multiplyBySignedDigits(reference, k);
        EXPECT_TRUE(fast.isEqual(reference)) << integerToHex(k);
    }
    for (int digits : {1, 15, 16, 17, 19}) {
        LongInteger k = randomInteger(rng, digits);
        if (digits == 19) k.setDigit(19, 0x1FFF);  // 3k still fits
        CurvePoint fast = base(), reference = base();
        fast.multiply(k);
        multiplyBySignedDigits(reference, k);
        EXPECT_TRUE(fast.isEqual(reference)) << integerToHex(k);
    }
    // Points of small order (n times a point outside the subgroup): the multiplier meets O.
    for (std::int32_t x = 2, found = 0; found < 3; ++x) {
        // Searches x from 2 for curve points whose n-fold multiple is not infinity, so they lie
        // outside G's subgroup. The first three found are used.
        CurvePoint q;
        q.x.setSmall(x);
        if (!q.calcY(x % 2)) continue;
        multiplyBySignedDigits(q, curveOrder());
        if (q.isInfinity()) continue;
        ++found;
        for (const LongInteger& k :
             {small(1), small(2), small(3), small(4), small(5), small(6), small(12), small(541),
              small(1082), small(32460), randomInteger(rng, 2), randomInteger(rng, 17)}) {
            CurvePoint fast = q, reference = q;
            fast.multiply(k);
            multiplyBySignedDigits(reference, k);
            EXPECT_TRUE(fast.isEqual(reference)) << x << " times " << integerToHex(k);
        }
    }
    // A point outside the base point's subgroup: (0, sqrt(b)) has order 2.
    CurvePoint two;
    // Unpacking 1 gives the point with x = 0, as PackAndUnpack checks.
    two.unpack(small(1));
    for (std::int32_t k : {1, 2, 3, 4}) {
        CurvePoint fast = two, reference = two;
        fast.multiply(small(k));
        multiplyBySignedDigits(reference, small(k));
        EXPECT_TRUE(fast.isEqual(reference)) << k;
    }
}

TEST(CurvePoint, AdditionRules) {
    CurvePoint p = base();
    p.add(CurvePoint{});
    EXPECT_TRUE(p.isEqual(base()));
    p.add(negate(base()));
    EXPECT_TRUE(p.isInfinity());
    CurvePoint doubled = base(), added = base();
    doubled.doublePoint();
    added.add(base());
    EXPECT_TRUE(doubled.isEqual(added));
    // Subtracting G from 2G must give G back.
    added.subtract(base());
    EXPECT_TRUE(added.isEqual(base()));
}

TEST(CurvePoint, PackAndUnpack) {
    std::mt19937 rng(7);
    CurvePoint twoG = base();
    twoG.doublePoint();
    CurvePoint random = base();
    random.multiply(randomInteger(rng, 15));
    // Each packed point fits in 256 bits and unpacks to itself. This includes a point and its
    // negative, which differ only in y.
    for (const CurvePoint& p : {base(), twoG, random, negate(random)}) {
        LongInteger k;
        p.pack(k);
        EXPECT_LE(k.bitLength(), 256);
        CurvePoint q;
        q.unpack(k);
        EXPECT_TRUE(q.isEqual(p)) << integerToHex(k);
    }
    CurvePoint q = base();
    // Zero unpacks to infinity, and 1 unpacks to the point with x = 0, which packs back to 0001.
    q.unpack(LongInteger{});
    EXPECT_TRUE(q.isInfinity());
    q.unpack(small(1));
    EXPECT_TRUE(q.x.isZero());
    EXPECT_TRUE(q.isOnCurve());
    LongInteger k;
    q.pack(k);
    EXPECT_EQ(integerToHex(k), "0001");

    CurvePoint zero = base(), one = base();
    // From G's x, the two y choices give G and −G. The test does not fix which bit gives G.
    EXPECT_TRUE(zero.calcY(0));
    EXPECT_TRUE(one.calcY(1));
    EXPECT_TRUE(zero.isOnCurve());
    EXPECT_TRUE(one.isOnCurve());
    EXPECT_TRUE(one.isEqual(negate(zero)));
    EXPECT_TRUE(zero.isEqual(base()) || one.isEqual(base()));
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

TEST(CurvePoint, FastCompressionMatchesReference) {
    std::mt19937 rng(8);
    for (int i = 0; i < 8; ++i) {
        CurvePoint p;
        p.x = ec_test::randomElement(rng);
        for (int bit : {0, 1}) {
            CurvePoint fast = p, reference = p;
            // For some x no y exists. Then found is false, and both routines must agree on that
            // too.
            const bool found = fast.calcY(bit);
            ASSERT_EQ(found, calcYReference(reference, bit));
            EXPECT_TRUE(fast.isEqual(reference));
            if (found) {
                // ybit is compared only when a point was found.
                EXPECT_EQ(fast.ybit(), ybitReference(fast));
            }
        }
    }
    CurvePoint zeroX, reference;
    // Both routines must recover y for a default point in the same way.
    zeroX.calcY(1);
    calcYReference(reference, 1);
    EXPECT_TRUE(zeroX.isEqual(reference));
}

TEST(CurvePoint, SubgroupLadderAgreesWithMultiplication) {
    std::mt19937 rng(9);
    int inside = 0, outside = 0;
    // Each pass that finds a point adds it to inside or outside, and adds one multiple of G to
    // inside. So the loop ends after three such passes.
    for (std::int32_t x = 2; inside + outside < 6; ++x) {
        CurvePoint p;
        p.x.setSmall(x);
        if (!p.calcY(0)) continue;
        CurvePoint check = p;
        check.multiply(curveOrder());
        // The expected answer comes from multiplying by the curve order: infinity means the point
        // lies in G's subgroup.
        const bool expected = check.isInfinity();
        EXPECT_EQ(ecfast::hasOrderN({ecfast::toFe(p.x), ecfast::toFe(p.y), false}), expected);
        ++(expected ? inside : outside);
        // And a multiple of G, inside by construction.
        CurvePoint q = base();
        q.multiply(randomInteger(rng, 15));
        EXPECT_TRUE(ecfast::hasOrderN({ecfast::toFe(q.x), ecfast::toFe(q.y), false}));
        ++inside;
    }
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

TEST(CurvePoint, MultiplierTooLargeForTheSignedDigitsIsReported) {
    // 76 hex digits are 304 bits. Each of G, 2G and the reference routine must report
    // LongIntegerOverflowError.
    const LongInteger huge = hexToInteger(std::string(76, 'F'));
    CurvePoint g = base(), p = base();
    p.doublePoint();
    EXPECT_THROW(g.multiply(huge), LongIntegerOverflowError);
    EXPECT_THROW(p.multiply(huge), LongIntegerOverflowError);
    CurvePoint reference = base();
    EXPECT_THROW(multiplyBySignedDigits(reference, huge), LongIntegerOverflowError);
}

}  // namespace
}  // namespace quillmark
