// The window on a touch screen (a coarse primary pointer), described once beside the
// desktop's layout (layout.h): the same components, by name, in the same reading order and
// with the same texts, laid out for a finger. Each of the window's lines stands under the
// one before, its components side by side and wrapping when the screen is too narrow; the
// window is as wide as the screen up to its `maxWidth` and at least as high.
//
// Two classes of screen by their viewport: a phone's, and a tablet's (touchTablet: at least
// 600 CSS px wide and 480 high, so that a phone on its side stays a phone), each with its
// own sizes; on a phone the free height goes below the answer's line, on a tablet it is
// shared above and below the window's lines. A short screen (touchShort: a phone on its
// side, or any screen with the on-screen keyboard up) sets the button's and the answer's
// lines beside the fields' lines, so that the field typed into, the button and the answer
// are in view together.
//
// The answer (Label5) stays on one line: where its text is too wide at its size, it shrinks
// to fit, to touchAnswerFitPixels at least; only where it cannot fit even then does it break,
// before its exponent (answerBreak, answerlabel.h).
//
// Lengths are in hundredths of a rem (100 is the browser's text size, 16 CSS px unless the
// reader changed it), so that the reader's text size counts; the floors in CSS px
// (touchTargetSize, touchTargetGap, a row's `leastPixels`) hold whatever that size is.
#pragma once

#include "form/layout.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vessmar {

// A font size that may grow with the screen: `least` rem, or `perViewport` hundredths of
// the viewport's shorter side where that is more, up to `most` rem (CSS clamp()); with
// `perViewport` 0, `least` alone.
struct TouchFont {
    int least;
    int perViewport = 0;
    int most = 0;
};

// A component's size on one class of screen: its font, and its width in hundredths of a
// rem (a field's width, another's least; 0: as its text).
struct TouchSize {
    TouchFont font;
    int width = 0;
};

struct TouchRow {
    const char *name;    // the component's, as in componentLayout
    TouchSize phone;     // on a phone
    TouchSize tablet;    // on a tablet
    int leastPixels = 0; // the font's floor in CSS px on either (0: none)
    bool target = false; // a finger's target: at least touchTargetSize square
};

// The least side of a finger's target (Material's 48 dp) and the least room between two
// targets side by side or one above the other; the least text of a field that a phone's
// browser does not zoom into; the least of the answer's font as the layout sets it, and
// the least it shrinks to to stay on one line; in CSS px.
inline constexpr int touchTargetSize = 48;
inline constexpr int touchTargetGap = 8;
inline constexpr int touchFieldFontPixels = 16;
inline constexpr int touchAnswerFontPixels = 24;
inline constexpr int touchAnswerFitPixels = 20;

// How long the refusal hint stays on a touch screen at most, in milliseconds: shorter than
// a desktop's, as a phone's screen has little room to spare.
inline constexpr int touchHintMilliseconds = 3000;
// The least width beside the fields and the button that the hint stands in, in hundredths
// of a rem; where there is less, it stands under them.
inline constexpr int touchHintLeastWidth = 800;

struct TouchWindow {
    int maxWidth;        // the window's widest, hundredths of a rem
    int padding;         // inside the window's edges and the screen's safe areas
    int lineGap;         // above each line but the first, at least touchTargetGap px
    int columnGap;       // between the components of a line, at least touchTargetGap px
    int targetHeight;    // a target's height, at least touchTargetSize px
    TouchFont popupFont; // the boxes, the refusal hint, the answer's menu, the failure
};

// A phone: 40 rem wide at most (640 px), 1 rem inside the edges, half a rem between lines
// and components (8 px), targets 3 rem high (48 px). The free height goes below the line of
// touchGrowsBelow.
inline constexpr TouchWindow touchWindow{
    .maxWidth = 4000,
    .padding = 100,
    .lineGap = 50,
    .columnGap = 50,
    .targetHeight = 300,
    .popupFont = {.least = 100},
};
inline constexpr const char *touchGrowsBelow = "Label5";

// A tablet: a viewport at least this wide and high, in CSS px.
struct TouchTablet {
    int leastWidth;
    int leastHeight;
    TouchWindow window;
};
// 50 rem wide at most (800 px), 1.5 rem inside the edges, 0.75 rem between lines (12 px),
// targets 3.5 rem high (56 px); the window in the middle of the height.
inline constexpr TouchTablet touchTablet{
    .leastWidth = 600,
    .leastHeight = 480,
    .window =
        {
            .maxWidth = 5000,
            .padding = 150,
            .lineGap = 75,
            .columnGap = 75,
            .targetHeight = 350,
            .popupFont = {.least = 125},
        },
};

