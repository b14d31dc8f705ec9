// The rules of the window's behaviour on the edges that the behaviour table does not
// reach: modifiers the table leaves out, the focus targets, control characters and the
// names the page's data uses.
#include "form/answerlabel.h"
#include "form/keys.h"
#include "form/typing.h"
#include "form/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vessmar;

TEST(KeyAction, theCommandKeyCopiesLikeCtrlAndModifiedArrowsAreLeftAlone) {
    const Modifiers none{}, shift{true}, ctrl{false, true}, alt{false, false, true},
        meta{false, false, false, true};
    struct Case {
        const char *component;
        Key key;
        Modifiers held;
        KeyAction action;
    };
    const Case cases[] = {
        {"Button1", Key::C, ctrl, KeyAction::CopyAnswer},
        {"Button1", Key::C, meta, KeyAction::CopyAnswer},      // Command+C on a Mac keyboard
        {"Button1", Key::C, {true, true}, KeyAction::Default}, // Ctrl+Shift+C is not copy
        {"Button1", Key::C, none, KeyAction::Default},
        {"Edit1", Key::C, ctrl, KeyAction::Default},      // a field copies its own selection
        {"Button1", Key::Space, alt, KeyAction::Default}, // the window menu on Windows
        {"Button1", Key::Space, meta, KeyAction::Nothing},
        {"Button1", Key::Enter, meta, KeyAction::Nothing},
        {"Button1", Key::Right, shift, KeyAction::FocusNext},
        {"Button1", Key::Right, ctrl, KeyAction::Default},
        {"Edit2", Key::Tab, ctrl, KeyAction::Default},
        {"Edit1", Key::Escape, alt, KeyAction::Nothing},
        {"Button1", Key::Other, none, KeyAction::Default},
        {"Label5", Key::Enter, none, KeyAction::Nothing}, // no tab stop: only the "any" rules
    };
    for (const Case &c : cases)
        EXPECT_EQ(keyAction(c.component, c.key, c.held), c.action)
            << c.component << " " << keyName(c.key) << ": "
            << actionName(keyAction(c.component, c.key, c.held));
}

// A front end's actions, recorded.
struct RecordingTarget : KeyTarget {
    std::string done;
    void press() override { done += "press;"; }
    void focus(std::string_view component) override {
        done += "focus " + std::string(component) + ";";
    }
    void copyAnswer() override { done += "copy;"; }
};

TEST(HandleKey, carriesTheActionOutAndLeavesTheOwnHandlingItsKeys) {
    struct Case {
        const char *component;
        Key key;
        Modifiers held;
        bool taken;
        const char *done;
    };
    const Case cases[] = {
        {"Button1", Key::Enter, {}, true, "press;"},
        {"Button1", Key::Space, {}, false, ""},           // the button's own press, on key up
        {"Button1", Key::Space, {false, true}, true, ""}, // Ctrl+Space: taken, no press
        {"Button1", Key::Left, {}, true, "focus Edit2;"},
        {"Edit2", Key::Tab, {true}, true, "focus Edit1;"},
        {"Button1", Key::C, {false, true}, true, "copy;"},
        {"Edit1", Key::Enter, {}, true, ""},
        {"Edit1", Key::Left, {}, false, ""}, // the caret's
        {"Edit1", Key::Other, {}, false, ""},
    };
    for (const Case &c : cases) {
        RecordingTarget target;
        EXPECT_EQ(handleKey(c.component, c.key, c.held, target), c.taken)
            << c.component << " " << keyName(c.key);
        EXPECT_EQ(target.done, c.done) << c.component << " " << keyName(c.key);
    }
}

TEST(KeyAction, aCoarsePointerChangesEnterInTheFieldsAloneAndOnlyWithoutModifiers) {
    // Every named key with each single modifier or none, on every tab stop: the coarse
    // pointer's action differs from the fine one's exactly for a plain Enter in a field.
    const Modifiers sets[] = {
        {}, {true}, {false, true}, {false, false, true}, {false, false, false, true}};
    for (const ComponentRow *stop : tabStops())
        for (const Key key : namedKeys)
            for (const Modifiers &held : sets) {
                const bool plainEnterInField =
                    key == Key::Enter && held == Modifiers{} && stop->kind == ComponentKind::Edit;
                EXPECT_EQ(keyAction(stop->name, key, held, Pointer::Coarse) !=
                              keyAction(stop->name, key, held, Pointer::Fine),
                          plainEnterInField)
                    << stop->name << " " << keyName(key);
            }
    EXPECT_EQ(keyAction("Edit1", Key::Enter, {}, Pointer::Coarse), KeyAction::FocusNext);
    EXPECT_EQ(keyAction("Edit2", Key::Enter, {}, Pointer::Coarse), KeyAction::Press);
}

TEST(HandleKey, carriesTheCoarsePointersEnterOut) {
    RecordingTarget target;
    EXPECT_TRUE(handleKey("Edit1", Key::Enter, {}, target, Pointer::Coarse));
    EXPECT_TRUE(handleKey("Edit2", Key::Enter, {}, target, Pointer::Coarse));
    EXPECT_TRUE(handleKey("Edit2", Key::Enter, {}, target)); // the desktop's: nothing
    EXPECT_EQ(target.done, "focus Edit2;press;");
}

TEST(EnterKeyHint, namesWhatTheActionKeyDoesInEachField) {
    EXPECT_EQ(enterKeyHint("Edit1"), "next");
    EXPECT_EQ(enterKeyHint("Edit2"), "go");
    EXPECT_EQ(enterKeyHint("Label5"), ""); // no rule of the window's: the keyboard's own
}

