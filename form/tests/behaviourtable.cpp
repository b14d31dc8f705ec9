#include "form/tests/behaviourtable.h"

#include "form/utf8.h"

#include <algorithm>
#include <stdexcept>

extern const unsigned char behaviourTableText[];
extern const std::size_t behaviourTableTextSize;

namespace vessmar::behaviour {

namespace {

[[noreturn]] void fail(int line, const std::string &what) {
    throw std::runtime_error(where(line) + ": " + what);
}

Box boxNamed(const std::string &name, int line) {
    if (name == "order")
        return Box::Order;
    if (name == "error")
        return Box::Error;
    fail(line, "no box " + name);
}

std::vector<std::string> splitTabs(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.emplace_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

std::string unescaped(const std::string &field, int line) {
    if (field == "\\e")
        return {};
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        const char next = i + 1 < field.size() ? field[++i] : '\0';
        switch (next) {
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case '0':
            out += '\0';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            fail(line, "unknown escape in " + field);
        }
    }
    return out;
}

bool yesNo(const std::string &field, int line) {
    if (field == "yes")
        return true;
    if (field == "no")
        return false;
    fail(line, "yes or no, not " + field);
}

std::optional<std::u16string> unlessDash(const std::string &field, const std::string &dash,
                                         int line) {
    if (field == dash)
        return std::nullopt;
    return fromUtf8(unescaped(field, line));
}

Key keyNamed(std::string_view name, int line) {
    for (const Key key : namedKeys)
        if (keyName(key) == name)
            return key;
    fail(line, "no key " + std::string(name));
}

KeyStroke keyStroke(const std::vector<std::string> &f, int line) {
    KeyStroke stroke{line, f[1], f[2], Key::Other, {}, f[3], yesNo(f[4], line)};
    std::string_view chord = f[2];
    for (std::size_t plus; (plus = chord.find('+')) != std::string_view::npos;) {
        const std::string_view modifier = chord.substr(0, plus);
        if (modifier == "Shift")
            stroke.modifiers.shift = true;
        else if (modifier == "Ctrl")
            stroke.modifiers.ctrl = true;
        else if (modifier == "Alt")
            stroke.modifiers.alt = true;
        else
            fail(line, "no modifier " + std::string(modifier));
        chord.remove_prefix(plus + 1);
    }
    stroke.key = keyNamed(chord, line);
    return stroke;
}

Press press(const std::vector<std::string> &f, int line) {
    Press row{line,
              fromUtf8(unescaped(f[1], line)),
              fromUtf8(unescaped(f[2], line)),
              fromUtf8(unescaped(f[3], line)),
              unlessDash(f[4], "=", line),
              Box::None,
              {},
              unlessDash(f[6], "-", line)};
    const std::string &box = f[5];
    if (box != "-") {
        const std::size_t colon = box.find(':');
        row.box = boxNamed(box.substr(0, colon), line);
        if (colon == std::string::npos)
            fail(line, "no box " + box);
        row.boxText = fromUtf8(unescaped(box.substr(colon + 1), line));
    }
    return row;
}

// A component that takes the focus: a tab stop of the layout.
std::string tabStop(const std::string &name, int line) {
    for (const ComponentRow *stop : tabStops())
        if (stop->name == name)
            return name;
    fail(line, "no tab stop " + name);
}

std::size_t count(const std::string &field, int line) {
    if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos ||
        field.size() > 6)
        fail(line, "a count of code units, not " + field);
    return std::stoul(field);
}

CloseWay closeWayNamed(const std::string &name, int line) {
    for (const CloseWay way : closeWays)
        if (closeWayName(way) == name)
            return way;
    fail(line, "no way to close a box called " + name);
}

// The number of fields of each kind of row, its name first.
struct Kind {
    std::string_view name;
    std::size_t fields;
};
constexpr Kind kinds[] = {{"press", 7}, {"key", 5},  {"touchkey", 5}, {"type", 6},
                          {"paste", 5}, {"copy", 5}, {"start", 7},    {"click", 5},
                          {"tap", 5},   {"look", 4}, {"close", 5},    {"fieldcopy", 6},
                          {"region", 7}};

void readRow(Table &table, const std::vector<std::string> &f, int line) {
    const std::string &kind = f[0];
    const auto known = std::find_if(std::begin(kinds), std::end(kinds),
                                    [&](const Kind &k) { return k.name == kind; });
    if (known == std::end(kinds))
        fail(line, "no kind of row called " + kind);
    if (f.size() != known->fields)
        fail(line, "a row of " + kind + " with " + std::to_string(f.size()) + " fields, not " +
                       std::to_string(known->fields));
    auto text16 = [&](std::size_t i) { return fromUtf8(unescaped(f[i], line)); };
    if (kind == "press") {
        table.presses.push_back(press(f, line));
    } else if (kind == "key" || kind == "touchkey") {
        KeyStroke stroke = keyStroke(f, line);
        stroke.focus = tabStop(stroke.focus, line);
        stroke.focusAfter = tabStop(stroke.focusAfter, line);
        stroke.pointer = kind == "touchkey" ? Pointer::Coarse : Pointer::Fine;
        table.keys.push_back(stroke);
    } else if (kind == "type") {
        table.typing.push_back(
            {line, tabStop(f[1], line), text16(2), text16(3), text16(4), yesNo(f[5], line)});
    } else if (kind == "paste") {
        table.pastes.push_back({line, tabStop(f[1], line), text16(2), text16(3), text16(4)});
    } else if (kind == "copy") {
        if (f[3] != "enabled" && f[3] != "greyed")
            fail(line, "enabled or greyed, not " + f[3]);
        table.copies.push_back({line, unlessDash(f[1], "-", line), unlessDash(f[2], "-", line),
                                f[3] == "enabled", unlessDash(f[4], "-", line)});
    } else if (kind == "start") {
        table.starts.push_back({line, tabStop(f[1], line), text16(2), text16(3), text16(4),
                                text16(5), yesNo(f[6], line)});
    } else if (kind == "click" || kind == "tap") {
        table.clicks.push_back({line, tabStop(f[1], line), tabStop(f[2], line), tabStop(f[3], line),
                                text16(4), kind == "tap" ? Pointer::Coarse : Pointer::Fine});
    } else if (kind == "look") {
        const KeyStroke stroke = keyStroke({f[0], f[1], f[2], f[1], "no"}, line);
        table.looks.push_back(
            {line, tabStop(f[1], line), f[2], stroke.key, stroke.modifiers, yesNo(f[3], line)});
    } else if (kind == "close") {
        const Box box = boxNamed(f[3], line);
        table.closings.push_back({line, text16(1), text16(2), box, closeWayNamed(f[4], line)});
    } else if (kind == "fieldcopy") {
        FieldCopy row{
            line, tabStop(f[1], line), text16(2), count(f[3], line), count(f[4], line), text16(5)};
        if (row.from > row.to || row.to > row.text.size())
            fail(line, "a selection outside the text");
        table.fieldCopies.push_back(row);
    } else {
        table.regionalChanges.push_back(
            {line, text16(1), text16(2), text16(3), text16(4), text16(5), text16(6)});
    }
}

} // namespace

std::string_view closeWayName(CloseWay way) {
    switch (way) {
    case CloseWay::Ok:
        return "OK";
    case CloseWay::Enter:
        return "Enter";
    case CloseWay::Space:
        return "Space";
    case CloseWay::Escape:
        return "Escape";
    case CloseWay::TitleBar:
        return "TitleBar";
    case CloseWay::AltF4:
        return "Alt+F4";
    }
    return "";
}

std::string where(int line) {
    return "behaviour.tsv:" + std::to_string(line);
}

Table parse(std::string_view text) {
    Table table;
    int line = 0;
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        std::string_view row = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (row.empty() || row.front() == '#')
            continue;
        readRow(table, splitTabs(row), line);
    }
    return table;
}

const Table &table() {
    static const Table read = parse(std::string_view(
        reinterpret_cast<const char *>(behaviourTableText), behaviourTableTextSize));
    return read;
}

std::string narrow(std::u16string_view text) {
    return toUtf8(text);
}

} // namespace vessmar::behaviour
