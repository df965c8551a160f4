/*
 * Tests binary-field element arithmetic and its exp/log tables, then checks the ecfast
 * representation against it. The table test walks all 0x7FFF nonzero small elements. FieldElement
 * checks use identities on seeded random elements from ec_test: an element times its inverse is
 * one, x+x is zero, the trace from repeated squaring, quadSolve solutions and pack/unpack round
 * trips. The second block converts with toFe and toFieldElement and requires ecfast's dispatched
 * and portable operations to give the same elements as FieldElement.
 */
#include "crypto/field_element.h"

#include <set>

#include <gtest/gtest.h>

#include "crypto/fast_field.h"
#include "crypto/gf_tables.h"
#include "ec_test_random.h"

namespace quillmark {
namespace {

using ec_test::randomElement;

FieldElement constant(std::int32_t s) {
    FieldElement e;
    e.setSmall(s);
    return e;
}

TEST(GfTables, ExpAndLogAreInverse) {
    // The second call checks that initialising again leaves the tables valid.
    initTables();
    initTables();
    // The small generator has order 0x7FFF: its 0x7FFF-th power wraps to 1, and the loop below
    // sees 0x7FFF distinct powers.
    EXPECT_EQ(gfSmallPower(0x7FFF), 1u);
    // Zero has no logarithm; gfSmallLog reports 0x7FFF for it.
    EXPECT_EQ(gfSmallLog(0), 0x7FFFu);
    std::set<std::uint32_t> seen;
    for (std::uint32_t i = 0; i < 0x7FFF; ++i) {
        seen.insert(gfSmallPower(i));
        ASSERT_EQ(gfSmallLog(gfSmallPower(i)), i);
    }
    EXPECT_EQ(seen.size(), 0x7FFFu);
    // Exponents at or above 0x8000 are refused with std::out_of_range.
    EXPECT_THROW(gfSmallPower(0x8000), std::out_of_range);
}

TEST(FieldElement, InvertMultiplyAndAdd) {
    std::mt19937 rng(1);
    FieldElement one = constant(1), r;
    // invert returns 0 on success.
    EXPECT_EQ(r.invert(one), 0);
    EXPECT_TRUE(r.isEqual(one));
    for (int i = 0; i < 50; ++i) {
        const FieldElement a = randomElement(rng);
        FieldElement inverse, product;
        ASSERT_EQ(inverse.invert(a), 0);
        product.multiply(a, inverse);
        ASSERT_TRUE(product.isEqual(one));
    }
    FieldElement target = constant(5);
    // Inverting zero returns 1 and leaves the target's previous value (5) untouched.
    EXPECT_EQ(target.invert(FieldElement{}), 1);
    EXPECT_TRUE(target.isEqual(constant(5)));

    const FieldElement a = randomElement(rng), b = randomElement(rng);
    FieldElement p;
    p.multiply(a, FieldElement{});
    EXPECT_EQ(p.length(), 0);
    p.multiply(a, b);
    // A product uses at most 17 words with a nonzero top word; reading past the length, as at word
    // 18, gives 0.
    EXPECT_LE(p.length(), 17);
    EXPECT_NE(p.word(p.length()), 0);
    EXPECT_EQ(p.word(18), 0);
    // Adding an element to itself gives zero, so the result has length 0.
    p.add(a, a);
    EXPECT_EQ(p.length(), 0);

    FieldElement square, product;
    square.square(a);
    product.multiply(a, a);
    EXPECT_TRUE(square.isEqual(product));
}

TEST(FieldElement, TraceRootsAndQuadratics) {
    std::mt19937 rng(2);
    FieldElement root, square;
    root.squareRoot(161);
    square.square(root);
    EXPECT_TRUE(square.isEqual(constant(161)));

    // The trace is the sum x + x^2 + x^4 + … over 255 successive squarings, which must come out as
    // 0 or 1 and match trace().
    int traces[2] = {0, 0};
    for (int i = 0; i < 6; ++i) {
        const FieldElement x = randomElement(rng);
        FieldElement sum = x, power = x;
        for (int k = 1; k < 255; ++k) {
            power.square(power);
            sum.add(sum, power);
        }
        ASSERT_TRUE(sum.isZero() || sum.isEqual(constant(1)));
        EXPECT_EQ(sum.isZero() ? 0 : 1, x.trace());
        ++traces[x.trace()];

        FieldElement solution = constant(9);
        // With trace 1, s^2 + s = x has no solution: quadSolve returns 1 and leaves the 9 in
        // place. With trace 0, it returns 0 and a solution s that satisfies the check below.
        if (x.trace() == 1) {
            EXPECT_EQ(solution.quadSolve(x), 1);
            EXPECT_TRUE(solution.isEqual(constant(9)));
        } else {
            ASSERT_EQ(solution.quadSolve(x), 0);
            FieldElement check;
            check.square(solution);
            check.add(check, solution);
            EXPECT_TRUE(check.isEqual(x));
        }
    }
}

TEST(FieldElement, PackUnpackRoundTrip) {
    std::mt19937 rng(3);
    for (int i = 0; i < 20; ++i) {
        const FieldElement a = randomElement(rng);
        LongInteger k;
        a.pack(k);
        // A packed element fits in 255 bits, and unpacking restores an equal element.
        EXPECT_LE(k.bitLength(), 255);
        FieldElement b;
        b.unpack(k);
        ASSERT_TRUE(a.isEqual(b));
    }
    FieldElement e = constant(3);
    // Unpacking a zero integer clears the element even though it held 3 before.
    e.unpack(LongInteger{});
    EXPECT_EQ(e.length(), 0);
    LongInteger k;
    constant(0x1234).pack(k);
    // A small constant packs to its own value, so 0x1234 prints as "1234".
    EXPECT_EQ(integerToHex(k), "1234");
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

// Checks both the dispatched and the portable multiply and square against FieldElement, for 200
// random pairs.
TEST(FastField, AgreesWithTheTableArithmetic) {
    std::mt19937 rng(4);
    for (int i = 0; i < 200; ++i) {
        const FieldElement a = ec_test::randomElement(rng), b = ec_test::randomElement(rng);
        ecfast::Fe product, square, inverse;
        ecfast::feMul(product, ecfast::toFe(a), ecfast::toFe(b));
        ecfast::feSqr(square, ecfast::toFe(a));
        FieldElement expectedProduct, expectedSquare, expectedInverse;
        expectedProduct.multiply(a, b);
        expectedSquare.square(a);
        ASSERT_TRUE(ecfast::toFieldElement(product).isEqual(expectedProduct));
        ASSERT_TRUE(ecfast::toFieldElement(square).isEqual(expectedSquare));
        ecfast::feMulPortable(product, ecfast::toFe(a), ecfast::toFe(b));
        ecfast::feSqrPortable(square, ecfast::toFe(a));
        ASSERT_TRUE(ecfast::toFieldElement(product).isEqual(expectedProduct));
        ASSERT_TRUE(ecfast::toFieldElement(square).isEqual(expectedSquare));
        ecfast::Fe scaled, expectedScaled;
        ecfast::feMulConstant<161>(scaled, ecfast::toFe(a));
        ecfast::feMul(expectedScaled, ecfast::toFe(a), ecfast::feConstant(161));
        // Compares the Fe values directly, so the two routes must give the same representation and
        // not only equal elements.
        ASSERT_EQ(scaled, expectedScaled);
        // Inversion is checked on every 20th pair only, 10 times in all.
        if (i % 20 == 0) {
            ecfast::feInv(inverse, ecfast::toFe(a));
            expectedInverse.invert(a);
            ASSERT_TRUE(ecfast::toFieldElement(inverse).isEqual(expectedInverse));
        }
    }
    // Extreme coefficients: all bits set.
    std::array<std::uint32_t, FieldElement::degree> ones{};
    // Sets every coefficient to 0x7FFF, its all-ones maximum, to stress carries in the fast
    // multiply.
    ones.fill(0x7FFF);
    FieldElement full;
    full.setCoefficients(ones);
    ecfast::Fe product;
    ecfast::feMul(product, ecfast::toFe(full), ecfast::toFe(full));
    FieldElement expected;
    expected.multiply(full, full);
    EXPECT_TRUE(ecfast::toFieldElement(product).isEqual(expected));
    ecfast::Fe inverse;
    ecfast::feInv(inverse, ecfast::Fe{});
    // The fast inverse of zero is zero, with no error reported.
    EXPECT_TRUE(inverse.isZero());
}

}  // namespace
}  // namespace quillmark
