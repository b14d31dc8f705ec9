// Writes the page from its templates and the window's layout table: index.html (the
// window, its box and the links to everything else), vessmar.css (every component placed
// and sized as the table says) and manifest.webmanifest (the installed app's name, colours
// and icons), touch.css (the window on a touch screen), and layout.json, the table itself
// and the touch screen's rule for the page's tests.
//
// The templates hold all of the page's fixed markup and style; this program fills in only
// what the table, the program's texts and the colours below decide (template.h says how).
// Any placeholder it cannot fill, or value that no template takes, fails the build, and
// nothing is written unless every file could be made.
//
// Run at build time:
//   page <template folder> <manifest template> <site folder> <layout.json>
// The template folder holds index.html.in, components.html.in (each kind of component's
// element), vessmar.css.in and touch.css.in; the manifest template is
// manifest.webmanifest.in as configure_file has passed it.
#include "form/keys.h"
#include "form/layout.h"
#include "form/layoutjson.h"
#include "form/texts.h"
#include "form/touchscale.h"
#include "form/typing.h"
#include "form/utf8.h"
#include "web/template.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace vessmar::web {

namespace {

// The page's colours, each named once; the templates take them by these names.
struct Colour {
    const char *name;
    const char *value;
};
constexpr std::array colours{
    Colour{"focusColour", "#0078d7"},                   // a focused field's and button's frame
    Colour{"highlightColour", "#0067c0"},               // the chosen menu item's background
    Colour{"highlightTextColour", "#fff"},              // and its text (5.7:1)
    Colour{"buttonBorderColour", "#adadad"},            // a button's frame
    Colour{"boxBorderColour", "#707070"},               // a box's frame
    Colour{"boxShadowColour", "rgba(0, 0, 0, 0.3)"},    // and its shadow
    Colour{"popupBorderColour", "#767676"},             // the refusal hint's and the menu's frame
    Colour{"popupShadowColour", "rgba(0, 0, 0, 0.25)"}, // and their shadow
    Colour{"errorColour", "#e81123"},                   // the error icon's disc
    Colour{"errorCrossColour", "#fff"},                 // and its cross
    // The installed app's background and title bar: the desktop's button face, which the
    // page itself takes from the system (ButtonFace).
    Colour{"buttonFaceColour", "#f0f0f0"},
};

// The field that the label `name` names, or nullptr.
const ComponentRow *namedField(std::string_view name) {
    for (const ComponentRow &row : componentLayout)
        if (row.label != nullptr && name == row.label)
            return &row;
    return nullptr;
}

// One line of the window: components side by side, from the left.
using Line = std::vector<const ComponentRow *>;

// The window's components as its reader sees them, which is the page's document order:
// line by line from the top, each line from the left. Taken by their top edges, a
// component joins the line before it when it starts above that line's lowest bottom
// edge. Example: Label2 (top 36) joins Edit1 (top 33, bottom 54), to its left.
std::vector<Line> visualLines() {
    Line byTop;
    for (const ComponentRow &row : componentLayout)
        byTop.push_back(&row);
    std::stable_sort(byTop.begin(), byTop.end(), [](const ComponentRow *a, const ComponentRow *b) {
        return a->rect.top < b->rect.top;
    });
    std::vector<Line> lines;
    int bottom = 0;
    for (const ComponentRow *row : byTop) {
        if (lines.empty() || row->rect.top >= bottom)
            lines.emplace_back();
        lines.back().push_back(row);
        bottom =
            lines.back().size() == 1 ? row->rect.bottom() : std::max(bottom, row->rect.bottom());
    }
    for (Line &line : lines)
        std::stable_sort(line.begin(), line.end(),
                         [](const ComponentRow *a, const ComponentRow *b) {
                             return a->rect.left < b->rect.left;
                         });
    return lines;
}

// The top edge of the line's highest component.
int lineTop(const Line &line) {
    int top = line.front()->rect.top;
    for (const ComponentRow *row : line)
        top = std::min(top, row->rect.top);
    return top;
}

// The fields and the button in document order already follow the tab order when their
// tabOrder values rise in that order; otherwise each gets an explicit tabindex.
bool documentOrderIsTabOrder() {
    int previous = -1;
    for (const Line &line : visualLines()) {
        for (const ComponentRow *row : line) {
            if (row->tabOrder < 0)
                continue;
            if (row->tabOrder < previous)
                return false;
            previous = row->tabOrder;
        }
    }
    return true;
}

std::string tabIndex(const ComponentRow &row) {
    if (documentOrderIsTabOrder())
        return {};
    return " tabindex=\"" + std::to_string(row.tabOrder + 1) + '"';
}

// components.html.in: one element template per line, for a kind (data-kind) or for one
// component by its name (data-name).
class ElementTemplates {
public:
    explicit ElementTemplates(const Template &source) : m_file(source.file) {
        std::istringstream lines(withoutComments(source));
        for (std::string line; std::getline(lines, line);) {
            if (line.find_first_not_of(" \t") == std::string::npos)
                continue;
            constexpr std::string_view start = "<template data-";
            constexpr std::string_view end = "</template>";
            const std::size_t quote = line.find("=\"");
            const std::size_t keyEnd = line.find("\">");
            if (!line.starts_with(start) || !line.ends_with(end) || quote == std::string::npos ||
                keyEnd == std::string::npos || keyEnd < quote)
                throw TemplateError(m_file, "not a one-line <template data-…=\"…\">: " + line);
            const std::string attribute = line.substr(start.size(), quote - start.size());
            const std::string key = line.substr(quote + 2, keyEnd - quote - 2);
            const bool known = attribute == "kind"
                                   ? key == "Label" || key == "FieldLabel" || key == "Edit" ||
                                         key == "Button" || key == "Line"
                                   : attribute == "name" && findComponent(key) != nullptr;
            std::string selector = "data-";
            selector.append(attribute).append("=\"").append(key).append("\"");
            if (!known)
                throw TemplateError(m_file, "no component has " + selector);
            const std::size_t body = keyEnd + 2;
            const bool added =
                m_templates
                    .try_emplace(selector, Entry{Template{
                                               m_file, Language::Html,
                                               line.substr(body, line.size() - end.size() - body)}})
                    .second;
            if (!added)
                throw TemplateError(m_file, "two templates with " + selector);
        }
    }

