// Writes what the page takes from the program as one JSON file, page.json: the layout
// table (the window, every component, the window's lines as a reader sees them), the
// touch screen's layout, the program's texts and their languages, the page's colours and the
// decisions of the keys and of typing, and the calculation module's interface. web/render.py
// renders the page's files from their templates with it, and the page's tests read the
// layout table and the texts from it.
//
// Run at build time:
//   page <page.json>
// Example: the member "texts" is {"applicationTitle": "n över k", "orderMessage": ...,
// ...}; "lines" starts with {"top": 14, "components": [0]} (Label1 alone on the first
// line) and {"top": 33, "components": [1, 2]} (Label2 and Edit1).
#include "form/keys.h"
#include "form/layout.h"
#include "form/layoutjson.h"
#include "form/pointer.h"
#include "form/texts.h"
#include "form/touchlayout.h"
#include "form/typing.h"
#include "form/utf8.h"
#include "web/wasminterface.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vessmar::web {

namespace {

// Keeps the members in the order they are written, so that the file reads as the layout
// table does and the page's script finds its data in a stable order.
using Json = LayoutJson;

// The page's colours, each named once with its value in the light scheme and in the dark;
// the templates take them by these names. They are the page's own rather than the system's
// (ButtonFace and the like), whose values differ between engines (ButtonFace is #efefef in
// Chromium, #e9e9ed in Firefox, #c0c0c0 in WebKit), so that the browser's bar
// (theme-color) can match the page's background in every engine. The light scheme's are
// Chromium's system colours, so that the window looks there as a page in the system's
// colours does, except where those are too faint to read (GrayText, 3.4:1). Each pair below that is
// read together has at least WCAG's contrast (4.5:1 for text, 3:1 for a frame or an icon) in both
// schemes; the contrast given is light's, then dark's.
struct Colour {
    const char *name;
    const char *light;
    const char *dark;
};
constexpr std::array colours{
    // The page's and the window's background, a button's face, the installed app's
    // background and the browser's bar.
    Colour{"buttonFace", "#efefef", "#202020"},
    Colour{"buttonText", "#000", "#fff"},  // the window's and a button's text (18.3, 16.3)
    Colour{"grayText", "#666", "#9a9a9a"}, // a disabled button's text (5.0, 5.8)
    Colour{"canvas", "#fff", "#2b2b2b"},   // a field's, a box's, the hint's and the menu's ground
    Colour{"canvasText", "#000", "#fff"},  // and their text (21, 14.2)
    Colour{"fieldBorder", "#000", "#8a8a8a"},  // a field's sunken frame (on the window: 18.3, 4.7)
    Colour{"focus", "#0078d7", "#4cc2ff"},     // a focused field's and button's frame (4.5, 7.1)
    Colour{"highlight", "#0067c0", "#4cc2ff"}, // the chosen menu item's background
    Colour{"highlightText", "#fff", "#000"},   // and its text (5.7, 10.5)
    Colour{"buttonBorder", "#adadad", "#8a8a8a"},                    // a button's frame
    Colour{"boxBorder", "#707070", "#8a8a8a"},                       // a box's frame
    Colour{"boxShadow", "rgba(0, 0, 0, 0.3)", "rgba(0, 0, 0, 0.6)"}, // and its shadow
    Colour{"popupBorder", "#767676", "#8a8a8a"}, // the refusal hint's and the menu's frame
    Colour{"popupShadow", "rgba(0, 0, 0, 0.25)", "rgba(0, 0, 0, 0.6)"}, // and their shadow
    Colour{"error", "#e81123", "#e81123"}, // the error icon's disc, on the box (4.6, 3.1)
    Colour{"errorCross", "#fff", "#fff"},  // and its cross, on the disc (4.6)
};

// One line of the window: the indices into componentLayout of the components side by
// side, from the left.
using Line = std::vector<std::size_t>;

// The window's components as its reader sees them, which is the page's document order:
// line by line from the top, each line from the left. Taken by their top edges, a
// component joins the line before it when it starts above that line's lowest bottom
// edge. Example: Label2 (top 36) joins Edit1 (top 33, bottom 54), to its left.
std::vector<Line> visualLines() {
    Line byTop;
    for (std::size_t i = 0; i < componentLayout.size(); ++i)
        byTop.push_back(i);
    const auto rect = [](std::size_t i) { return componentLayout.at(i).rect; };
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](std::size_t a, std::size_t b) { return rect(a).top < rect(b).top; });
    std::vector<Line> lines;
    int bottom = 0;
    for (const std::size_t i : byTop) {
        if (lines.empty() || rect(i).top >= bottom)
            lines.emplace_back();
        lines.back().push_back(i);
        bottom = lines.back().size() == 1 ? rect(i).bottom() : std::max(bottom, rect(i).bottom());
    }
    for (Line &line : lines)
        std::stable_sort(line.begin(), line.end(),
                         [&](std::size_t a, std::size_t b) { return rect(a).left < rect(b).left; });
    return lines;
}

