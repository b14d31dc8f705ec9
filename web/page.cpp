// Writes the page from the window's layout table: index.html (the window, its box and
// the links to everything else), vessmar.css (every component placed and sized as the
// table says) and manifest.webmanifest (the installed app's name, colours and icons).
// Run at build time: page <output folder>.
#include "form/layout.h"
#include "form/texts.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace vessmar::web {

namespace {

// Fonts with Arial's advance widths, for systems that lack the layout's face.
constexpr std::string_view fallbackFonts = "\"Liberation Sans\", Arimo, sans-serif";

// The page's own files that its header links to.
constexpr std::string_view styleFile = "vessmar.css";
constexpr std::string_view scriptFile = "main.js";
constexpr std::string_view manifestFile = "manifest.webmanifest";

std::string toUtf8(std::u16string_view text) {
    std::string utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size())
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (code >> 18));
            utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

// Text for HTML content and attribute values.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Text inside a JSON string.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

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

// One component as an element whose id is the component's name.
std::string element(const ComponentRow &row) {
    const std::string id = escaped(row.name);
    switch (row.kind) {
    case ComponentKind::Label:
        if (const ComponentRow *field = namedField(row.name)) {
            // The field's accessible name is the caption up to its " =": the rest is
            // shown but not read.
            const std::string_view caption = row.text;
            const std::string_view name = fieldName(*field);
            return "<label id=\"" + id + "\" for=\"" + escaped(field->name) + "\">" +
                   escaped(name) + "<span aria-hidden=\"true\">" +
                   escaped(caption.substr(name.size())) + "</span></label>";
        }
        // Label5 shows each answer; a screen reader reads every new one.
        if (std::string_view(row.name) == "Label5")
            return "<span id=\"" + id + "\" aria-live=\"polite\">" + escaped(row.text) + "</span>";
        return "<span id=\"" + id + "\">" + escaped(row.text) + "</span>";
    case ComponentKind::Edit:
        // Typed characters are filtered by the script; the keypad suits a phone.
        return "<input id=\"" + id + "\" type=\"text\" value=\"" + escaped(row.text) +
               "\" inputmode=\"numeric\" autocomplete=\"off\" spellcheck=\"false\"" +
               (row.tabOrder == 0 ? " autofocus" : "") + tabIndex(row) + ">";
    case ComponentKind::Button:
        return "<button id=\"" + id + "\" type=\"button\"" + tabIndex(row) + ">" +
               escaped(row.text) + "</button>";
    }
    return {};
}

std::string tabStopNames() {
    std::string names;
    for (const ComponentRow *stop : tabStops())
        names += (names.empty() ? "" : " ") + std::string(stop->name);
    return names;
}

std::string html() {
    const std::string title = escaped(windowLayout.caption);
    const std::string boxCaption = escaped(toUtf8(applicationTitle));
    std::string page = "<!DOCTYPE html>\n<html lang=\"sv\">\n<head>\n<meta charset=\"utf-8\">\n";
    // Only the site's own files; WebAssembly compiles without eval.
    page += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; "
            "script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; base-uri 'none'; "
            "form-action 'none'\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "<title>" + title + "</title>\n";
    page += "<link rel=\"stylesheet\" href=\"" + std::string(styleFile) + "\">\n";
    page += "<link rel=\"manifest\" href=\"" + std::string(manifestFile) + "\">\n";
    page += "<link rel=\"icon\" href=\"icon.svg\" type=\"image/svg+xml\">\n";
    page += "<script type=\"module\" src=\"" + std::string(scriptFile) + "\"></script>\n";
    page += "</head>\n<body>\n";
    page += "<main id=\"Form2\" data-tab-stops=\"" + tabStopNames() + "\">\n";
    for (const ComponentRow &row : componentLayout)
        page += element(row) + '\n';
    page += "</main>\n";
    // The order box and the error box: the same dialog, with the error icon shown or not.
    page += "<dialog id=\"Box\" aria-labelledby=\"BoxCaption\" aria-describedby=\"BoxText\">\n"
            "<div id=\"BoxCaption\">" +
            boxCaption +
            "</div>\n"
            "<div id=\"BoxBody\">"
            "<svg id=\"BoxIcon\" viewBox=\"0 0 32 32\" width=\"32\" height=\"32\" "
            "aria-hidden=\"true\" hidden>"
            "<circle cx=\"16\" cy=\"16\" r=\"15\" fill=\"#e81123\"/>"
            "<path d=\"M10 10L22 22M22 10L10 22\" stroke=\"#fff\" stroke-width=\"3\"/></svg>"
            "<p id=\"BoxText\"></p></div>\n"
            "<div id=\"BoxButtons\"><button id=\"BoxOk\" type=\"button\">OK</button></div>\n"
            "</dialog>\n";
    // The hint of a field that refuses a typed character: its title line, then the rest.
    const std::string hint = toUtf8(refusalHint);
    const std::size_t lineEnd = hint.find('\n');
    page += "<div id=\"Hint\" role=\"status\" hidden><b>" + escaped(hint.substr(0, lineEnd)) +
            "</b>\n" + escaped(lineEnd == std::string::npos ? "" : hint.substr(lineEnd + 1)) +
            "</div>\n";
    // The answer's context menu with its one command.
    page += "<div id=\"AnswerMenu\" role=\"menu\" hidden><div id=\"CopyCommand\" "
            "role=\"menuitem\" tabindex=\"-1\">" +
            escaped(toUtf8(copyCommand)) + "</div></div>\n";
    page += "</body>\n</html>\n";
    return page;
}

std::string px(int value) {
    return std::to_string(value) + "px";
}

