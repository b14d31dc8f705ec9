#include "calc/floattostr.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vessmar {

namespace {

// A non-negative whole number in base 10^9, least significant limb first.
class DecimalInteger {
public:
    explicit DecimalInteger(std::uint64_t value) {
        do {
            m_limbs.push_back(static_cast<std::uint32_t>(value % base));
            value /= base;
        } while (value != 0);
    }

    // Multiplies by `factor` < 2^32: every partial product limb × factor + carry stays
    // below 10^9 × 2^32 + 2^32 < 2^64.
    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t &limb : m_limbs) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % base);
            carry = product / base;
        }
        while (carry != 0) {
            m_limbs.push_back(static_cast<std::uint32_t>(carry % base));
            carry /= base;
        }
    }

    // Multiplies by base^power, `chunk` = base^chunkPower being the largest power of
    // the base that the single-limb multiply takes.
    void multiplyByPower(std::uint32_t factorBase, std::uint32_t chunk, int chunkPower, int power) {
        for (; power >= chunkPower; power -= chunkPower)
            multiply(chunk);
        std::uint32_t rest = 1;
        for (; power > 0; --power)
            rest *= factorBase;
        multiply(rest);
    }

    std::string digits() const {
        std::string text = std::to_string(m_limbs.back());
        for (auto limb = m_limbs.rbegin() + 1; limb != m_limbs.rend(); ++limb) {
            const std::string part = std::to_string(*limb);
            text.append(9 - part.size(), '0');
            text += part;
        }
        return text;
    }

private:
    static constexpr std::uint32_t base = 1'000'000'000;
    std::vector<std::uint32_t> m_limbs;
};

// Adds one unit in the last place of `digits`, carrying left. Returns false when the
// carry passes the first digit (the digits were all 9 and are now all 0).
bool incrementDigits(std::string &digits) {
    const auto last =
        std::find_if(digits.rbegin(), digits.rend(), [](char digit) { return digit != '9'; });
    std::fill(digits.rbegin(), last, '0');
    if (last == digits.rend())
        return false;
    ++*last;
    return true;
}

} // namespace

DecimalForm exactDecimal(Extended value) {
    // value = significand × 2^e. For e >= 0 it is a whole number; for e < 0 it equals
    // significand × 5^-e / 10^-e, so the digits of significand × 5^-e are the answer's.
    DecimalInteger scaled(value.significand());
    const int e = value.exponent();
    if (e >= 0)
        scaled.multiplyByPower(2, 1u << 31, 31, e);
    else
        scaled.multiplyByPower(5, 1'220'703'125u, 13, -e); // 5^13 < 2^31
    std::string digits = scaled.digits();
    const int exponent = static_cast<int>(digits.size()) + (e < 0 ? e : 0);
    while (digits.back() == '0')
        digits.pop_back();
    return {digits, exponent};
}

DecimalForm roundTiesToEven(const DecimalForm &value, std::size_t count) {
    DecimalForm rounded{value.digits.substr(0, count), value.exponent};
    rounded.digits.resize(count, '0');
    if (value.digits.size() <= count)
        return rounded;

    const char first = value.digits[count];
    const bool beyondHalf =
        first > '5' ||
        (first == '5' && value.digits.find_first_not_of('0', count + 1) != std::string::npos);
    const bool tie = first == '5' && !beyondHalf;
    const bool odd = (rounded.digits.back() - '0') % 2 != 0;
    if ((beyondHalf || (tie && odd)) && !incrementDigits(rounded.digits)) {
        rounded.digits.front() = '1';
        ++rounded.exponent;
    }
    return rounded;
}

DecimalForm shownDigits(const DecimalForm &exact) {
    constexpr std::size_t shown = 15;
    DecimalForm form = roundTiesToEven(exact, 18);

    // The cut looks at the 16th digit alone; the 17th and 18th never matter.
    const bool up = form.digits[shown] >= '5';
    form.digits.resize(shown);
    if (up && !incrementDigits(form.digits)) {
        form.digits.assign(1, '1');
        ++form.exponent;
    }
    while (form.digits.size() > 1 && form.digits.back() == '0')
        form.digits.pop_back();
    return form;
}

DecimalForm decimalForm(Extended value) {
    return shownDigits(exactDecimal(value));
}

std::u16string layoutGeneral(const DecimalForm &form, char16_t separator) {
    const std::string &d = form.digits;
    const int e = form.exponent;
    const auto count = static_cast<int>(d.size());
    std::u16string text;
    auto append = [&text](std::string_view ascii) { text.append(ascii.begin(), ascii.end()); };

    if (e > 15 || e < -3) {
        text += static_cast<char16_t>(d.front());
        if (count > 1) {
            text += separator;
            append(std::string_view(d).substr(1));
        }
        text += u'E';
        if (e - 1 < 0)
            text += u'-';
        append(std::to_string(e - 1 < 0 ? 1 - e : e - 1));
    } else if (e >= 1) {
        append(std::string_view(d).substr(0, static_cast<std::size_t>(e)));
        text.append(static_cast<std::size_t>(std::max(0, e - count)), u'0');
        if (count > e) {
            text += separator;
            append(std::string_view(d).substr(static_cast<std::size_t>(e)));
        }
    } else {
        text += u'0';
        text += separator;
        text.append(static_cast<std::size_t>(-e), u'0');
        append(d);
    }
    return text;
}

std::u16string FloatToStr(Extended value, const TFormatSettings &settings) {
    return layoutGeneral(decimalForm(value), settings.DecimalSeparator);
}

} // namespace vessmar
