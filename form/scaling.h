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

// A value of the layout (given at windowLayout.designDpi, 96) as it is at `dpi`: always
// scaled from the design value itself, never from the rounded value of the resolution
// before, so that the window at a resolution is exactly the window created there, however
// many moves between monitors it took to get there.
// Accepts: dpi > 0. Throws: nothing.
// Example: scaleFromDesign(13, 120) == 16 (16.25); scaleFromDesign(13, 96) == 13 after
// any number of moves, where scaling 144's 20 to 120 and that 17 to 96 gave 14.
int scaleFromDesign(int designValue, int dpi);
// Example: scaleFromDesign(Rect{62, 33, 32, 21}, 120) == Rect{78, 41, 40, 27}.
Rect scaleFromDesign(const Rect &designRect, int dpi);
// Example: scaleFromDesign(Size{319, 303}, 168) == Size{558, 530}.
Size scaleFromDesign(const Size &designSize, int dpi);

} // namespace vessmar
