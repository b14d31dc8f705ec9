// Writes the layout table and the program's texts as JSON for the desktop programs' tests,
// which find the window's components on the screen by it and read the texts they expect
// (the page's tests read the page generator's copy, which adds the touch screen's rule).
//
//   layoutjson <layout.json>
// Example: the file is {"window": {"caption": ..., "designDpi": 96}, "components": [...],
// "texts": {...}}, as form/layoutjson.h writes each.
#include "form/layoutjson.h"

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
        const vessmar::LayoutJson layout{{"window", vessmar::windowJson()},
                                         {"components", vessmar::componentsJson()},
                                         {"texts", vessmar::textsJson()}};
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
