/*
 * Builds Pascal's triangle row by row in nine-digit limbs. Each row is first written out as
 * decimal text, then its neighbouring entries are summed into the next row, which replaces it.
 * Just the texts outlive the loop.
 */
#include "calc/tests/exactbinomial.h"

#include <algorithm>
#include <cstdint>

namespace {

// A whole number in base 10^9, least significant limb first.
using Limbs = std::vector<std::uint32_t>;
// Two limbs and a carry reach at most 1,999,999,999, which fits 32 bits, so subtracting the base
// once is enough.
constexpr std::uint32_t base = 1'000'000'000;

Limbs add(const Limbs &a, const Limbs &b) {
    Limbs sum;
    std::uint32_t carry = 0;
    // A carry left after the top limbs becomes a new one: {999999999} + {1} gives {0, 1}.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
        std::uint32_t limb = carry;
        limb += i < a.size() ? a[i] : 0;
        limb += i < b.size() ? b[i] : 0;
        carry = limb >= base ? 1 : 0;
        sum.push_back(limb - carry * base);
    }
    return sum;
}

// Needs at least one limb. Lower limbs are padded to nine digits, so {5, 1} reads 1000000005.
std::string toDecimal(const Limbs &value) {
    std::string text = std::to_string(value.back());
    for (std::size_t i = value.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(value[i]);
        text += std::string(9 - part.size(), '0') + part;
    }
    return text;
}

} // namespace

std::vector<std::vector<std::string>> exactBinomials(int maxN) {
    std::vector<std::vector<std::string>> result;
    std::vector<Limbs> row{{1}};
    for (int n = 0; n <= maxN; ++n) {
        std::vector<std::string> &texts = result.emplace_back();
        for (const Limbs &entry : row)
            texts.push_back(toDecimal(entry));
        std::vector<Limbs> next{{1}};
        for (std::size_t k = 1; k < row.size(); ++k)
            next.push_back(add(row[k - 1], row[k]));
        next.push_back({1});
        row = std::move(next);
    }
    return result;
}
