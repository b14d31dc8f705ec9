// The window's scaling rule for moving between resolutions.
#pragma once

#include "form/layout.h"

namespace vessmar {

// value × newDpi / oldDpi, rounded to the nearest whole number with halves away from
// zero. Example: scaleValue(33, 144, 96) == 50 (49.5 rounds up); scaleValue(-3, 144, 96)
// == -5.
int scaleValue(int value, int newDpi, int oldDpi);

// A rectangle scaled by its edges: left, top, right (left + width) and bottom
// (top + height) each scaled, the new size being the difference, so that neighbouring
// rectangles stay aligned. Example: (62, 33, 32 × 21) from 96 to 144 is (93, 50, 48 × 31).
Rect scaleRect(const Rect &rect, int newDpi, int oldDpi);

// Both dimensions scaled. Example: 319 × 303 from 96 to 144 is 479 × 455.
Size scaleSize(const Size &size, int newDpi, int oldDpi);

} // namespace vessmar
