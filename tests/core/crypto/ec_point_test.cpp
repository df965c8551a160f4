/*
 * Tests TecPoint points on the binary curve. PointMultiply runs the same properties for the
 * reference multiplyBySignedDigits and for TecPoint::Multiply: the order of the base point, small
 * multiples and commuting key agreement. Other tests compare the fast multiply with the reference
 * for many multiplier lengths, for points of small order and for an order-two point. They also
 * check the addition rules, pack/unpack round trips, fast CalcY and Ybit against their reference
 * functions, the ecfast::hasOrderN subgroup check, and the overflow exception for too-large
 * multipliers.
 */
#include "crypto/point.h"

#include <gtest/gtest.h>

#include "crypto/fast_point.h"
#include "ec_test_random.h"

namespace quillmark {
namespace {

using ec_test::randomInteger;

// The base point G, loaded by SetBase(true).
TecPoint base() {
    TecPoint g;
    g.SetBase(true);
    return g;
}

TvlPoint small(std::int32_t s) {
    TvlPoint v;
    v.SetSmall(s);
    v.Normalise();
    return v;
}

// Negation keeps x and replaces y with x + y, the field sum. The tests below confirm this by
// finding (n-1)G equal to negate(G).
TecPoint negate(const TecPoint& p) {
    TecPoint n = p;
    n.y.Add(p.x, p.y);
    return n;
}

using MultiplyFn = void (*)(TecPoint&, const TvlPoint&);
// Wraps the member Multiply in the MultiplyFn signature so both methods can be passed as test
// parameters.
void fastMultiply(TecPoint& p, const TvlPoint& k) { p.Multiply(k); }

class PointMultiply : public ::testing::TestWithParam<MultiplyFn> {};

TEST_P(PointMultiply, OrderOfTheBasePoint) {
    const MultiplyFn multiply = GetParam();
    EXPECT_TRUE(base().IsOnCurve());
    TecPoint p = base();
    // nG is the point at infinity, so (n-1)G must be -G and (n+2)G must be 2G, which shows the
    // multiplier acts modulo n.
    multiply(p, curveOrder());
    EXPECT_TRUE(p.IsInfinity());

    TvlPoint nMinusOne = curveOrder();
    nMinusOne.Subtract(small(1));
    p = base();
    multiply(p, nMinusOne);
    EXPECT_TRUE(p.IsEqual(negate(base())));

    TvlPoint nPlusTwo = curveOrder();
    nPlusTwo.Add(small(2));
    p = base();
    multiply(p, nPlusTwo);
    TecPoint twoG = base();
    twoG.Double();
    EXPECT_TRUE(p.IsEqual(twoG));
}

TEST_P(PointMultiply, SmallMultiples) {
    const MultiplyFn multiply = GetParam();
    TecPoint twoG = base();
    twoG.Double();
    TecPoint threeG = twoG;
    threeG.Add(base());
    // A multiplier of 0 gives the default TecPoint, which is infinity; 3G is built independently
    // as 2G + G.
    const std::pair<std::int32_t, TecPoint> cases[] = {{0, TecPoint{}}, {1, base()}, {2, twoG}, {3, threeG}};
    for (const auto& [k, expected] : cases) {
        TecPoint p = base();
        multiply(p, small(k));
        EXPECT_TRUE(p.IsEqual(expected)) << k;
    }
    // Any multiple of infinity stays infinity.
    TecPoint p = TecPoint{};
    multiply(p, small(5));
    EXPECT_TRUE(p.IsInfinity());
}

TEST_P(PointMultiply, DiffieHellmanCommutes) {
    const MultiplyFn multiply = GetParam();
    std::mt19937 rng(11);
    for (int i = 0; i < 2; ++i) {
        // Private-size a (15 digits) and nonce-size k (17 digits): k(aG) and a(kG) must have the
        // same packed x.
        const TvlPoint a = randomInteger(rng, 15), k = randomInteger(rng, 17);
        TecPoint aG = base(), kG = base();
        multiply(aG, a);
        multiply(kG, k);
        EXPECT_TRUE(aG.IsOnCurve());
        multiply(aG, k);
        multiply(kG, a);
        TvlPoint left, right;
        aG.PackX(left);
        kG.PackX(right);
        EXPECT_TRUE(TvlPoint::IsEqual(left, right));
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, PointMultiply, ::testing::Values(&multiplyBySignedDigits, &fastMultiply));

TEST(Point, FastMultiplyMatchesReference) {
    std::mt19937 rng(5);
    TecPoint p = base();
    // Starting from a random multiple of G tests inputs other than the base point, for multipliers
    // from 1 to 18 digits.
    p.Multiply(randomInteger(rng, 10));
    for (int digits : {1, 2, 15, 16, 17, 18}) {
        const TvlPoint k = randomInteger(rng, digits);
        TecPoint fast = p, reference = p;
        fast.Multiply(k);
        multiplyBySignedDigits(reference, k);
        EXPECT_TRUE(fast.IsEqual(reference)) << IntegerToHex(k);
    }
    for (int digits : {1, 15, 16, 17, 19}) {
        TvlPoint k = randomInteger(rng, digits);
        // With a top digit of 0x1FFF, three times the top digit plus any carry stays below
        // 0x10000, so 3k still has 19 digits.
        if (digits == 19) k.setDigit(19, 0x1FFF);  // 3k still fits
        TecPoint fast = base(), reference = base();
        fast.Multiply(k);
        multiplyBySignedDigits(reference, k);
        EXPECT_TRUE(fast.IsEqual(reference)) << IntegerToHex(k);
    }
    // Points of small order (n times a point outside the subgroup): the multiplier meets O.
    for (std::int32_t x = 2, found = 0; found < 3; ++x) {
        TecPoint q;
        q.x.SetSmall(x);
        // CalcY returns false when no point has this x, and that x is skipped.
        if (!q.CalcY(x % 2)) continue;
        multiplyBySignedDigits(q, curveOrder());
        if (q.IsInfinity()) continue;
        ++found;
        for (const TvlPoint& k : {small(1), small(2), small(3), small(4), small(5), small(6), small(12),
                                  small(541), small(1082), small(32460), randomInteger(rng, 2), randomInteger(rng, 17)}) {
            TecPoint fast = q, reference = q;
            fast.Multiply(k);
            multiplyBySignedDigits(reference, k);
            EXPECT_TRUE(fast.IsEqual(reference)) << x << " times " << IntegerToHex(k);
        }
    }
    // A point outside the base point's subgroup: (0, sqrt(b)) has order 2.
    TecPoint two;
    // Unpacking 1 gives the point with x = 0, which is the order-two point named above.
    two.Unpack(small(1));
    for (std::int32_t k : {1, 2, 3, 4}) {
        TecPoint fast = two, reference = two;
        fast.Multiply(small(k));
        multiplyBySignedDigits(reference, small(k));
        EXPECT_TRUE(fast.IsEqual(reference)) << k;
    }
}

TEST(Point, AdditionRules) {
    TecPoint p = base();
    // Adding infinity changes nothing, adding the negation gives infinity, doubling equals adding
    // to itself, and Sub undoes Add.
    p.Add(TecPoint{});
    EXPECT_TRUE(p.IsEqual(base()));
    p.Add(negate(base()));
    EXPECT_TRUE(p.IsInfinity());
    TecPoint doubled = base(), added = base();
    doubled.Double();
    added.Add(base());
    EXPECT_TRUE(doubled.IsEqual(added));
    added.Sub(base());
    EXPECT_TRUE(added.IsEqual(base()));
}

TEST(Point, PackAndUnpack) {
    std::mt19937 rng(7);
    TecPoint twoG = base();
    twoG.Double();
    TecPoint random = base();
    random.Multiply(randomInteger(rng, 15));
    // A point and its negation share x, so the packed value must also carry which y was chosen; it
    // takes at most 256 bits.
    for (const TecPoint& p : {base(), twoG, random, negate(random)}) {
        TvlPoint k;
        p.Pack(k);
        EXPECT_LE(k.NumBits(), 256);
        TecPoint q;
        q.Unpack(k);
        EXPECT_TRUE(q.IsEqual(p)) << IntegerToHex(k);
    }
    TecPoint q = base();
    // Unpacking zero gives infinity. Unpacking 1 gives the x = 0 point on the curve, which packs
    // back to "0001".
    q.Unpack(TvlPoint{});
    EXPECT_TRUE(q.IsInfinity());
    q.Unpack(small(1));
    EXPECT_TRUE(q.x.IsZero());
    EXPECT_TRUE(q.IsOnCurve());
    TvlPoint k;
    q.Pack(k);
    EXPECT_EQ(IntegerToHex(k), "0001");

    // On G's x, the two choices of y bit give a point and its negation, and G must be one of them.
    TecPoint zero = base(), one = base();
    EXPECT_TRUE(zero.CalcY(0));
    EXPECT_TRUE(one.CalcY(1));
    EXPECT_TRUE(zero.IsOnCurve());
    EXPECT_TRUE(one.IsOnCurve());
    EXPECT_TRUE(one.IsEqual(negate(zero)));
    EXPECT_TRUE(zero.IsEqual(base()) || one.IsEqual(base()));
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

TEST(Point, FastCompressionMatchesReference) {
    std::mt19937 rng(8);
    for (int i = 0; i < 8; ++i) {
        TecPoint p;
        // Random x values check both the found and the not-found result of CalcY for each y bit;
        // Ybit is compared only when a point exists.
        p.x = ec_test::randomElement(rng);
        for (int bit : {0, 1}) {
            TecPoint fast = p, reference = p;
            const bool found = fast.CalcY(bit);
            ASSERT_EQ(found, calcYReference(reference, bit));
            EXPECT_TRUE(fast.IsEqual(reference));
            if (found) {
                EXPECT_EQ(fast.Ybit(), ybitReference(fast));
            }
        }
    }
    // The default x of zero is checked separately with y bit 1 against the reference.
    TecPoint zeroX, reference;
    zeroX.CalcY(1);
    calcYReference(reference, 1);
    EXPECT_TRUE(zeroX.IsEqual(reference));
}

TEST(Point, SubgroupLadderAgreesWithMultiplication) {
    std::mt19937 rng(9);
    int inside = 0, outside = 0;
    for (std::int32_t x = 2; inside + outside < 6; ++x) {
        TecPoint p;
        p.x.SetSmall(x);
        if (!p.CalcY(0)) continue;
        TecPoint check = p;
        check.Multiply(curveOrder());
        const bool expected = check.IsInfinity();
        // hasOrderN on the Fe coordinates must agree with nP being infinity, computed by the
        // reference multiply. The loop counts points on each side and stops at six, counting
        // multiples of G as inside.
        EXPECT_EQ(ecfast::hasOrderN({ecfast::toFe(p.x), ecfast::toFe(p.y), false}), expected);
        ++(expected ? inside : outside);
        // And a multiple of G, inside by construction.
        TecPoint q = base();
        q.Multiply(randomInteger(rng, 15));
        EXPECT_TRUE(ecfast::hasOrderN({ecfast::toFe(q.x), ecfast::toFe(q.y), false}));
        ++inside;
    }
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

TEST(Point, MultiplierTooLargeForTheSignedDigitsIsReported) {
    // 76 hex F's make a 19-digit all-ones multiplier. It must raise ELongIntegerOverflow from G,
    // from 2G and from the reference method alike.
    const TvlPoint huge = HexToInteger(std::string(76, 'F'));
    TecPoint g = base(), p = base();
    p.Double();
    EXPECT_THROW(g.Multiply(huge), ELongIntegerOverflow);
    EXPECT_THROW(p.Multiply(huge), ELongIntegerOverflow);
    TecPoint reference = base();
    EXPECT_THROW(multiplyBySignedDigits(reference, huge), ELongIntegerOverflow);
}

}  // namespace
}  // namespace quillmark
