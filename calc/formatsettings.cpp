/*
 * Keeps one shared number format, whose separator each readRegionalFormat call overwrites, falling
 * back to a point.
 */
#include "calc/formatsettings.h"

namespace vessmar {

TFormatSettings FormatSettings;

char16_t decimalSeparatorFor(std::optional<std::u16string_view> localeSymbol) {
    // Checking presence, then size, keeps front() off an absent or empty symbol.
    if (localeSymbol && localeSymbol->size() == 1)
        return localeSymbol->front();
    return u'.';
}

void readRegionalFormat(std::optional<std::u16string_view> localeSymbol) {
    FormatSettings.DecimalSeparator = decimalSeparatorFor(localeSymbol);
}

} // namespace vessmar
