/*
 * Tests LongInteger, an integer held as 16-bit digits numbered from 1 at the low end, with a
 * length counting the digits in use. Fixed cases cover carries, borrows, shifts, bit counts,
 * remainder, overflow of shortMultiply, hex parsing limits, the curve order constant and random
 * fill. A final test runs a Python vector script and replays its 2400 operations, comparing hex
 * results. Zero prints as an empty text, and the vector file writes it as "-".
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

// digits[0] becomes digit 1, the least significant, so {0, 0, 1} is 2^32.
LongInteger fromDigits(std::vector<std::int32_t> digits) {
    LongInteger v;
    for (std::size_t i = 0; i < digits.size(); ++i) v.setDigit(static_cast<int>(i + 1), digits[i]);
    v.setLength(static_cast<int>(digits.size()));
    return v;
}

// The vector file writes zero as "-", because integerToHex gives an empty text for it.
LongInteger parse(const std::string& text) {
    return text == "-" ? LongInteger{} : hexToInteger(text);
}

TEST(LongInteger, CarriesAndBorrowsAcrossDigits) {
    LongInteger v = fromDigits({0, 0, 1});  // 2^32
    LongInteger one;
    one.setSmall(1);
    // Subtracting one from 2^32 borrows across both zero digits, leaving two digits FFFF FFFF.
    v.subtract(one);
    EXPECT_EQ(v.length(), 2);
    EXPECT_EQ(integerToHex(v), "FFFFFFFF");
    v.add(one);
    EXPECT_EQ(v.length(), 3);
    // Hex text always shows whole 4-digit groups, so the leading 1 appears as "0001".
    EXPECT_EQ(integerToHex(v), "000100000000");
    // Subtracting a larger value throws std::domain_error rather than wrapping.
    EXPECT_THROW(one.subtract(v), std::domain_error);
}

TEST(LongInteger, ShiftsAndBitCounts) {
    LongInteger v;
    v.setSmall(0x1234);
    v.shiftLeft(16);
    EXPECT_EQ(v.length(), 2);
    EXPECT_EQ(v.digit(1), 0);
    v.setSmall(0x8000);
    // 0x8000 >> 15 is 1, while 0x7FFF >> 15 is 0 and leaves length 0.
    v.shiftRight(15);
    EXPECT_EQ(integerToHex(v), "0001");
    v.setSmall(0x7FFF);
    v.shiftRight(15);
    EXPECT_EQ(v.length(), 0);

    // Values sit on the 16-bit digit border: 0x8000 needs 16 bits and 2^16 needs 17.
    const std::pair<LongInteger, int> bitCounts[] = {{fromDigits({1}), 1},
                                                     {fromDigits({0x8000}), 16},
                                                     {fromDigits({0, 1}), 17},
                                                     {LongInteger{}, 0}};
    for (const auto& [value, bits] : bitCounts)
        EXPECT_EQ(value.bitLength(), bits) << integerToHex(value);
    EXPECT_EQ(fromDigits({0, 1}).testBit(16), 1);
    // Bits are indexed from 0, and indices outside the value, -1 or 32, read as 0.
    EXPECT_EQ(fromDigits({0, 1}).testBit(-1), 0);
    EXPECT_EQ(fromDigits({0, 1}).testBit(32), 0);
}

TEST(LongInteger, RemainderEdges) {
    LongInteger small;
    small.setSmall(5);
    small.remainder(curveOrder());
    // A value below the modulus is unchanged, and the modulus itself leaves zero.
    EXPECT_EQ(integerToHex(small), "0005");
    LongInteger n = curveOrder();
    n.remainder(curveOrder());
    EXPECT_EQ(n.length(), 0);
    // A 19-digit value with its top bit set: doubling the divisor must not lose bits.
    LongInteger big = hexToInteger(std::string(76, 'F'));
    LongInteger one;
    one.setSmall(1);
    big.remainder(one);
    EXPECT_TRUE(big.isZero());
}

TEST(LongInteger, ShortMultiplyOverflowIsReportedAndLeavesSelf) {
    // 76 F digits give the largest 19-digit value; times 3 it needs a 20th digit.
    LongInteger big = hexToInteger(std::string(76, 'F'));
    LongInteger target;
    target.setSmall(7);
    try {
        target.shortMultiply(big, 3);
        FAIL() << "no overflow reported";
    } catch (const LongIntegerOverflowError& e) {
        EXPECT_STREQ(e.what(), "ERROR: not enough room for multiplication");
    }
    // After the overflow, target still holds 7.
    EXPECT_EQ(integerToHex(target), "0007");
    target.shortMultiply(big, 1);
    EXPECT_TRUE(LongInteger::isEqual(target, big));
    target.shortMultiply(big, 0);
    EXPECT_TRUE(target.isZero());
}

TEST(LongInteger, HexTexts) {
    EXPECT_EQ(integerToHex(LongInteger{}), "");
    const LongInteger v = hexToInteger("0001ABCD");
    EXPECT_EQ(v.length(), 2);
    EXPECT_EQ(v.digit(1), 0xABCD);
    EXPECT_EQ(v.digit(2), 1);
    // Leading zero groups are dropped, so they cannot change a result.
    EXPECT_EQ(hexToInteger("0000ABCD").length(), 1);
    EXPECT_EQ(integerToHex(hexToInteger("00000000ABCD")), "ABCD");
    // Six digits keep only the whole leading group, so "ABCDEF" reads as ABCD.
    EXPECT_EQ(integerToHex(hexToInteger("ABCDEF")), "ABCD");
    EXPECT_TRUE(hexToInteger("").isZero());
    EXPECT_TRUE(hexToInteger("0000").isZero());

    // Refused texts: lowercase, a non-hex digit, a space, 77 digits (one more than the 76 allowed)
    // and signs.
    const std::string malformed[] = {"abcd", "12G4", "12 4", std::string(77, '1'), "+-12"};
    for (const auto& text : malformed)
        EXPECT_THROW(hexToInteger(text), std::invalid_argument) << text;
    EXPECT_NO_THROW(hexToInteger(std::string(76, '1')));
}

TEST(LongInteger, OrderConstant) {
    LongInteger n;
    // setOrder(true) loads the curve order, a 241-bit value, and setOrder(false) clears it.
    n.setOrder(true);
    EXPECT_EQ(integerToHex(n), "0001026DD85081B82314691CED9BBEC30547840E4BF72D8B5E0D258442BBCD31");
    EXPECT_EQ(n.bitLength(), 241);
    n.setOrder(false);
    EXPECT_TRUE(n.isZero());
}

// setRandom fills between 11 and 17 digits with a nonzero top digit; two draws are expected to
// differ.
TEST(LongInteger, RandomFillsUpTo17Digits) {
    LongInteger a, b;
    a.setRandom();
    b.setRandom();
    EXPECT_LE(a.length(), 17);
    EXPECT_GT(a.length(), 10);
    EXPECT_FALSE(LongInteger::isEqual(a, b));
    EXPECT_NE(a.digit(a.length()), 0);
}

// Random operations checked against python3's integers.
TEST(LongInteger, AgreesWithPythonIntegers) {
    // Argument 7 is passed to the script, and the whole output is read before any line is parsed.
    const std::string command = "python3 " QUILLMARK_TEST_DATA "/ec/long_integer_vectors.py 7";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (const std::size_t got = fread(buffer, 1, sizeof buffer, pipe.get()))
        output.append(buffer, got);
    std::istringstream lines(output);
    std::string line;
    int cases = 0;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string op, a, b, c, d;
        in >> op >> a >> b >> c;
        LongInteger result;
        std::string expected = c;
        if (op == "remainder") {
            result = parse(a);
            result.remainder(parse(b));
        } else if (op == "mulMod") {
            in >> d;
            result.mulMod(parse(a), parse(b), parse(c));
            expected = d;
        } else if (op == "shiftLeft") {
            result = parse(a);
            result.shiftLeft(std::stoi(b));
        } else if (op == "shiftRight") {
            result = parse(a);
            result.shiftRight(std::stoi(b));
        } else if (op == "shortMultiply") {
            result.shortMultiply(parse(a), std::stoi(b));
        } else if (op == "add") {
            result = parse(a);
            result.add(parse(b));
        } else if (op == "subtract") {
            result = parse(a);
            result.subtract(parse(b));
        } else {
            FAIL() << "unknown case " << line;
        }
        EXPECT_EQ(integerToHex(result), expected == "-" ? "" : expected) << line;
        ++cases;
    }
    // The count guards against a script that stops early or prints nothing.
    EXPECT_EQ(cases, 2400);
}

}  // namespace
}  // namespace quillmark
