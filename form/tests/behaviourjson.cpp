// Writes the behaviour table (behaviour.tsv, as this library reads it) as JSON, for the
// page's tests: one object with a list of rows for each kind of row, named as the table
// names them, each row with its line and its fields by name, texts unescaped, an empty
// field (unchanged, nothing) as null. A malformed table fails here, naming the line.
//   vessmar_behaviour_json OUTPUT
// Example: the row "key Button1 Enter Button1 yes" on line 70 is, in the list "key",
// {"line": 70, "focus": "Button1", "chord": "Enter", "key": "Enter", "modifiers":
// {"shift": false, "ctrl": false, "alt": false, "meta": false}, "focusAfter": "Button1",
// "pressed": true, "pointer": "fine"}; a touchkey row is in the same list with "pointer":
// "coarse", as a tap row is in "click".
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

json textOrNull(const std::optional<std::u16string> &value) {
    return value ? text(*value) : json(nullptr);
}

json modifiers(Modifiers held) {
    return {{"shift", held.shift}, {"ctrl", held.ctrl}, {"alt", held.alt}, {"meta", held.meta}};
}

json boxName(Box box) {
    return box == Box::Order ? json("order") : box == Box::Error ? json("error") : json(nullptr);
}

json tableJson(const Table &table) {
    json out = json::object();
    auto &presses = out["press"] = json::array();
    for (const Press &row : table.presses)
        presses.push_back({{"line", row.line},
                           {"separator", text(row.separator)},
                           {"n", text(row.n)},
                           {"k", text(row.k)},
                           {"label5", textOrNull(row.label5)},
                           {"box", boxName(row.box)},
                           {"boxText", row.box == Box::None ? json(nullptr) : text(row.boxText)},
                           {"announced", textOrNull(row.announced)}});
    auto &keys = out["key"] = json::array();
    for (const KeyStroke &row : table.keys)
        keys.push_back({{"line", row.line},
                        {"focus", row.focus},
                        {"chord", row.chord},
                        {"key", keyName(row.key)},
                        {"modifiers", modifiers(row.modifiers)},
                        {"focusAfter", row.focusAfter},
                        {"pressed", row.pressed},
                        {"pointer", pointerName(row.pointer)}});
    auto &typing = out["type"] = json::array();
    for (const Typing &row : table.typing)
        typing.push_back({{"line", row.line},
                          {"field", row.field},
                          {"before", text(row.before)},
                          {"typed", text(row.typed)},
                          {"after", text(row.after)},
                          {"hint", row.hint}});
    auto &pastes = out["paste"] = json::array();
    for (const Paste &row : table.pastes)
        pastes.push_back({{"line", row.line},
                          {"field", row.field},
                          {"before", text(row.before)},
                          {"pasted", text(row.pasted)},
                          {"after", text(row.after)}});
    auto &copies = out["copy"] = json::array();
    for (const Copy &row : table.copies)
        copies.push_back({{"line", row.line},
                          {"n", textOrNull(row.n)},
                          {"k", textOrNull(row.k)},
                          {"offered", row.offered},
                          {"copied", textOrNull(row.copied)}});
    auto &starts = out["start"] = json::array();
    for (const Start &row : table.starts)
        starts.push_back({{"line", row.line},
                          {"focus", row.focus},
                          {"selected", text(row.selected)},
                          {"n", text(row.n)},
                          {"k", text(row.k)},
                          {"label5", text(row.label5)},
                          {"default", row.defaultLook}});
    auto &clicks = out["click"] = json::array();
    for (const Click &row : table.clicks)
        clicks.push_back({{"line", row.line},
                          {"focus", row.focus},
                          {"component", row.component},
                          {"focusAfter", row.focusAfter},
                          {"selected", text(row.selected)},
                          {"pointer", pointerName(row.pointer)}});
    auto &looks = out["look"] = json::array();
    for (const Look &row : table.looks)
        looks.push_back({{"line", row.line},
                         {"focus", row.focus},
                         {"chord", row.chord},
                         {"key", keyName(row.key)},
                         {"modifiers", modifiers(row.modifiers)},
                         {"default", row.defaultLook}});
    auto &closings = out["close"] = json::array();
    for (const Closing &row : table.closings)
        closings.push_back({{"line", row.line},
                            {"n", text(row.n)},
                            {"k", text(row.k)},
                            {"box", boxName(row.box)},
                            {"way", closeWayName(row.way)}});
    auto &fieldCopies = out["fieldcopy"] = json::array();
    for (const FieldCopy &row : table.fieldCopies)
        fieldCopies.push_back({{"line", row.line},
                               {"field", row.field},
                               {"text", text(row.text)},
                               {"from", row.from},
                               {"to", row.to},
                               {"copied", text(row.copied)}});
    auto &changes = out["region"] = json::array();
    for (const RegionalChange &row : table.regionalChanges)
        changes.push_back({{"line", row.line},
                           {"n", text(row.n)},
                           {"k", text(row.k)},
                           {"from", text(row.from)},
                           {"to", text(row.to)},
                           {"before", text(row.before)},
                           {"after", text(row.after)}});
    return out;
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
