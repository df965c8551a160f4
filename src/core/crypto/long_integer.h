#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillmark {

// Thrown when a long-integer result does not fit in 19 digits.
class LongIntegerOverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// A non-negative integer below 2^304, held as up to 19 sixteen-bit digits, least significant
// first. Word 0 is the length (number of digits); words 1..19 are the digits. Operations read only
// digits 1..length; digits above the length may be stale. The arithmetic works in place: self is
// the object the method is called on.
class LongInteger {
public:
    static constexpr int maxDigits = 19;
    static constexpr int digitBits = 16;
    static constexpr std::int32_t digitMask = 0xFFFF;

    LongInteger() = default;

    // Sets every word, the length included, to zero.
    void clear() { words_.fill(0); }
    // Sets self to the order n of the curve's base point when load is true, to zero otherwise.
    void setOrder(bool load);
    void assign(const LongInteger& v);
    // Sets self to s & FFFF, with length 1 even for zero.
    void setSmall(std::int32_t s);
    // Word i (0..19): i = 0 gives the length, 1..19 the digits. Throws std::out_of_range for
    // another i.
    std::int32_t digit(int i) const { return words_.at(static_cast<std::size_t>(i)); }
    int length() const { return words_[0]; }
    // The number of bits up to the highest set one; 0 for zero.
    int bitLength() const;
    // Bit i (0 the least significant) as 0 or 1; 0 for any i outside the digits.
    int testBit(int i) const;
    bool isZero() const { return words_[0] == 0; }

    // u > v, for normalised operands.
    static bool greater(const LongInteger& u, const LongInteger& v);
    static bool isEqual(const LongInteger& u, const LongInteger& v);

    // self += v. Throws LongIntegerOverflowError when the sum needs more than 19 digits.
    void add(const LongInteger& v);
    // self -= v. Throws std::domain_error when v > self.
    void subtract(const LongInteger& v);
    // self *= 2^k, 1 <= k <= 16; at 19 digits the bits shifted out of the top are lost. Throws
    // std::invalid_argument for another k.
    void shiftLeft(int k);
    // self := floor(self / 2^k), 1 <= k <= 15. Throws std::invalid_argument for another k.
    void shiftRight(int k);
    // self := v * s, 0 <= s <= FFFF (std::invalid_argument otherwise). Throws
    // LongIntegerOverflowError ("ERROR: not enough room for multiplication") and leaves self
    // unchanged when the product needs more than 19 digits.
    void shortMultiply(const LongInteger& v, std::int32_t s);
    // self := self mod v. Throws std::domain_error when v is zero.
    void remainder(const LongInteger& v);
    // self := x * y mod m, m > 0.
    void mulMod(const LongInteger& x, const LongInteger& y, const LongInteger& m);
    // Sets self to 17 random digits (leading zero digits removed) from the operating system's
    // cryptographic generator. Throws std::system_error when the generator fails.
    void setRandom();

    // Lowers the length past zero top digits.
    void normalise();
    // Sets digit i (1..19) without touching the length. Throws std::out_of_range for another i.
    void setDigit(int i, std::int32_t value) { words_.at(static_cast<std::size_t>(i)) = value; }
    // Throws std::out_of_range for a length outside 0..19.
    void setLength(int length);

private:
    std::array<std::int32_t, maxDigits + 1> words_{};
};

// The order n of the base point.
const LongInteger& curveOrder();

// The digits from the top down, each as four upper-case hexadecimal characters; "" for zero.
std::string integerToHex(const LongInteger& u);
// The integer of such a text: digit 1 from the last complete group of four characters, characters
// after it ignored, leading zero digits removed. Throws std::invalid_argument for a character
// outside "0123456789ABCDEF" or a text of more than 76 characters.
LongInteger hexToInteger(std::string_view text);

}  // namespace quillmark
