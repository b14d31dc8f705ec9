/*
 * Converts integers, rectangles and sizes between resolutions by a single rounding rule, since
 * each function here ends in scaleValue. The scaleFromDesign overloads fix the old resolution to
 * the layout's own.
 */
#include "form/scaling.h"

#include <cstdint>
#include <cstdlib>

namespace vessmar {

int scaleValue(int value, int newDpi, int oldDpi) {
    // In 64 bits the product cannot overflow; doubling the remainder decides the half.
    const std::int64_t product = std::int64_t{value} * newDpi;
    const std::int64_t quotient = product / oldDpi;
    const std::int64_t remainder = product % oldDpi;
    // For 33 from 96 to 144 the product 4752 gives quotient 49 and remainder 48; twice 48 reaches
    // 96, so the result is 50.
    const bool halfOrMore = 2 * std::llabs(remainder) >= std::llabs(oldDpi);
    // The sign comes from the product, as a quotient of 0 has lost it: -1 from 96 to 48 must give
    // -1.
    const bool negative = (product < 0) != (oldDpi < 0);
    if (!halfOrMore || remainder == 0)
        return static_cast<int>(quotient);
    return static_cast<int>(negative ? quotient - 1 : quotient + 1);
}

Rect scaleRect(const Rect &rect, int newDpi, int oldDpi) {
    const int left = scaleValue(rect.left, newDpi, oldDpi);
    const int top = scaleValue(rect.top, newDpi, oldDpi);
    const int right = scaleValue(rect.right(), newDpi, oldDpi);
    const int bottom = scaleValue(rect.bottom(), newDpi, oldDpi);
    return {left, top, right - left, bottom - top};
}

Size scaleSize(const Size &size, int newDpi, int oldDpi) {
    return {scaleValue(size.width, newDpi, oldDpi), scaleValue(size.height, newDpi, oldDpi)};
}

} // namespace vessmar

namespace vessmar {

int scaleFromDesign(int designValue, int dpi) {
    return scaleValue(designValue, dpi, windowLayout.designDpi);
}

Rect scaleFromDesign(const Rect &designRect, int dpi) {
    return scaleRect(designRect, dpi, windowLayout.designDpi);
}

Size scaleFromDesign(const Size &designSize, int dpi) {
    return scaleSize(designSize, dpi, windowLayout.designDpi);
}

} // namespace vessmar
