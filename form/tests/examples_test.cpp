// Every worked example in the headers of calc/ and form/, so that none of them can go
// stale: those that are constant expressions are checked by the compiler, the rest at run
// time. Each line names the header whose comment it repeats.
#include "calc/answer.h"
#include "calc/bitcast.h"
#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/floattostr.h"
#include "calc/formatsettings.h"
#include "calc/strtoint.h"
#include "form/answerlabel.h"
#include "form/keys.h"
#include "form/layout.h"
#include "form/placement.h"
#include "form/pointer.h"
#include "form/press.h"
#include "form/scaling.h"
#include "form/texts.h"
#include "form/touchlayout.h"
#include "form/typing.h"
#include "form/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace vessmar;
using namespace std::string_view_literals;

// calc/formatsettings.h
static_assert(decimalSeparatorFor(u",") == u',');
// Two characters are not taken as a separator, not even the first of them: the result falls back
// to the full stop.
static_assert(decimalSeparatorFor(u"٫٫") == u'.');
static_assert(regionalFormat(u",").DecimalSeparator == u',');
// calc/extended.h: the constructor (its value is checked below, through toDouble)
static_assert(Extended(0x8000000000000000, -63).exponent() == -63);
// form/keys.h
static_assert(keyAction("Button1", Key::Enter, {}) == KeyAction::Press);
// Enter in Edit2 does nothing here, but with a coarse pointer the same key presses, as the
// assertion with Pointer::Coarse shows.
static_assert(keyAction("Edit2", Key::Enter, {}) == KeyAction::Nothing);
// Button1 is the last tab stop, so moving on wraps round to the first.
static_assert(focusTarget("Button1", KeyAction::FocusNext) == "Edit1");
static_assert(pressIsTheButtonsOwn(Key::Space));
static_assert(startFocus() == "Edit1");
// U+0441 is the Cyrillic letter that looks like a Latin c; there the second argument decides. A
// Latin first letter wins over the second, so j with c is no C.
static_assert(letterKey(U'c', U'i') == Key::C && letterKey(U'\u0441', U'c') == Key::C);
static_assert(letterKey(U'j', U'c') == Key::Other);
static_assert(showsDefaultLook("Button1") && !showsDefaultLook("Edit2"));
static_assert(keyAction("Edit2", Key::Enter, {}, Pointer::Coarse) == KeyAction::Press);
static_assert(enterKeyHint("Edit1") == "next" && enterKeyHint("Edit2") == "go");
// form/pointer.h
static_assert(pointerName(Pointer::Coarse) == "coarse");
static_assert(clickSelectsText(Pointer::Coarse) && !clickSelectsText(Pointer::Fine));
static_assert(answerMenuOpens(Pointer::Fine) && !answerMenuOpens(Pointer::Coarse));
static_assert(answerSelectsWhole(Pointer::Coarse));
// form/layout.h
static_assert(fieldName(*findComponent("Edit1")) == "n");
static_assert(tabStops()[1]->name == std::string_view("Edit2"));
// form/typing.h
static_assert(!refusesTyped(u"7") && !refusesTyped(u"\b"));
static_assert(refusesTyped(u"-") && refusesTyped(u"4a") && refusesTyped(u"٣"));
// The literal is split so that the 3 is not read as part of the octal escape, and the sv suffix
// keeps the length; without it the text would end at the NUL and the cut would go untested.
static_assert(pastedText(u"12\r\n3") == u"12" && pastedText(u"12\0"
                                                            u"3"sv) == u"12");
static_assert(pastedText(u"\t7") == u"\t7" && pastedText(u"\n35").empty());

TEST(HeaderExamples, calc) {
    EXPECT_EQ(bitCast<std::uint64_t>(1.0), 0x3FF0000000000000u);
    EXPECT_EQ(StrToInt(u"  -$10"), -16);
    EXPECT_THROW(StrToInt(u"1,5"), EConvertError);
    // The value is significand times two to the exponent: 2^63 * 2^-63 = 1.
    EXPECT_EQ(Extended(0x8000000000000000, -63).toDouble(), 1.0);
    EXPECT_EQ(Extended::product(3.0, 0.5), Extended::fromDouble(1.5));
    const Extended third = Extended::quotient(1.0, Extended::fromDouble(3.0));
    EXPECT_EQ(third.significand(), 0xAAAAAAAAAAAAAAABu);
    EXPECT_EQ(third.exponent(), -65);
    // A double drops the low 11 of the 64 bits, a unit of 0x800, so 0x400 is exactly half of one.
    EXPECT_EQ(Extended(0x8000000000000400, -63).toDouble(), 1.0); // a tie: to even
    EXPECT_EQ(factorial(5), 120.0);
    // 171! is about 1.24E309, above the largest double, about 1.80E308.
    EXPECT_THROW(factorial(171), EOverflow);
    EXPECT_EQ(calculate(u"13", u"3", {u','}), (Calculation{Verdict::Answered, u"286"}));
    EXPECT_EQ(calculate(u"7", u"8", {u','}).verdict, Verdict::KAboveN);
    // The digits stand after a decimal point, and the number is the power of ten: 0.375 * 10^0
    // here, 0.1536 * 10^4 below.
    EXPECT_EQ(exactDecimal(Extended::fromDouble(0.375)), (DecimalForm{"375", 0}));
    EXPECT_EQ(exactDecimal(Extended::fromDouble(1536)), (DecimalForm{"1536", 4}));
    EXPECT_EQ(roundTiesToEven({"125", 3}, 2), (DecimalForm{"12", 3}));
    // Sixteen digits become fifteen, and the tie goes up to a final 1, where ties to even would
    // leave a final 0.
    EXPECT_EQ(shownDigits({"1000000000000005", 16}), (DecimalForm{"100000000000001", 16}));
    EXPECT_EQ(layoutGeneral({"15", 21}, u','), u"1,5E20");
}

