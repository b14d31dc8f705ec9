// The behaviour table against the rules of form/: every row is what the rules give, so
// that a front end replaying the table through its window replays the rules. Each row is
// a case of its own, named by its line.
#include "calc/errors.h"
#include "calc/formatsettings.h"
#include "form/answerlabel.h"
#include "form/keys.h"
#include "form/press.h"
#include "form/tests/behaviourtable.h"
#include "form/texts.h"
#include "form/typing.h"
#include "form/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

using namespace vessmar;
using vessmar::behaviour::narrow;
using vessmar::behaviour::where;

// A row's case name: its line.
struct ByLine {
    // Works for a row type that has a `line`. GoogleTest needs names that are unique within a
    // suite, which holds as long as a line gives at most one row of a type.
    template <class Row> std::string operator()(const testing::TestParamInfo<Row> &info) const {
        return "line" + std::to_string(info.param.line);
    }
};

// Where the focus is after `key` with `held` on `focus`, by the key rules for `pointer`.
std::string focusAfter(const std::string &focus, Key key, Modifiers held,
                       Pointer pointer = Pointer::Fine) {
    const KeyAction action = keyAction(focus, key, held, pointer);
    if (action == KeyAction::Press)
        return "Button1"; // a press by a key is a click's: the button then has the focus
    // An empty target means that the action moves no focus, so the key leaves it where it was.
    const std::string_view target = focusTarget(focus, action);
    return target.empty() ? focus : std::string(target);
}

// The settings are built anew from `separator` for each press, so presses with different
// separators do not affect each other.
PressOutcome pressed(std::u16string_view n, std::u16string_view k, std::u16string_view separator) {
    return press(n, k, regionalFormat(separator));
}

// Every row becomes steps that end in what is seen, each expectation comparing something:
// a row whose replay compared nothing would pass in every front end.
TEST(BehaviourTable, everyRowIsStepsEndingInWhatIsSeen) {
    int rows = 0;
    for (const behaviour::Case &row : behaviour::table().cases) {
        ++rows;
        // An assertion that ends the test, because back() on the next line is undefined for an
        // empty list.
        ASSERT_FALSE(row.steps.empty()) << behaviour::where(row.line);
        // Steps after the last expectation would be carried out with nobody looking at their
        // effect, so the last step has to be one.
        EXPECT_EQ(row.steps.back().verb, behaviour::Step::Verb::Expect)
            << behaviour::where(row.line);
        for (const behaviour::Step &step : row.steps) {
            const behaviour::Expected &e = step.expected;
            if (step.verb != behaviour::Step::Verb::Expect)
                continue;
            EXPECT_TRUE(e.focus || e.selection || e.n || e.k || e.label5 || e.label5Unchanged ||
                        e.box || e.announced || e.clipboard || e.defaultLook || e.hint || e.menu ||
                        e.windowOpen || e.takesInput)
                << behaviour::where(row.line);
        }
    }
    // The loop passes trivially over an empty table; the lower bound makes a table that was lost
    // or cut short fail.
    EXPECT_GE(rows, 100);
}

// A kind without rows would leave its parameterized suite below without cases, and its rule
// unchecked. The counts and searches here turn that into a failure that points at the kind.
TEST(BehaviourTable, hasRowsOfEveryKind) {
    const behaviour::Table &table = behaviour::table();
    EXPECT_GE(table.presses.size(), 20u);
    EXPECT_GE(table.keys.size(), 20u);
    EXPECT_FALSE(table.typing.empty());
    EXPECT_FALSE(table.pastes.empty());
    EXPECT_FALSE(table.copies.empty());
    EXPECT_FALSE(table.starts.empty());
    EXPECT_FALSE(table.clicks.empty());
    EXPECT_FALSE(table.looks.empty());
    EXPECT_FALSE(table.fieldCopies.empty());
    EXPECT_FALSE(table.regionalChanges.empty());
    // Keys and clicks with a mouse and on a touch screen.
    for (const Pointer pointer : pointers) {
        EXPECT_TRUE(std::any_of(table.keys.begin(), table.keys.end(), [&](const auto &row) {
            return row.pointer == pointer;
        })) << pointerName(pointer);
        EXPECT_TRUE(std::any_of(table.clicks.begin(), table.clicks.end(), [&](const auto &row) {
            return row.pointer == pointer;
        })) << pointerName(pointer);
    }
    // Every box closed every way.
    for (const behaviour::Box box : {behaviour::Box::Order, behaviour::Box::Error})
        for (const behaviour::CloseWay way : behaviour::closeWays)
            EXPECT_TRUE(std::any_of(
                table.closings.begin(), table.closings.end(),
                [&](const behaviour::Closing &row) { return row.box == box && row.way == way; }))
                << behaviour::closeWayName(way);
}

