/*
 * Implements arithmetic on elements of GF(2^15)[t] / (t^17 + t^3 + 1), stored with words_[0] as
 * the count of significant words and word i as the coefficient of t^(i-1). Coefficient products
 * use the log and antilog tables from gfTables(), adding logs modulo gfSmallOrder, and zero
 * coefficients are skipped because they have no log. multiply and square build an unreduced
 * polynomial of up to 33 words, and reduce then folds it below degree 17. invert runs a
 * Euclid-style elimination against the modulus with addMul and smallDivide. pack and unpack map an
 * element to and from the integer whose base-2^15 digits are its coefficients.
 */
#include "crypto/field_element.h"

#include <stdexcept>

#include "crypto/gf_tables.h"

namespace quillmark {

namespace {

// Coefficients of t^0..t^16 that loadBaseCoordinate installs: baseX when which is true, baseY
// otherwise.
constexpr std::array<std::uint32_t, FieldElement::degree> baseX = {
    0x38CC, 0x052F, 0x2510, 0x45AA, 0x1B89, 0x4468, 0x4882, 0x0D67, 0x4FEB,
    0x55CE, 0x0025, 0x4CB7, 0x0CC2, 0x59DC, 0x289E, 0x65E3, 0x56FD};
constexpr std::array<std::uint32_t, FieldElement::degree> baseY = {
    0x31A7, 0x65F2, 0x18C4, 0x3412, 0x7388, 0x54C1, 0x539B, 0x4A02, 0x4D07,
    0x12D6, 0x7911, 0x3B5E, 0x4F0E, 0x216F, 0x2BF2, 0x1974, 0x20DA};

// Squaring is additive and s^(2^255) = s, so squaring s^(2^254) once more gives s back.
constexpr int squaringsForRoot = 254;  // s^(2^254) is the square root in GF(2^255)
// r := r^4 + beta, repeated 127 times from r = beta, leaves the sum of beta^(4^i) for i = 0..127.
constexpr int halfTraceRounds = 127;

}  // namespace

// Drops zero top words, so the zero element has length 0; isEqual relies on this to compare
// lengths first.
void FieldElement::normalise() {
    while (words_[0] > 0 && words_[static_cast<std::size_t>(words_[0])] == 0) --words_[0];
}

bool FieldElement::isEqual(const FieldElement& a) const {
    if (words_[0] != a.words_[0]) return false;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(words_[0]); ++i) {
        if (words_[i] != a.words_[i]) return false;
    }
    return true;
}

void FieldElement::setSmall(std::int32_t s) {
    clear();
    words_[0] = 1;
    words_[1] = s & 0x7FFF;
}

void FieldElement::setCoefficients(const std::array<std::uint32_t, degree>& coefficients) {
    clear();
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
        if (coefficients[i] > 0x7FFF) throw std::invalid_argument("field coefficient out of range");
        words_[i + 1] = static_cast<std::int32_t>(coefficients[i]);
    }
    words_[0] = degree;
    normalise();
}

std::array<std::uint32_t, FieldElement::degree> FieldElement::coefficients() const {
    std::array<std::uint32_t, degree> result{};
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = static_cast<std::uint32_t>(words_[i + 1]);
    return result;
}

void FieldElement::loadBaseCoordinate(bool which) { setCoefficients(which ? baseX : baseY); }

void FieldElement::add(const FieldElement& a, const FieldElement& b) {
    std::array<std::int32_t, capacity + 1> sum{};
    // XOR works up to the longer length because the shorter operand's unused words are zero; equal
    // top words cancel and normalise trims them.
    const int len = std::max(a.words_[0], b.words_[0]);
    for (std::size_t i = 1; i <= static_cast<std::size_t>(len); ++i)
        sum[i] = a.words_[i] ^ b.words_[i];
    sum[0] = len;
    words_ = sum;
    normalise();
}

