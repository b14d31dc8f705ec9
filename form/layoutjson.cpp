#include "form/layoutjson.h"

#include <cstdio>

namespace vessmar {

std::string jsonEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char code[7];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::string jsonString(std::string_view text) {
    return '"' + jsonEscaped(text) + '"';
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

std::string layoutJsonMembers() {
    const WindowRow &window = windowLayout;
    std::string json = "\"window\": {\"caption\": " + jsonString(window.caption) +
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
    return json + "\n  ]";
}

} // namespace vessmar
