// The main window driven with real input, beyond the behaviour table (behaviour_test.cpp):
// the start, the focus and the default-button look, clicks, the fields' length, the
// refusal hint's balloon, the answer label's size, and both boxes with every way of
// closing them.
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

enum class Way { click, keyboard };

const wchar_t *const overflowText = L"Floating point overflow.";
const wchar_t *const orderText = L"k får inte var större än n";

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

class WindowBehaviourTest : public WindowTest {
protected:
    void pressBy(Way way) {
        if (way == Way::click) {
            clickAt(form().Button1.handle());
        } else {
            // Tab from the k field to the button, then Enter.
            SetFocus(form().Edit2.handle());
            pressKeys(VK_TAB);
            pressKeys(VK_RETURN);
        }
    }
};

TEST_F(WindowBehaviourTest, startsInTheNFieldWithItsTextSelected) {
    EXPECT_EQ(GetFocus(), form().Edit1.handle());
    EXPECT_EQ(selectionOf(form().Edit1.handle()), (std::pair<DWORD, DWORD>{0, 2}));
    EXPECT_EQ(textOf(form().Edit2.handle()), u"7");
    EXPECT_EQ(label5(), u"vänta!");
    EXPECT_FALSE(form().Button1.hasDefaultLook());
}

TEST_F(WindowBehaviourTest, tabAndArrowsCycleAndTheButtonLooksDefaultExactlyWhileFocused) {
    struct Step {
        WORD key;
        bool shift;
        HWND from, to;
    };
    const HWND edit1 = form().Edit1.handle(), edit2 = form().Edit2.handle(),
               button = form().Button1.handle();
    const Step steps[] = {
        {VK_TAB, false, edit1, edit2},    {VK_TAB, false, edit2, button},
        {VK_TAB, false, button, edit1},   {VK_TAB, true, edit1, button},
        {VK_RIGHT, false, button, edit1}, {VK_TAB, true, edit1, button},
        {VK_DOWN, false, button, edit1},  {VK_TAB, true, edit1, button},
        {VK_LEFT, false, button, edit2},  {VK_TAB, false, edit2, button},
        {VK_UP, false, button, edit2},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE("key " + std::to_string(step.key));
        ASSERT_EQ(GetFocus(), step.from);
        if (step.shift)
            pressKeys(step.key, {VK_SHIFT});
        else
            pressKeys(step.key);
        pump();
        EXPECT_EQ(GetFocus(), step.to);
        EXPECT_EQ(form().Button1.hasDefaultLook(), step.to == button);
        if (step.to != button) {
            // Entering a field by the keyboard selects its whole text.
            const auto length = static_cast<DWORD>(GetWindowTextLengthW(step.to));
            EXPECT_EQ(selectionOf(step.to), (std::pair<DWORD, DWORD>{0, length}));
        }
    }
}

TEST_F(WindowBehaviourTest, aClickIntoAFieldFocusesItWithoutSelectingAndLabelsTakeNoFocus) {
    clickAt(form().Edit2.handle());
    pump();
    EXPECT_EQ(GetFocus(), form().Edit2.handle());
    const auto [start, end] = selectionOf(form().Edit2.handle());
    EXPECT_EQ(start, end);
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
        EXPECT_EQ(boxes[0].caption, L"n över k");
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

TEST_F(WindowBehaviourTest, theOrderBoxClosesEveryWaySitsCentredAndGivesTheFocusBack) {
    setFields(u"7", u"8");
    std::vector<CloseBy> ways{CloseBy::okButton, CloseBy::enter, CloseBy::altF4,
                              CloseBy::closeMessage};
    // Wine's task dialog ignores Esc (it takes IDCANCEL only from a button of its own);
    // Windows closes it, as the dialog allows cancellation.
    if (!runningOnWine())
        ways.push_back(CloseBy::escape);
    for (CloseBy how : ways) {
        SCOPED_TRACE("way " + std::to_string(static_cast<int>(how)));
        const auto boxes = withBoxes([&] { clickAt(form().Button1.handle()); }, how);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, L"n över k");
        EXPECT_EQ(boxes[0].text, orderText);
        expectCentredOnWorkArea(boxes[0], form().handle());
        EXPECT_EQ(visibleWindowOf(GetCurrentThreadId(), boxClass), nullptr);
        EXPECT_TRUE(pumpUntil([&] { return GetFocus() == form().Button1.handle(); }));
    }
}

TEST_F(WindowBehaviourTest, thePlainBoxStandsInWithTheSameLookAndPlace) {
    for (CloseBy how : {CloseBy::okButton, CloseBy::enter, CloseBy::escape, CloseBy::altF4}) {
        SCOPED_TRACE("way " + std::to_string(static_cast<int>(how)));
        SetFocus(form().Edit2.handle());
        const auto boxes = withBoxes(
            [] {
                win32::showPlainBox(win32::orderBoxRequest(u"k får inte var större än n", -1, -1));
            },
            how);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, L"n över k");
        EXPECT_EQ(boxes[0].text, orderText);
        EXPECT_FALSE(boxes[0].hasIcon);
        EXPECT_EQ(boxes[0].buttons, std::vector<std::wstring>{L"OK"});
        EXPECT_EQ(boxes[0].owner, form().handle());
        expectCentredOnWorkArea(boxes[0], form().handle());
        EXPECT_TRUE(pumpUntil([&] { return GetFocus() == form().Edit2.handle(); }));
    }
}

TEST_F(WindowBehaviourTest, theErrorBoxClosesEveryWayTwiceInARowThenAnswersAgain) {
    form().Label5.setCaption(u"286");
    setFields(u"171", u"0");
    for (CloseBy how : {CloseBy::okButton, CloseBy::enter, CloseBy::escape, CloseBy::altF4,
                        CloseBy::closeMessage}) {
        SCOPED_TRACE("way " + std::to_string(static_cast<int>(how)));
        const auto boxes = withBoxes([&] { clickAt(form().Button1.handle()); }, how);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, overflowText);
        EXPECT_EQ(boxes[0].caption, L"n över k");
        EXPECT_TRUE(boxes[0].hasIcon);
        EXPECT_EQ(label5(), u"286");
        EXPECT_TRUE(pumpUntil([&] { return GetFocus() == form().Button1.handle(); }));
    }
    setFields(u"35", u"7");
    EXPECT_TRUE(withBoxes([&] { clickAt(form().Button1.handle()); }).empty());
    EXPECT_EQ(label5(), u"6724520");
}

} // namespace