void FieldElement::multiply(const FieldElement& a, const FieldElement& b) {
    if (a.isZero() || b.isZero()) {
        clear();
        return;
    }
    const GfTables& t = gfTables();
    std::array<std::int32_t, capacity + 1> product{};
    const std::size_t aLen = static_cast<std::size_t>(a.words_[0]);
    const std::size_t bLen = static_cast<std::size_t>(b.words_[0]);
    std::array<std::uint32_t, capacity + 1> bLogs{};
    // Logs of b's coefficients are looked up once, not once per coefficient of a.
    for (std::size_t j = 1; j <= bLen; ++j)
        bLogs[j] = t.logt[static_cast<std::size_t>(b.words_[j])];
    for (std::size_t i = aLen; i >= 1; --i) {
        if (a.words_[i] == 0) continue;
        const std::uint32_t aLog = t.logt[static_cast<std::size_t>(a.words_[i])];
        for (std::size_t j = 1; j <= bLen; ++j) {
            if (b.words_[j] == 0) continue;
            std::uint32_t s = aLog + bLogs[j];
            // Each log is below gfSmallOrder, so one subtraction brings the sum back into range.
            if (s >= gfSmallOrder) s -= gfSmallOrder;
            product[i + j - 1] ^= static_cast<std::int32_t>(t.expt[s]);
        }
    }
    // Two full elements give 17 + 17 - 1 = 33 words, within the capacity of 36.
    product[0] = static_cast<std::int32_t>(aLen + bLen - 1);
    words_ = product;
    reduce();
}

void FieldElement::square(const FieldElement& a) {
    if (a.isZero()) {
        clear();
        return;
    }
    const GfTables& t = gfTables();
    std::array<std::int32_t, capacity + 1> square{};
    const std::size_t len = static_cast<std::size_t>(a.words_[0]);
    // In characteristic 2 the cross terms cancel, so only each coefficient is squared: word i, for
    // t^(i-1), moves to word 2i-1, for t^(2i-2).
    for (std::size_t i = 1; i <= len; ++i) {
        const std::int32_t c = a.words_[i];
        if (c == 0) continue;
        std::uint32_t s = 2 * t.logt[static_cast<std::size_t>(c)];
        if (s >= gfSmallOrder) s -= gfSmallOrder;
        square[2 * i - 1] = static_cast<std::int32_t>(t.expt[s]);
    }
    square[0] = static_cast<std::int32_t>(2 * len - 1);
    words_ = square;
    reduce();
}

void FieldElement::reduce() {
    // Word i is t^(i-1) = t^(i-18) (t^3 + 1), so it is folded into words i-17 and i-14. Going
    // downward matters: the top word 33 feeds word 19, which a later pass then folds again.
    for (std::size_t i = static_cast<std::size_t>(words_[0]); i > static_cast<std::size_t>(degree);
         --i) {
        const std::int32_t c = words_[i];
        words_[i - 17] ^= c;  // t^17 = t^3 + 1
        words_[i - 14] ^= c;
        words_[i] = 0;
    }
    if (words_[0] > degree) words_[0] = degree;
    normalise();
}

void FieldElement::addMul(std::uint32_t alpha, int j, const FieldElement& b) {
    if (alpha == 0 || alpha > 0x7FFF)
        throw std::invalid_argument("addMul needs a non-zero small-field factor");
    const int bLen = b.words_[0];
    if (j < 0 || j + bLen > capacity)
        throw std::out_of_range("addMul beyond the element's capacity");
    while (words_[0] < j + bLen) words_[static_cast<std::size_t>(++words_[0])] = 0;
    const GfTables& t = gfTables();
    const std::uint32_t alphaLog = t.logt[alpha];
    for (int k = 1; k <= bLen; ++k) {
        const std::int32_t c = b.words_[static_cast<std::size_t>(k)];
        if (c == 0) continue;
        std::uint32_t s = t.logt[static_cast<std::size_t>(c)] + alphaLog;
        if (s >= gfSmallOrder) s -= gfSmallOrder;
        words_[static_cast<std::size_t>(j + k)] ^= static_cast<std::int32_t>(t.expt[s]);
    }
    normalise();
}

