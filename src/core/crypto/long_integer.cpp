/*
 * Unsigned multi-digit arithmetic on LongInteger, together with the curve order n, random
 * generation and hexadecimal text conversion. add, subtract, the shifts and shortMultiply end by
 * normalising, so the length never counts zero top digits; greater and isEqual rely on this
 * because they compare lengths first. remainder is binary long division built from greater,
 * shiftLeft, shiftRight and subtract. mulMod is double-and-add over the bits of x and calls
 * remainder after every step, so intermediate values stay below twice the modulus.
 */
#include "crypto/long_integer.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace quillmark {

namespace {

// One more than the largest digit; subtract adds it so that a digit difference stays non-negative.
constexpr std::int32_t digitBase = 0x10000;

// n, least significant digit first.
constexpr std::array<std::int32_t, 16> orderDigits = {
    0xCD31, 0x42BB, 0x2584, 0x5E0D, 0x2D8B, 0x4BF7, 0x840E, 0x0547,
    0xBEC3, 0xED9B, 0x691C, 0x2314, 0x81B8, 0xD850, 0x026D, 0x0001};

// Only upper-case hexadecimal is accepted, so lower-case letters throw.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("invalid character in a key text");
}

}  // namespace

void LongInteger::setOrder(bool load) {
    clear();
    if (!load) return;
    for (std::size_t i = 0; i < orderDigits.size(); ++i) words_[i + 1] = orderDigits[i];
    words_[0] = static_cast<std::int32_t>(orderDigits.size());
}

void LongInteger::assign(const LongInteger& v) {
    if (this == &v) return;
    words_ = v.words_;
}

// Digits above 1 keep their old values; they lie outside the length.
void LongInteger::setSmall(std::int32_t s) {
    words_[0] = 1;
    words_[1] = s & digitMask;
}

void LongInteger::setLength(int length) {
    if (length < 0 || length > maxDigits)
        throw std::out_of_range("long integer length out of range");
    words_[0] = length;
}

void LongInteger::normalise() {
    while (words_[0] > 0 && words_[static_cast<std::size_t>(words_[0])] == 0) --words_[0];
}

int LongInteger::bitLength() const {
    const int len = words_[0];
    if (len == 0) return 0;
    std::uint32_t top = static_cast<std::uint32_t>(words_[static_cast<std::size_t>(len)]);
    // Example: length 2 with top digit 5 gives 16 + 3 = 19 bits.
    int bits = digitBits * (len - 1);
    while (top != 0) {
        ++bits;
        top >>= 1;
    }
    return bits;
}

int LongInteger::testBit(int i) const {
    // Bits at or beyond the digits within the length read as zero, so stale digits are never read.
    if (i < 0 || i >= digitBits * words_[0]) return 0;
    return (words_[static_cast<std::size_t>(i / digitBits + 1)] >> (i % digitBits)) & 1;
}

bool LongInteger::greater(const LongInteger& u, const LongInteger& v) {
    // A longer normalised number is the larger one, so digits are compared only when the lengths
    // are equal, from the top down.
    if (u.words_[0] != v.words_[0]) return u.words_[0] > v.words_[0];
    for (std::size_t i = static_cast<std::size_t>(u.words_[0]); i >= 1; --i) {
        if (u.words_[i] != v.words_[i]) return u.words_[i] > v.words_[i];
    }
    return false;
}

bool LongInteger::isEqual(const LongInteger& u, const LongInteger& v) {
    if (u.words_[0] != v.words_[0]) return false;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(u.words_[0]); ++i) {
        if (u.words_[i] != v.words_[i]) return false;
    }
    return true;
}

void LongInteger::add(const LongInteger& v) {
    // Self is first widened with zero digits to v's length, so the first loop reads only valid
    // digits.
    const int vLen = v.words_[0];
    while (words_[0] < vLen) words_[static_cast<std::size_t>(++words_[0])] = 0;
    std::int32_t carry = 0;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(vLen); ++i) {
        // Each sum is at most FFFF + FFFF + 1, so the carry is 0 or 1.
        const std::int32_t sum = words_[i] + v.words_[i] + carry;
        words_[i] = sum & digitMask;
        carry = sum >> digitBits;
    }
    // The carry then runs on through self's own higher digits and adds a new top digit when it
    // passes the length.
    for (std::size_t i = static_cast<std::size_t>(vLen) + 1; carry != 0; ++i) {
        if (i > static_cast<std::size_t>(words_[0])) {
            if (words_[0] == maxDigits)
                throw LongIntegerOverflowError("long integer sum needs more than 19 digits");
            words_[i] = 0;
            ++words_[0];
        }
        const std::int32_t sum = words_[i] + carry;
        words_[i] = sum & digitMask;
        carry = sum >> digitBits;
    }
    normalise();
}

