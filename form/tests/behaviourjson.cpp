// Writes the behaviour table (behaviour.tsv, as this library reads it) as JSON, for the
// page's tests: {"cases": [...]}, every row in the table's order as its steps (the
// vocabulary of behaviourtable.h, each step's verb by its name, its arguments by theirs,
// texts unescaped), each expectation with only the members it compares. A malformed table
// fails here, naming the line.
//   vessmar_behaviour_json OUTPUT
// Example: the row "look Button1 Escape yes" on line 190 is {"line": 190, "kind": "look",
// "pointer": "fine", "steps": [{"verb": "focus", "component": "Button1"}, {"verb": "press",
// "key": "Escape", "modifiers": {"shift": false, ...}, "way": "OK", "leavesWindow": false},
// {"verb": "expect", "expected": {"box": {"box": "none"}, "defaultLook": true}}]} (its
// members in the order of their names).
#include "form/tests/behaviourtable.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <fstream>
#include <iostream>

namespace {

using nlohmann::json;
using namespace vessmar;
using namespace vessmar::behaviour;

json text(std::u16string_view value) {
    return narrow(value);
}

json modifiers(Modifiers held) {
    return {{"shift", held.shift}, {"ctrl", held.ctrl}, {"alt", held.alt}, {"meta", held.meta}};
}

json boxName(Box box) {
    return box == Box::Order ? "order" : box == Box::Error ? "error" : "none";
}

json texts(const std::vector<std::u16string> &values) {
    json out = json::array();
    for (const std::u16string &value : values)
        out.push_back(text(value));
    return out;
}

json expectedJson(const Expected &expected) {
    json out = json::object();
    if (expected.focus)
        out["focus"] = *expected.focus;
    if (expected.selection)
        out["selection"] = text(*expected.selection);
    if (expected.n)
        out["n"] = text(*expected.n);
    if (expected.k)
        out["k"] = text(*expected.k);
    if (expected.label5)
        out["label5"] = text(*expected.label5);
    if (expected.label5Unchanged)
        out["label5Unchanged"] = true;
    if (expected.box) {
        json &box = out["box"] = {{"box", boxName(expected.box->box)}};
        if (expected.box->box != Box::None) {
            if (expected.box->text)
                box["text"] = text(*expected.box->text);
            box["caption"] = text(expected.box->caption);
            box["buttons"] = texts(expected.box->buttons);
            box["icon"] = expected.box->icon;
            box["modal"] = expected.box->modal;
        }
    }
    if (expected.announced)
        out["announced"] = texts(*expected.announced);
    if (expected.clipboard)
        out["clipboard"] = text(*expected.clipboard);
    if (expected.defaultLook)
        out["defaultLook"] = *expected.defaultLook;
    if (expected.hint)
        out["hint"] = text(*expected.hint);
    if (expected.menu)
        out["menu"] = {{"items", texts(expected.menu->items)}, {"enabled", expected.menu->enabled}};
    if (expected.windowOpen)
        out["windowOpen"] = *expected.windowOpen;
    if (expected.takesInput)
        out["takesInput"] = *expected.takesInput;
    return out;
}

json stepJson(const Step &step) {
    using Verb = Step::Verb;
    json out = {{"verb", verbName(step.verb)}};
    switch (step.verb) {
    case Verb::NewWindow:
    case Verb::HideHint:
    case Verb::Forget:
    case Verb::Paste:
    case Verb::CopyByMenu:
        break;
    case Verb::Separator:
        out["separator"] = text(step.text);
        break;
    case Verb::SetFields:
        out["n"] = text(step.text);
        out["k"] = text(step.text2);
        break;
    case Verb::SetText:
        out["field"] = step.component;
        out["text"] = text(step.text);
        break;
    case Verb::SetLabel5:
    case Verb::Clipboard:
    case Verb::Type:
        out["text"] = text(step.text);
        break;
    case Verb::Focus:
    case Verb::Tap:
        out["component"] = step.component;
        break;
    case Verb::Select:
        out["field"] = step.component;
        out["from"] = step.from;
        out["to"] = step.to;
        break;
    case Verb::Press:
        out["key"] = keyName(step.key);
        out["modifiers"] = modifiers(step.modifiers);
        out["way"] = closeWayName(step.way);
        out["leavesWindow"] = step.leavesWindow;
        break;
    case Verb::Click:
        out["component"] = step.component;
        out["way"] = closeWayName(step.way);
        break;
    case Verb::Expect:
        out["expected"] = expectedJson(step.expected);
        break;
    }
    return out;
}

json tableJson(const Table &table) {
    json cases = json::array();
    for (const Case &row : table.cases) {
        json steps = json::array();
        for (const Step &step : row.steps)
            steps.push_back(stepJson(step));
        cases.push_back({{"line", row.line},
                         {"kind", row.kind},
                         {"pointer", pointerName(row.pointer)},
                         {"steps", steps}});
    }
    return {{"cases", cases}};
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "usage: vessmar_behaviour_json OUTPUT\n";
        return 2;
    }
    try {
        const std::string written = tableJson(table()).dump(1) + "\n";
        std::ofstream out(argv[1], std::ios::binary);
        out << written;
        out.close();
        if (!out) {
            std::cerr << argv[1] << ": cannot write\n";
            return 1;
        }
    } catch (const std::exception &error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
