// The main window driven with real input, beyond the behaviour table (behaviour_test.cpp,
// which replays the start, keys, clicks into fields, the default-button look and both
// boxes closed every way): the focus after another window, clicks on labels and double
// clicks, the fields' length, the refusal hint's balloon, the answer label's size, where
// the boxes stand, and the plain box that stands in for the task dialog.
#include "win32/tests/windowtest.h"

#include "calc/answer.h"
#include "calc/formatsettings.h"
#include "calc/tests/testtext.h"
#include "form/texts.h"
#include "win32/answercopy.h"
#include "win32/dialogs.h"
#include "win32/handles.h"
#include "win32/winapi.h"

#include <string>
#include <string_view>

#include <commctrl.h>

using namespace vessmar;
using namespace vessmar::win32;
using namespace vessmar::win32::test;

namespace {

const std::wstring orderText = win32::wide(orderMessage);

int widthOf(HWND control) {
    const RECT bounds = boundsOf(control);
    return bounds.right - bounds.left;
}

void expectCentredOnWorkArea(const SeenBox &box, HWND mainWindow) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(mainWindow, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT &area = monitor.rcWork;
    const LONG width = box.frame.right - box.frame.left;
    const LONG height = box.frame.bottom - box.frame.top;
    EXPECT_EQ(box.frame.left, area.left + (area.right - area.left - width) / 2);
    EXPECT_EQ(box.frame.top, area.top + (area.bottom - area.top - height) / 2);
}

class WindowBehaviourTest : public WindowTest {};

// A click into a field is replayed from the behaviour table's click rows; a label never
// takes the focus from the field that has it.
TEST_F(WindowBehaviourTest, aClickOnALabelLeavesTheFocusWhereItWas) {
    clickAt(form().Edit2.handle());
    pump();
    ASSERT_EQ(GetFocus(), form().Edit2.handle());
    for (HWND label : {form().Label1.handle(), form().Label5.handle(), form().Label11.handle()}) {
        clickAt(label);
        pump();
        EXPECT_EQ(GetFocus(), form().Edit2.handle());
    }
}

TEST_F(WindowBehaviourTest, theFocusComesBackAfterAnotherWindowWasActive) {
    SetFocus(form().Edit2.handle());
    pump();
    const win32::Window other(CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0,
                                              50, 50, nullptr, nullptr, nullptr, nullptr));
    SetForegroundWindow(other.get());
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == other.get(); }));
    EXPECT_NE(GetFocus(), form().Edit2.handle());
    SetForegroundWindow(form().handle());
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == form().handle(); }));
    EXPECT_EQ(GetFocus(), form().Edit2.handle());
}

TEST_F(WindowBehaviourTest, bothClicksOfADoubleClickPress) {
    // The second click comes as a double click, which a button with focus notifications
    // would only report as such, not as a press. Each click the button reports to the
    // window is a press.
    int buttonClicks = 0;
    const HWND button = form().Button1.handle();
    const MessageHook counting([&](const MSG &message) {
        if (message.message == WM_COMMAND && HIWORD(message.wParam) == BN_CLICKED &&
            reinterpret_cast<HWND>(message.lParam) == button)
            ++buttonClicks;
    });
    ASSERT_TRUE(counting);
    clickAt(form().Button1.handle());
    clickAt(form().Button1.handle());
    pump();
    EXPECT_EQ(buttonClicks, 2);
    EXPECT_EQ(label5(), u"6724520");
}