// Compares a press with its row in both directions: what the row names must appear, and what it
// leaves out must not. A press of 7 and 8, for example, needs a row without label5 and
// announcement, with the order box's text.
class PressRow : public testing::TestWithParam<behaviour::Press> {};
TEST_P(PressRow, isWhatThePressGives) {
    const behaviour::Press &row = GetParam();
    const PressOutcome outcome = pressed(row.n, row.k, row.separator);
    const bool answer = outcome.kind == PressOutcome::Kind::Answer;
    EXPECT_EQ(answer, row.label5.has_value());
    // Whether both are present was compared above; this condition only keeps the dereference valid
    // when they differ.
    if (answer && row.label5) {
        EXPECT_EQ(narrow(outcome.label5), narrow(*row.label5));
    }
    // The text is split by kind of box, with an empty string for the box that did not open. The
    // right text in the wrong kind of box therefore fails, as does a box that the row does not
    // expect.
    const std::u16string orderBox =
        outcome.kind == PressOutcome::Kind::OrderBox ? outcome.boxText : u"";
    const std::u16string errorBox =
        outcome.kind == PressOutcome::Kind::ErrorBox ? outcome.boxText : u"";
    EXPECT_EQ(narrow(orderBox), narrow(row.box == behaviour::Box::Order ? row.boxText : u""));
    EXPECT_EQ(narrow(errorBox), narrow(row.box == behaviour::Box::Error ? row.boxText : u""));
    EXPECT_EQ(answer, row.announced.has_value());
    if (row.announced) {
        EXPECT_EQ(narrow(outcome.announcement), narrow(*row.announced));
    }
}
// The table is read while GoogleTest registers the cases, before the first test body runs. A case
// is then called Table/PressRow.isWhatThePressGives/line12, where 12 is the row's line in the
// table.
INSTANTIATE_TEST_SUITE_P(Table, PressRow, testing::ValuesIn(behaviour::table().presses), ByLine());

class KeyRow : public testing::TestWithParam<behaviour::KeyStroke> {};
TEST_P(KeyRow, isWhatTheKeyRulesGive) {
    const behaviour::KeyStroke &row = GetParam();
    const KeyAction action = keyAction(row.focus, row.key, row.modifiers, row.pointer);
    // The press is compared apart from the focus: with the focus already on Button1, a press and a
    // key that moves nothing both end there, and the focus alone could not tell them apart.
    EXPECT_EQ(action == KeyAction::Press, row.pressed) << actionName(action);
    EXPECT_EQ(focusAfter(row.focus, row.key, row.modifiers, row.pointer), row.focusAfter)
        << actionName(action);
}
INSTANTIATE_TEST_SUITE_P(Table, KeyRow, testing::ValuesIn(behaviour::table().keys), ByLine());

// Feeds the typed text to the filter one code unit at a time, adding what is taken to the end of
// `before`. One refusal sets the hint for the whole row, even if later characters are taken: were
// "a" refused, typing "1a2" into an empty field would give "12" with the hint.
class TypingRow : public testing::TestWithParam<behaviour::Typing> {};
TEST_P(TypingRow, isWhatTheFilterTakes) {
    const behaviour::Typing &row = GetParam();
    std::u16string text = row.before;
    bool hint = false;
    for (const char16_t typed : row.typed) {
        // The view holds a single UTF-16 code unit, so a character that needs a surrogate pair
        // would reach the filter as two separate halves.
        const std::u16string_view one(&typed, 1);
        if (refusesTyped(one))
            hint = true;
        else
            text += typed;
    }
    EXPECT_EQ(narrow(text), narrow(row.after));
    EXPECT_EQ(hint, row.hint);
}
INSTANTIATE_TEST_SUITE_P(Table, TypingRow, testing::ValuesIn(behaviour::table().typing), ByLine());