std::string fontFamily() {
    return jsonString(windowLayout.fontFamily) + ", " + std::string(fallbackFonts);
}

std::string css() {
    std::string style =
        "html, body { margin: 0; background: ButtonFace; }\n"
        // The window's client area, with the whole page in its colour around it.
        "#Form2 { position: relative; margin: 0 auto; overflow: hidden; color: ButtonText; "
        "width: " +
        px(windowLayout.clientSize.width) + "; height: " + px(windowLayout.clientSize.height) +
        "; font: " + px(windowLayout.fontHeight) + " " + fontFamily() +
        "; }\n"
        // Labels are one line exactly as large as their text, their left edge fixed.
        "#Form2 > span, #Form2 > label { position: absolute; white-space: pre; "
        "line-height: normal; }\n"
        "#Form2 > input, #Form2 > button { position: absolute; box-sizing: border-box; "
        "margin: 0; font: inherit; }\n"
        "#Form2 > input { padding: 0 1px; text-align: center; color: FieldText; "
        "background: Field; border: 2px inset ButtonBorder; border-radius: 0; }\n"
        // A focused field: the caret and a blue frame, alike in every browser.
        "#Form2 > input:focus { outline: none; border: 2px solid #0078d7; }\n"
        "#Form2 > button, #BoxOk { padding: 0; color: ButtonText; background: ButtonFace; "
        "border: 1px solid #adadad; border-radius: 0; }\n"
        // The default-button look, exactly while the button has the focus.
        "#Form2 > button:focus, #BoxOk:focus { border-color: #0078d7; "
        "box-shadow: inset 0 0 0 1px #0078d7; outline: 1px dotted ButtonText; "
        "outline-offset: -3px; }\n";
    for (const ComponentRow &row : componentLayout) {
        style += "#" + std::string(row.name) + " { left: " + px(row.rect.left) +
                 "; top: " + px(row.rect.top);
        if (row.kind != ComponentKind::Label)
            style += "; width: " + px(row.rect.width) + "; height: " + px(row.rect.height);
        if (row.fontHeight != 0)
            style += "; font-size: " + px(row.fontHeight);
        style += "; }\n";
    }
    // The boxes: a small window centred in the viewport, the page behind it inert.
    style += "#Box { padding: 0; min-width: 180px; max-width: 90vw; color: ButtonText; "
             "background: ButtonFace; border: 1px solid #707070; "
             "box-shadow: 0 4px 16px rgba(0, 0, 0, 0.3); font: " +
             px(windowLayout.fontHeight) + " " + fontFamily() +
             "; }\n"
             "#Box::backdrop { background: transparent; }\n"
             "#BoxCaption { padding: 6px 10px; background: Canvas; color: CanvasText; }\n"
             "#BoxBody { display: flex; align-items: center; gap: 12px; "
             "padding: 20px 24px; background: Canvas; color: CanvasText; }\n"
             "#BoxIcon[hidden] { display: none; }\n"
             "#BoxText { margin: 0; white-space: pre-wrap; }\n"
             "#BoxButtons { display: flex; justify-content: flex-end; padding: 10px 12px; }\n"
             "#BoxOk { width: 75px; height: 23px; font: inherit; }\n"
             // The refusal hint, a tooltip under the field, and the answer's menu.
             "#Hint, #AnswerMenu { position: absolute; z-index: 1; font: " +
             px(12) + " " + fontFamily() +
             "; color: InfoText; background: InfoBackground; border: 1px solid #767676; "
             "box-shadow: 0 2px 6px rgba(0, 0, 0, 0.25); }\n"
             "#Hint { padding: 4px 8px; white-space: pre; }\n"
             "#Hint[hidden], #AnswerMenu[hidden] { display: none; }\n"
             "#AnswerMenu { padding: 2px; color: MenuText; background: Menu; }\n"
             "#CopyCommand { padding: 3px 24px; cursor: default; }\n"
             "#CopyCommand:focus { outline: none; color: HighlightText; background: Highlight; }\n"
             "#CopyCommand[aria-disabled=\"true\"] { color: GrayText; background: none; }\n";
    return style;
}

std::string manifest() {
    const std::string name = jsonString(toUtf8(applicationTitle));
    return "{\n"
           "  \"name\": " +
           name + ",\n  \"short_name\": " + name +
           ",\n"
           "  \"lang\": \"sv\",\n"
           "  \"start_url\": \"./\",\n"
           "  \"scope\": \"./\",\n"
           "  \"display\": \"standalone\",\n"
           "  \"background_color\": \"#f0f0f0\",\n"
           "  \"theme_color\": \"#f0f0f0\",\n"
           "  \"icons\": [\n"
           "    {\"src\": \"icon-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\"},\n"
           "    {\"src\": \"icon-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\"},\n"
           "    {\"src\": \"icon-maskable-512.png\", \"sizes\": \"512x512\", \"type\": "
           "\"image/png\", \"purpose\": \"maskable\"}\n"
           "  ]\n"
           "}\n";
}

bool write(const std::string &folder, std::string_view file, const std::string &text) {
    std::ofstream out(folder + "/" + std::string(file), std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

} // namespace

} // namespace vessmar::web

// A build step: an exception that escapes ends it unsuccessfully, which fails the build.
int main(int argc, char **argv) { // NOLINT(bugprone-exception-escape)
    using namespace vessmar::web;
    if (argc != 2) {
        std::cerr << "usage: page <output folder>\n";
        return 2;
    }
    const std::string folder = argv[1];
    if (!write(folder, "index.html", html()) || !write(folder, styleFile, css()) ||
        !write(folder, manifestFile, manifest())) {
        std::cerr << "page: cannot write into " << folder << '\n';
        return 1;
    }
    return 0;
}