    // The element template for the component `name` of the kind `kind`.
    const Template &forComponent(std::string_view name, std::string_view kind) {
        for (const std::string &key :
             {"data-name=\"" + std::string(name) + '"', "data-kind=\"" + std::string(kind) + '"'}) {
            if (const auto found = m_templates.find(key); found != m_templates.end()) {
                found->second.used = true;
                return found->second.source;
            }
        }
        throw TemplateError(m_file,
                            "no template for " + std::string(name) + ", a " + std::string(kind));
    }

    void checkAllUsed() const {
        for (const auto &[key, entry] : m_templates)
            if (!entry.used)
                throw TemplateError(m_file, "the template with " + key + " is used by no row");
    }

private:
    struct Entry {
        Template source;
        bool used = false;
    };
    std::string m_file;
    std::map<std::string, Entry> m_templates;
};

// One component as an element whose id is the component's name.
std::string element(const ComponentRow &row, ElementTemplates &templates) {
    Values values;
    values.text("name", row.name);
    std::string_view kind = kindName(row.kind);
    if (const ComponentRow *field = namedField(row.name)) {
        // The field's accessible name is the caption up to its " =": the rest is shown
        // but not read.
        kind = "FieldLabel";
        const std::string_view caption = row.text;
        const std::string_view name = fieldName(*field);
        values.text("field", field->name);
        values.text("fieldName", std::string(name));
        values.text("rest", std::string(caption.substr(name.size())));
    } else {
        values.text("text", row.text);
    }
    if (row.kind == ComponentKind::Edit)
        values.code("autofocus", Language::Html, row.tabOrder == 0 ? " autofocus" : "");
    if (row.kind != ComponentKind::Label)
        values.code("tabindex", Language::Html, tabIndex(row));
    const Template &source = templates.forComponent(row.name, kind);
    std::string text = values.fill(source);
    values.checkAllUsed(source.file + " for " + row.name);
    return text;
}

std::string px(int value) {
    return std::to_string(value) + "px";
}

// How the window's rules write the layout's lengths: a component's selector, the distance
// between two of the table's edges (from `from` to `to`, in the design's pixels), and a
// component's font size (empty: the window's own).
struct Scale {
    std::function<std::string(const ComponentRow &)> selector;
    std::function<std::string(int from, int to)> distance;
    std::function<std::string(const ComponentRow &)> fontSize;
    // Added to a label's rule when another component follows it on its line.
    std::string labelEnd;
};

// The window's lines, each an element of the Line template around its components' elements.
std::string lineElements(ElementTemplates &templates) {
    std::string lines;
    int number = 0;
    for (const Line &line : visualLines()) {
        std::string components;
        for (const ComponentRow *row : line)
            components += (components.empty() ? "" : "\n") + element(*row, templates);
        const std::string name = "Line" + std::to_string(++number);
        Values values;
        values.text("name", name);
        values.code("components", Language::Html, components);
        const Template &source = templates.forComponent(name, "Line");
        lines += (lines.empty() ? "" : "\n") + values.fill(source);
        values.checkAllUsed(source.file + " for a line");
    }
    return lines;
}

// Every line's and component's place, size and font size, a rule each, with lengths
// written by `scale` (1:1 on a desktop, the touch screen's resolution in touch.css). The lines
// stand one under the other, each a row of columns, one a component, so that a text that grows (a
// reader's larger spacing, a longer answer) moves what follows it instead of running into
// it. With the layout's own font each lands where the table puts it: a line is at least as
// tall as the distance to the next line's top, a component stands below its line's top by
// its own distance, and a label's column is at least as wide as the distance to the next
// component; the last column takes the rest of the line, where a long label wraps. A
// field has its size; the button only its least size, so that its text is never cut.
std::string componentRules(const Scale &scale) {
    std::string rules;
    const std::vector<Line> lines = visualLines();
    int previousBottom = 0; // where the line before ends: the next line's top in the table
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        const int top = lineTop(line);
        std::string columns;
        std::string components;
        int right = 0; // where the column before ends, within the line
        for (std::size_t j = 0; j < line.size(); ++j) {
            const ComponentRow &row = *line[j];
            const Rect &rect = row.rect;
            const ComponentRow *next = j + 1 < line.size() ? line[j + 1] : nullptr;
            components += "\n" + scale.selector(row) +
                          " { margin: " + scale.distance(top, rect.top) + " 0 0 " +
                          scale.distance(right, rect.left);
            if (next == nullptr) {
                columns += "1fr";
            } else if (row.kind == ComponentKind::Label) {
                columns += "minmax(" + scale.distance(right, next->rect.left) + ", max-content) ";
                right = next->rect.left;
            } else {
                columns += "max-content ";
                right = rect.right();
            }
            if (row.kind == ComponentKind::Edit)
                components += "; width: " + scale.distance(rect.left, rect.right()) +
                              "; height: " + scale.distance(rect.top, rect.bottom());
            if (row.kind == ComponentKind::Button)
                components += "; min-width: " + scale.distance(rect.left, rect.right()) +
                              "; min-height: " + scale.distance(rect.top, rect.bottom());
            if (const std::string font = scale.fontSize(row); !font.empty())
                components += "; font-size: " + font;
            if (row.kind == ComponentKind::Label && next != nullptr)
                components += scale.labelEnd;
            components += "; }";
        }
        rules += (rules.empty() ? "" : "\n") + std::string("#Line") + std::to_string(i + 1) +
                 " { margin-top: " + scale.distance(previousBottom, top);
        if (i + 1 < lines.size()) {
            const int nextTop = lineTop(lines[i + 1]);
            rules += "; min-height: " + scale.distance(top, nextTop);
            previousBottom = nextTop;
        }
        rules.append("; grid-template-columns: ").append(columns).append("; }").append(components);
    }
    return rules;
}

