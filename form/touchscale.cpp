#include "form/touchscale.h"

#include "form/scaling.h"

#include <algorithm>

namespace vessmar {

int scaleForTouch(int designValue, int dpi) {
    return scaleValue(designValue, dpi, touchDesignDpi);
}

Rect scaleForTouch(const Rect &designRect, int dpi) {
    return scaleRect(designRect, dpi, touchDesignDpi);
}

Size scaleForTouch(const Size &designSize, int dpi) {
    return scaleSize(designSize, dpi, touchDesignDpi);
}

namespace {

// Whether every field and the button is at least touchTargetSize wide and high at `dpi`.
bool targetsFit(int dpi) {
    return std::all_of(
        componentLayout.begin(), componentLayout.end(), [dpi](const ComponentRow &row) {
            if (row.kind == ComponentKind::Label)
                return true;
            const Rect scaled = scaleForTouch(row.rect, dpi);
            return scaled.width >= touchTargetSize && scaled.height >= touchTargetSize;
        });
}

// The largest resolution from the design's up to touchMaxDpi at which the window's side
// `side` (of its client size) is at most `room`; the design's when none is. A side only
// grows with the resolution, so halving the range finds it.
template <typename Side> int largestFitting(int room, Side side) {
    int fits = touchDesignDpi;
    int above = touchMaxDpi + 1;
    while (above - fits > 1) {
        const int middle = fits + (above - fits) / 2;
        if (side(scaleForTouch(windowLayout.clientSize, middle)) <= room)
            fits = middle;
        else
            above = middle;
    }
    return fits;
}

} // namespace

int touchTargetDpi() {
    // Rounding can make a side a pixel shorter at a larger resolution: the smallest from
    // which on every resolution fits. The same every time, so found once.
    static const int smallest = [] {
        int dpi = touchMaxDpi;
        while (dpi > touchDesignDpi && targetsFit(dpi - 1))
            --dpi;
        return dpi;
    }();
    return smallest;
}

int touchDpiForWidth(int width) {
    return largestFitting(width, [](Size size) { return size.width; });
}

int touchDpiForHeight(int height) {
    return std::max(largestFitting(height, [](Size size) { return size.height; }),
                    touchTargetDpi());
}

int touchDpi(int width, int height) {
    return std::min(touchDpiForWidth(width), touchDpiForHeight(height));
}

int touchFontHeight(const ComponentRow &row, int dpi) {
    const int design = row.fontHeight != 0 ? row.fontHeight : windowLayout.fontHeight;
    const int scaled = scaleForTouch(design, dpi);
    return row.kind == ComponentKind::Edit ? std::max(scaled, touchFieldFontHeight) : scaled;
}

} // namespace vessmar
