#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillmark {

// Raised when a long-integer result does not fit in 19 digits.
class ELongIntegerOverflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// A non-negative integer below 2^304, held as up to 19 sixteen-bit digits, least significant
// first. Word 0 is the length (number of digits); words 1..19 are the digits. Operations read only
// digits 1..length; digits above the length may be stale.
class TvlPoint {
public:
    static constexpr int maxDigits = 19;
    static constexpr int digitBits = 16;
    static constexpr std::int32_t digitMask = 0xFFFF;

    TvlPoint() = default;

    void Clear() { words_.fill(0); }
    // true: the order n of the curve's base point; false: zero.
    void SetOrder(bool load);
    void Assign(const TvlPoint& v);
    // 0 <= s <= FFFF; length 1 even for s = 0.
    void SetSmall(std::int32_t s);
    // Word i: i = 0 gives the length.
    std::int32_t GetDigit(int i) const { return words_.at(static_cast<std::size_t>(i)); }
    int length() const { return words_[0]; }
    int NumBits() const;
    int TakeBit(int i) const;
    bool IsZero() const { return words_[0] == 0; }

    // u > v; expects normalised operands.
    static bool Greater(const TvlPoint& u, const TvlPoint& v);
    static bool IsEqual(const TvlPoint& u, const TvlPoint& v);

    // Throws ELongIntegerOverflow when the sum needs more than 19 digits.
    void Add(const TvlPoint& v);
    // self - v for self >= v; throws std::domain_error when v > self.
    void Subtract(const TvlPoint& v);
    // self * 2^k, 1 <= k <= 16; at 19 digits the bits shifted out of the top are lost.
    void ShortLshift(int k);
    // floor(self / 2^k), 1 <= k <= 15.
    void ShortRshift(int k);
    // self := v * s, 0 <= s <= FFFF. Throws ELongIntegerOverflow ("ERROR: not enough room for
    // multiplication") and leaves self unchanged when the product needs more than 19 digits.
    void ShortMultiply(const TvlPoint& v, std::int32_t s);
    // self mod v, v > 0.
    void Remainder(const TvlPoint& v);
    // self := x * y mod m.
    void MulMod(const TvlPoint& x, const TvlPoint& y, const TvlPoint& m);
    // A value of up to 17 random digits from the operating system's cryptographic generator.
    void Random();

    // Lowers the length past zero top digits.
    void Normalise();
    // Sets digit i (1..19) without touching the length.
    void setDigit(int i, std::int32_t value) { words_.at(static_cast<std::size_t>(i)) = value; }
    void setLength(int length);

private:
    std::array<std::int32_t, maxDigits + 1> words_{};
};

// An integer that holds a private or a public key.
class TECCrypt : public TvlPoint {
public:
    TECCrypt() = default;
    explicit TECCrypt(const TvlPoint& value) { Assign(value); }
    // Builds the process-wide field tables; run before any public-key primitive.
    static void InitTables();
};

// The order n of the base point.
const TvlPoint& curveOrder();

// The digits from the top down, each as four upper-case hexadecimal characters; "" for zero.
std::string IntegerToHex(const TvlPoint& u);
// The integer of such a text: digit 1 from the last complete group of four characters, characters
// after it ignored, leading zero digits removed. Throws std::invalid_argument for a character
// outside "0123456789ABCDEF" or a text of more than 76 characters.
TvlPoint HexToInteger(std::string_view text);

}  // namespace quillmark