// A length of the layout at the touch screen's resolution --dpi, in CSS: scaleForTouch
// (the scaling rule), to the nearest whole pixel with halves up, as the rule rounds these
// positive values. --dpi is a whole number of hundredths, so that the product is exact.
std::string touchLength(int designValue) {
    return "round(var(--dpi) * " + std::to_string(designValue) + " / " +
           std::to_string(touchDesignDpi) + ", 1px)";
}

// The layout's lengths as the desktop draws them: the table's own.
const Scale designScale{
    .selector = [](const ComponentRow &row) { return "#" + std::string(row.name); },
    .distance = [](int from, int to) { return px(to - from); },
    .fontSize =
        [](const ComponentRow &row) {
            return row.fontHeight != 0 ? px(row.fontHeight) : std::string();
        },
};

// The layout's lengths at the touch screen's resolution: the distance between two edges
// scaled each (scaleForTouch scales a rectangle by its edges), touchFontHeight for the font
// (a field's never under touchFieldFontHeight).
const Scale touchScale{
    // Under #Form2, to outweigh its rule that fields and the button inherit its font.
    .selector =
        [](const ComponentRow &row) { return "#Form2 > .Line > #" + std::string(row.name); },
    .distance = [](int from,
                   int to) { return "calc(" + touchLength(to) + " - " + touchLength(from) + ")"; },
    .fontSize =
        [](const ComponentRow &row) {
            const int font = row.fontHeight != 0 ? row.fontHeight : windowLayout.fontHeight;
            if (row.kind == ComponentKind::Edit)
                return "max(" + px(touchFieldFontHeight) + ", " + touchLength(font) + ")";
            return row.fontHeight != 0 ? touchLength(font) : std::string();
        },
    // The font's pixel height is rounded to the nearest whole pixel, and so a label's text can
    // end up to a pixel beyond the scaled distance to what follows it ("Svar: " by 0.19 px at
    // 360 px): it may reach that far under its neighbour, as on a desktop at a higher
    // resolution, instead of pushing it. More (a reader's text spacing) still pushes.
    .labelEnd = "; margin-right: -1px",
};

