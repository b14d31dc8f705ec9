// The layout table (layout.h) as JSON, for the tests that find the window's components on
// the screen or compare a front end's layout with it: form/tools/layoutjson writes it for
// the desktop programs' tests (the page's build writes the same rows into its page.json).
#pragma once

#include "form/layout.h"

#include <string>
#include <string_view>

namespace vessmar {

// Text inside a JSON string's quotes. Example: jsonEscaped("n \"k\"") == "n \\\"k\\\"".
std::string jsonEscaped(std::string_view text);

// A JSON string, quotes and all. Example: jsonString("n \"k\"") == "\"n \\\"k\\\"\"".
std::string jsonString(std::string_view text);

// A component kind's name: "Label", "Edit" or "Button".
std::string_view kindName(ComponentKind kind);

// The window row and every component row, all their fields, as the first members of a
// JSON object, indented for its body; the caller adds the braces and any further members.
// Example: "{\n  " + layoutJsonMembers() + "\n}\n" is layout.json without the touch rule:
//   {
//     "window": {"caption": "Beräkna \"n över k\"", "clientSize": {...}, ...},
//     "components": [
//       {"name": "Label1", "kind": "Label", "rect": {...}, "text": "Beräkna n över k", ...},
//       ...
//     ]
//   }
std::string layoutJsonMembers();

} // namespace vessmar
