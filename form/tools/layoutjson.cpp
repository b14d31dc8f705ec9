// Writes the layout table as JSON for the desktop programs' tests, which find the window's
// components on the screen by it, with the texts they check outside the table (the page's
// tests read the page generator's copy, which adds the touch screen's rule).
//
//   layoutjson <layout.json>
// Example: the file is {"window": {"caption": ..., "designDpi": 96}, "components": [...],
// "texts": {"refusalHintTitle": ..., "refusalHintBody": ...}}, as form/layoutjson.h writes
// the first two.
#include "form/layoutjson.h"
#include "form/texts.h"
#include "form/utf8.h"

#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "usage: layoutjson <layout.json>\n";
        return 2;
    }
    try {
        const vessmar::LayoutJson layout{
            {"window", vessmar::windowJson()},
            {"components", vessmar::componentsJson()},
            {"texts",
             {{"refusalHintTitle", vessmar::toUtf8(vessmar::refusalHintTitle)},
              {"refusalHintBody", vessmar::toUtf8(vessmar::refusalHintBody)}}},
        };
        std::ofstream out(argv[1], std::ios::binary);
        out << layout.dump(2) << '\n';
        if (!out.flush())
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception &error) {
        std::cerr << "layoutjson: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