// Where the resolution that a viewport's side allows changes (touchDpiForWidth,
// touchDpiForHeight): {side from which on, resolution}, the first from 0, up to where the
// largest is reached.
using Steps = std::vector<std::pair<int, int>>;
template <typename Rule> Steps touchSteps(Rule rule) {
    Steps steps{{0, rule(0)}};
    for (int side = 1; steps.back().second < touchMaxDpi; ++side)
        if (rule(side) != steps.back().second)
            steps.emplace_back(side, rule(side));
    return steps;
}

// The steps as CSS: --dpi-width and --dpi-height from each width and height on.
std::string touchDpiSteps() {
    std::string css;
    for (const auto &[feature, property, rule] :
         {std::tuple{"width", "--dpi-width", &touchDpiForWidth},
          std::tuple{"height", "--dpi-height", &touchDpiForHeight}}) {
        for (const auto &[side, dpi] : touchSteps(rule)) {
            // Hundreds of these: without blanks.
            const std::string set = ":root{" + std::string(property) + ":" + px(dpi) + "}";
            css += side == 0
                       ? set + "\n"
                       : "@media(min-" + std::string(feature) + ":" + px(side) + "){" + set + "}\n";
        }
    }
    css.pop_back();
    return css;
}

// The decisions of the keys and of typing that must work before the module has loaded,
// as JSON for the page's script, which looks them up and matches nothing itself:
//  - "actions": the KeyAction names; "keys": for each tab stop and each named key, a
//    string of 16 digits, the index into "actions" of what the key does with each set of
//    modifiers (digit i: Shift when i & 1, Ctrl when i & 2, Alt when i & 4, Command or
//    Windows when i & 8), from keyAction;
//  - "focus": where FocusNext and FocusPrevious lead from each tab stop;
//  - "ownPress": the keys whose press is the button's own;
//  - "accepted": every character that typing does not refuse (refusesTyped).
// Written into a script element, where "<" is escaped so that no "</script>" can end it.
// Example: on Button1, Enter's string is "2111111111111111": a press without modifiers,
// nothing with any.
std::string rulesJson() {
    constexpr std::array actions{KeyAction::Default,       KeyAction::Nothing,
                                 KeyAction::Press,         KeyAction::FocusNext,
                                 KeyAction::FocusPrevious, KeyAction::CopyAnswer};
    const auto actionIndex = [&](KeyAction action) {
        return static_cast<char>(
            '0' + (std::find(actions.begin(), actions.end(), action) - actions.begin()));
    };
    std::string json = "{\"actions\": [";
    for (const KeyAction action : actions)
        json += std::string(action == actions.front() ? "" : ", ") + jsonString(actionName(action));
    json += "], \"keys\": {";
    for (const ComponentRow *stop : tabStops()) {
        json += std::string(stop == tabStops()[0] ? "" : ", ") + jsonString(stop->name) + ": {";
        for (const Key key : namedKeys) {
            std::string codes;
            for (unsigned held = 0; held < 16; ++held)
                codes += actionIndex(keyAction(
                    stop->name, key,
                    {(held & 1) != 0, (held & 2) != 0, (held & 4) != 0, (held & 8) != 0}));
            json += std::string(key == namedKeys.front() ? "" : ", ") + jsonString(keyName(key)) +
                    ": " + jsonString(codes);
        }
        json += "}";
    }
    json += "}, \"focus\": {";
    for (const ComponentRow *stop : tabStops()) {
        json += std::string(stop == tabStops()[0] ? "" : ", ") + jsonString(stop->name) +
                ": {\"FocusNext\": " + jsonString(focusTarget(stop->name, KeyAction::FocusNext)) +
                ", \"FocusPrevious\": " +
                jsonString(focusTarget(stop->name, KeyAction::FocusPrevious)) + "}";
    }
    json += "}, \"ownPress\": [";
    std::string_view separator;
    for (const Key key : namedKeys) {
        if (pressIsTheButtonsOwn(key)) {
            json += std::string(separator) + jsonString(keyName(key));
            separator = ", ";
        }
    }
    // The characters of the Basic Multilingual Plane that typing takes; any other (a
    // surrogate pair's half included) is refused.
    std::u16string accepted;
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const auto one = static_cast<char16_t>(unit);
        if (!refusesTyped(std::u16string_view(&one, 1)))
            accepted += one;
    }
    json += "], \"accepted\": " + jsonString(toUtf8(accepted)) + "}";
    // DEL (in "accepted") is escaped too: HTML takes a raw control character as a parse error.
    std::string escapedJson;
    for (const char c : json)
        escapedJson += c == '<'      ? std::string("\\u003c")
                       : c == '\x7F' ? std::string("\\u007f")
                                     : std::string(1, c);
    return escapedJson;
}

