// Writes the page from its templates and the window's layout table: index.html (the
// window, its box and the links to everything else), vessmar.css (every component placed
// and sized as the table says) and manifest.webmanifest (the installed app's name, colours
// and icons), and layout.json, the table itself for the page's tests.
//
// The templates hold all of the page's fixed markup and style; this program fills in only
// what the table, the program's texts and the colours below decide (template.h says how).
// Any placeholder it cannot fill, or value that no template takes, fails the build, and
// nothing is written unless every file could be made.
//
// Run at build time:
//   page <template folder> <manifest template> <site folder> <layout.json>
// The template folder holds index.html.in, components.html.in (each kind of component's
// element) and vessmar.css.in; the manifest template is manifest.webmanifest.in as
// configure_file has passed it.
#include "form/keys.h"
#include "form/layout.h"
#include "form/texts.h"
#include "form/typing.h"
#include "form/utf8.h"
#include "web/template.h"

#include <array>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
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

// The fields and the button in document order already follow the tab order when their
// tabOrder values rise in the table; otherwise each gets an explicit tabindex.
constexpr bool documentOrderIsTabOrder() {
    int previous = -1;
    for (const ComponentRow &row : componentLayout) {
        if (row.tabOrder < 0)
            continue;
        if (row.tabOrder < previous)
            return false;
        previous = row.tabOrder;
    }
    return true;
}

std::string tabIndex(const ComponentRow &row) {
    if (documentOrderIsTabOrder())
        return {};
    return " tabindex=\"" + std::to_string(row.tabOrder + 1) + '"';
}