void LongInteger::subtract(const LongInteger& v) {
    // This check comes first so that the borrow loop below always ends inside self's digits.
    if (greater(v, *this)) throw std::domain_error("long integer subtraction would go below zero");
    std::int32_t borrow = 0;
    const std::size_t vLen = static_cast<std::size_t>(v.words_[0]);
    for (std::size_t i = 1; i <= vLen; ++i) {
        // Example: digits 0 and 1 with no borrow give d = FFFF, which is below digitBase, so the
        // digit becomes FFFF and a borrow of 1 moves up.
        const std::int32_t d = words_[i] - v.words_[i] - borrow + digitBase;
        words_[i] = d & digitMask;
        borrow = d < digitBase ? 1 : 0;
    }
    // A remaining borrow turns zero digits into FFFF until it reaches a non-zero digit.
    for (std::size_t i = vLen + 1; borrow != 0; ++i) {
        if (words_[i] == 0) {
            words_[i] = digitMask;
        } else {
            --words_[i];
            borrow = 0;
        }
    }
    normalise();
}

void LongInteger::shiftLeft(int k) {
    if (k < 1 || k > digitBits) throw std::invalid_argument("shiftLeft takes 1..16 bits");
    int len = words_[0];
    if (len == 0) return;
    // The number grows by one digit when the top k bits of its top digit are set and there is
    // room; at 19 digits those bits are dropped.
    if ((words_[static_cast<std::size_t>(len)] >> (digitBits - k)) != 0 && len < maxDigits) {
        ++len;
        words_[static_cast<std::size_t>(len)] = 0;
        words_[0] = len;
    }
    // The loop runs from the top down, so each digit still reads the unshifted digit below it.
    for (std::size_t i = static_cast<std::size_t>(len); i >= 2; --i) {
        words_[i] = ((words_[i] << k) + (words_[i - 1] >> (digitBits - k))) & digitMask;
    }
    words_[1] = (words_[1] << k) & digitMask;
    normalise();
}

void LongInteger::shiftRight(int k) {
    if (k < 1 || k >= digitBits) throw std::invalid_argument("shiftRight takes 1..15 bits");
    const std::size_t len = static_cast<std::size_t>(words_[0]);
    if (len == 0) return;
    // The loop runs upward, so each digit reads the unshifted digit above it before that digit
    // changes.
    for (std::size_t i = 1; i < len; ++i) {
        words_[i] = ((words_[i + 1] << (digitBits - k)) + (words_[i] >> k)) & digitMask;
    }
    words_[len] >>= k;
    normalise();
}

void LongInteger::shortMultiply(const LongInteger& v, std::int32_t s) {
    if (s < 0 || s > digitMask)
        throw std::invalid_argument("shortMultiply takes a factor of 0..FFFF");
    if (s == 0) {
        clear();
        return;
    }
    if (s == 1) {
        assign(v);
        return;
    }
    // The product goes to a separate array, so v may be self and self stays unchanged when the
    // overflow throws.
    std::array<std::int32_t, maxDigits + 1> product{};
    const std::size_t vLen = static_cast<std::size_t>(v.words_[0]);
    std::uint32_t carry = 0;
    for (std::size_t i = 1; i <= vLen; ++i) {
        // The value is at most FFFF * FFFF + FFFE, which fits in 32 unsigned bits.
        const std::uint32_t p =
            static_cast<std::uint32_t>(v.words_[i]) * static_cast<std::uint32_t>(s) + carry;
        product[i] = static_cast<std::int32_t>(p & digitMask);
        carry = p >> digitBits;
    }
    std::size_t len = vLen;
    if (carry != 0) {
        if (len == maxDigits)
            throw LongIntegerOverflowError("ERROR: not enough room for multiplication");
        product[++len] = static_cast<std::int32_t>(carry);
    }
    product[0] = static_cast<std::int32_t>(len);
    words_ = product;
    normalise();
}

