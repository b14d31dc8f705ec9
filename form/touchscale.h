// The window on a touch screen: drawn larger, as if the screen had a higher resolution,
// with the layout's own scaling rule (scaling.h).
#pragma once

#include "form/layout.h"

namespace vessmar {

// Touch screens' resolutions are given in hundredths of a pixel per inch, so that the
// window can fill a viewport to the pixel: 10848 is 108.48 pixels per inch.
inline constexpr int touchDpiUnit = 100;
inline constexpr int touchDesignDpi = windowLayout.designDpi * touchDpiUnit;

// The smallest side of a field or button that a finger can hit, and the smallest field text
// a phone's browser does not zoom into when the field takes the focus (both in pixels of
// the screen's own resolution, the page's CSS pixels).
inline constexpr int touchTargetSize = 24;
inline constexpr int touchFieldFontHeight = 16;

// The largest resolution a touch screen is given: twice the design's. The window then fills
// a tablet's height; beyond it the window would only grow past what a hand and an eye need.
inline constexpr int touchMaxDpi = 2 * touchDesignDpi;

// A value, rectangle or size of the layout at the touch screen's resolution `dpi` (in
// hundredths): the scaling rule from the design's resolution.
// Example: scaleForTouch(Rect{62, 60, 32, 21}, 10848) == Rect{70, 68, 36, 24}.
int scaleForTouch(int designValue, int dpi);
Rect scaleForTouch(const Rect &designRect, int dpi);
Size scaleForTouch(const Size &designSize, int dpi);

// The smallest resolution from which on every field and button is at least
// touchTargetSize in both directions (up to touchMaxDpi). Example: 10963; at 10962 the
// second field is 23 high (its edges 60 and 81 become 68.5 → 69 and 92.49 → 92), while
// at 10848, the choice for a viewport 360 wide, it is 24 (67.8 → 68 and 91.5 → 92).
int touchTargetDpi();

// The resolution that a viewport `width` pixels wide allows: the largest up to touchMaxDpi
// at which the window is no wider, so that nothing scrolls sideways; the design's when even
// that is too wide. Example: touchDpiForWidth(360) == 10848 (the window 360 wide).
int touchDpiForWidth(int width);

// The resolution that a viewport `height` pixels high asks for: the largest up to
// touchMaxDpi at which the window is no higher, but never less than touchTargetDpi(), so
// that in a low landscape viewport the fingers' targets win over the last pixels of height.
// Example: touchDpiForHeight(390) == 12372 (the window 390 high).
int touchDpiForHeight(int height);

// The resolution the window is drawn at on a touch screen whose viewport is width × height:
// the smaller of the two above. In portrait the window fills the width; in landscape it
// fits the height; it never scrolls sideways where the design's window does not.
int touchDpi(int width, int height);

// A component's font height at the touch screen's `dpi`: scaled from the design, and a
// field's never under touchFieldFontHeight. Example: a field at 10848 (13 → 14.7) takes 16.
int touchFontHeight(const ComponentRow &row, int dpi);

} // namespace vessmar
