/*
 * Reads the tab-separated behaviour table built into the program and turns each row into a Case, a
 * list of steps that can be carried out without knowing the row's kind. table parses the text on
 * first use; parse cuts it into lines, and readRow checks a row's kind and field count and
 * converts its fields. keep then picks the caseOf overload for the row's type and stores both the
 * typed row and its steps; a retype row has steps only. A malformed field ends the whole reading
 * through fail, which throws with the line number.
 */
#include "form/tests/behaviourtable.h"

#include "form/layout.h"
#include "form/texts.h"
#include "form/utf8.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

// The size comes beside the bytes, so the text needs no terminating zero.
extern const unsigned char behaviourTableText[];
extern const std::size_t behaviourTableTextSize;

namespace vessmar::behaviour {

namespace {

// Being noreturn lets the readers below end in a call to fail without returning a value.
[[noreturn]] void fail(int line, const std::string &what) {
    throw std::runtime_error(where(line) + ": " + what);
}

// There is no word here for the absence of a box: a press row writes "-" for that before it gets
// here, and a close row must name a box.
Box boxNamed(const std::string &name, int line) {
    if (name == "order")
        return Box::Order;
    if (name == "error")
        return Box::Error;
    fail(line, "no box " + name);
}

// Empty fields are kept, so the field numbers used by readRow stay fixed: a, two tabs and b give
// three fields, the middle one empty. A tab at the end of the line adds an empty field, which
// counts towards the row's number of fields.
std::vector<std::string> splitTabs(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // On the last field `tab` is npos, and the huge length that results is cut by substr to
        // what is left of the line.
        fields.emplace_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// An empty text is written \e, and only as the whole field; inside a longer text \e is an unknown
// escape and fails.
std::string unescaped(const std::string &field, int line) {
    if (field == "\\e")
        return {};
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        // Steps over the escaped character too. A backslash at the very end gives the character
        // zero, which matches no case (the '0' below is the digit), so it fails as an unknown
        // escape.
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

// The mark is compared before unescaping and means that the row has no value, which differs from
// the empty text \e. A press row uses "=" as the mark for Label5 and "-" for the announcement.
std::optional<std::u16string> unlessDash(const std::string &field, const std::string &dash,
                                         int line) {
    if (field == dash)
        return std::nullopt;
    return fromUtf8(unescaped(field, line));
}

// Accepts just the keys in namedKeys, each by the spelling keyName gives it.
Key keyNamed(std::string_view name, int line) {
    for (const Key key : namedKeys)
        if (keyName(key) == name)
            return key;
    fail(line, "no key " + std::string(name));
}

// Reads the modifiers before the last plus sign and then the key: "Shift+Tab" sets shift, leaves
// "Tab" in `chord` and finds Key::Tab. The component names are copied as they stand, so readRow
// checks them, and it also sets the pointer.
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
        // Drops the modifier with its plus sign, so the loop ends when only the key's name is
        // left.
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
        // The first colon parts the box from its text, so the text may hold colons: "error:a: b"
        // is the error box with the text "a: b". A box name without a colon fails, while
        // "order:\e" asks for an empty text.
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

// Checking for digits first matters because stoul would accept a sign or leading spaces and stop
// quietly at a letter. Six digits at most, so 999999 is the largest count and the conversion
// cannot overflow.
std::size_t count(const std::string &field, int line) {
    if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos ||
        field.size() > 6)
        fail(line, "a count of code units, not " + field);
    return std::stoul(field);
}

// Matches the names closeWayName gives, so the table and the JSON share one spelling.
CloseWay closeWayNamed(const std::string &name, int line) {
    for (const CloseWay way : closeWays)
        if (closeWayName(way) == name)
            return way;
    fail(line, "no way to close a box called " + name);
}

// The steps a row is made of.
using Verb = Step::Verb;

// Fills only the members that most verbs use; the others keep their defaults unless a helper below
// sets them.
Step step(Verb verb, std::string component = {}, std::u16string text = {},
          std::u16string text2 = {}) {
    Step made;
    made.verb = verb;
    made.component = std::move(component);
    made.text = std::move(text);
    made.text2 = std::move(text2);
    return made;
}

Step expect(Expected expected) {
    Step made = step(Verb::Expect);
    made.expected = std::move(expected);
    return made;
}

// Equal ends place the caret without selecting anything.
Step select(const std::string &field, std::size_t from, std::size_t to) {
    Step made = step(Verb::Select, field);
    made.from = from;
    made.to = to;
    return made;
}

// Holds only for tab stops, so callers pass names that tabStop has accepted. Button1 has no
// selection to compare.
bool isField(std::string_view component) {
    return component != "Button1";
}

// Whether `chord` on `focus` moves the focus past either end of the tab stops (Tab on the
// last, Shift+Tab on the first), where a window wraps round and a page lets the keyboard out.
bool leavesWindow(const std::string &focus, Key key, Modifiers modifiers) {
    if (key != Key::Tab)
        return false;
    const auto stops = tabStops();
    return focus == (modifiers.shift ? stops.front() : stops.back())->name;
}

// The focus is used only to work out leavesWindow; it is not set here, so a Focus step for the
// same component has to come before.
Step chord(const std::string &focus, Key key, Modifiers modifiers) {
    Step made = step(Verb::Press);
    made.key = key;
    made.modifiers = modifiers;
    made.leavesWindow = leavesWindow(focus, key, modifiers);
    return made;
}

Step clickButton1(CloseWay way = CloseWay::Ok) {
    Step made = step(Verb::Click, "Button1");
    made.way = way;
    return made;
}

// What the header fixes. Key, click and tap rows start with the fields holding 13 and 3,
// whose answer is 286, and Label5 showing its caption of the layout.
const std::u16string keyN = u"13";
const std::u16string keyK = u"3";
const std::u16string keyAnswer = u"286";
// Taken from the layout so that a changed caption there needs no change here. A missing Label5 is
// no fault of a table row, hence a logic_error without a line number.
std::u16string startLabel5() {
    for (const ComponentRow &row : componentLayout)
        if (std::string_view(row.name) == "Label5")
            return fromUtf8(row.text);
    throw std::logic_error("the layout has no Label5");
}
// Edit1 holds 13; every other name gets the 3 of Edit2.
std::u16string keyText(const std::string &field) {
    return field == "Edit1" ? keyN : keyK;
}
// The members are shift, ctrl, alt and meta, in that order.
constexpr Modifiers ctrl{false, true, false, false};

// The field `field`'s text, as the expectation of Edit1 (n) or Edit2 (k).
void expectText(Expected &expected, const std::string &field, std::u16string text) {
    (field == "Edit1" ? expected.n : expected.k) = std::move(text);
}

// A box as a press opens it: the application's title, the text, one OK button, the error
// icon on the error box alone, modal.
Expected::OpenedBox opened(Box box, std::optional<std::u16string> text = std::nullopt) {
    // A missing text leaves the box's text uncompared. For Box::None the other members stay empty,
    // since the comparison ends before it reads them.
    Expected::OpenedBox seen{box, std::move(text), {}, {}, false, false};
    if (box != Box::None) {
        seen.caption = std::u16string(applicationTitle);
        seen.buttons = {u"OK"};
        seen.icon = box == Box::Error;
        seen.modal = true;
    }
    return seen;
}

// One click on Button1 with the row's separator and fields. The fields must still hold their texts
// afterwards, and the window must take input again with the focus on Button1, whether or not a box
// opened.
Case caseOf(const Press &row) {
    Expected after;
    if (row.label5)
        after.label5 = row.label5;
    else
        after.label5Unchanged = true;
    after.box = opened(row.box, row.boxText);
    after.takesInput = true;
    after.focus = "Button1";
    after.n = row.n;
    after.k = row.k;
    // No announcement in the row becomes an empty list, which demands silence; leaving the member
    // unset would compare nothing. The Forget step before the click drops what was announced
    // earlier.
    after.announced = row.announced ? std::vector{*row.announced} : std::vector<std::u16string>{};
    return {row.line,
            "press",
            Pointer::Fine,
            {step(Verb::Separator, {}, row.separator), step(Verb::SetFields, {}, row.n, row.k),
             step(Verb::Forget), clickButton1(), expect(after)}};
}

// Whether the chord pressed the button is read from Label5: it is put back to the layout's caption
// first and shows 286 only after a press. The expectation before the chord makes sure the focus
// really started where the row says.
Case caseOf(const KeyStroke &row) {
    Expected before;
    before.focus = row.focus;
    Expected after;
    after.focus = row.focusAfter;
    // Entering a field by key selects its whole text, 13 or 3. Both selections are emptied
    // beforehand, so one left from an earlier row cannot pass for this. If the focus stays put,
    // the selection is not compared.
    if (row.focusAfter != row.focus && isField(row.focusAfter))
        after.selection = keyText(row.focusAfter);
    after.label5 = row.pressed ? keyAnswer : startLabel5();
    after.box = opened(Box::None);
    after.windowOpen = true;
    return {row.line,
            row.pointer == Pointer::Coarse ? "touchkey" : "key",
            row.pointer,
            {step(Verb::SetFields, {}, keyN, keyK), step(Verb::SetLabel5, {}, startLabel5()),
             step(Verb::Focus, row.focus), select("Edit1", 0, 0), select("Edit2", 0, 0),
             expect(before), chord(row.focus, row.key, row.modifiers), expect(after)}};
}

// The caret is placed last, after the focus and the text, so that neither can move it. With "12"
// as the text before, it stands at 2, and the typed characters follow the text.
Case caseOf(const Typing &row) {
    Expected after;
    expectText(after, row.field, row.after);
    // An empty text expects that no hint shows, which is not the same as leaving the hint
    // uncompared.
    after.hint = row.hint ? std::u16string(refusalHint) : std::u16string();
    return {row.line,
            "type",
            Pointer::Fine,
            {step(Verb::HideHint), step(Verb::Focus, row.field),
             step(Verb::SetText, row.field, row.before),
             select(row.field, row.before.size(), row.before.size()),
             step(Verb::Type, {}, row.typed), expect(after)}};
}

// The whole earlier text is selected, so the paste replaces it and does not add to it.
Case caseOf(const Paste &row) {
    Expected after;
    expectText(after, row.field, row.after);
    return {row.line,
            "paste",
            Pointer::Fine,
            {step(Verb::Clipboard, {}, row.pasted), step(Verb::Focus, row.field),
             step(Verb::SetText, row.field, row.before), select(row.field, 0, row.before.size()),
             step(Verb::Paste), expect(after)}};
}

// Copies the answer twice, by menu and by Ctrl+C on Button1, and expects the same clipboard from
// both. Where the row says nothing is copied, the text `untouched`, put there beforehand, must
// still be in the clipboard.
Case caseOf(const Copy &row) {
    const std::u16string copied = row.copied.value_or(std::u16string(untouched));
    Expected byMenu;
    byMenu.menu = Expected::Menu{{std::u16string(copyCommand)}, {row.offered}};
    byMenu.clipboard = copied;
    Expected byKey;
    byKey.box = opened(Box::None);
    byKey.clipboard = copied;
    Case made{row.line, "copy", Pointer::Fine, {step(Verb::Separator, {}, u",")}};
    // Without fields in the row the copy is tried on a new window, where no click has produced an
    // answer yet.
    if (row.n)
        made.steps.insert(made.steps.end(),
                          {step(Verb::SetFields, {}, *row.n, *row.k), clickButton1()});
    else
        made.steps.push_back(step(Verb::NewWindow));
    // The clipboard is reset before the second copy as well; otherwise the key could do nothing
    // and still pass on what the menu had copied.
    made.steps.insert(made.steps.end(),
                      {step(Verb::Clipboard, {}, std::u16string(untouched)),
                       step(Verb::Focus, "Button1"), step(Verb::CopyByMenu), expect(byMenu),
                       step(Verb::Clipboard, {}, std::u16string(untouched)),
                       step(Verb::Focus, "Button1"), chord("Button1", Key::C, ctrl),
                       expect(byKey)});
    return made;
}

Case caseOf(const Start &row) {
    Expected seen;
    seen.focus = row.focus;
    // With the focus on Button1 the row's selected text is not compared.
    if (isField(row.focus))
        seen.selection = row.selected;
    seen.n = row.n;
    seen.k = row.k;
    seen.label5 = row.label5;
    seen.defaultLook = row.defaultLook;
    return {row.line, "start", Pointer::Fine, {step(Verb::NewWindow), expect(seen)}};
}

Case caseOf(const Click &row) {
    Expected after;
    after.focus = row.focusAfter;
    if (isField(row.focusAfter))
        after.selection = row.selected;
    Case made{row.line,
              row.pointer == Pointer::Coarse ? "tap" : "click",
              row.pointer,
              {step(Verb::SetFields, {}, keyN, keyK), step(Verb::Focus, row.focus)}};
    // Starts with the whole text of the focused field selected, so the row can tell whether the
    // click kept or changed the selection. For Edit1 that is from 0 to 2, as 13 has two code
    // units.
    if (isField(row.focus))
        made.steps.push_back(select(row.focus, 0, keyText(row.focus).size()));
    made.steps.insert(
        made.steps.end(),
        {step(row.pointer == Pointer::Coarse ? Verb::Tap : Verb::Click, row.component),
         expect(after)});
    return made;
}

Case caseOf(const Look &row) {
    Expected after;
    after.box = opened(Box::None);
    after.defaultLook = row.defaultLook;
    return {
        row.line,
        "look",
        Pointer::Fine,
        {step(Verb::Focus, row.focus), chord(row.focus, row.key, row.modifiers), expect(after)}};
}

// The first click, with 13 and 3, puts 286 in Label5. The second, with the row's own fields, opens
// the box that is closed the row's way, and 286 must still stand there afterwards.
Case caseOf(const Closing &row) {
    Expected after;
    after.label5 = keyAnswer;
    after.box = opened(row.box);
    after.takesInput = true;
    after.focus = "Button1";
    after.n = row.n;
    after.k = row.k;
    return {row.line,
            "close",
            Pointer::Fine,
            {step(Verb::Separator, {}, u","), step(Verb::SetFields, {}, keyN, keyK), clickButton1(),
             step(Verb::SetFields, {}, row.n, row.k), clickButton1(row.way), expect(after)}};
}

// An answer is on show before the copy, so a Ctrl+C that took 286 instead of the field's selection
// would be noticed. The copied text is the row's own and is not worked out from the selection's
// ends.
Case caseOf(const FieldCopy &row) {
    Expected after;
    after.box = opened(Box::None);
    after.clipboard = row.copied;
    expectText(after, row.field, row.text);
    after.focus = row.field;
    after.label5 = keyAnswer;
    return {row.line,
            "fieldcopy",
            Pointer::Fine,
            {step(Verb::Separator, {}, u","), step(Verb::SetFields, {}, keyN, keyK), clickButton1(),
             step(Verb::Clipboard, {}, std::u16string(untouched)), step(Verb::Focus, row.field),
             step(Verb::SetText, row.field, row.text), select(row.field, row.from, row.to),
             chord(row.field, Key::C, ctrl), expect(after)}};
}

// The same caption is expected before and right after the separator changes: the answer on show is
// not rewritten until the next click.
Case caseOf(const RegionalChange &row) {
    Expected before;
    before.label5 = row.before;
    Expected after;
    after.label5 = row.after;
    return {row.line,
            "region",
            Pointer::Fine,
            {step(Verb::Separator, {}, row.from), step(Verb::SetFields, {}, row.n, row.k),
             clickButton1(), expect(before), step(Verb::Separator, {}, row.to), expect(before),
             clickButton1(), expect(after)}};
}

// A field entered by Shift+Tab from the tab stop after it, so with its whole text selected,
// then typed into.
Case retyped(const std::vector<std::string> &f, int line) {
    const std::string field = tabStop(f[1], line);
    // Starting one stop further on makes Shift+Tab land on `field`, so the field is entered by a
    // key and not by a direct Focus step.
    const std::string from(focusTarget(field, KeyAction::FocusNext));
    // Checked before typing, so a wrong selection on entry is reported apart from a wrong text
    // afterwards.
    Expected entered;
    entered.focus = field;
    entered.selection = keyText(field);
    Expected after;
    expectText(after, field, fromUtf8(unescaped(f[3], line)));
    after.hint = yesNo(f[4], line) ? std::u16string(refusalHint) : std::u16string();
    return {line,
            "retype",
            Pointer::Fine,
            {step(Verb::SetFields, {}, keyN, keyK), step(Verb::HideHint), step(Verb::Focus, from),
             chord(from, Key::Tab, {true, false, false, false}), expect(entered),
             step(Verb::Type, {}, fromUtf8(unescaped(f[2], line))), expect(after)}};
}

// Keeps a row of its kind's list, and as its steps.
template <class Row> void keep(Table &table, std::vector<Row> &rows, Row row) {
    // The steps are built first because the next line moves the row away. A new type of row needs
    // its own caseOf overload declared above.
    table.cases.push_back(caseOf(row));
    rows.push_back(std::move(row));
}

// The number of fields of each kind of row, its name first.
struct Kind {
    std::string_view name;
    std::size_t fields;
};
// The counts include the kind's name, so a look row of focus, chord and yes or no has 4. readRow
// uses the fields by number without further checks, so a count must stay above the highest index
// its kind reads.
constexpr Kind kinds[] = {{"press", 7},  {"key", 5},   {"touchkey", 5}, {"type", 6},
                          {"paste", 5},  {"copy", 5},  {"start", 7},    {"click", 5},
                          {"tap", 5},    {"look", 4},  {"close", 5},    {"fieldcopy", 6},
                          {"region", 7}, {"retype", 5}};

// splitTabs gives at least one field, so f[0] exists for every row that gets here.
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
        keep(table, table.presses, press(f, line));
    } else if (kind == "key" || kind == "touchkey") {
        KeyStroke stroke = keyStroke(f, line);
        // Only now are the two names checked, since keyStroke copies them unread; caseOf relies on
        // both being tab stops.
        stroke.focus = tabStop(stroke.focus, line);
        stroke.focusAfter = tabStop(stroke.focusAfter, line);
        stroke.pointer = kind == "touchkey" ? Pointer::Coarse : Pointer::Fine;
        keep(table, table.keys, stroke);
    } else if (kind == "type") {
        keep(table, table.typing,
             {line, tabStop(f[1], line), text16(2), text16(3), text16(4), yesNo(f[5], line)});
    } else if (kind == "paste") {
        keep(table, table.pastes, {line, tabStop(f[1], line), text16(2), text16(3), text16(4)});
    } else if (kind == "copy") {
        // Checked on its own because the comparison below would quietly take a misspelt word for
        // greyed.
        if (f[3] != "enabled" && f[3] != "greyed")
            fail(line, "enabled or greyed, not " + f[3]);
        keep(table, table.copies,
             {line, unlessDash(f[1], "-", line), unlessDash(f[2], "-", line), f[3] == "enabled",
              unlessDash(f[4], "-", line)});
    } else if (kind == "start") {
        keep(table, table.starts,
             {line, tabStop(f[1], line), text16(2), text16(3), text16(4), text16(5),
              yesNo(f[6], line)});
    } else if (kind == "click" || kind == "tap") {
        keep(table, table.clicks,
             {line, tabStop(f[1], line), tabStop(f[2], line), tabStop(f[3], line), text16(4),
              kind == "tap" ? Pointer::Coarse : Pointer::Fine});
    } else if (kind == "look") {
        // A look row has no focus afterwards and no pressed field, so its own focus and "no" fill
        // those places. Only the key and the modifiers are used from the result.
        const KeyStroke stroke = keyStroke({f[0], f[1], f[2], f[1], "no"}, line);
        keep(table, table.looks,
             {line, tabStop(f[1], line), f[2], stroke.key, stroke.modifiers, yesNo(f[3], line)});
    } else if (kind == "close") {
        const Box box = boxNamed(f[3], line);
        keep(table, table.closings, {line, text16(1), text16(2), box, closeWayNamed(f[4], line)});
    } else if (kind == "fieldcopy") {
        FieldCopy row{
            line, tabStop(f[1], line), text16(2), count(f[3], line), count(f[4], line), text16(5)};
        // The ends count UTF-16 code units and `to` may equal the length: in a text of two, 0 to 2
        // is accepted and 1 to 3 is not.
        if (row.from > row.to || row.to > row.text.size())
            fail(line, "a selection outside the text");
        keep(table, table.fieldCopies, row);
    } else if (kind == "retype") {
        // Goes past keep, so the table holds this row as steps but in no list of its kind.
        table.cases.push_back(retyped(f, line));
    } else {
        // Only region is left, as the names were checked against `kinds` above. A kind added there
        // without a branch of its own would be read here as a region row.
        keep(table, table.regionalChanges,
             {line, text16(1), text16(2), text16(3), text16(4), text16(5), text16(6)});
    }
}

} // namespace

