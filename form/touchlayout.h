// The window on a touch screen (a coarse primary pointer), described once beside the
// desktop's layout (layout.h): the same components, by name, in the same reading order and
// with the same texts, laid out for a finger. Each of the window's lines stands under the
// one before, its components side by side and wrapping when the screen is too narrow; the
// window is as wide as the screen up to `maxWidth` and at least as high, the free height
// going below the answer's line.
//
// Lengths are in hundredths of a rem (100 is the browser's text size, 16 CSS px unless the
// reader changed it), so that the reader's text size counts; the floors in CSS px
// (touchTargetSize, a row's `leastPixels`) hold whatever that size is.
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

struct TouchRow {
    const char *name;    // the component's, as in componentLayout
    TouchFont font;      // hundredths of a rem
    int leastPixels = 0; // the font's floor in CSS px (0: none)
    int width = 0;       // hundredths of a rem: a field's width, another's least; 0: as
                         // its text
    bool target = false; // a finger's target: at least touchTargetSize square
};

// The least side of a finger's target, and the least text of a field that a phone's
// browser does not zoom into, and of the answer, in CSS px.
inline constexpr int touchTargetSize = 44;
inline constexpr int touchFieldFontPixels = 16;
inline constexpr int touchAnswerFontPixels = 24;

struct TouchWindow {
    int maxWidth;           // the window's widest, hundredths of a rem
    int padding;            // inside the window's edges and the screen's safe areas
    int lineGap;            // above each line but the first
    int columnGap;          // between the components of a line
    int targetHeight;       // a target's height, at least touchTargetSize px
    const char *growsBelow; // the component whose line the free height follows
    TouchFont popupFont;    // the boxes, the refusal hint, the answer's menu, the failure
};

// 40 rem wide at most (640 px), 1 rem inside the edges, half a rem between lines and
// components, targets 2.75 rem high (44 px).
inline constexpr TouchWindow touchWindow{
    .maxWidth = 4000,
    .padding = 100,
    .lineGap = 50,
    .columnGap = 50,
    .targetHeight = 275,
    .growsBelow = "Label5",
    .popupFont = {.least = 100},
};

// In the reading order of the desktop's window (line by line from the top, each line from
// the left); web/page.cpp refuses any other order.
inline constexpr std::array<TouchRow, componentLayout.size()> touchLayout{{
    {.name = "Label1", .font = {.least = 150}},
    // As wide as Label3, so that the two fields line up.
    {.name = "Label2", .font = {.least = 125}, .width = 250},
    {.name = "Edit1",
     .font = {.least = 125},
     .leastPixels = touchFieldFontPixels,
     .width = 600,
     .target = true},
    {.name = "Label3", .font = {.least = 125}, .width = 250},
    {.name = "Edit2",
     .font = {.least = 125},
     .leastPixels = touchFieldFontPixels,
     .width = 600,
     .target = true},
    {.name = "Button1",
     .font = {.least = 125},
     .leastPixels = touchFieldFontPixels,
     .width = 800,
     .target = true},
    {.name = "Label4", .font = {.least = 125}},
    {.name = "Label5",
     .font = {.least = 175, .perViewport = 900, .most = 300},
     .leastPixels = touchAnswerFontPixels},
    {.name = "Label6", .font = {.least = 100}},
    {.name = "Label12", .font = {.least = 100}},
    {.name = "Label13", .font = {.least = 100}},
    {.name = "Label7", .font = {.least = 100}},
    {.name = "Label8", .font = {.least = 100}},
    {.name = "Label9", .font = {.least = 100}},
    {.name = "Label10", .font = {.least = 100}},
    {.name = "Label11", .font = {.least = 90}},
}};

// The row of the component called `name` in touchLayout, or nullptr.
constexpr const TouchRow *findTouchRow(std::string_view name) {
    for (const TouchRow &row : touchLayout)
        if (row.name == name)
            return &row;
    return nullptr;
}

// The font size in CSS px that `row` takes where a rem is `remPixels` px and the viewport's
// shorter side is `viewportPixels` px: clamp() of its font, then its floor.
// Example: Label5 at 16 px a rem on a 390 × 844 phone: 9 % of 390 is 35.1, between 28 and
// 48, so 35.1; on a 280-px phone 25.2 is under 28, so 28.
constexpr double touchFontPixels(const TouchRow &row, double remPixels, double viewportPixels) {
    const TouchFont &font = row.font;
    double size = font.least * remPixels / 100;
    if (font.perViewport != 0)
        size = std::clamp(font.perViewport * viewportPixels / 10000, size,
                          font.most * remPixels / 100);
    return std::max(size, static_cast<double>(row.leastPixels));
}

} // namespace vessmar