// The top edge of the line's highest component.
int lineTop(const Line &line) {
    int top = componentLayout.at(line.front()).rect.top;
    for (const std::size_t i : line)
        top = std::min(top, componentLayout.at(i).rect.top);
    return top;
}

// Whether the fields and the button in document order already follow the tab order
// (their tabOrder values rise in that order); otherwise each needs an explicit tabindex.
bool documentOrderIsTabOrder(const std::vector<Line> &lines) {
    int previous = -1;
    for (const Line &line : lines) {
        for (const std::size_t i : line) {
            const int tabOrder = componentLayout.at(i).tabOrder;
            if (tabOrder < 0)
                continue;
            if (tabOrder < previous)
                return false;
            previous = tabOrder;
        }
    }
    return true;
}

// The window row, without its design resolution (the page draws the table's pixels as CSS
// px).
Json pageWindowJson() {
    Json window = windowJson();
    window.erase("designDpi");
    return window;
}

// The component rows (componentsJson), each field with, where an on-screen keyboard's
// action key does something of the window's in it, that key's label (enterKeyHint).
Json pageComponentsJson() {
    Json rows = componentsJson();
    for (Json &row : rows) {
        const std::string name = row["name"];
        if (row["kind"] == "Edit" && !enterKeyHint(name).empty())
            row["enterKeyHint"] = enterKeyHint(name);
    }
    return rows;
}

// The lines, each with its top edge and its components (indices into "components").
Json linesJson(const std::vector<Line> &lines) {
    Json json = Json::array();
    for (const Line &line : lines)
        json.push_back({{"top", lineTop(line)}, {"components", line}});
    return json;
}

// A font of the touch layout: its least size, and where it grows with the viewport, how
// (hundredths of the viewport's shorter side) and up to what.
Json touchFontJson(const TouchFont &font) {
    Json json{{"least", font.least}};
    if (font.perViewport != 0) {
        json["perViewport"] = font.perViewport;
        json["most"] = font.most;
    }
    return json;
}

// A component's size on one class of screen: its font and its width.
Json touchSizeJson(const TouchSize &size) {
    return {{"font", touchFontJson(size.font)}, {"width", size.width}};
}

// A class of screen's window: its widest, its padding and gaps, its targets' height, the
// font of its boxes, hint and menu.
Json touchWindowJson(const TouchWindow &window) {
    return {
        {"maxWidth", window.maxWidth},         {"padding", window.padding},
        {"lineGap", window.lineGap},           {"columnGap", window.columnGap},
        {"targetHeight", window.targetHeight}, {"popupFont", touchFontJson(window.popupFont)},
    };
}

// The line (1 for the first) that holds the component called `name`. Throws (failing the
// build) when no line does.
std::size_t lineOf(const std::vector<Line> &lines, std::string_view name, const char *what) {
    for (std::size_t number = 0; number < lines.size(); ++number)
        for (const std::size_t i : lines.at(number))
            if (std::string_view(componentLayout.at(i).name) == name)
                return number + 1;
    throw std::runtime_error(std::string("the touch layout's ") + what + " names no component");
}

// The touch layout (form/touchlayout.h): the floors, each class of screen's window, the
// short screen's lines side by side (each pair: the line on the left, the line beside it,
// by number), and a row per component, in the page's document order, which it must share:
// a touch screen's reader meets the components in the order the desktop's does. Throws
// (failing the build) when it does not.
Json touchJson(const std::vector<Line> &lines) {
    std::vector<std::string_view> documentOrder;
    for (const Line &line : lines)
        for (const std::size_t i : line)
            documentOrder.emplace_back(componentLayout.at(i).name);
    Json rows = Json::array();
    for (std::size_t i = 0; i < touchLayout.size(); ++i) {
        const TouchRow &row = touchLayout.at(i);
        if (i >= documentOrder.size() || documentOrder.at(i) != row.name)
            throw std::runtime_error(std::string("the touch layout's row ") + row.name +
                                     " is not where the window's reading order puts it");
        rows.push_back({
            {"name", row.name},
            {"phone", touchSizeJson(row.phone)},
            {"tablet", touchSizeJson(row.tablet)},
            {"leastPixels", row.leastPixels},
            {"target", row.target},
        });
    }
    Json beside = Json::array();
    for (std::size_t i = 0; i < touchShort.left.size(); ++i)
        beside.push_back({lineOf(lines, touchShort.left.at(i), "short screen"),
                          lineOf(lines, touchShort.right.at(i), "short screen")});
    Json tablet = touchWindowJson(touchTablet.window);
    tablet["leastWidth"] = touchTablet.leastWidth;
    tablet["leastHeight"] = touchTablet.leastHeight;
    return {
        {"targetSize", touchTargetSize},
        {"targetGap", touchTargetGap},
        {"phone", touchWindowJson(touchWindow)},
        // The line (1 for the first) that the free height follows on a phone.
        {"growingLine", lineOf(lines, touchGrowsBelow, "growsBelow")},
        {"tablet", tablet},
        {"short",
         {{"mostHeight", touchShort.mostHeight},
          {"leastWidth", touchShort.leastWidth},
          {"beside", beside}}},
        {"rows", rows},
    };
}

