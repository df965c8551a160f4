/*
 * Builds the small field's power and logarithm tables once, on first use, and multiplies and
 * divides through them: a product is the power at the sum of the logarithms, a quotient at their
 * difference, each taken modulo gfSmallOrder.
 */
#include "crypto/gf_tables.h"

#include <stdexcept>

namespace quillmark {

namespace {

GfTables buildTables() {
    GfTables t;
    t.expt[0] = 1;
    // Each power is the previous one doubled, reduced by gfSmallPoly when bit 15 comes up.
    for (std::uint32_t i = 1; i <= gfSmallOrder; ++i) {
        std::uint32_t j = t.expt[i - 1] << 1;
        if (j & 0x8000) j ^= gfSmallPoly;
        t.expt[i] = j & 0xFFFF;
    }
    for (std::uint32_t i = 0; i < gfSmallOrder; ++i) t.logt[t.expt[i]] = i;
    // Zero has no logarithm, so gfSmallOrder marks it.
    t.logt[0] = gfSmallOrder;
    return t;
}

std::uint32_t checkedIndex(std::uint32_t i) {
    if (i > gfSmallOrder) throw std::out_of_range("small-field table index out of range");
    return i;
}

}  // namespace

const GfTables& gfTables() {
    static const GfTables tables = buildTables();
    return tables;
}

void initTables() { gfTables(); }

std::uint32_t gfSmallPower(std::uint32_t i) { return gfTables().expt[checkedIndex(i)]; }
std::uint32_t gfSmallLog(std::uint32_t i) { return gfTables().logt[checkedIndex(i)]; }

std::uint32_t gfSmallMultiply(std::uint32_t a, std::uint32_t b) {
    if (a == 0 || b == 0) return 0;
    const GfTables& t = gfTables();
    std::uint32_t s = t.logt[a] + t.logt[b];
    if (s >= gfSmallOrder) s -= gfSmallOrder;
    return t.expt[s];
}

std::uint32_t gfSmallDivide(std::uint32_t a, std::uint32_t b) {
    if (b == 0) throw std::domain_error("small-field division by zero");
    if (a == 0) return 0;
    const GfTables& t = gfTables();
    // Adding gfSmallOrder before subtracting keeps the unsigned difference from wrapping.
    std::uint32_t d = t.logt[a] + gfSmallOrder - t.logt[b];
    if (d >= gfSmallOrder) d -= gfSmallOrder;
    return t.expt[d];
}

}  // namespace quillmark
