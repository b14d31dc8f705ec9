/*
 * Turns the constant layout table and the program's texts into JSON values, one function each for
 * the window row, the component rows and the texts outside the table. The functions share no state
 * and build a new value on each call, so they can be called in any order. The layout's texts are
 * UTF-8 already and go in as they stand, while the texts from texts.h pass through toUtf8, apart
 * from the two language entries.
 */
#include "form/layoutjson.h"

#include "form/texts.h"
#include "form/utf8.h"

#include <string_view>

namespace vessmar {

namespace {

// There is no default case, so a compiler that checks switches over enums can point at a kind
// added without a name; such a kind would be written as an empty string.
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

} // namespace

LayoutJson windowJson() {
    return {
        {"caption", windowLayout.caption},
        {"clientSize",
         {{"width", windowLayout.clientSize.width}, {"height", windowLayout.clientSize.height}}},
        {"fontFamily", windowLayout.fontFamily},
        {"fontHeight", windowLayout.fontHeight},
        {"designDpi", windowLayout.designDpi},
    };
}

LayoutJson componentsJson() {
    // An explicit array, because a default value is null, and a table without rows would then give
    // null instead of [].
    LayoutJson rows = LayoutJson::array();
    for (const ComponentRow &row : componentLayout) {
        LayoutJson json{
            {"name", row.name},
            {"kind", kindName(row.kind)},
            {"rect",
             {{"left", row.rect.left},
              {"top", row.rect.top},
              {"width", row.rect.width},
              {"height", row.rect.height}}},
            {"text", row.text},
            {"fontHeight", row.fontHeight},
            {"tabOrder", row.tabOrder},
            {"label", row.label != nullptr ? LayoutJson(row.label) : LayoutJson(nullptr)},
        };
        // A row without a label gets "label": null but no "accessibleName" member, so readers must
        // test for its presence.
        if (row.label != nullptr)
            json["accessibleName"] = fieldName(row);
        rows.push_back(std::move(json));
    }
    return rows;
}

LayoutJson textsJson() {
    return {
        {"applicationTitle", toUtf8(applicationTitle)},
        {"orderMessage", toUtf8(orderMessage)},
        {"copyCommand", toUtf8(copyCommand)},
        // The hint of a field that refuses a typed character: its title line, then the rest.
        {"refusalHintTitle", toUtf8(refusalHintTitle)},
        {"refusalHintBody", toUtf8(refusalHintBody)},
        {"refusalHintLanguage", refusalHintLanguage},
        {"errorBoxLanguage", errorBoxLanguage},
        // In the answer label's place when the page cannot calculate, and without JavaScript.
        {"loadFailed", toUtf8(loadFailed)},
        {"retryCommand", toUtf8(retryCommand)},
        {"tooOld", toUtf8(tooOld)},
        {"noScript", toUtf8(noScript)},
    };
}

} // namespace vessmar