// Example: for 13 mod 3, t doubles to 24 (count 3), then halves to 12 and is subtracted (self
// becomes 1), then halves to 6 and 3 until count reaches 0, leaving 1.
void LongInteger::remainder(const LongInteger& v) {
    if (v.isZero()) throw std::domain_error("long integer remainder by zero");
    LongInteger t;
    t.assign(v);
    int count = 0;
    // Stop doubling before the top bit would be shifted out: self < 2^304 <= 2t then.
    while (greater(*this, t) && t.bitLength() < maxDigits * digitBits) {
        t.shiftLeft(1);
        ++count;
    }
    // Each step either halves t while it is above self or subtracts it; the loop stops when t is
    // back at v and still above self.
    for (;;) {
        if (greater(t, *this)) {
            if (count == 0) break;
            t.shiftRight(1);
            --count;
        } else {
            subtract(t);
        }
    }
}

// The result is built in a local and assigned last, so x or y may be self.
void LongInteger::mulMod(const LongInteger& x, const LongInteger& y, const LongInteger& m) {
    LongInteger result;
    LongInteger t;
    t.assign(y);
    // t holds y * 2^bit mod m for the current bit of x, and result adds it for each set bit.
    t.remainder(m);
    for (int i = 1; i <= x.words_[0]; ++i) {
        for (int bit = 0; bit < digitBits; ++bit) {
            if ((x.words_[static_cast<std::size_t>(i)] >> bit) & 1) {
                result.add(t);
                result.remainder(m);
            }
            t.shiftLeft(1);
            t.remainder(m);
        }
    }
    assign(result);
}

// Seventeen digits give a value of up to 272 bits.
void LongInteger::setRandom() {
    std::array<std::uint16_t, 17> digits{};
    auto* bytes = reinterpret_cast<unsigned char*>(digits.data());
    std::size_t filled = 0;
    while (filled < sizeof(digits)) {
        // getrandom may return fewer bytes than asked for, so the loop continues from where it
        // stopped and retries after an interrupting signal.
        const ssize_t got = getrandom(bytes + filled, sizeof(digits) - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
    clear();
    for (std::size_t i = 0; i < digits.size(); ++i) words_[i + 1] = digits[i];
    words_[0] = static_cast<std::int32_t>(digits.size());
    normalise();
}

// The value is built on the first call and shared by every later call.
const LongInteger& curveOrder() {
    static const LongInteger order = [] {
        LongInteger n;
        n.setOrder(true);
        return n;
    }();
    return order;
}

std::string integerToHex(const LongInteger& u) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(static_cast<std::size_t>(4 * u.length()));
    // Example: digits 1 and 2, with digit 2 on top, give "00020001".
    for (int i = u.length(); i >= 1; --i) {
        const std::int32_t d = u.digit(i);
        for (int shift = 12; shift >= 0; shift -= 4) text.push_back(digits[(d >> shift) & 0xF]);
    }
    return text;
}

LongInteger hexToInteger(std::string_view text) {
    if (text.size() > 4 * LongInteger::maxDigits) throw std::invalid_argument("key text too long");
    // Every character is checked before parsing, so a bad character after the last complete group
    // still throws.
    for (const char c : text) hexValue(c);
    LongInteger u;
    // Integer division drops a trailing partial group; for "00010002", len is 2, digit 1 comes
    // from "0002" and digit 2 from "0001".
    const int len = static_cast<int>(text.size() / 4);
    for (int i = 1; i <= len; ++i) {
        // Digit i comes from the i-th complete group counted back from the last one.
        const std::size_t start = static_cast<std::size_t>(4 * (len - i));
        std::int32_t digit = 0;
        for (std::size_t j = 0; j < 4; ++j) digit = digit * 16 + hexValue(text[start + j]);
        u.setDigit(i, digit);
    }
    // The length is set after the digits because setDigit leaves it alone.
    u.setLength(len);
    u.normalise();
    return u;
}

}  // namespace quillmark
