// The layout table (layout.h) and the program's texts (texts.h) as JSON, for the build-time
// tools: the page's generator (web/page.cpp, page.json) and form/tools/layoutjson
// (layout.json, read by the desktop programs' tests to find the window's components on the
// screen and the texts they expect). Not part of the programs: this library alone brings in
// the JSON library.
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

// The program's texts outside the layout table (texts.h), in UTF-8, and the languages of
// those that are not Swedish: what the page shows and what the tests read instead of
// writing a text out. Example: {"applicationTitle": "n över k", "orderMessage": ...}.
LayoutJson textsJson();

} // namespace vessmar
