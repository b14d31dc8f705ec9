// The window on a touch screen: the resolution chosen for a viewport fills a phone's width
// in portrait and its height in landscape, never scrolls sideways, and keeps every field
// and the button a finger's size and the fields' text at a size phones do not zoom into.
#include "form/touchscale.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using vessmar::ComponentKind;
using vessmar::componentLayout;
using vessmar::scaleForTouch;
using vessmar::Size;
using vessmar::touchDesignDpi;
using vessmar::touchDpi;
using vessmar::touchDpiForHeight;
using vessmar::touchDpiForWidth;
using vessmar::touchFieldFontHeight;
using vessmar::touchFontHeight;
using vessmar::touchMaxDpi;
using vessmar::touchTargetDpi;
using vessmar::touchTargetSize;
using vessmar::windowLayout;

Size windowAt(int dpi) {
    return scaleForTouch(windowLayout.clientSize, dpi);
}

// Every field and the button at least touchTargetSize square, and every field's text at
// least touchFieldFontHeight, at `dpi`.
void expectFingerSized(int dpi) {
    for (const auto &row : componentLayout) {
        if (row.kind == ComponentKind::Label)
            continue;
        const auto rect = scaleForTouch(row.rect, dpi);
        EXPECT_GE(rect.width, touchTargetSize) << row.name << " at " << dpi;
        EXPECT_GE(rect.height, touchTargetSize) << row.name << " at " << dpi;
        if (row.kind == ComponentKind::Edit) {
            EXPECT_GE(touchFontHeight(row, dpi), touchFieldFontHeight) << row.name << " at " << dpi;
        }
    }
}

TEST(TouchDpi, fillsAPhonesWidthInPortrait) {
    // Every phone of 360 to 430 CSS px, at every height a portrait viewport has.
    for (int width = 360; width <= 430; ++width) {
        for (int height : {width + 200, 640, 740, 844, 932}) {
            const int dpi = touchDpi(width, height);
            EXPECT_EQ(windowAt(dpi).width, width) << width << " × " << height << ": fills it";
            EXPECT_GT(windowAt(dpi + 1).width, width) << width << " × " << height;
            EXPECT_LE(windowAt(dpi).height, height) << width << " × " << height;
            expectFingerSized(dpi);
        }
    }
}

TEST(TouchDpi, fitsAPhonesHeightInLandscape) {
    // The same phones turned: wide enough, and from the height at which the fingers'
    // targets fit on, the window fits the height exactly.
    const int lowest = windowAt(touchTargetDpi()).height;
    for (int height = lowest; height <= 430; ++height) {
        for (int width : {640, 740, 844, 932}) {
            const int dpi = touchDpi(width, height);
            EXPECT_EQ(windowAt(dpi).height, height) << width << " × " << height << ": fills it";
            EXPECT_GT(windowAt(dpi + 1).height, height) << width << " × " << height;
            EXPECT_LE(windowAt(dpi).width, width) << width << " × " << height;
            expectFingerSized(dpi);
        }
    }
    // Lower than that, the targets win and the window scrolls a little up and down only.
    for (int height = 250; height < lowest; ++height) {
        EXPECT_EQ(touchDpi(640, height), touchTargetDpi()) << height;
        EXPECT_LE(windowAt(touchDpi(640, height)).width, 640) << height;
    }
}

TEST(TouchDpi, neverScrollsSidewaysWhereTheDesignDoesNot) {
    // Narrower than a phone the width wins over the targets; narrower than the window
    // itself it stays the design's.
    for (int width = 200; width < 360; ++width) {
        const int dpi = touchDpi(width, 640);
        EXPECT_GE(dpi, touchDesignDpi) << width;
        if (width >= windowLayout.clientSize.width) {
            EXPECT_LE(windowAt(dpi).width, width) << width;
        } else {
            EXPECT_EQ(dpi, touchDesignDpi) << width;
        }
    }
}

TEST(TouchDpi, stopsAtTwiceTheDesignOnLargeScreens) {
    for (const Size viewport :
         {Size{1024, 768}, Size{768, 1024}, Size{1366, 1024}, Size{3840, 2160}})
        EXPECT_EQ(touchDpi(viewport.width, viewport.height), touchMaxDpi)
            << viewport.width << " × " << viewport.height;
    EXPECT_EQ(touchMaxDpi, 2 * touchDesignDpi);
}

TEST(TouchDpi, isTheSmallerOfWhatWidthAndHeightAllow) {
    // The page chooses each from its own media queries and takes the smaller: the same.
    for (int width = 300; width <= 700; width += 7)
        for (int height = 300; height <= 700; height += 11)
            EXPECT_EQ(touchDpi(width, height),
                      std::min(touchDpiForWidth(width), touchDpiForHeight(height)));
    // Each grows with its side, so that a step of the page's media queries never goes back.
    for (int side = 1; side <= 1000; ++side) {
        EXPECT_GE(touchDpiForWidth(side), touchDpiForWidth(side - 1)) << side;
        EXPECT_GE(touchDpiForHeight(side), touchDpiForHeight(side - 1)) << side;
    }
}

TEST(TouchTargetDpi, isTheSmallestFromWhichEveryTargetFits) {
    const int dpi = touchTargetDpi();
    for (int larger = dpi; larger <= touchMaxDpi; ++larger)
        expectFingerSized(larger);
    // One less and some field or the button is under a finger's size.
    bool someTooSmall = false;
    for (const auto &row : componentLayout) {
        const auto rect = scaleForTouch(row.rect, dpi - 1);
        someTooSmall |= row.kind != ComponentKind::Label &&
                        (rect.width < touchTargetSize || rect.height < touchTargetSize);
    }
    EXPECT_TRUE(someTooSmall) << dpi - 1;
    // The design's fields (32 × 21) are not: the touch screen must scale.
    EXPECT_GT(dpi, touchDesignDpi);
}

TEST(TouchFontHeight, scalesFromTheDesignAndRaisesFieldsToTheirMinimum) {
    struct Case {
        const char *name;
        int dpi;
        int expected;
    };
    const Case cases[] = {
        {"Edit1", 9600, 16},    // the window's 13, raised
        {"Edit1", 10848, 16},   // 14.69 → 15, raised
        {"Edit2", 14400, 20},   // 19.5
        {"Button1", 10848, 15}, // 14.69: only a field's text is raised
        {"Label1", 12000, 16},  // 16.25
        {"Label6", 10800, 14},  // its own 12: 13.5
        {"Label11", 19200, 18}, // its own 9
    };
    for (const Case &c : cases)
        EXPECT_EQ(touchFontHeight(*vessmar::findComponent(c.name), c.dpi), c.expected)
            << c.name << " at " << c.dpi;
}

} // namespace