TEST_F(WindowBehaviourTest, anErrorBoxShowsAnyMessageByTheSameRule) {
    struct Row {
        const char *what; // UTF-8, as errors carry it
        const wchar_t *shown;
    };
    const Row rows[] = {
        {"Done.", L"Done."},
        {"Fel i fältet ö", L"Fel i fältet ö."},
        {"Wait!", L"Wait!"},
    };
    for (const Row &row : rows) {
        const auto boxes =
            withBoxes([&] { Application->HandleException(std::runtime_error(row.what)); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, row.shown);
        EXPECT_EQ(boxes[0].caption, win32::wide(applicationTitle));
        EXPECT_TRUE(boxes[0].hasIcon);
    }
}

// Typing and pasting are replayed from the behaviour table (behaviour_test.cpp); here,
// virtual keys that are no digits, and the length.
TEST_F(WindowBehaviourTest, typedKeysThatAreNoDigitsAreRefusedAndPastesHaveNoLimit) {
    const HWND edit = form().Edit2.handle();
    SetFocus(edit);
    SetWindowTextW(edit, L"");
    for (WORD key : {WORD{'1'}, WORD{'A'}, WORD{VK_OEM_MINUS}, WORD{VK_SPACE}, WORD{'2'}})
        pressKeys(key);
    pump();
    EXPECT_EQ(textOf(edit), u"12");

    // No length limit: far beyond what an edit control takes by default.
    ASSERT_TRUE(copyText(form().handle(), std::u16string(40'000, u'7')));
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(GetWindowTextLengthW(edit), 40'000);
    EXPECT_EQ(form().Edit2.text().size(), 40'000u);
}

// A refused character is answered by the hint in a balloon at its field: the hint's
// title and text with the error icon, asked once of the field it was typed into; an
// accepted character or an editing key asks for none. The request is seen as the field
// receives it, so this holds under Wine, whose edit control takes the request and draws
// nothing, as on Windows, where the balloon is then on the screen too.
TEST_F(WindowBehaviourTest, aRefusedCharacterShowsTheHintInABalloonAtItsField) {
    struct Row {
        const char *field;
        WORD key;                  // a virtual key, or 0 and ...
        const char16_t *character; // ... a character as an input method types it
        const char16_t *after;     // the field's text afterwards, from "12"
        bool hint;
    };
    const Row rows[] = {
        {"Edit1", 'A', nullptr, u"12", true},          // a letter
        {"Edit2", VK_OEM_MINUS, nullptr, u"12", true}, // a sign
        {"Edit1", VK_SPACE, nullptr, u"12", true},     // a blank
        {"Edit2", 0, u"€", u"12", true},               // a character of no key here
        {"Edit1", 0, u"\u0663", u"12", true},          // an Arabic-Indic three
        {"Edit2", '7', nullptr, u"127", false},        // a digit
        {"Edit1", VK_BACK, nullptr, u"1", false},      // an editing key
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.field) + ", key " + std::to_string(row.key) +
                     (row.character ? ", character " + ascii(row.character) : ""));
        TEdit &field = std::string_view(row.field) == "Edit1" ? form().Edit1 : form().Edit2;
        field.setText(u"12");
        SetFocus(field.handle());
        SendMessageW(field.handle(), EM_SETSEL, 2, 2);
        SendMessageW(field.handle(), EM_HIDEBALLOONTIP, 0, 0);
        pump();
        const BalloonWatch balloons;
        ASSERT_TRUE(balloons);
        if (row.key != 0)
            pressKeys(row.key);
        else
            typeText(row.character);
        pump();

        EXPECT_EQ(textOf(field.handle()), row.after);
        ASSERT_EQ(balloons.shown.size(), row.hint ? 1u : 0u);
        if (!row.hint)
            continue;
        const SeenBalloon &balloon = balloons.shown[0];
        EXPECT_EQ(balloon.field, field.handle());
        EXPECT_EQ(balloon.title, refusalHintTitle);
        EXPECT_EQ(balloon.text, refusalHintBody);
        EXPECT_EQ(balloon.icon, TTI_ERROR);
        if (!runningOnWine()) {
            EXPECT_NE(visibleWindowOf(GetCurrentThreadId(), TOOLTIPS_CLASSW), nullptr);
        }
    }
}

TEST_F(WindowBehaviourTest, theAnswerLabelGrowsAndShrinksWithItsCaption) {
    const int waiting = widthOf(form().Label5.handle());
    setFields(u"170", u"85");
    press();
    const int wide = widthOf(form().Label5.handle());
    EXPECT_GT(wide, waiting);
    setFields(u"13", u"3");
    press();
    const int narrow = widthOf(form().Label5.handle());
    EXPECT_LT(narrow, waiting);
    EXPECT_EQ(label5(), u"286");
    // It keeps its left edge throughout.
    EXPECT_EQ(boundsOf(form().Label5.handle()).left, 73 * form().pixelsPerInch() / 96);
}

// Every way of closing it, and the focus back on the button, are replayed from the
// behaviour table's close rows.
TEST_F(WindowBehaviourTest, theOrderBoxSitsCentredOnTheWorkArea) {
    setFields(u"7", u"8");
    const auto boxes = withBoxes([&] { clickAt(form().Button1.handle()); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, orderText);
    expectCentredOnWorkArea(boxes[0], form().handle());
    EXPECT_EQ(visibleWindowOf(GetCurrentThreadId(), boxClass), nullptr);
}

TEST_F(WindowBehaviourTest, thePlainBoxStandsInWithTheSameLookAndPlace) {
    for (CloseBy how : {CloseBy::okButton, CloseBy::enter, CloseBy::escape, CloseBy::altF4}) {
        SCOPED_TRACE("way " + std::to_string(static_cast<int>(how)));
        SetFocus(form().Edit2.handle());
        const auto boxes = withBoxes(
            [] { win32::showPlainBox(win32::orderBoxRequest(orderMessage, -1, -1)); }, how);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, win32::wide(applicationTitle));
        EXPECT_EQ(boxes[0].text, orderText);
        EXPECT_FALSE(boxes[0].hasIcon);
        EXPECT_EQ(boxes[0].buttons, std::vector<std::wstring>{L"OK"});
        EXPECT_EQ(boxes[0].owner, form().handle());
        expectCentredOnWorkArea(boxes[0], form().handle());
        EXPECT_TRUE(pumpUntil([&] { return GetFocus() == form().Edit2.handle(); }));
    }
}

} // namespace
