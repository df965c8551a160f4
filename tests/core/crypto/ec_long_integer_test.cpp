/*
 * Tests TvlPoint, a multi-digit integer whose 16-bit digits are indexed from 1 with the least
 * significant first, together with its hex text conversion. The cases cover carry and borrow
 * across digits, short shifts, bit counts and bit reads, remainder by the curve order,
 * ShortMultiply overflow, the parsing rules of HexToInteger, the order constant and Random. The
 * last test runs a python3 script that prints operations with their expected results, and compares
 * every line of its output with the result computed here.
 */
#include "crypto/long_integer.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quillmark {
namespace {

// Places the listed digits, least significant first, at positions 1 to n and sets the length to n
// with no trimming. For example, {0, 0, 1} becomes 2^32 with length 3.
TvlPoint fromDigits(std::vector<std::int32_t> digits) {
    TvlPoint v;
    for (std::size_t i = 0; i < digits.size(); ++i) v.setDigit(static_cast<int>(i + 1), digits[i]);
    v.setLength(static_cast<int>(digits.size()));
    return v;
}

// In the vector output, "-" stands for zero, which is the empty TvlPoint; every other text goes
// through HexToInteger.
TvlPoint parse(const std::string& text) { return text == "-" ? TvlPoint{} : HexToInteger(text); }

TEST(LongInteger, CarriesAndBorrowsAcrossDigits) {
    TvlPoint v = fromDigits({0, 0, 1});  // 2^32
    TvlPoint one;
    one.SetSmall(1);
    // 2^32 - 1 is 0xFFFFFFFF and fits in two digits, so the length drops from 3 to 2.
    v.Subtract(one);
    EXPECT_EQ(v.length(), 2);
    EXPECT_EQ(IntegerToHex(v), "FFFFFFFF");
    v.Add(one);
    EXPECT_EQ(v.length(), 3);
    // Adding one carries back into the third digit. The hex output pads each digit to four
    // characters, which gives "000100000000".
    EXPECT_EQ(IntegerToHex(v), "000100000000");
    // Subtracting a larger value throws domain_error instead of wrapping.
    EXPECT_THROW(one.Subtract(v), std::domain_error);
}

TEST(LongInteger, ShiftsAndBitCounts) {
    TvlPoint v;
    v.SetSmall(0x1234);
    // Shifting 0x1234 left by 16 moves it whole into digit 2 and leaves digit 1 zero.
    v.ShortLshift(16);
    EXPECT_EQ(v.length(), 2);
    EXPECT_EQ(v.GetDigit(1), 0);
    v.SetSmall(0x8000);
    // 0x8000 >> 15 is 1, while 0x7FFF >> 15 is 0 and leaves length 0.
    v.ShortRshift(15);
    EXPECT_EQ(IntegerToHex(v), "0001");
    v.SetSmall(0x7FFF);
    v.ShortRshift(15);
    EXPECT_EQ(v.length(), 0);

    const std::pair<TvlPoint, int> bitCounts[] = {
        {fromDigits({1}), 1}, {fromDigits({0x8000}), 16}, {fromDigits({0, 1}), 17}, {TvlPoint{}, 0}};
    for (const auto& [value, bits] : bitCounts) EXPECT_EQ(value.NumBits(), bits) << IntegerToHex(value);
    // Bits are numbered from 0. Bit 16 of 2^16 is set, and a negative index or one past the top
    // reads as 0.
    EXPECT_EQ(fromDigits({0, 1}).TakeBit(16), 1);
    EXPECT_EQ(fromDigits({0, 1}).TakeBit(-1), 0);
    EXPECT_EQ(fromDigits({0, 1}).TakeBit(32), 0);
}

TEST(LongInteger, RemainderEdges) {
    TvlPoint small;
    small.SetSmall(5);
    // A value below n is left as it is, and n mod n is empty.
    small.Remainder(curveOrder());
    EXPECT_EQ(IntegerToHex(small), "0005");
    TvlPoint n = curveOrder();
    n.Remainder(curveOrder());
    EXPECT_EQ(n.length(), 0);
    // A 19-digit value with its top bit set: doubling the divisor must not lose bits.
    TvlPoint big = HexToInteger(std::string(76, 'F'));
    TvlPoint one;
    one.SetSmall(1);
    // Dividing by one must still reach zero for a divisor that doubles far above its start.
    big.Remainder(one);
    EXPECT_TRUE(big.IsZero());
}

TEST(LongInteger, ShortMultiplyOverflowIsReportedAndLeavesSelf) {
    TvlPoint big = HexToInteger(std::string(76, 'F'));
    TvlPoint target;
    target.SetSmall(7);
    try {
        // Three times a 19-digit all-ones value needs a 20th digit, so ELongIntegerOverflow is
        // thrown with this message and target keeps its 7. Factor 1 copies the source and factor 0
        // gives zero.
        target.ShortMultiply(big, 3);
        FAIL() << "no overflow reported";
    } catch (const ELongIntegerOverflow& e) {
        EXPECT_STREQ(e.what(), "ERROR: not enough room for multiplication");
    }
    EXPECT_EQ(IntegerToHex(target), "0007");
    target.ShortMultiply(big, 1);
    EXPECT_TRUE(TvlPoint::IsEqual(target, big));
    target.ShortMultiply(big, 0);
    EXPECT_TRUE(target.IsZero());
}

TEST(LongInteger, HexTexts) {
    // Zero prints as the empty string, with no "0000".
    EXPECT_EQ(IntegerToHex(TvlPoint{}), "");
    // "0001ABCD" is two digits: ABCD in digit 1 and 1 in digit 2.
    const TvlPoint v = HexToInteger("0001ABCD");
    EXPECT_EQ(v.length(), 2);
    EXPECT_EQ(v.GetDigit(1), 0xABCD);
    EXPECT_EQ(v.GetDigit(2), 1);
    // Leading zero groups are dropped, so they cannot change a result.
    EXPECT_EQ(HexToInteger("0000ABCD").length(), 1);
    EXPECT_EQ(IntegerToHex(HexToInteger("00000000ABCD")), "ABCD");
    EXPECT_EQ(IntegerToHex(HexToInteger("ABCDEF")), "ABCD");
    EXPECT_TRUE(HexToInteger("").IsZero());
    EXPECT_TRUE(HexToInteger("0000").IsZero());

    // Lowercase letters, non-hex characters, spaces, signs and a length over 76 characters (19
    // digits) throw invalid_argument; exactly 76 characters is accepted.
    const std::string malformed[] = {"abcd", "12G4", "12 4", std::string(77, '1'), "+-12"};
    for (const auto& text : malformed) EXPECT_THROW(HexToInteger(text), std::invalid_argument) << text;
    EXPECT_NO_THROW(HexToInteger(std::string(76, '1')));
}

TEST(LongInteger, OrderConstant) {
    TvlPoint n;
    // SetOrder(true) loads the curve order, a 241-bit value, and SetOrder(false) clears the value
    // to zero.
    n.SetOrder(true);
    EXPECT_EQ(IntegerToHex(n), "0001026DD85081B82314691CED9BBEC30547840E4BF72D8B5E0D258442BBCD31");
    EXPECT_EQ(n.NumBits(), 241);
    n.SetOrder(false);
    EXPECT_TRUE(n.IsZero());
}

TEST(LongInteger, RandomFillsUpTo17Digits) {
    TvlPoint a, b;
    // Random gives between 11 and 17 digits with a nonzero top digit, and two calls differ.
    a.Random();
    b.Random();
    EXPECT_LE(a.length(), 17);
    EXPECT_GT(a.length(), 10);
    EXPECT_FALSE(TvlPoint::IsEqual(a, b));
    EXPECT_NE(a.GetDigit(a.length()), 0);
}

// Random operations checked against python3's integers.
TEST(LongInteger, AgreesWithPythonIntegers) {
    // The script lives in the test data directory and is given the argument 7. Its whole output is
    // read through popen before any line is parsed.
    const std::string command = "python3 " QUILLMARK_TEST_DATA "/ec/long_integer_vectors.py 7";
    // The unique_ptr's deleter is pclose, so the pipe is closed when the test leaves scope,
    // including on an early ASSERT return.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (const std::size_t got = fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, got);
    std::istringstream lines(output);
    std::string line;
    int cases = 0;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string op, a, b, c, d;
        in >> op >> a >> b >> c;
        TvlPoint result;
        // Most operations give their expected result as the third field. MulMod uses c as the
        // modulus and reads a fourth field as the expected result.
        std::string expected = c;
        if (op == "Remainder") {
            result = parse(a);
            result.Remainder(parse(b));
        } else if (op == "MulMod") {
            in >> d;
            result.MulMod(parse(a), parse(b), parse(c));
            expected = d;
        } else if (op == "ShortLshift") {
            result = parse(a);
            result.ShortLshift(std::stoi(b));
        } else if (op == "ShortRshift") {
            result = parse(a);
            result.ShortRshift(std::stoi(b));
        } else if (op == "ShortMultiply") {
            result.ShortMultiply(parse(a), std::stoi(b));
        } else if (op == "Add") {
            result = parse(a);
            result.Add(parse(b));
        } else if (op == "Subtract") {
            result = parse(a);
            result.Subtract(parse(b));
        } else {
            FAIL() << "unknown case " << line;
        }
        // An expected "-" means zero, which IntegerToHex prints as the empty string.
        EXPECT_EQ(IntegerToHex(result), expected == "-" ? "" : expected) << line;
        ++cases;
    }
    // The count proves the whole output was read and that no line was skipped.
    EXPECT_EQ(cases, 2400);
}

}  // namespace
}  // namespace quillmark
