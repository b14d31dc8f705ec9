#include "form/tests/behaviourtable.h"

#include "form/utf8.h"

#include <stdexcept>

extern const unsigned char behaviourTableText[];
extern const std::size_t behaviourTableTextSize;

namespace vessmar::behaviour {

namespace {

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
            throw std::runtime_error("behaviour.tsv:" + std::to_string(line) +
                                     ": unknown escape in " + field);
        }
    }
    return out;
}

bool yesNo(const std::string &field, int line) {
    if (field == "yes")
        return true;
    if (field == "no")
        return false;
    throw std::runtime_error("behaviour.tsv:" + std::to_string(line) + ": yes or no, not " + field);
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
    throw std::runtime_error("behaviour.tsv:" + std::to_string(line) + ": no key " +
                             std::string(name));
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
            throw std::runtime_error("behaviour.tsv:" + std::to_string(line) + ": no modifier " +
                                     std::string(modifier));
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
              Press::Box::None,
              {},
              unlessDash(f[6], "-", line)};
    const std::string &box = f[5];
    if (box != "-") {
        const std::size_t colon = box.find(':');
        const std::string kind = box.substr(0, colon);
        if (colon == std::string::npos || (kind != "order" && kind != "error"))
            throw std::runtime_error("behaviour.tsv:" + std::to_string(line) + ": no box " + box);
        row.box = kind == "order" ? Press::Box::Order : Press::Box::Error;
        row.boxText = fromUtf8(unescaped(box.substr(colon + 1), line));
    }
    return row;
}

} // namespace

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
        const std::vector<std::string> f = splitTabs(row);
        const std::string &kind = f[0];
        const std::size_t expected = kind == "press"                   ? 7
                                     : kind == "key" || kind == "copy" ? 5
                                     : kind == "type"                  ? 6
                                     : kind == "paste"                 ? 5
                                                                       : 0;
        if (expected == 0 || f.size() != expected)
            throw std::runtime_error("behaviour.tsv:" + std::to_string(line) + ": a row of " +
                                     kind + " with " + std::to_string(f.size()) + " fields");
        auto text16 = [&](std::size_t i) { return fromUtf8(unescaped(f[i], line)); };
        if (kind == "press")
            table.presses.push_back(press(f, line));
        else if (kind == "key")
            table.keys.push_back(keyStroke(f, line));
        else if (kind == "type")
            table.typing.push_back(
                {line, f[1], text16(2), text16(3), text16(4), yesNo(f[5], line)});
        else if (kind == "paste")
            table.pastes.push_back({line, f[1], text16(2), text16(3), text16(4)});
        else if (f[3] != "enabled" && f[3] != "greyed")
            throw std::runtime_error("behaviour.tsv:" + std::to_string(line) +
                                     ": enabled or greyed, not " + f[3]);
        else
            table.copies.push_back({line, unlessDash(f[1], "-", line), unlessDash(f[2], "-", line),
                                    f[3] == "enabled", unlessDash(f[4], "-", line)});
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
