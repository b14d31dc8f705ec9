// The main window described once for every front end: its fixed properties and one row
// per component, in plain integers (pixels at 96 pixels per inch) and UTF-8 texts.
#pragma once

#include <array>
#include <string_view>

namespace vessmar {

struct Size {
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(const Size &, const Size &) = default;
};

// left, top, width, height; the right edge is left + width, the bottom top + height.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    constexpr Size size() const { return {width, height}; }
    friend constexpr bool operator==(const Rect &, const Rect &) = default;
};

enum class ComponentKind { Label, Edit, Button };

struct ComponentRow {
    const char *name;
    ComponentKind kind;
    Rect rect;                   // relative to the client area; labels re-measure their size
    const char *text;            // UTF-8 caption or field text
    int fontHeight;              // character height in pixels, without internal leading; 0 takes
                                 // the window's font
    int tabOrder = -1;           // place in the tab order; -1 for a label, which never
                                 // takes the focus
    const char *label = nullptr; // a field's: the name of the label that names it (for
                                 // screen readers and the mnemonic buddy)
};

// The window: a single, fixed border with the system menu and a close box only (no
// minimize or maximize box), the system's button-face colour, and one font face (in the
// ANSI character set, regular, the window-text colour) for every component.
struct WindowRow {
    const char *caption;
    Size clientSize;
    const char *fontFamily;
    int fontHeight;
    int designDpi; // the resolution every position, size and font height is given for
};

inline constexpr WindowRow windowLayout{"Beräkna \"n över k\"", {319, 303}, "Arial", 13, 96};

// In the one creation order of every front end: the order in which the components stand
// (z-order) and desktop screen readers read them; the browser page orders them as they are
// seen, by their rectangles. A field comes right after the label that names it; the focus
// goes by `tabOrder`.
inline constexpr std::array<ComponentRow, 16> componentLayout{{
    {"Label1", ComponentKind::Label, {37, 14, 97, 16}, "Beräkna n över k", 0},
    {"Label2", ComponentKind::Label, {38, 36, 23, 16}, "n = ", 0},
    {"Edit1", ComponentKind::Edit, {62, 33, 32, 21}, "35", 0, 0, "Label2"},
    {"Label3", ComponentKind::Label, {38, 63, 19, 16}, "k =", 0},
    {"Edit2", ComponentKind::Edit, {62, 60, 32, 21}, "7", 0, 1, "Label3"},
    {"Button1", ComponentKind::Button, {37, 89, 57, 24}, "Beräkna", 0, 2},
    {"Label4", ComponentKind::Label, {38, 121, 33, 16}, "Svar: ", 0},
    {"Label5", ComponentKind::Label, {73, 121, 33, 16}, "vänta!", 0},
    {"Label6",
     ComponentKind::Label,
     {18, 152, 272, 15},
     "På hur många olika sätt kan man välja k st från n?",
     12},
    {"Label7",
     ComponentKind::Label,
     {18, 208, 203, 15},
     "Hur många olika lottorader finns det?",
     12},
    {"Label8", ComponentKind::Label, {18, 225, 101, 15}, "Sätt n=35 och k=7.", 12},
    {"Label9",
     ComponentKind::Label,
     {18, 249, 263, 15},
     "På hur många sätt kan man välja 3 säkra av 13?",
     12},
    {"Label10", ComponentKind::Label, {18, 266, 101, 15}, "Sätt n=13 och k=3.", 12},
    {"Label11", ComponentKind::Label, {245, 279, 58, 12}, "Vemtra 2022", 9},
    {"Label12",
     ComponentKind::Label,
     {18, 168, 251, 15},
     "Räknesättet eller formeln kallas \"n över k\" när ",
     12},
    {"Label13",
     ComponentKind::Label,
     {18, 184, 263, 15},
     "inte ordningen på de valda har någon betydelse.",
     12},
}};

// The row of the component called `name`, or nullptr.
constexpr const ComponentRow *findComponent(std::string_view name) {
    for (const ComponentRow &row : componentLayout)
        if (row.name == name)
            return &row;
    return nullptr;
}

// The name a screen reader gives a field: the caption of the label that names it, up to
// its " =". Example: fieldName(*findComponent("Edit1")) == "n" (from "n = ").
constexpr std::string_view fieldName(const ComponentRow &field) {
    const ComponentRow *label = field.label != nullptr ? findComponent(field.label) : nullptr;
    if (label == nullptr)
        return {};
    const std::string_view caption = label->text;
    return caption.substr(0, caption.find(" ="));
}

// A question that the window works as an example: the label that asks it, the label that
// tells what to put in the fields, and those texts, which an app's shortcut and a link
// put into n (Edit1) and k (Edit2).
struct WorkedQuestion {
    const char *question; // the asking label's name
    const char *hint;     // the name of the label that gives n and k
    const char *n;
    const char *k;
};
inline constexpr std::array<WorkedQuestion, 2> workedQuestions{{
    {"Label7", "Label8", "35", "7"},
    {"Label9", "Label10", "13", "3"},
}};

// The components that take the focus, by `tabOrder`.
// Example: tabStops()[1]->name is "Edit2".
constexpr std::array<const ComponentRow *, 3> tabStops() {
    std::array<const ComponentRow *, 3> stops{};
    for (const ComponentRow &row : componentLayout)
        if (row.tabOrder >= 0)
            stops[static_cast<std::size_t>(row.tabOrder)] = &row;
    return stops;
}

} // namespace vessmar