class PasteRow : public testing::TestWithParam<behaviour::Paste> {};
TEST_P(PasteRow, isWhatThePasteRuleTakes) {
    const behaviour::Paste &row = GetParam();
    // The rule gets the pasted text alone, so `after` is compared with what becomes of that text,
    // whatever the field held before.
    EXPECT_EQ(narrow(pastedText(row.pasted)), narrow(row.after));
}
INSTANTIATE_TEST_SUITE_P(Table, PasteRow, testing::ValuesIn(behaviour::table().pastes), ByLine());

class CopyRow : public testing::TestWithParam<behaviour::Copy> {};
TEST_P(CopyRow, isWhatTheAnswerLabelRulesGive) {
    // Label5 as the copy rows up to this one leave it: a new window, then presses.
    std::u16string label5 = u"vänta!";
    // Copy rows build on one another, but each is a test case of its own that may run alone or in
    // another order. Each case therefore replays the rows from the start of the table instead of
    // keeping the caption between cases.
    for (const behaviour::Copy &row : behaviour::table().copies) {
        // A row without n stands for a new window and puts the caption back to its starting text.
        // A row with n must have k too, as k is read below without a check.
        if (!row.n) {
            label5 = u"vänta!";
        } else {
            const PressOutcome outcome = pressed(*row.n, *row.k, u",");
            // Other outcomes leave the caption alone, so an earlier answer can still be copied:
            // after 13 and 3 give 286, a press of 7 and 8 opens the order box and label5 stays
            // 286.
            if (outcome.kind == PressOutcome::Kind::Answer)
                label5 = outcome.label5;
        }
        // Tested after the row has been applied, so the case's own press counts; leaving the loop
        // earlier would compare the state of the row before.
        if (row.line == GetParam().line)
            break;
    }
    const behaviour::Copy &row = GetParam();
    EXPECT_EQ(copyCommandEnabled(label5), row.offered);
    const auto copied = answerToCopy(label5);
    EXPECT_EQ(copied.has_value(), row.copied.has_value());
    if (copied && row.copied) {
        EXPECT_EQ(narrow(*copied), narrow(*row.copied));
    }
}
INSTANTIATE_TEST_SUITE_P(Table, CopyRow, testing::ValuesIn(behaviour::table().copies), ByLine());

class StartRow : public testing::TestWithParam<behaviour::Start> {};
TEST_P(StartRow, isTheLayoutsStart) {
    const behaviour::Start &row = GetParam();
    EXPECT_EQ(row.focus, startFocus());
    // `name` must be a component of the layout, since findComponent gives nullptr for another name
    // and the result is read at once. The layout's UTF-8 becomes UTF-16 here, the form in which
    // the rows hold their texts.
    auto text = [](std::string_view name) { return fromUtf8(findComponent(name)->text); };
    // Entered as by the keyboard: the whole text selected.
    EXPECT_EQ(narrow(row.selected), narrow(text(row.focus)));
    EXPECT_EQ(narrow(row.n), narrow(text("Edit1")));
    EXPECT_EQ(narrow(row.k), narrow(text("Edit2")));
    EXPECT_EQ(narrow(row.label5), narrow(text("Label5")));
    // The default look goes with the focus, so a window that starts in a field must start without
    // it.
    EXPECT_EQ(row.defaultLook, row.focus == "Button1");
}
INSTANTIATE_TEST_SUITE_P(Table, StartRow, testing::ValuesIn(behaviour::table().starts), ByLine());