Json coloursJson() {
    Json json = Json::object();
    for (const Colour &colour : colours)
        json[colour.name] = {{"light", colour.light}, {"dark", colour.dark}};
    return json;
}

// The decisions of the keys and of typing that must work before the module has loaded,
// for the page's script, which looks them up and matches nothing itself:
//  - "actions": the KeyAction names; "keys": for each kind of primary pointer ("fine",
//    "coarse"), for each tab stop and each named key, a string of 16 digits, the index into
//    "actions" of what the key does with each set of modifiers (digit i: Shift when i & 1,
//    Ctrl when i & 2, Alt when i & 4, Command or Windows when i & 8), from keyAction;
//  - "focus": where FocusNext and FocusPrevious lead from each tab stop;
//  - "ownPress": the keys whose press is the button's own;
//  - "letters": which named key a letter key is (letterKey): "written" gives it for each
//    Latin letter the layout writes (as KeyboardEvent.key has it; "" for none), and
//    "place", for a key that writes no Latin letter, by its place on a US keyboard (as
//    KeyboardEvent.code has it; a place not listed names no key);
//  - "defaultLook": for each tab stop, whether Button1 has the default-button look while
//    it has the focus (showsDefaultLook); with the focus anywhere else it has not;
//  - "accepted": every character that typing does not refuse (refusesTyped);
//  - "pasteEnds": every character at which what a field takes of a paste ends (pastedText
//    takes the text before the first of them), for texts that are put into a field before
//    the module has loaded: those of the page's address;
//  - "addressFields": the field that each name of the page's address fills, "n=" Edit1
//    and "k=" Edit2: the field's own name (fieldName, what a screen reader calls it);
//  - "touch": on a touch screen (form/touchlayout.h), the least font size in px the answer
//    shrinks to to stay on one line, how long the refusal hint stays (ms), the least width
//    beside the fields and the button (hundredths of a rem) that the hint stands in, and
//    the least gap between it and them (px);
//  - "pointers": for each kind of pointer, whether a click by it into a field that did not
//    have the focus selects the field's text (clickSelectsText), whether a context click
//    by it on the answer opens the answer's menu (answerMenuOpens), and whether the answer,
//    once there is one, is selected whole by a press on it (answerSelectsWhole).
// Example: on Button1, Enter's string is "2111111111111111" for either pointer: a press
// without modifiers, nothing with any.
Json rulesJson() {
    // Every action, by its value: an action is its index into "actions", one digit.
    constexpr std::size_t actions = namedValues<KeyAction>(actionName);
    static_assert(actions <= 10, "each key's action is one digit");
    const auto actionIndex = [](KeyAction action) {
        return static_cast<char>('0' + static_cast<int>(action));
    };
    Json json;
    json["actions"] = Json::array();
    for (std::size_t i = 0; i < actions; ++i)
        json["actions"].push_back(actionName(static_cast<KeyAction>(i)));
    json["keys"] = Json::object();
    for (const Pointer pointer : pointers) {
        for (const ComponentRow *stop : tabStops()) {
            Json &keys = json["keys"][pointerName(pointer)][stop->name];
            for (const Key key : namedKeys) {
                std::string codes;
                for (unsigned held = 0; held < 16; ++held)
                    codes += actionIndex(keyAction(
                        stop->name, key,
                        {(held & 1) != 0, (held & 2) != 0, (held & 4) != 0, (held & 8) != 0},
                        pointer));
                keys[keyName(key)] = codes;
            }
        }
    }
    json["focus"] = Json::object();
    for (const ComponentRow *stop : tabStops()) {
        json["focus"][stop->name] = {
            {"FocusNext", focusTarget(stop->name, KeyAction::FocusNext)},
            {"FocusPrevious", focusTarget(stop->name, KeyAction::FocusPrevious)},
        };
    }
    json["ownPress"] = Json::array();
    for (const Key key : namedKeys)
        if (pressIsTheButtonsOwn(key))
            json["ownPress"].push_back(keyName(key));
    Json written = Json::object();
    Json place = Json::object();
    for (char32_t letter = U'a'; letter <= U'z'; ++letter) {
        const char32_t capital = letter - U'a' + U'A';
        for (const char32_t typed : {letter, capital}) {
            const Key key = letterKey(typed, 0);
            written[std::string(1, static_cast<char>(typed))] =
                key == Key::Other ? "" : keyName(key);
        }
        if (const Key key = letterKey(0, letter); key != Key::Other)
            place["Key" + std::string(1, static_cast<char>(capital))] = keyName(key);
    }
    json["letters"] = {{"written", written}, {"place", place}};
    json["defaultLook"] = Json::object();
    for (const ComponentRow *stop : tabStops())
        json["defaultLook"][stop->name] = showsDefaultLook(stop->name);
    // The characters of the Basic Multilingual Plane that typing takes; any other (a
    // surrogate pair's half included) is refused.
    std::u16string accepted;
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const auto one = static_cast<char16_t>(unit);
        if (!refusesTyped(std::u16string_view(&one, 1)))
            accepted += one;
    }
    json["accepted"] = toUtf8(accepted);
    std::u16string pasteEnds;
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const auto one = static_cast<char16_t>(unit);
        if (pastedText(std::u16string_view(&one, 1)).empty())
            pasteEnds += one;
    }
    json["pasteEnds"] = toUtf8(pasteEnds);
    json["addressFields"] = Json::object();
    for (const ComponentRow &row : componentLayout)
        if (row.kind == ComponentKind::Edit)
            json["addressFields"][std::string(fieldName(row))] = row.name;
    json["touch"] = {
        {"answerFitPixels", touchAnswerFitPixels},
        {"hintMilliseconds", touchHintMilliseconds},
        {"hintLeastWidth", touchHintLeastWidth},
        {"targetGap", touchTargetGap},
    };
    json["pointers"] = Json::object();
    for (const Pointer pointer : pointers)
        json["pointers"][pointerName(pointer)] = {
            {"clickSelectsText", clickSelectsText(pointer)},
            {"answerMenuOpens", answerMenuOpens(pointer)},
            {"answerSelectsWhole", answerSelectsWhole(pointer)},
        };
    return json;
}