std::string_view kindName(ComponentKind kind) {
    switch (kind) {
    case ComponentKind::Label:
        return "Label";
    case ComponentKind::Edit:
        return "Edit";
    case ComponentKind::Button:
        return "Button";
    }
    return {};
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
                                         key == "Button" || key == "LabelledField"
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

// A field's label and the field, as written by element(), in one element of their own.
std::string labelledField(const std::string &label, const std::string &field,
                          ElementTemplates &templates) {
    Values values;
    values.code("labelElement", Language::Html, label);
    values.code("fieldElement", Language::Html, field);
    const Template &source = templates.forComponent("", "LabelledField");
    std::string text = values.fill(source);
    values.checkAllUsed(source.file + " for a labelled field");
    return text;
}

std::string px(int value) {
    return std::to_string(value) + "px";
}

// Every component's place, size and font size, a rule each.
std::string componentRules() {
    std::string rules;
    for (const ComponentRow &row : componentLayout) {
        if (!rules.empty())
            rules += '\n';
        rules += "#" + std::string(row.name) + " { left: " + px(row.rect.left) +
                 "; top: " + px(row.rect.top);
        if (row.kind != ComponentKind::Label)
            rules += "; width: " + px(row.rect.width) + "; height: " + px(row.rect.height);
        if (row.fontHeight != 0)
            rules += "; font-size: " + px(row.fontHeight);
        rules += "; }";
    }
    return rules;
}

// The rules of keys and typing that must work before the module has loaded, as JSON for
// the page's script: keyRules in their order, where FocusNext and FocusPrevious lead from
// each tab stop, the keys whose press is the button's own, and the characters typing
// takes. Written into a script element, where
// "<" is escaped so that no "</script>" can end it.
std::string rulesJson() {
    const auto held = [](Held rule) {
        return jsonString(rule == Held::No ? "No" : rule == Held::Yes ? "Yes" : "Either");
    };
    std::string json = "{\"keys\": [";
    for (const KeyRule &rule : keyRules) {
        json += std::string(&rule == keyRules.data() ? "" : ", ") +
                "{\"component\": " + jsonString(rule.component) +
                ", \"key\": " + jsonString(keyName(rule.key)) + ", \"shift\": " + held(rule.shift) +
                ", \"ctrl\": " + held(rule.ctrl) + ", \"alt\": " + held(rule.alt) +
                ", \"meta\": " + held(rule.meta) +
                ", \"action\": " + jsonString(actionName(rule.action)) + "}";
    }
    json += "], \"focus\": {";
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
    json += "], \"typable\": " + jsonString(toUtf8(typableCharacters)) + "}";
    std::string escapedJson;
    for (const char c : json)
        escapedJson += c == '<' ? std::string("\\u003c") : std::string(1, c);
    return escapedJson;
}

std::string tabStopNames() {
    std::string names;
    for (const ComponentRow *stop : tabStops())
        names += (names.empty() ? "" : " ") + std::string(stop->name);
    return names;
}

// What the page's templates take: the layout table's window and components, the
// program's texts, and the colours.
Values pageValues(const Template &elementsSource) {
    Values values;
    values.text("caption", windowLayout.caption);
    values.text("applicationTitle", toUtf8(applicationTitle));
    values.text("tabStops", tabStopNames());
    ElementTemplates elementTemplates(elementsSource);
    std::string elements;
    for (const ComponentRow &row : componentLayout) {
        // A field that a label names is written with it, where the label stands.
        if (row.label != nullptr && findComponent(row.label) != nullptr)
            continue;
        std::string text = element(row, elementTemplates);
        if (const ComponentRow *field = namedField(row.name))
            text = labelledField(text, element(*field, elementTemplates), elementTemplates);
        elements += (elements.empty() ? "" : "\n") + text;
    }
    elementTemplates.checkAllUsed();
    values.code("componentElements", Language::Html, elements);
    // The hint of a field that refuses a typed character: its title line, then the rest.
    const std::string hint = toUtf8(refusalHint);
    const std::size_t lineEnd = hint.find('\n');
    values.text("refusalHintTitle", hint.substr(0, lineEnd));
    values.text("refusalHintText", lineEnd == std::string::npos ? "" : hint.substr(lineEnd + 1));
    values.text("copyCommand", toUtf8(copyCommand));
    values.code("rules", Language::Html, rulesJson());

    values.text("clientWidth", px(windowLayout.clientSize.width));
    values.text("clientHeight", px(windowLayout.clientSize.height));
    values.text("fontSize", px(windowLayout.fontHeight));
    values.code("fontFamily", Language::Css, cssString(windowLayout.fontFamily));
    values.code("componentRules", Language::Css, componentRules());
    for (const Colour &colour : colours)
        values.text(colour.name, colour.value);
    return values;
}

// The layout table as JSON: the window row and every component row, all their fields.
std::string layoutJson() {
    const WindowRow &window = windowLayout;
    std::string json = "{\n  \"window\": {\"caption\": " + jsonString(window.caption) +
                       ", \"clientSize\": {\"width\": " + std::to_string(window.clientSize.width) +
                       ", \"height\": " + std::to_string(window.clientSize.height) +
                       "}, \"fontFamily\": " + jsonString(window.fontFamily) +
                       ", \"fontHeight\": " + std::to_string(window.fontHeight) +
                       ", \"designDpi\": " + std::to_string(window.designDpi) +
                       "},\n  \"components\": [";
    bool first = true;
    for (const ComponentRow &row : componentLayout) {
        json += first ? "\n" : ",\n";
        first = false;
        json += "    {\"name\": " + jsonString(row.name) +
                ", \"kind\": " + jsonString(kindName(row.kind)) +
                ", \"rect\": {\"left\": " + std::to_string(row.rect.left) +
                ", \"top\": " + std::to_string(row.rect.top) +
                ", \"width\": " + std::to_string(row.rect.width) +
                ", \"height\": " + std::to_string(row.rect.height) +
                "}, \"text\": " + jsonString(row.text) +
                ", \"fontHeight\": " + std::to_string(row.fontHeight) +
                ", \"tabOrder\": " + std::to_string(row.tabOrder) +
                ", \"label\": " + (row.label != nullptr ? jsonString(row.label) : "null") + "}";
    }
    return json + "\n  ]\n}\n";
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