class ClickRow : public testing::TestWithParam<behaviour::Click> {};
TEST_P(ClickRow, focusesTheFieldAndSelectsAsThePointerDoes) {
    // A field entered by a click has its whole text selected only where the pointer is
    // coarse (clickSelectsText); a click into the focused field selects nothing of ours.
    const behaviour::Click &row = GetParam();
    // A click moves the focus to the component it hits, whichever pointer made it and wherever the
    // focus was; the pointer matters only for the selection.
    EXPECT_EQ(row.focusAfter, row.component);
    const bool entered = row.focus != row.component;
    // These rows are compared with 13 in the n field and 3 in the k field, not with the layout's
    // starting texts 35 and 7. A component other than Edit1 counts as the k field.
    const std::u16string whole = row.component == "Edit1" ? u"13" : u"3";
    // A tap on Edit2 while Edit1 has the focus expects "3" selected. The same click with a mouse,
    // or a tap on Edit2 when it already has the focus, expects an empty selection.
    EXPECT_EQ(narrow(row.selected), entered && clickSelectsText(row.pointer) ? narrow(whole) : "");
}
INSTANTIATE_TEST_SUITE_P(Table, ClickRow, testing::ValuesIn(behaviour::table().clicks), ByLine());

class LookRow : public testing::TestWithParam<behaviour::Look> {};
TEST_P(LookRow, isTheDefaultLookExactlyWhileTheButtonIsFocused) {
    const behaviour::Look &row = GetParam();
    // The look is derived from where the key leaves the focus, not from where it was before. No
    // pointer is passed, so focusAfter uses the rules for a fine one.
    EXPECT_EQ(row.defaultLook, showsDefaultLook(focusAfter(row.focus, row.key, row.modifiers)));
}
INSTANTIATE_TEST_SUITE_P(Table, LookRow, testing::ValuesIn(behaviour::table().looks), ByLine());

// Checks only that the row's n and k open the box it names. The way of closing is not used here,
// because the rules called in this test end at the opened box.
class CloseRow : public testing::TestWithParam<behaviour::Closing> {};
TEST_P(CloseRow, opensTheBoxThePressGives) {
    const behaviour::Closing &row = GetParam();
    const PressOutcome outcome = pressed(row.n, row.k, u",");
    EXPECT_EQ(outcome.kind, row.box == behaviour::Box::Order ? PressOutcome::Kind::OrderBox
                                                             : PressOutcome::Kind::ErrorBox);
}
INSTANTIATE_TEST_SUITE_P(Table, CloseRow, testing::ValuesIn(behaviour::table().closings), ByLine());

class FieldCopyRow : public testing::TestWithParam<behaviour::FieldCopy> {};
TEST_P(FieldCopyRow, copiesTheSelectionNotTheAnswer) {
    // Ctrl+C is the field's own there: no key rule takes it from the field.
    const behaviour::FieldCopy &row = GetParam();
    EXPECT_EQ(keyAction(row.field, Key::C, {false, true, false, false}), KeyAction::Default);
    // `from` is the first selected code unit and `to` the one after the last, so the length is
    // their difference: 1 to 3 in "1234" copies "23".
    EXPECT_EQ(narrow(row.copied), narrow(row.text.substr(row.from, row.to - row.from)));
}
INSTANTIATE_TEST_SUITE_P(Table, FieldCopyRow, testing::ValuesIn(behaviour::table().fieldCopies),
                         ByLine());

// Presses twice with the same fields and changes only the separator, so a difference between
// `before` and `after` can come from nothing else. For an outcome without an answer label5 is
// empty, and the row would have to say so.
class RegionRow : public testing::TestWithParam<behaviour::RegionalChange> {};
TEST_P(RegionRow, answersWithTheSeparatorOfTheMomentOfThePress) {
    const behaviour::RegionalChange &row = GetParam();
    EXPECT_EQ(narrow(pressed(row.n, row.k, row.from).label5), narrow(row.before));
    EXPECT_EQ(narrow(pressed(row.n, row.k, row.to).label5), narrow(row.after));
}
INSTANTIATE_TEST_SUITE_P(Table, RegionRow, testing::ValuesIn(behaviour::table().regionalChanges),
                         ByLine());

