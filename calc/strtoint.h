// Reading a whole number from the text of an edit field.
#pragma once

#include <cstdint>
#include <string_view>

namespace vessmar {

// Reads a 32-bit signed whole number from `text`, the same way under every locale.
//
// Accepts: leading blanks (U+0020 only), one optional "+" or "-", an optional
// hexadecimal marker ("$", "x", "X", "0x" or "0X"), then one or more digits that run to
// the end of the text. Decimal values must lie in [-2^31, 2^31 - 1]; hexadecimal texts
// hold at most eight significant digits and denote a 32-bit two's-complement pattern,
// which a "-" negates with wrapping ("-$FFFFFFFF" is 1). Leading zeros never count.
// Throws EConvertError for every other text. Runs in time linear in the text's length.
//
// Example: StrToInt(u"  -$10") == -16; StrToInt(u"1,5") throws.
std::int32_t StrToInt(std::u16string_view text);

} // namespace vessmar
