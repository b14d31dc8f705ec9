// The regional number format: of the user's regional settings the program uses only
// the decimal separator.
#pragma once

#include <optional>
#include <string_view>

namespace vessmar {

struct TFormatSettings {
    char16_t DecimalSeparator = u'.';
};

// The process-wide format: filled at start-up, refreshed when the regional settings
// change, read by every answer. Used from the GUI thread only.
extern TFormatSettings FormatSettings;

// The separator that a locale's decimal symbol gives: the symbol itself when it is
// exactly one UTF-16 code unit, "." when it is longer, empty, or could not be read
// (std::nullopt). Example: decimalSeparatorFor(u",") == u','; decimalSeparatorFor(u"٫٫")
// == u'.'.
char16_t decimalSeparatorFor(std::optional<std::u16string_view> localeSymbol);

// Sets FormatSettings from a locale's decimal symbol by the rule above.
void readRegionalFormat(std::optional<std::u16string_view> localeSymbol);

} // namespace vessmar
