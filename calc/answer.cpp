#include "calc/answer.h"

#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/floattostr.h"
#include "calc/strtoint.h"

#include <optional>

namespace vessmar {

namespace {

// Whole-number subtraction with 32-bit wrapping, free of signed overflow.
std::int32_t wrappingSubtract(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

} // namespace

double factorial(std::int32_t b) {
    double value = 1.0;
    const std::int32_t count = wrappingSubtract(b, 1);
    // The loop ends by overflow at i = 170 at the latest, so i + 1 never wraps.
    for (std::int32_t i = 1; i <= count; ++i) {
        // Rounded to Double explicitly, not by `value *= i + 1`: a compiler may keep a
        // double in a wider register (x87, FLT_EVAL_METHOD 2) and round it only when it
        // spills, and fast-math flags let it assume that no product overflows. `value`
        // has 53 significant bits and i + 1 <= 171 has 8, so the Extended product is
        // exact and toDouble() is its one rounding.
        const std::optional<double> product =
            Extended::product(value, static_cast<double>(i + 1)).toDouble();
        if (!product)
            throw EOverflow();
        value = *product;
    }
    return value;
}

Calculation calculate(std::u16string_view edit1Text, std::u16string_view edit2Text,
                      const TFormatSettings &settings) {
    bool gk = true;
    std::int32_t n = 0;
    std::int32_t k = 0;
    try {
        n = StrToInt(edit1Text);
        k = StrToInt(edit2Text);
    } catch (const EConvertError &) {
        gk = false;
    }
    if (!gk)
        return {Verdict::Unreadable, {}};
    if (k > n)
        return {Verdict::KAboveN, {}};

    const double nr = factorial(n);
    const double kr = factorial(k);
    const std::int32_t diff = wrappingSubtract(n, k);
    const double d = factorial(diff);
    const Extended q = Extended::quotient(nr, Extended::product(kr, d));
    return {Verdict::Answered, FloatToStr(q, settings)};
}

} // namespace vessmar