// What the page's templates take: the layout table's window and components, the
// program's texts, and the colours.
Values pageValues(const Template &elementsSource) {
    Values values;
    values.text("caption", windowLayout.caption);
    values.text("applicationTitle", toUtf8(applicationTitle));
    ElementTemplates elementTemplates(elementsSource);
    values.code("componentElements", Language::Html, lineElements(elementTemplates));
    elementTemplates.checkAllUsed();
    // The hint of a field that refuses a typed character: its title line, then the rest.
    values.text("refusalHintTitle", toUtf8(refusalHintTitle));
    values.text("refusalHintText", toUtf8(refusalHintBody));
    values.text("refusalHintLanguage", std::string(refusalHintLanguage));
    values.text("errorBoxLanguage", std::string(errorBoxLanguage));
    values.text("copyCommand", toUtf8(copyCommand));
    values.code("rules", Language::Html, rulesJson());

    values.text("clientWidth", px(windowLayout.clientSize.width));
    values.text("clientHeight", px(windowLayout.clientSize.height));
    values.text("fontSize", px(windowLayout.fontHeight));
    values.code("fontFamily", Language::Css, cssString(windowLayout.fontFamily));
    values.code("componentRules", Language::Css, componentRules(designScale));
    values.code("touchDpiSteps", Language::Css, touchDpiSteps());
    values.code("touchClientWidth", Language::Css, touchLength(windowLayout.clientSize.width));
    values.code("touchClientHeight", Language::Css, touchLength(windowLayout.clientSize.height));
    values.code("touchFontSize", Language::Css, touchLength(windowLayout.fontHeight));
    values.code("touchComponentRules", Language::Css, componentRules(touchScale));
    values.text("touchTargetSize", px(touchTargetSize));
    for (const Colour &colour : colours)
        values.text(colour.name, colour.value);
    return values;
}

