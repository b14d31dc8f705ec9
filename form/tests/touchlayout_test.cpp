// The touch layout against the desktop's: the same components, each once, a finger's
// targets exactly the fields and the button, and text sizes that hold at every touch
// screen's size and at the text sizes a reader may choose.
#include "form/touchlayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using vessmar::ComponentKind;
using vessmar::componentLayout;
using vessmar::ComponentRow;
using vessmar::findComponent;
using vessmar::touchAnswerFontPixels;
using vessmar::touchFieldFontPixels;
using vessmar::touchFontPixels;
using vessmar::touchLayout;
using vessmar::TouchRow;
using vessmar::touchTargetSize;
using vessmar::touchWindow;

// The viewports' shorter sides of the touch screens tried (280 × 653 to 768 × 1024, and a
// 390 × 844 phone at 200 % zoom: 195 × 422), and a rem at the text sizes a reader may pick.
constexpr int shorterSides[] = {195, 280, 320, 360, 390, 430, 568, 768};
constexpr double remSizes[] = {12, 16, 20, 24};

TEST(TouchLayout, namesEveryComponentOnce) {
    std::set<std::string> names;
    for (const TouchRow &row : touchLayout) {
        EXPECT_NE(findComponent(row.name), nullptr) << row.name;
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
    }
    EXPECT_EQ(names.size(), componentLayout.size());
    EXPECT_NE(findComponent(touchWindow.growsBelow), nullptr);
}

TEST(TouchLayout, makesTheFieldsAndTheButtonFingersTargets) {
    EXPECT_GE(touchWindow.targetHeight * 16 / 100, touchTargetSize);
    for (const TouchRow &row : touchLayout) {
        const ComponentKind kind = findComponent(row.name)->kind;
        EXPECT_EQ(row.target, kind != ComponentKind::Label) << row.name;
        if (row.target) {
            EXPECT_GE(row.width * 12 / 100, touchTargetSize) << row.name << " at a 12-px rem";
        }
    }
}

// The widest of a line's fixed parts (a field and its label, the button) fits the narrowest
// viewport inside the window's padding, so that nothing there scrolls sideways.
TEST(TouchLayout, fitsTheNarrowestScreen) {
    const double rem = 16;
    const double room = shorterSides[0] - 2 * touchWindow.padding * rem / 100;
    for (const TouchRow &row : touchLayout) {
        const ComponentRow *component = findComponent(row.name);
        const TouchRow *label =
            component->label != nullptr ? vessmar::findTouchRow(component->label) : nullptr;
        double width = row.width * rem / 100;
        if (label != nullptr)
            width += (label->width + touchWindow.columnGap) * rem / 100;
        EXPECT_LE(width, room) << row.name;
    }
}

TEST(TouchLayout, keepsTextReadableAndTheAnswerLargest) {
    const TouchRow &answer = *vessmar::findTouchRow("Label5");
    for (const double rem : remSizes) {
        for (const int side : shorterSides) {
            const double answerSize = touchFontPixels(answer, rem, side);
            EXPECT_GE(answerSize, touchAnswerFontPixels) << rem << " " << side;
            for (const TouchRow &row : touchLayout) {
                const double size = touchFontPixels(row, rem, side);
                EXPECT_LE(size, answerSize) << row.name << " at " << rem << " " << side;
                if (findComponent(row.name)->kind != ComponentKind::Label) {
                    EXPECT_GE(size, touchFieldFontPixels) << row.name << " at " << rem;
                }
            }
        }
    }
}

TEST(TouchLayout, growsTheAnswerWithTheScreenBetweenItsBounds) {
    const TouchRow &answer = *vessmar::findTouchRow("Label5");
    struct Case {
        double rem;
        int side;
        double pixels;
    };
    for (const Case &one : {Case{16, 280, 28}, Case{16, 390, 35.1}, Case{16, 768, 48},
                            Case{12, 195, 24}, Case{24, 390, 42}}) {
        EXPECT_DOUBLE_EQ(touchFontPixels(answer, one.rem, one.side), one.pixels)
            << one.rem << " " << one.side;
    }
}

} // namespace