TEST(BehaviourTableFormat, readsEscapesAndRefusesMalformedRows) {
    const behaviour::Table table =
        behaviour::parse("# a comment\n"
                         "\n"
                         "type\tEdit1\t\\e\ta\\tb\\\\c\\nd\\r\\0e\t\\e\tyes\n"
                         "key\tButton1\tCtrl+Alt+Shift+C\tButton1\tno\n"
                         "touchkey\tEdit2\tEnter\tButton1\tyes\n"
                         "tap\tEdit1\tEdit2\tEdit2\t3\n"
                         "close\t7\t8\torder\tAlt+F4\n"
                         "fieldcopy\tEdit1\t1234\t1\t3\t23\n");
    // The sizes are asserted before the elements are indexed, so a row that was not read ends the
    // test instead of reading past the end.
    ASSERT_EQ(table.typing.size(), 1u);
    EXPECT_EQ(table.typing[0].line, 3);
    EXPECT_EQ(table.typing[0].before, u"");
    // Joined from pieces because a string built from a literal stops at its first NUL, which would
    // drop the NUL and the final e from the expected text.
    EXPECT_EQ(table.typing[0].typed, (std::u16string{u"a\tb\\c\nd\r"} + u'\0' + u"e"));
    // Rows of key and touchkey go into the same list in the order they are read, and the pointer
    // tells them apart.
    ASSERT_EQ(table.keys.size(), 2u);
    EXPECT_EQ(table.keys[0].key, Key::C);
    // The three modifiers named in the row set the first three flags; the fourth stays false
    // because the row does not name it.
    EXPECT_EQ(table.keys[0].modifiers, (Modifiers{true, true, true, false}));
    EXPECT_EQ(table.keys[0].pointer, Pointer::Fine);
    EXPECT_EQ(table.keys[1].pointer, Pointer::Coarse);
    ASSERT_EQ(table.clicks.size(), 1u);
    EXPECT_EQ(table.clicks[0].pointer, Pointer::Coarse);
    ASSERT_EQ(table.closings.size(), 1u);
    EXPECT_EQ(table.closings[0].way, behaviour::CloseWay::AltF4);
    ASSERT_EQ(table.fieldCopies.size(), 1u);
    EXPECT_EQ(table.fieldCopies[0].to, 3u);

    struct Malformed {
        const char *row;
        const char *message;
    };
    // The first entry names its type because the element type of the list is deduced from it; the
    // entries in plain braces are then converted to that type.
    for (const Malformed &malformed : {
             // The kind at the start of a row counts as a field: press, the separator, n and k
             // make 4.
             Malformed{"press\t,\t1\t1\n", "a row of press with 4 fields, not 7"},
             {"key\tButton1\tHyper+C\tButton1\tno\n", "no modifier Hyper"},
             {"key\tButton1\tF1\tButton1\tno\n", "no key F1"},
             {"key\tButton1\tEnter\tButton1\tmaybe\n", "yes or no, not maybe"},
             {"key\tLabel5\tEnter\tButton1\tno\n", "no tab stop Label5"},
             {"tap\tEdit1\tLabel5\tEdit1\t\\e\n", "no tab stop Label5"},
             {"touchkey\tEdit1\tEnter\tEdit2\n", "a row of touchkey with 4 fields, not 5"},
             {"press\t,\t1\t1\t1\tinfo:x\t-\n", "no box info"},
             {"type\tEdit1\t\\q\t1\t1\tno\n", "unknown escape in \\q"},
             {"copy\t-\t-\tmaybe\t-\n", "enabled or greyed, not maybe"},
             {"close\t7\t8\torder\tAlt+F5\n", "no way to close a box called Alt+F5"},
             {"close\t7\t8\tinfo\tOK\n", "no box info"},
             {"fieldcopy\tEdit1\t12\t1\t3\t2\n", "a selection outside the text"},
             {"fieldcopy\tEdit1\t12\t-1\t1\t2\n", "a count of code units, not -1"},
             {"hover\tLabel5\n", "no kind of row called hover"},
         }) {
        try {
            behaviour::parse(std::string("# first\n") + malformed.row);
            // Reached only when parse accepts the row. It records a failure without leaving the
            // loop, so the remaining rows are still tried.
            ADD_FAILURE() << "accepted " << malformed.row;
        } catch (const std::runtime_error &error) {
            // The whole message is compared, so a row refused for another reason than the intended
            // one fails too.
            EXPECT_EQ(std::string(error.what()),
                      std::string("behaviour.tsv:2: ") + malformed.message);
        }
    }
}

} // namespace