// The layout table as JSON: the window row and every component row, all their fields, and
// the touch screen's rule.
std::string layoutJson() {
    std::string json = "{\n  " + layoutJsonMembers();
    // The touch screen's rule (form/touchscale.h), as the page's touch.css takes it.
    const auto steps = [](const Steps &list) {
        std::string text;
        for (const auto &[side, dpi] : list)
            text += (text.empty() ? "[" : ", [") + std::to_string(side) + ", " +
                    std::to_string(dpi) + "]";
        return "[" + text + "]";
    };
    json += ",\n  \"touch\": {\"designDpi\": " + std::to_string(touchDesignDpi) +
            ", \"targetSize\": " + std::to_string(touchTargetSize) +
            ", \"fieldFontHeight\": " + std::to_string(touchFieldFontHeight) +
            ",\n    \"widthSteps\": " + steps(touchSteps(&touchDpiForWidth)) +
            ",\n    \"heightSteps\": " + steps(touchSteps(&touchDpiForHeight)) + "}";
    return json + "\n}\n";
}

void write(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

} // namespace

} // namespace vessmar::web

// A build step: an exception that escapes ends it unsuccessfully, which fails the build.
int main(int argc, char **argv) { // NOLINT(bugprone-exception-escape)
    using namespace vessmar::web;
    if (argc != 5) {
        std::cerr << "usage: page <template folder> <manifest template> <site folder> "
                     "<layout.json>\n";
        return 2;
    }
    const std::string templates = argv[1];
    const std::string site = argv[3];
    try {
        Values values = pageValues(readTemplate(templates + "/components.html.in", Language::Html));
        // Each page file is its template's name without ".in".
        std::vector<std::pair<std::string, std::string>> files;
        for (const Template &source : {readTemplate(templates + "/index.html.in", Language::Html),
                                       readTemplate(templates + "/vessmar.css.in", Language::Css),
                                       readTemplate(templates + "/touch.css.in", Language::Css),
                                       readTemplate(argv[2], Language::Json)}) {
            files.emplace_back(site + "/" + source.file.substr(0, source.file.size() - 3),
                               values.fill(source));
        }
        values.checkAllUsed("the page's templates");
        files.emplace_back(argv[4], layoutJson());
        for (const auto &[path, text] : files)
            write(path, text);
    } catch (const std::exception &error) {
        std::cerr << "page: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