TEST(HeaderExamples, form) {
    EXPECT_TRUE(isAnswer(u"0,25"));
    EXPECT_FALSE(isAnswer(u"vänta!"));
    // The break comes just before the E, at index 16; a text without an exponent gives its whole
    // length.
    EXPECT_EQ(answerBreak(u"1,18264581564861E17"), 16U);
    EXPECT_EQ(answerBreak(u"286"), 3U);
    EXPECT_EQ(answerToCopy(u"9,14484184513155E49"), u"9,14484184513155E49");
    EXPECT_EQ(answerToCopy(u"vänta!"), std::nullopt);
    EXPECT_FALSE(copyCommandEnabled(u"vänta!"));
    EXPECT_EQ(answerAnnouncement(u"286"), u"Svar: 286");
    EXPECT_EQ(errorBoxText(u"Floating point overflow"), u"Floating point overflow.");
    EXPECT_EQ(errorBoxText(u"Done."), u"Done.");
    EXPECT_EQ(errorBoxText(u"Wait!"), u"Wait!");
    EXPECT_EQ(keyName(Key::Enter), "Enter");
    EXPECT_EQ(actionName(KeyAction::Press), "Press");
    // Centred, with halves dropped: (1280 - 327) / 2 = 476.5 gives 476, and (1024 - 331) / 2 =
    // 346.5 gives 346.
    EXPECT_EQ(windowPosition({0, 0, 1280, 1024}, {327, 331}, {0, 0}), (Point{476, 346}));
    EXPECT_EQ(boxPosition({0, 0, 1280, 1000}, {301, 150}, -1, -1), (Point{489, 425}));
    // Halves round away from zero: 49.5 to 50, and -4.5 to -5 below.
    EXPECT_EQ(scaleValue(33, 144, 96), 50);
    EXPECT_EQ(scaleValue(-3, 144, 96), -5);
    // The edges are scaled, not the height: top 33 gives 50, bottom 54 gives 81, so the height is
    // 31, though 21 alone would give 32.
    EXPECT_EQ(scaleRect({62, 33, 32, 21}, 144, 96), (Rect{93, 50, 48, 31}));
    EXPECT_EQ(scaleSize({319, 303}, 144, 96), (Size{479, 455}));
    EXPECT_EQ(scaleFromDesign(13, 120), 16);
    EXPECT_EQ(scaleFromDesign(Rect{62, 33, 32, 21}, 120), (Rect{78, 41, 40, 27}));
    EXPECT_EQ(scaleFromDesign(Size{319, 303}, 168), (Size{558, 530}));
    const TouchRow &label5 = *findTouchRow("Label5");
    EXPECT_DOUBLE_EQ(touchFontPixels(label5.phone, label5.leastPixels, 16, 390), 35.1);
    // At 390 the size is 9 % of the width; 9 % of 280 would be 25.2, so the least size holds
    // instead.
    EXPECT_DOUBLE_EQ(touchFontPixels(label5.phone, label5.leastPixels, 16, 280), 28);
    EXPECT_EQ(fromUtf8("över"), u"över");
    EXPECT_EQ(toUtf8(u"över"), "\xC3\xB6ver");
    EXPECT_EQ(toUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    // A surrogate without its partner becomes U+FFFD, three bytes in UTF-8.
    EXPECT_EQ(toUtf8(u"a\xD800"), "a\xEF\xBF\xBD");

    const PressOutcome answer = press(u"13", u"3", {u','});
    EXPECT_EQ(answer.kind, PressOutcome::Kind::Answer);
    EXPECT_EQ(answer.label5, u"286");
    EXPECT_EQ(answer.announcement, u"Svar: 286");
    EXPECT_EQ(press(u"7", u"8", {u','}),
              (PressOutcome{PressOutcome::Kind::OrderBox, u"", u"", std::u16string(orderMessage)}));
    // The answer itself, 818805, would be small; it is the factorial of 171 that overflows.
    EXPECT_EQ(press(u"171", u"3", {u','}).boxText, u"Floating point overflow.");
    std::string shown;
    // The exception must end inside guarded and reach the handler, or shown stays empty. Its
    // message has no full stop; the box text adds one.
    guarded([] { throw EOverflow(); }, [&](const std::exception &error) { shown = error.what(); });
    EXPECT_EQ(shown, "Floating point overflow");
}

} // namespace
