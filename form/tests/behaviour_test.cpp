// The behaviour table against the rules of form/: every row is what the rules give, so
// that a front end replaying the table through its window replays the rules.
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

#include <stdexcept>

namespace {

using namespace vessmar;
using vessmar::behaviour::narrow;

std::string at(int line) {
    return "behaviour.tsv:" + std::to_string(line);
}

TEST(BehaviourTable, hasRowsOfEveryKind) {
    const behaviour::Table &table = behaviour::table();
    EXPECT_GE(table.presses.size(), 20u);
    EXPECT_GE(table.keys.size(), 20u);
    EXPECT_FALSE(table.typing.empty());
    EXPECT_FALSE(table.pastes.empty());
    EXPECT_FALSE(table.copies.empty());
}

TEST(BehaviourTable, pressesAreWhatThePressGives) {
    std::u16string label5 = u"vänta!";
    for (const behaviour::Press &row : behaviour::table().presses) {
        SCOPED_TRACE(at(row.line));
        const PressOutcome outcome = press(row.n, row.k, regionalFormat(row.separator));
        if (outcome.kind == PressOutcome::Kind::Answer)
            label5 = outcome.label5;
        const std::u16string orderBox =
            outcome.kind == PressOutcome::Kind::OrderBox ? outcome.boxText : u"";
        const std::u16string errorBox =
            outcome.kind == PressOutcome::Kind::ErrorBox ? outcome.boxText : u"";

        EXPECT_EQ(narrow(label5), narrow(row.label5.value_or(label5)));
        EXPECT_EQ(narrow(orderBox),
                  narrow(row.box == behaviour::Press::Box::Order ? row.boxText : u""));
        EXPECT_EQ(narrow(errorBox),
                  narrow(row.box == behaviour::Press::Box::Error ? row.boxText : u""));
        EXPECT_EQ(outcome.kind == PressOutcome::Kind::Answer, row.announced.has_value());
        if (row.announced) {
            EXPECT_EQ(narrow(outcome.announcement), narrow(*row.announced));
        }
    }
}

TEST(BehaviourTable, keysAreWhatTheKeyRulesGive) {
    for (const behaviour::KeyStroke &row : behaviour::table().keys) {
        SCOPED_TRACE(at(row.line) + " " + row.chord + " on " + row.focus);
        const KeyAction action = keyAction(row.focus, row.key, row.modifiers);
        EXPECT_EQ(action == KeyAction::Press, row.pressed) << actionName(action);
        const std::string_view target = focusTarget(row.focus, action);
        EXPECT_EQ(target.empty() ? std::string_view(row.focus) : target, row.focusAfter)
            << actionName(action);
    }
}

TEST(BehaviourTable, typingIsWhatTheFilterTakes) {
    for (const behaviour::Typing &row : behaviour::table().typing) {
        SCOPED_TRACE(at(row.line));
        std::u16string text = row.before;
        bool hint = false;
        for (const char16_t typed : row.typed) {
            const std::u16string_view one(&typed, 1);
            if (refusesTyped(one))
                hint = true;
            else
                text += typed;
        }
        EXPECT_EQ(narrow(text), narrow(row.after));
        EXPECT_EQ(hint, row.hint);
    }
    for (const behaviour::Paste &row : behaviour::table().pastes)
        EXPECT_EQ(narrow(pastedText(row.pasted)), narrow(row.after))
            << at(row.line) << ": a paste takes the first line";
}

TEST(BehaviourTable, copyingIsWhatTheAnswerLabelRulesGive) {
    std::u16string label5 = u"vänta!";
    for (const behaviour::Copy &row : behaviour::table().copies) {
        SCOPED_TRACE(at(row.line));
        if (!row.n) {
            label5 = u"vänta!";
        } else {
            const PressOutcome outcome = press(*row.n, *row.k, {u','});
            if (outcome.kind == PressOutcome::Kind::Answer)
                label5 = outcome.label5;
        }
        EXPECT_EQ(copyCommandEnabled(label5), row.offered);
        const auto copied = answerToCopy(label5);
        EXPECT_EQ(copied.has_value(), row.copied.has_value());
        if (copied && row.copied) {
            EXPECT_EQ(narrow(*copied), narrow(*row.copied));
        }
    }
}

TEST(BehaviourTableFormat, readsEscapesAndRefusesMalformedRows) {
    const behaviour::Table table =
        behaviour::parse("# a comment\n"
                         "\n"
                         "type\tEdit1\t\\e\ta\\tb\\\\c\\nd\\r\\0e\t\\e\tyes\n"
                         "key\tButton1\tCtrl+Alt+Shift+C\tButton1\tno\n");
    ASSERT_EQ(table.typing.size(), 1u);
    EXPECT_EQ(table.typing[0].line, 3);
    EXPECT_EQ(table.typing[0].before, u"");
    EXPECT_EQ(table.typing[0].typed, (std::u16string{u"a\tb\\c\nd\r"} + u'\0' + u"e"));
    ASSERT_EQ(table.keys.size(), 1u);
    EXPECT_EQ(table.keys[0].key, Key::C);
    EXPECT_EQ(table.keys[0].modifiers, (Modifiers{true, true, true, false}));

    for (const char *malformed : {
             "press\t,\t1\t1\n",                      // too few fields
             "key\tButton1\tHyper+C\tButton1\tno\n",  // no such modifier
             "key\tButton1\tF1\tButton1\tno\n",       // no such key
             "key\tButton1\tEnter\tButton1\tmaybe\n", // yes or no
             "press\t,\t1\t1\t1\tinfo:x\t-\n",        // no such box
             "type\tEdit1\t\\q\t1\t1\tno\n",          // no such escape
             "copy\t-\t-\tmaybe\t-\n",                // enabled or greyed
             "hover\tLabel5\n",                       // no such kind of row
         })
        EXPECT_THROW(behaviour::parse(malformed), std::runtime_error) << malformed;
}

} // namespace
