// Writes the layout table as JSON for the desktop programs' tests, which find the window's
// components on the screen by it (the page's tests read the page generator's copy, which
// adds the touch screen's rule).
//
//   layoutjson <layout.json>
#include "form/layoutjson.h"

#include <fstream>
#include <iostream>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "usage: layoutjson <layout.json>\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "{\n  " << vessmar::layoutJsonMembers() << "\n}\n";
    if (!out.flush()) {
        std::cerr << "layoutjson: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