// The calculation module's interface (wasminterface.h), which the page hands to its loader:
// the slots' numbers, vessmarPress's arguments, and the outcome kinds' names by their
// values, then the kind that asks for the decimal symbol.
Json moduleJson() {
    Json kinds = Json::array();
    for (std::size_t i = 0; i < outcomeKinds; ++i)
        kinds.push_back(outcomeKindName(static_cast<PressOutcome::Kind>(i)));
    return {
        {"slots", {{"n", inputN}, {"k", inputK}, {"symbol", inputSymbol}}},
        {"symbols", {{"none", symbolNone}, {"given", symbolGiven}, {"unread", symbolUnread}}},
        {"kinds", kinds},
        {"symbolNeeded", symbolNeeded},
    };
}

Json pageJson() {
    const std::vector<Line> lines = visualLines();
    Json page;
    page["window"] = pageWindowJson();
    page["components"] = pageComponentsJson();
    page["lines"] = linesJson(lines);
    page["documentOrderIsTabOrder"] = documentOrderIsTabOrder(lines);
    page["touch"] = touchJson(lines);
    page["texts"] = textsJson();
    page["colours"] = coloursJson();
    page["rules"] = rulesJson();
    // The window's worked questions, each as the page's address that opens it (main.js fills
    // the fields from it): the app's shortcuts.
    page["workedQuestions"] = Json::array();
    for (const WorkedQuestion &worked : workedQuestions)
        page["workedQuestions"].push_back(
            {{"name", findComponent(worked.question)->text},
             {"address", "./?" + std::string(fieldName(*findComponent("Edit1"))) + "=" + worked.n +
                             "&" + std::string(fieldName(*findComponent("Edit2"))) + "=" +
                             worked.k}});
    page["module"] = moduleJson();
    return page;
}

} // namespace

} // namespace vessmar::web

// A build step: an exception that escapes ends it unsuccessfully, which fails the build.
int main(int argc, char **argv) { // NOLINT(bugprone-exception-escape)
    if (argc != 2) {
        std::cerr << "usage: page <page.json>\n";
        return 2;
    }
    try {
        std::ofstream out(argv[1], std::ios::binary);
        out << vessmar::web::pageJson().dump(2) << '\n';
        if (!out.flush())
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception &error) {
        std::cerr << "page: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