// A short screen: a viewport less than `mostHeight` + 1 CSS px high and at least
// `leastWidth` wide (a phone on its side, with the keyboard up or not). The lines of the
// components `right` stand beside those of `left`, each beside the one at its place.
struct TouchShort {
    int mostHeight;
    int leastWidth;
    std::array<const char *, 2> left;
    std::array<const char *, 2> right;
};
inline constexpr TouchShort touchShort{
    .mostHeight = 479,
    .leastWidth = 560,
    .left = {"Edit1", "Edit2"},
    .right = {"Button1", "Label5"},
};

// In the reading order of the desktop's window (line by line from the top, each line from
// the left); web/page.cpp refuses any other order.
inline constexpr std::array<TouchRow, componentLayout.size()> touchLayout{{
    {.name = "Label1", .phone = {.font = {.least = 150}}, .tablet = {.font = {.least = 200}}},
    // As wide as Label3, so that the two fields line up.
    {.name = "Label2",
     .phone = {.font = {.least = 125}, .width = 250},
     .tablet = {.font = {.least = 163}, .width = 325}},
    {.name = "Edit1",
     .phone = {.font = {.least = 125}, .width = 600},
     .tablet = {.font = {.least = 163}, .width = 900},
     .leastPixels = touchFieldFontPixels,
     .target = true},
    {.name = "Label3",
     .phone = {.font = {.least = 125}, .width = 250},
     .tablet = {.font = {.least = 163}, .width = 325}},
    {.name = "Edit2",
     .phone = {.font = {.least = 125}, .width = 600},
     .tablet = {.font = {.least = 163}, .width = 900},
     .leastPixels = touchFieldFontPixels,
     .target = true},
    {.name = "Button1",
     .phone = {.font = {.least = 125}, .width = 800},
     .tablet = {.font = {.least = 163}, .width = 1100},
     .leastPixels = touchFieldFontPixels,
     .target = true},
    {.name = "Label4", .phone = {.font = {.least = 125}}, .tablet = {.font = {.least = 163}}},
    {.name = "Label5",
     .phone = {.font = {.least = 175, .perViewport = 900, .most = 300}},
     .tablet = {.font = {.least = 325, .perViewport = 800, .most = 450}},
     .leastPixels = touchAnswerFontPixels},
    {.name = "Label6", .phone = {.font = {.least = 100}}, .tablet = {.font = {.least = 125}}},
    {.name = "Label12", .phone = {.font = {.least = 100}}, .tablet = {.font = {.least = 125}}},
    {.name = "Label13", .phone = {.font = {.least = 100}}, .tablet = {.font = {.least = 125}}},
    {.name = "Label7", .phone = {.font = {.least = 100}}, .tablet = {.font = {.least = 125}}},
    {.name = "Label8", .phone = {.font = {.least = 100}}, .tablet = {.font = {.least = 125}}},
    {.name = "Label9", .phone = {.font = {.least = 100}}, .tablet = {.font = {.least = 125}}},
    {.name = "Label10", .phone = {.font = {.least = 100}}, .tablet = {.font = {.least = 125}}},
    {.name = "Label11", .phone = {.font = {.least = 90}}, .tablet = {.font = {.least = 113}}},
}};

// The row of the component called `name` in touchLayout, or nullptr.
constexpr const TouchRow *findTouchRow(std::string_view name) {
    for (const TouchRow &row : touchLayout)
        if (row.name == name)
            return &row;
    return nullptr;
}

// The font size in CSS px of a component of `size` with the floor `leastPixels`, where a rem
// is `remPixels` px and the viewport's shorter side is `viewportPixels` px: clamp() of its
// font, then its floor.
// Example: Label5 on a phone at 16 px a rem on a 390 × 844 phone: 9 % of 390 is 35.1,
// between 28 and 48, so 35.1; on a 280-px phone 25.2 is under 28, so 28.
constexpr double touchFontPixels(const TouchSize &size, int leastPixels, double remPixels,
                                 double viewportPixels) {
    const TouchFont &font = size.font;
    double pixels = font.least * remPixels / 100;
    if (font.perViewport != 0)
        pixels = std::clamp(font.perViewport * viewportPixels / 10000, pixels,
                            font.most * remPixels / 100);
    return std::max(pixels, static_cast<double>(leastPixels));
}

} // namespace vessmar
