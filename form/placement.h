// Where the main window opens and where a box stands: the centring rules that every
// front end applies to its own screens and frames.
#pragma once

#include "form/layout.h"

namespace vessmar {

struct Point {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(const Point &, const Point &) = default;
};

// Where the main window (`window`: its whole size, frame included) opens: centred on the
// whole primary `screen`, start + (extent - window extent) / 2 truncating toward zero, but
// never left of or above `desktopTopLeft`, the virtual desktop's top-left corner.
// Example: windowPosition({0, 0, 1280, 1024}, {327, 331}, {0, 0}) == {476, 346}.
Point windowPosition(const Rect &screen, Size window, Point desktopTopLeft);

// Where a box of `box` size goes on `workArea` for the requested x and y: a requested
// coordinate other than -1 as it is, -1 as start + (extent - box extent) / 2, truncating.
// Example: boxPosition({0, 0, 1280, 1000}, {301, 150}, -1, -1) == {489, 425}.
Point boxPosition(const Rect &workArea, Size box, int x, int y);

} // namespace vessmar
