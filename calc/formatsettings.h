// The regional number format: of the user's regional settings the program uses only
// the decimal separator.
#pragma once

#include <optional>
#include <string_view>

namespace vessmar {

// A regional format. Each application owns one (its `FormatSettings`), fills it at
// start-up, refreshes it when the regional settings change, and hands it to every press.
struct TFormatSettings {
    char16_t DecimalSeparator = u'.';

    friend bool operator==(const TFormatSettings &, const TFormatSettings &) = default;
};

// The separator that a locale's decimal symbol gives: the symbol itself when it is
// exactly one UTF-16 code unit, "." when it is longer, empty, or could not be read
// (std::nullopt). Example: decimalSeparatorFor(u",") == u','; decimalSeparatorFor(u"٫٫")
// == u'.'.
constexpr char16_t decimalSeparatorFor(std::optional<std::u16string_view> localeSymbol) {
    if (localeSymbol && localeSymbol->size() == 1)
        return localeSymbol->front();
    return u'.';
}

// The regional format of a locale whose decimal symbol is `localeSymbol`, by the rule
// above. Example: regionalFormat(u",").DecimalSeparator == u','.
constexpr TFormatSettings regionalFormat(std::optional<std::u16string_view> localeSymbol) {
    return {decimalSeparatorFor(localeSymbol)};
}

} // namespace vessmar