// These spellings are also what a close row must write, through closeWayNamed, so changing one
// means changing the table.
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

// The JSON writer puts these names out as each step's verb, so whatever reads that JSON depends on
// the spelling.
std::string_view verbName(Step::Verb verb) {
    switch (verb) {
    case Verb::NewWindow:
        return "newWindow";
    case Verb::Separator:
        return "separator";
    case Verb::SetFields:
        return "setFields";
    case Verb::SetText:
        return "setText";
    case Verb::SetLabel5:
        return "setLabel5";
    case Verb::Focus:
        return "focus";
    case Verb::Select:
        return "select";
    case Verb::Clipboard:
        return "clipboard";
    case Verb::HideHint:
        return "hideHint";
    case Verb::Forget:
        return "forget";
    case Verb::Press:
        return "press";
    case Verb::Click:
        return "click";
    case Verb::Tap:
        return "tap";
    case Verb::Type:
        return "type";
    case Verb::Paste:
        return "paste";
    case Verb::CopyByMenu:
        return "copyByMenu";
    case Verb::Expect:
        return "expect";
    }
    return "";
}

std::string where(int line) {
    return "behaviour.tsv:" + std::to_string(line);
}

// Blank lines and lines that begin with # are skipped but still counted, so the numbers in
// messages are those of the file. The first malformed row throws, and no part of the table is
// returned.
Table parse(std::string_view text) {
    Table table;
    int line = 0;
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        std::string_view row = text.substr(0, end);
        // A last line without a newline takes all that is left, which empties `text` and ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (row.empty() || row.front() == '#')
            continue;
        readRow(table, splitTabs(row), line);
    }
    return table;
}

const Table &table() {
    // Parsed on the first call and kept until the program ends, so references into it stay valid.
    // If parsing throws, nothing is kept and the next call parses again.
    static const Table read = parse(std::string_view(
        reinterpret_cast<const char *>(behaviourTableText), behaviourTableTextSize));
    return read;
}

std::string narrow(std::u16string_view text) {
    return toUtf8(text);
}

} // namespace vessmar::behaviour
