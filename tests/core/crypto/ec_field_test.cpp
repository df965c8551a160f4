/*
 * Tests the table-driven binary-field arithmetic of TgfPoint, then checks the faster ecfast
 * routines against it. The exp and log tables are checked to be inverse maps that cover 0x7FFF
 * nonzero values. Field elements drawn from a seeded generator are checked for inverse, product,
 * square, square root, trace, quadratic solving and the pack/unpack round trip through TvlPoint.
 * The second group converts values with toFe and toTgf and requires the dispatched and portable
 * fast routines to give the same answers as the table arithmetic.
 */
#include "crypto/field.h"

#include <set>

#include <gtest/gtest.h>

#include "crypto/fast_field.h"
#include "crypto/gf_tables.h"
#include "ec_test_random.h"

namespace quillmark {
namespace {

using ec_test::randomElement;

// Builds a field element from a small integer with SetSmall, for use as an expected value in
// IsEqual checks.
TgfPoint constant(std::int32_t s) {
    TgfPoint e;
    e.SetSmall(s);
    return e;
}

TEST(GfTables, ExpAndLogAreInverse) {
    InitTables();
    // The second call checks that calling InitTables again leaves the tables valid for the checks
    // below.
    InitTables();
    // Exponent 0x7FFF wraps round to 1, so the powers form a cycle of length 0x7FFF; log of zero
    // is reported as 0x7FFF, one past the last real exponent.
    EXPECT_EQ(GetExpt(0x7FFF), 1u);
    EXPECT_EQ(GetLogt(0), 0x7FFFu);
    std::set<std::uint32_t> seen;
    // Each exponent must map back through the log table, and the set reaching 0x7FFF entries shows
    // that no two exponents give the same element.
    for (std::uint32_t i = 0; i < 0x7FFF; ++i) {
        seen.insert(GetExpt(i));
        ASSERT_EQ(GetLogt(GetExpt(i)), i);
    }
    EXPECT_EQ(seen.size(), 0x7FFFu);
    EXPECT_THROW(GetExpt(0x8000), std::out_of_range);
}

TEST(Field, InvertMultiplyAndAdd) {
    std::mt19937 rng(1);
    TgfPoint one = constant(1), r;
    // Invert returns 0 on success, and the inverse of one is one.
    EXPECT_EQ(r.Invert(one), 0);
    EXPECT_TRUE(r.IsEqual(one));
    for (int i = 0; i < 50; ++i) {
        const TgfPoint a = randomElement(rng);
        TgfPoint inverse, product;
        ASSERT_EQ(inverse.Invert(a), 0);
        product.Multiply(a, inverse);
        ASSERT_TRUE(product.IsEqual(one));
    }
    TgfPoint target = constant(5);
    // Inverting zero returns 1 and leaves the target holding its old value of 5.
    EXPECT_EQ(target.Invert(TgfPoint{}), 1);
    EXPECT_TRUE(target.IsEqual(constant(5)));

    const TgfPoint a = randomElement(rng), b = randomElement(rng);
    TgfPoint p;
    p.Multiply(a, TgfPoint{});
    // The zero element has no coefficient words, so its length is 0.
    EXPECT_EQ(p.length(), 0);
    p.Multiply(a, b);
    // A product is reduced to at most 17 words. Words are indexed from 1, so word(length) is the
    // top one and must be nonzero; a word past the length reads as 0.
    EXPECT_LE(p.length(), 17);
    EXPECT_NE(p.word(p.length()), 0);
    EXPECT_EQ(p.word(18), 0);
    // In characteristic two, a + a is zero.
    p.Add(a, a);
    EXPECT_EQ(p.length(), 0);

    TgfPoint square, product;
    square.Square(a);
    product.Multiply(a, a);
    EXPECT_TRUE(square.IsEqual(product));
}

TEST(Field, TraceRootsAndQuadratics) {
    std::mt19937 rng(2);
    TgfPoint root, square;
    // SquareRoot takes a small integer, and squaring its result must give back 161.
    root.SquareRoot(161);
    square.Square(root);
    EXPECT_TRUE(square.IsEqual(constant(161)));

    int traces[2] = {0, 0};
    for (int i = 0; i < 6; ++i) {
        const TgfPoint x = randomElement(rng);
        TgfPoint sum = x, power = x;
        // The trace is built as x plus its 254 successive squares, 255 terms in all, and it must
        // come out as 0 or 1 and match Trace().
        for (int k = 1; k < 255; ++k) {
            power.Square(power);
            sum.Add(sum, power);
        }
        ASSERT_TRUE(sum.IsZero() || sum.IsEqual(constant(1)));
        EXPECT_EQ(sum.IsZero() ? 0 : 1, x.Trace());
        ++traces[x.Trace()];

        TgfPoint solution = constant(9);
        // For trace 1, z^2 + z = x has no solution: QuadSolve returns 1 and leaves the 9 in place.
        // For trace 0 it returns 0, and the solution is checked by squaring it and adding it back.
        if (x.Trace() == 1) {
            EXPECT_EQ(solution.QuadSolve(x), 1);
            EXPECT_TRUE(solution.IsEqual(constant(9)));
        } else {
            ASSERT_EQ(solution.QuadSolve(x), 0);
            TgfPoint check;
            check.Square(solution);
            check.Add(check, solution);
            EXPECT_TRUE(check.IsEqual(x));
        }
    }
}

TEST(Field, PackUnpackRoundTrip) {
    std::mt19937 rng(3);
    for (int i = 0; i < 20; ++i) {
        const TgfPoint a = randomElement(rng);
        TvlPoint k;
        a.Pack(k);
        // A packed element fits in 255 bits.
        EXPECT_LE(k.NumBits(), 255);
        TgfPoint b;
        b.Unpack(k);
        ASSERT_TRUE(a.IsEqual(b));
    }
    TgfPoint e = constant(3);
    // Unpacking the zero integer empties the element and overwrites the 3.
    e.Unpack(TvlPoint{});
    EXPECT_EQ(e.length(), 0);
    TvlPoint k;
    constant(0x1234).Pack(k);
    // 0x1234 fits in one 16-bit digit, which is printed as a single group of four hex characters.
    EXPECT_EQ(IntegerToHex(k), "1234");
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

// The loop does 200 rounds; inversion is checked on every twentieth round, 10 in all.
// feMulConstant<161> is compared with a general feMul by feConstant(161) using exact Fe equality,
// not through toTgf.
TEST(FastField, AgreesWithTheTableArithmetic) {
    std::mt19937 rng(4);
    for (int i = 0; i < 200; ++i) {
        const TgfPoint a = ec_test::randomElement(rng), b = ec_test::randomElement(rng);
        ecfast::Fe product, square, inverse;
        ecfast::feMul(product, ecfast::toFe(a), ecfast::toFe(b));
        ecfast::feSqr(square, ecfast::toFe(a));
        TgfPoint expectedProduct, expectedSquare, expectedInverse;
        expectedProduct.Multiply(a, b);
        expectedSquare.Square(a);
        ASSERT_TRUE(ecfast::toTgf(product).IsEqual(expectedProduct));
        ASSERT_TRUE(ecfast::toTgf(square).IsEqual(expectedSquare));
        ecfast::feMulPortable(product, ecfast::toFe(a), ecfast::toFe(b));
        ecfast::feSqrPortable(square, ecfast::toFe(a));
        ASSERT_TRUE(ecfast::toTgf(product).IsEqual(expectedProduct));
        ASSERT_TRUE(ecfast::toTgf(square).IsEqual(expectedSquare));
        ecfast::Fe scaled, expectedScaled;
        ecfast::feMulConstant<161>(scaled, ecfast::toFe(a));
        ecfast::feMul(expectedScaled, ecfast::toFe(a), ecfast::feConstant(161));
        ASSERT_EQ(scaled, expectedScaled);
        if (i % 20 == 0) {
            ecfast::feInv(inverse, ecfast::toFe(a));
            expectedInverse.Invert(a);
            ASSERT_TRUE(ecfast::toTgf(inverse).IsEqual(expectedInverse));
        }
    }
    // Extreme coefficients: all bits set.
    std::array<std::uint32_t, TgfPoint::degree> ones{};
    // Every coefficient gets all 15 bits set, which gives the largest inputs to the fast
    // multiplication.
    ones.fill(0x7FFF);
    TgfPoint full;
    full.setCoefficients(ones);
    ecfast::Fe product;
    ecfast::feMul(product, ecfast::toFe(full), ecfast::toFe(full));
    TgfPoint expected;
    expected.Multiply(full, full);
    EXPECT_TRUE(ecfast::toTgf(product).IsEqual(expected));
    ecfast::Fe inverse;
    // Inverting the zero Fe gives zero instead of failing.
    ecfast::feInv(inverse, ecfast::Fe{});
    EXPECT_TRUE(inverse.isZero());
}

}  // namespace
}  // namespace quillmark
