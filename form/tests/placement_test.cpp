// The centring rules of the main window and of the boxes.
#include "form/placement.h"

#include <gtest/gtest.h>

namespace {

using vessmar::Point;
using vessmar::Rect;
using vessmar::Size;

TEST(WindowPosition, centresOnTheWholeScreenTruncatingAndStaysOnTheDesktop) {
    struct Row {
        Rect screen;
        Size window;
        Point desktopTopLeft, expected;
    };
    const Row rows[] = {
        {{0, 0, 1280, 1024}, {327, 331}, {0, 0}, {476, 346}},        // halves truncated
        {{0, 0, 800, 600}, {1000, 700}, {0, 0}, {0, 0}},             // larger: the corner
        {{0, 0, 800, 600}, {1000, 700}, {-1280, -200}, {-100, -50}}, // room to the left
        {{0, 0, 800, 600}, {1000, 700}, {-50, 0}, {-50, 0}},
        {{1920, 0, 1280, 1024}, {327, 331}, {0, 0}, {2396, 346}}, // a screen to the right
    };
    for (const Row &row : rows)
        EXPECT_EQ(vessmar::windowPosition(row.screen, row.window, row.desktopTopLeft),
                  row.expected);
}

TEST(BoxPosition, centresAlongEachAxisAskedForAndKeepsTheOthers) {
    struct Row {
        Rect workArea;
        Size box;
        int x, y;
        Point expected;
    };
    const Row rows[] = {
        {{0, 0, 1280, 1000}, {301, 150}, -1, -1, {489, 425}},      // halves truncated
        {{1280, 40, 1280, 1024}, {300, 151}, -1, -1, {1770, 476}}, // a second monitor
        {{0, 0, 1280, 1000}, {301, 150}, 10, -1, {10, 425}},
        {{0, 0, 1280, 1000}, {301, 150}, -1, 20, {489, 20}},
        {{0, 0, 200, 100}, {301, 150}, -1, -1, {-50, -25}}, // larger: truncated toward zero
    };
    for (const Row &row : rows)
        EXPECT_EQ(vessmar::boxPosition(row.workArea, row.box, row.x, row.y), row.expected);
}

} // namespace