void FieldElement::smallDivide(std::uint32_t s) {
    for (std::size_t i = 1; i <= static_cast<std::size_t>(words_[0]); ++i) {
        if (words_[i] != 0)
            words_[i] =
                static_cast<std::int32_t>(gfSmallDivide(static_cast<std::uint32_t>(words_[i]), s));
    }
}

// Keeps b a = f and c a = g modulo the modulus; g starts as the modulus, words 1, 4 and 18, with c
// zero. Each step cancels the leading coefficient of the longer of f and g, or of f when the
// lengths are equal. When the polynomial just reduced becomes a constant, dividing its cofactor by
// that constant gives a^-1.
int FieldElement::invert(const FieldElement& a) {
    if (a.isZero()) return 1;
    FieldElement b, c, f, g;
    b.setSmall(1);
    f.assign(a);
    g.words_[1] = 1;
    g.words_[4] = 1;
    g.words_[18] = 1;
    g.words_[0] = 18;
    bool reducedG = false;
    auto lead = [](const FieldElement& e) {
        return static_cast<std::uint32_t>(e.words_[static_cast<std::size_t>(e.words_[0])]);
    };
    for (;;) {
        if (!reducedG && f.words_[0] == 1) {
            b.smallDivide(lead(f));
            assign(b);
            return 0;
        }
        if (reducedG && g.words_[0] == 1) {
            c.smallDivide(lead(g));
            assign(c);
            return 0;
        }
        // An operand that reaches zero would stop the elimination, so the function throws
        // logic_error.
        if (f.isZero() || g.isZero()) throw std::logic_error("field inversion lost its operand");
        reducedG = f.words_[0] < g.words_[0];
        if (!reducedG) {
            const int j = f.words_[0] - g.words_[0];
            const std::uint32_t alpha = gfSmallDivide(lead(f), lead(g));
            f.addMul(alpha, j, g);
            b.addMul(alpha, j, c);
        } else {
            const int j = g.words_[0] - f.words_[0];
            const std::uint32_t alpha = gfSmallDivide(lead(g), lead(f));
            g.addMul(alpha, j, f);
            c.addMul(alpha, j, b);
        }
    }
}

void FieldElement::squareRoot(std::int32_t s) {
    setSmall(s);
    for (int i = 0; i < squaringsForRoot; ++i) square(*this);
}

int FieldElement::trace() const { return words_[0] == 0 ? 0 : (words_[1] & 1); }

void FieldElement::toggleBit0() {
    // The zero element has no word 1 in use, so toggling bit 0 gives the constant 1.
    if (words_[0] == 0) {
        setSmall(1);
        return;
    }
    words_[1] ^= 1;
    normalise();
}

int FieldElement::quadSolve(const FieldElement& beta) {
    // beta has a solution only when its trace is 0, and the code reports the trace-1 case with 1
    // before doing any work.
    if (beta.trace() == 1) return 1;
    FieldElement r;
    r.assign(beta);
    for (int i = 0; i < halfTraceRounds; ++i) {
        r.square(r);
        r.square(r);
        r.add(r, beta);
    }
    assign(r);
    return 0;
}

void FieldElement::pack(LongInteger& k) const {
    LongInteger word;
    // Horner's rule from the top word: k := k * 2^15 + word. For example, words (3, 1) give 1 *
    // 2^15 + 3.
    for (int i = words_[0]; i >= 1; --i) {
        k.shiftLeft(15);
        word.setSmall(words_[static_cast<std::size_t>(i)]);
        k.add(word);
    }
    k.normalise();
}

void FieldElement::unpack(const LongInteger& k) {
    if (k.bitLength() > 15 * degree)
        throw std::invalid_argument("integer too large for a field element");
    clear();
    LongInteger copy;
    copy.assign(k);
    copy.normalise();
    int count = 0;
    // Peels off 15 bits per pass into the next word, so k = 2^15 + 3 gives words (3, 1) and a
    // length of 2.
    while (!copy.isZero()) {
        words_[static_cast<std::size_t>(++count)] = copy.digit(1) & 0x7FFF;
        copy.shiftRight(15);
    }
    words_[0] = count;
    normalise();
}

}  // namespace quillmark
