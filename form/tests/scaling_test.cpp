// The scaling rule: value × new / old, halves away from zero, rectangles by their edges,
// every value at a resolution scaled from its design value.
#include "form/scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using vessmar::componentLayout;
using vessmar::Rect;
using vessmar::scaleFromDesign;
using vessmar::scaleRect;
using vessmar::scaleSize;
using vessmar::scaleValue;
using vessmar::Size;
using vessmar::windowLayout;

// The sign matters at a half: 13 × 144 / 96 = 19.5 gives 20, and -3 × 144 / 96 = -4.5 gives -5,
// not -4.
TEST(ScaleValue, roundsHalvesAwayFromZero) {
    struct Case {
        int value, newDpi, oldDpi, expected;
    };
    const Case cases[] = {
        {13, 96, 96, 13},    {13, 144, 96, 20},   // 19.5
        {12, 144, 96, 18},   {9, 144, 96, 14},    // 13.5
        {319, 144, 96, 479}, {303, 144, 96, 455}, // 478.5, 454.5
        {479, 96, 144, 319}, {455, 96, 144, 303}, // 319.33, 303.33
        {10, 120, 96, 13},   {11, 120, 96, 14},   // 12.5, 13.75
        {-3, 144, 96, -5},   {-1, 120, 96, -1},   // -4.5, -1.25
        {0, 144, 96, 0},     {1000000, 192, 96, 2000000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scaleValue(c.value, c.newDpi, c.oldDpi), c.expected)
            << c.value << " from " << c.oldDpi << " to " << c.newDpi;
}

// Left, top, right and bottom are rounded, and the size is what lies between them. Edit1's bottom
// edge is 33 + 21 = 54, which becomes 81, so its height is 81 - 50 = 31. Scaling the height itself
// would give 31.5, rounded to 32, and move the bottom to 82. For the same reason two fields of
// equal height, 21, come out as 31 and 32.
TEST(ScaleRect, scalesEdgesSoNeighboursStayAligned) {
    struct Case {
        Rect at96;
        Rect at144;
    };
    const Case cases[] = {
        {{62, 33, 32, 21}, {93, 50, 48, 31}},  // Edit1: top 49.5 → 50, bottom 81
        {{62, 60, 32, 21}, {93, 90, 48, 32}},  // Edit2: bottom 121.5 → 122
        {{37, 89, 57, 24}, {56, 134, 85, 36}}, // Button1
    };
    for (const Case &c : cases)
        EXPECT_EQ(scaleRect(c.at96, 144, 96), c.at144);
    // Two rectangles that touch at 96 still touch after any scaling.
    const Rect upper{10, 11, 30, 13}, lower{10, 24, 30, 7};
    // The shared edge is at 24. At 144 dpi it lands on 36 for both, whereas the upper one's top
    // and height rounded separately would give 17 + 20 = 37 and overlap the lower by a pixel.
    for (int dpi : {72, 110, 120, 144, 168, 192, 240}) {
        EXPECT_EQ(scaleRect(upper, dpi, 96).bottom(), scaleRect(lower, dpi, 96).top) << dpi;
    }
}

// Both sides fall on a half, 478.5 and 454.5, and go up; equal resolutions must leave the size as
// it is.
TEST(ScaleSize, scalesTheClientArea) {
    EXPECT_EQ(scaleSize({319, 303}, 144, 96), (vessmar::Size{479, 455}));
    EXPECT_EQ(scaleSize({319, 303}, 96, 96), (vessmar::Size{319, 303}));
}

// The rule written independently, for the positive values of the layout.
int direct(int designValue, int dpi) {
    // Adding a half and taking the floor equals rounding halves away from zero only from zero
    // upwards: -4.5 would become -4. Dividing by 96.0 keeps the fraction that an integer division
    // would drop before the rounding.
    return static_cast<int>(std::floor(designValue * dpi / 96.0 + 0.5));
}

// Width and height are differences of rounded edges, as the cases for scaleRect demand, so they
// may differ by one from the scaled width and height.
Rect direct(const Rect &design, int dpi) {
    const int left = direct(design.left, dpi), top = direct(design.top, dpi);
    return {left, top, direct(design.right(), dpi) - left, direct(design.bottom(), dpi) - top};
}

TEST(ScaleFromDesign, everyHopGivesTheWindowCreatedAtThatResolution) {
    // Why from the design values: scaling each move's rounded values again drifted. After
    // 96 → 144 → 120 → 96 the window font was 14 px instead of 13 (19.5 → 20, 16.67 → 17,
    // 13.6 → 14), Label11's 10 instead of 9, Edit1 (62, 34, 32 × 20) instead of
    // (62, 33, 32 × 21) and Button1 (38, 90, 56 × 24) instead of (37, 89, 57 × 24).
    const int sequences[][5] = {
        {144, 120, 96, 168, 96},
        {120, 144, 168, 120, 96},
        {168, 144, 120, 192, 96},
        {110, 125, 96, 240, 72},
    };
    // Some sequences return to a resolution, such as 96 in the first, and some pass through
    // uncommon ones like 110 and 125. The expected value depends on the current dpi alone, so
    // whatever came before must leave no trace.
    for (const auto &hops : sequences) {
        for (int dpi : hops) {
            SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
            EXPECT_EQ(scaleFromDesign(windowLayout.clientSize, dpi),
                      (Size{direct(windowLayout.clientSize.width, dpi),
                            direct(windowLayout.clientSize.height, dpi)}));
            EXPECT_EQ(scaleFromDesign(windowLayout.fontHeight, dpi),
                      direct(windowLayout.fontHeight, dpi));
            // Fonts are checked beside the rectangles because each row carries its own height,
            // which need not be the window's.
            for (const auto &row : componentLayout) {
                EXPECT_EQ(scaleFromDesign(row.rect, dpi), direct(row.rect, dpi)) << row.name;
                EXPECT_EQ(scaleFromDesign(row.fontHeight, dpi), direct(row.fontHeight, dpi))
                    << row.name;
            }
        }
    }
}

// Written-out numbers catch a mistake that the rule and direct() might share. At 168 dpi Edit1's
// left edge is 62 × 1.75 = 108.5, so 109, and its right edge is 94 × 1.75 = 164.5, so 165, leaving
// a width of 56.
TEST(ScaleFromDesign, knownFiguresAtTheUsualResolutions) {
    struct Case {
        int dpi;
        int windowFont, label11Font;
        Size client;
        Rect edit1, button1;
    };
    const Case cases[] = {
        {96, 13, 9, {319, 303}, {62, 33, 32, 21}, {37, 89, 57, 24}},
        {120, 16, 11, {399, 379}, {78, 41, 40, 27}, {46, 111, 72, 30}}, // 16.25, 11.25
        {144, 20, 14, {479, 455}, {93, 50, 48, 31}, {56, 134, 85, 36}}, // 19.5, 13.5
        {168, 23, 16, {558, 530}, {109, 58, 56, 37}, {65, 156, 100, 42}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.dpi) + " dpi");
        // The window's font and client size are read from the layout, so the 96 dpi row also pins
        // the design values themselves; a change to them must be carried into this table.
        EXPECT_EQ(scaleFromDesign(windowLayout.fontHeight, c.dpi), c.windowFont);
        EXPECT_EQ(scaleFromDesign(9, c.dpi), c.label11Font);
        EXPECT_EQ(scaleFromDesign(windowLayout.clientSize, c.dpi), c.client);
        // These rectangles are typed in rather than looked up, so this checks the scaling and
        // would not notice a changed row in componentLayout.
        EXPECT_EQ(scaleFromDesign(Rect{62, 33, 32, 21}, c.dpi), c.edit1);
        EXPECT_EQ(scaleFromDesign(Rect{37, 89, 57, 24}, c.dpi), c.button1);
    }
}

} // namespace
