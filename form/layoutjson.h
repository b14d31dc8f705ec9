// The layout table (layout.h) as JSON, for the build-time tools: the page's generator
// (web/page.cpp, page.json) and form/tools/layoutjson (layout.json, read by the desktop
// programs' tests to find the window's components on the screen). Not part of the
// programs: this library alone brings in the JSON library.
#pragma once

#include "form/layout.h"

#include <nlohmann/json.hpp>

namespace vessmar {

// Members in the order they are written, so that the files read as the layout table does.
using LayoutJson = nlohmann::ordered_json;

// The window row. Example: {"caption": "Beräkna \"n över k\"", "clientSize": {"width":
// 319, "height": 303}, "fontFamily": "Arial", "fontHeight": 13, "designDpi": 96}.
LayoutJson windowJson();

// Every component row with all its fields, in the creation order; a field (a row with a
// label) also with the name a screen reader gives it, fieldName(). Example: the third
// element is {"name": "Edit1", "kind": "Edit", "rect": {"left": 62, "top": 33, "width":
// 32, "height": 21}, "text": "35", "fontHeight": 0, "tabOrder": 0, "label": "Label2",
// "accessibleName": "n"}.
LayoutJson componentsJson();

} // namespace vessmar
