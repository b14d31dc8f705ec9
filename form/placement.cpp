#include "form/placement.h"

#include <algorithm>

namespace vessmar {

namespace {

// C++ division truncates toward zero, as the rule asks; a box larger than its area gets a
// negative offset.
int centred(int start, int extent, int size) {
    return start + (extent - size) / 2;
}

} // namespace

Point windowPosition(const Rect &screen, Size window, Point desktopTopLeft) {
    return {std::max(centred(screen.left, screen.width, window.width), desktopTopLeft.x),
            std::max(centred(screen.top, screen.height, window.height), desktopTopLeft.y)};
}

Point boxPosition(const Rect &workArea, Size box, int x, int y) {
    return {x == -1 ? centred(workArea.left, workArea.width, box.width) : x,
            y == -1 ? centred(workArea.top, workArea.height, box.height) : y};
}

} // namespace vessmar