TEST(FocusTarget, cyclesThroughTheTabStopsAndIsEmptyForEverythingElse) {
    EXPECT_EQ(focusTarget("Edit1", KeyAction::FocusNext), "Edit2");
    EXPECT_EQ(focusTarget("Button1", KeyAction::FocusNext), "Edit1");
    EXPECT_EQ(focusTarget("Edit1", KeyAction::FocusPrevious), "Button1");
    EXPECT_EQ(focusTarget("Edit1", KeyAction::Press), "");
    EXPECT_EQ(focusTarget("Label1", KeyAction::FocusNext), "");
}

TEST(RefusesTyped, takesDigitsAndEditingKeysAndRefusesAWholeTextForOneCharacter) {
    for (std::u16string_view taken :
         {u"", u"0", u"9", u"0123456789", u"\b", u"\x01", u"\x7F", u"\r"})
        EXPECT_FALSE(refusesTyped(taken));
    for (std::u16string_view refused :
         {u" ", u"-", u"+", u"a", u",", u"\u0663", u"\uff13", u"4a", u"\U0001D7D9"})
        EXPECT_TRUE(refusesTyped(refused));
}

TEST(PastedText, isTheFirstLineWithEverythingElseKept) {
    using namespace std::string_view_literals;
    struct Case {
        std::u16string_view pasted, taken;
    };
    const Case cases[] = {
        {u"12\n3", u"12"},
        {u"12\r\n3", u"12"},
        {u"12\r3", u"12"},  // a lone CR (an old Mac's line end) ends a line too
        {u"35\r\n", u"35"}, // a copied spreadsheet cell
        {u"\n35", u""},     // an empty first line: nothing is taken
        {u"12\0"
         u"3"sv,
         u"12"}, // the text ends at a NUL
        {u"1\n2\0"
         u"3"sv,
         u"1"},           // whichever comes first
        {u"\t7", u"\t7"}, // a tab stays, as a blank does: not filtered
        {u" -x1F ab\t", u" -x1F ab\t"},
        {u"\x0B\x0C\u2028\u2029\x85", u"\x0B\x0C\u2028\u2029\x85"}, // no line breaks of ours
        {u"", u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toUtf8(pastedText(c.pasted)), toUtf8(c.taken)) << toUtf8(c.pasted);
}

TEST(LetterKey, isTheLayoutsLatinLetterElseTheUsPlace) {
    struct Case {
        char32_t written, usPlace;
        Key key;
    };
    const Case cases[] = {
        {U'c', U'c', Key::C},      // QWERTY, AZERTY, QWERTZ
        {U'C', U'c', Key::C},      // with Shift
        {U'c', U'i', Key::C},      // Dvorak: C where QWERTY has I
        {U'j', U'c', Key::Other},  // Dvorak: J where QWERTY has C
        {U'\u0441', U'c', Key::C}, // Russian: the Cyrillic es at C's place
        {U'\u0421', U'c', Key::C}, // its capital
        {U'\u03C8', U'c', Key::C}, // Greek: psi at C's place
        {U'\u0441', U'x', Key::Other},
        {U'\u00E7', U'c', Key::C},  // Option+C on a Mac writes c-cedilla
        {U'\u00E7', 0, Key::Other}, // a key that writes it by itself (French AZERTY's 9)
        {0, U'c', Key::C},          // the layout writes nothing: the place decides
        {U';', 0, Key::Other},      // no letter key at all
    };
    for (const Case &c : cases)
        EXPECT_EQ(letterKey(c.written, c.usPlace), c.key)
            << static_cast<unsigned>(c.written) << " at " << static_cast<unsigned>(c.usPlace);
}

TEST(ShowsDefaultLook, exactlyWhileTheButtonHasTheFocus) {
    EXPECT_TRUE(showsDefaultLook("Button1"));
    for (const std::string_view other : {"Edit1", "Edit2", "Label5", ""})
        EXPECT_FALSE(showsDefaultLook(other)) << other;
}

TEST(AnswerLabel, copiesAndAnnouncesTheCaptionExactlyAsShown) {
    EXPECT_FALSE(isAnswer(u"vänta!"));
    EXPECT_TRUE(isAnswer(u"vänta")); // not a prefix comparison
    EXPECT_FALSE(answerToCopy(u"vänta!").has_value());
    EXPECT_FALSE(copyCommandEnabled(u"vänta!"));
    EXPECT_EQ(answerToCopy(u"1,37790096779177E-307"), u"1,37790096779177E-307");
    EXPECT_TRUE(copyCommandEnabled(u"1"));
    EXPECT_EQ(answerAnnouncement(u"286"), u"Svar: 286");
    EXPECT_EQ(answerAnnouncement(u""), u"Svar: ");
}

// An answer breaks before its exponent, never inside its digits: where it has none, nowhere.
TEST(AnswerLabel, breaksOnlyBeforeTheExponent) {
    struct Case {
        std::u16string_view answer;
        std::size_t at;
    };
    for (const Case &c :
         {Case{u"1,37790096779177E-307", 16}, Case{u"9.14484184513155E49", 16}, Case{u"1E15", 1},
          Case{u"0,00833333333333333", 19}, Case{u"999999999999999", 15}, Case{u"", 0}})
        EXPECT_EQ(answerBreak(c.answer), c.at) << toUtf8(c.answer);
}

TEST(Names, everyKeyAndActionHasItsOwn) {
    EXPECT_EQ(keyName(Key::Enter), "Enter");
    EXPECT_EQ(keyName(Key::Other), "Other");
    EXPECT_EQ(actionName(KeyAction::FocusPrevious), "FocusPrevious");
    EXPECT_EQ(actionName(KeyAction::Default), "Default");
}

} // namespace
