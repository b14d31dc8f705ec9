// The scaling rule: value × new / old, halves away from zero, rectangles by their edges.
#include "form/scaling.h"

#include <gtest/gtest.h>

namespace {

using vessmar::Rect;
using vessmar::scaleRect;
using vessmar::scaleSize;
using vessmar::scaleValue;

TEST(ScaleValue, RoundsHalvesAwayFromZero) {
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

TEST(ScaleRect, ScalesEdgesSoNeighboursStayAligned) {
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
    for (int dpi : {72, 110, 120, 144, 168, 192, 240}) {
        EXPECT_EQ(scaleRect(upper, dpi, 96).bottom(), scaleRect(lower, dpi, 96).top) << dpi;
    }
}

TEST(ScaleSize, ScalesTheClientArea) {
    EXPECT_EQ(scaleSize({319, 303}, 144, 96), (vessmar::Size{479, 455}));
    EXPECT_EQ(scaleSize({319, 303}, 96, 96), (vessmar::Size{319, 303}));
}

} // namespace
