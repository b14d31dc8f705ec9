// The touch layout against the desktop's: the same components, each once, a finger's
// targets exactly the fields and the button, and text sizes that hold at every touch
// screen's size and at the text sizes a reader may choose.
#include "form/touchlayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>

namespace {

using vessmar::ComponentKind;
using vessmar::componentLayout;
using vessmar::ComponentRow;
using vessmar::findComponent;
using vessmar::findTouchRow;
using vessmar::touchAnswerFitPixels;
using vessmar::touchAnswerFontPixels;
using vessmar::touchFieldFontPixels;
using vessmar::touchFontPixels;
using vessmar::touchLayout;
using vessmar::TouchRow;
using vessmar::TouchSize;
using vessmar::touchTablet;
using vessmar::touchTargetGap;
using vessmar::touchTargetSize;
using vessmar::TouchWindow;
using vessmar::touchWindow;

// The viewports' shorter sides of the phones tried (280 × 653 to 430 × 932, on their side,
// with the keyboard up, and a 390 × 844 phone at 200 % zoom: 195 × 422) and of the tablets
// (600 px and up), and a rem at the text sizes a reader may pick.
constexpr int phoneSides[] = {190, 195, 280, 320, 360, 390, 430, 450};
constexpr int tabletSides[] = {480, 600, 768, 1024};
constexpr double remSizes[] = {12, 16, 20, 24};

// Each class of screen: its window, a row's size on it, and its viewports' shorter sides.
struct ScreenClass {
    const char *name;
    const TouchWindow &window;
    TouchSize TouchRow::*size;
    std::span<const int> sides;
};
const ScreenClass screenClasses[] = {
    {"phone", touchWindow, &TouchRow::phone, phoneSides},
    {"tablet", touchTablet.window, &TouchRow::tablet, tabletSides},
};

double fontPixels(const ScreenClass &screen, const TouchRow &row, double rem, int side) {
    return touchFontPixels(row.*screen.size, row.leastPixels, rem, side);
}

TEST(TouchLayout, namesEveryComponentOnce) {
    std::set<std::string> names;
    for (const TouchRow &row : touchLayout) {
        EXPECT_NE(findComponent(row.name), nullptr) << row.name;
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
    }
    EXPECT_EQ(names.size(), componentLayout.size());
    EXPECT_NE(findComponent(vessmar::touchGrowsBelow), nullptr);
    for (const auto &side : {vessmar::touchShort.left, vessmar::touchShort.right})
        for (const char *name : side)
            EXPECT_NE(findComponent(name), nullptr) << name;
}

// A phone on its side is no tablet, and a short screen is neither a tablet nor an upright
// phone.
TEST(TouchLayout, tellsTabletsFromPhonesOnTheirSide) {
    EXPECT_GT(touchTablet.leastHeight, 390);
    EXPECT_LE(touchTablet.leastWidth, 600);
    EXPECT_LT(vessmar::touchShort.mostHeight, touchTablet.leastHeight);
    EXPECT_GT(vessmar::touchShort.leastWidth, 430);
}

TEST(TouchLayout, makesTheFieldsAndTheButtonFingersTargets) {
    for (const ScreenClass &screen : screenClasses) {
        EXPECT_GE(screen.window.targetHeight * 16 / 100, touchTargetSize) << screen.name;
        EXPECT_GE(screen.window.lineGap * 16 / 100, touchTargetGap) << screen.name;
        EXPECT_GE(screen.window.columnGap * 16 / 100, touchTargetGap) << screen.name;
        for (const TouchRow &row : touchLayout) {
            const ComponentKind kind = findComponent(row.name)->kind;
            EXPECT_EQ(row.target, kind != ComponentKind::Label) << row.name;
            if (row.target) {
                EXPECT_GE((row.*screen.size).width * 12 / 100, touchTargetSize)
                    << screen.name << " " << row.name << " at a 12-px rem";
            }
        }
    }
}

// A tablet's type and targets are at least what they were before the touch layout: fields'
// text 24 px or more, targets 48 px high or more, at the browser's own text size; and its
// answer larger than a phone's largest.
TEST(TouchLayout, givesTabletsTheirRoom) {
    const double rem = 16;
    EXPECT_GE(touchTablet.window.targetHeight * rem / 100, 48);
    const TouchRow &answer = *findTouchRow("Label5");
    for (const int side : tabletSides) {
        EXPECT_GT(fontPixels(screenClasses[1], answer, rem, side),
                  answer.phone.font.most * rem / 100)
            << side;
        for (const TouchRow &row : touchLayout)
            if (row.target) {
                EXPECT_GE(fontPixels(screenClasses[1], row, rem, side), 24) << row.name;
            }
    }
}

// The widest of a line's fixed parts (a field and its label, the button) fits the narrowest
// viewport of its class inside the window's padding, so that nothing there scrolls sideways.
TEST(TouchLayout, fitsTheNarrowestScreen) {
    const double rem = 16;
    for (const ScreenClass &screen : screenClasses) {
        const int narrowest = screen.sides[0] == tabletSides[0] ? touchTablet.leastWidth : 195;
        const double room = narrowest - 2 * screen.window.padding * rem / 100;
        for (const TouchRow &row : touchLayout) {
            const ComponentRow *component = findComponent(row.name);
            const TouchRow *label =
                component->label != nullptr ? findTouchRow(component->label) : nullptr;
            double width = (row.*screen.size).width * rem / 100;
            if (label != nullptr)
                width += ((label->*screen.size).width + screen.window.columnGap) * rem / 100;
            EXPECT_LE(width, room) << screen.name << " " << row.name;
        }
    }
}

TEST(TouchLayout, keepsTextReadableAndTheAnswerLargest) {
    const TouchRow &answer = *findTouchRow("Label5");
    EXPECT_LT(touchAnswerFitPixels, touchAnswerFontPixels);
    for (const ScreenClass &screen : screenClasses) {
        for (const double rem : remSizes) {
            for (const int side : screen.sides) {
                const double answerSize = fontPixels(screen, answer, rem, side);
                EXPECT_GE(answerSize, touchAnswerFontPixels) << rem << " " << side;
                for (const TouchRow &row : touchLayout) {
                    const double size = fontPixels(screen, row, rem, side);
                    EXPECT_LE(size, answerSize)
                        << screen.name << " " << row.name << " at " << rem << " " << side;
                    if (findComponent(row.name)->kind != ComponentKind::Label) {
                        EXPECT_GE(size, touchFieldFontPixels) << row.name << " at " << rem;
                    }
                }
            }
        }
    }
}

TEST(TouchLayout, growsTheAnswerWithTheScreenBetweenItsBounds) {
    const TouchRow &answer = *findTouchRow("Label5");
    struct Case {
        TouchSize TouchRow::*size;
        double rem;
        int side;
        double pixels;
    };
    for (const Case &one :
         {Case{&TouchRow::phone, 16, 280, 28}, Case{&TouchRow::phone, 16, 390, 35.1},
          Case{&TouchRow::phone, 16, 768, 48}, Case{&TouchRow::phone, 12, 195, 24},
          Case{&TouchRow::phone, 24, 390, 42}, Case{&TouchRow::tablet, 16, 600, 52},
          Case{&TouchRow::tablet, 16, 768, 61.44}, Case{&TouchRow::tablet, 16, 1024, 72}}) {
        EXPECT_DOUBLE_EQ(touchFontPixels(answer.*one.size, answer.leastPixels, one.rem, one.side),
                         one.pixels)
            << one.rem << " " << one.side;
    }
}

} // namespace
