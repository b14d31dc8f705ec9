// The window's behaviour table (form/tests/behaviour.tsv) replayed through the Win32
// window with real input: every press with its box and announcement, every key with the
// focus and press it causes, typing, pasting and copying.
#include "win32/tests/windowtest.h"

#include "form/tests/behaviourtable.h"
#include "form/texts.h"
#include "win32/answercopy.h"
#include "win32/winapi.h"

#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

using namespace vessmar;
using namespace vessmar::win32;
using namespace vessmar::win32::test;
using vessmar::behaviour::narrow;

namespace {

std::string where(int line) {
    return "behaviour.tsv:" + std::to_string(line);
}

WORD virtualKey(Key key) {
    switch (key) {
    case Key::Enter:
        return VK_RETURN;
    case Key::Space:
        return VK_SPACE;
    case Key::Tab:
        return VK_TAB;
    case Key::Escape:
        return VK_ESCAPE;
    case Key::Left:
        return VK_LEFT;
    case Key::Right:
        return VK_RIGHT;
    case Key::Up:
        return VK_UP;
    case Key::Down:
        return VK_DOWN;
    case Key::C:
        return 'C';
    case Key::Other:
        break;
    }
    return 0;
}

std::vector<WORD> modifierKeys(Modifiers held) {
    std::vector<WORD> keys;
    if (held.ctrl)
        keys.push_back(VK_CONTROL);
    if (held.alt)
        keys.push_back(VK_MENU);
    if (held.shift)
        keys.push_back(VK_SHIFT);
    return keys;
}

class BehaviourReplay : public WindowTest {
protected:
    HWND handleOf(const std::string &name) {
        if (name == "Edit1")
            return form().Edit1.handle();
        if (name == "Edit2")
            return form().Edit2.handle();
        return form().Button1.handle();
    }
    TEdit &fieldNamed(const std::string &name) {
        return name == "Edit1" ? form().Edit1 : form().Edit2;
    }

    // A real click on Beräkna; every box that opens is read and closed with OK.
    std::vector<SeenBox> clickButton1() {
        return withBoxes([&] { clickAt(form().Button1.handle()); });
    }

    const LiveEventHook hook;
};

TEST_F(BehaviourReplay, presses) {
    ASSERT_TRUE(hook);
    std::optional<DecimalSymbolSetting> separator;
    std::u16string current;
    for (const behaviour::Press &row : behaviour::table().presses) {
        SCOPED_TRACE(where(row.line));
        if (row.separator != current) {
            separator.reset();
            separator.emplace(wide(row.separator).c_str());
            Application->readRegionalFormat();
            current = row.separator;
        }
        setFields(row.n, row.k);
        const std::u16string before = label5();
        liveEvents.clear();
        const std::vector<SeenBox> boxes = clickButton1();
        if (row.announced) {
            EXPECT_TRUE(pumpUntil([] { return !liveEvents.empty(); })) << "no announcement";
        }
        pump();

        EXPECT_EQ(narrow(label5()), narrow(row.label5.value_or(before)));
        ASSERT_EQ(boxes.size(), row.box == behaviour::Press::Box::None ? 0u : 1u);
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0].text, wide(row.boxText));
            EXPECT_EQ(boxes[0].caption, L"n över k");
            EXPECT_EQ(boxes[0].buttons, std::vector<std::wstring>{L"OK"});
            EXPECT_EQ(boxes[0].hasIcon, row.box == behaviour::Press::Box::Error);
            EXPECT_EQ(boxes[0].owner, form().handle());
            EXPECT_TRUE(boxes[0].ownerDisabled);
        }
        ASSERT_EQ(liveEvents.size(), row.announced ? 1u : 0u);
        if (row.announced) {
            EXPECT_EQ(narrow(liveEvents[0].text), narrow(*row.announced));
        }
        // Afterwards the window is as it was, enabled, the focus on the button.
        EXPECT_TRUE(pumpUntil([&] { return GetFocus() == form().Button1.handle(); }));
        EXPECT_TRUE(IsWindowEnabled(form().handle()));
        EXPECT_EQ(textOf(form().Edit1.handle()), row.n);
        EXPECT_EQ(textOf(form().Edit2.handle()), row.k);
    }
}

TEST_F(BehaviourReplay, keys) {
    for (const behaviour::KeyStroke &row : behaviour::table().keys) {
        SCOPED_TRACE(where(row.line) + " " + row.chord + " on " + row.focus);
        setFields(u"13", u"3");
        form().Label5.setCaption(u"vänta!");
        for (const HWND field : {form().Edit1.handle(), form().Edit2.handle()})
            SendMessageW(field, EM_SETSEL, 0, 0);
        SetFocus(handleOf(row.focus));
        pump();
        const std::vector<SeenBox> boxes =
            withBoxes([&] { pressKeys(virtualKey(row.key), modifierKeys(row.modifiers)); });
        pump();
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(GetFocus(), handleOf(row.focusAfter));
        if (row.focusAfter != row.focus && row.focusAfter != "Button1") {
            const auto [start, end] = selectionOf(handleOf(row.focusAfter));
            EXPECT_EQ(start, 0u);
            EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(handleOf(row.focusAfter))))
                << "the whole text selected";
        }
        EXPECT_TRUE(label5() == (row.pressed ? u"286" : u"vänta!")) << narrow(label5());
        EXPECT_TRUE(IsWindowVisible(form().handle()));
    }
}

TEST_F(BehaviourReplay, typing) {
    for (const behaviour::Typing &row : behaviour::table().typing) {
        SCOPED_TRACE(where(row.line));
        TEdit &field = fieldNamed(row.field);
        SetFocus(field.handle());
        field.setText(row.before);
        const auto end = static_cast<WPARAM>(row.before.size());
        SendMessageW(field.handle(), EM_SETSEL, end, static_cast<LPARAM>(end));
        SendMessageW(field.handle(), EM_HIDEBALLOONTIP, 0, 0);
        pump();
        const BalloonWatch balloons;
        typeText(row.typed);
        pump();
        EXPECT_EQ(narrow(field.text()), narrow(row.after));
        // The balloon as the field is asked for it (Wine's edit control takes the request
        // and draws nothing), and on the screen where the system draws it; its texts are
        // checked in window_test.cpp.
        EXPECT_EQ(!balloons.shown.empty(), row.hint);
        if (!runningOnWine()) {
            EXPECT_EQ(visibleWindowOf(GetCurrentThreadId(), TOOLTIPS_CLASSW) != nullptr, row.hint);
        }
    }
}

TEST_F(BehaviourReplay, pastes) {
    for (const behaviour::Paste &row : behaviour::table().pastes) {
        SCOPED_TRACE(where(row.line));
        TEdit &field = fieldNamed(row.field);
        SetFocus(field.handle());
        field.setText(row.before);
        field.selectAll();
        ASSERT_TRUE(copyText(form().handle(), row.pasted));
        pressKeys('V', {VK_CONTROL});
        pump();
        EXPECT_EQ(narrow(field.text()), narrow(row.after));
    }
}

TEST_F(BehaviourReplay, copies) {
    const DecimalSymbolSetting comma(L","); // the copies' answers are written with ","
    Application->readRegionalFormat();
    for (const behaviour::Copy &row : behaviour::table().copies) {
        SCOPED_TRACE(where(row.line));
        if (!row.n) {
            TearDown();
            SetUp();
            Application->readRegionalFormat();
        } else {
            setFields(*row.n, *row.k);
            clickButton1();
        }
        const std::u16string copied = row.copied.value_or(untouched);

        // "Kopiera" in the answer's menu, clicked where it can be chosen.
        ASSERT_TRUE(copyText(form().handle(), untouched));
        const std::optional<SeenMenu> menu =
            useAnswerMenu(row.offered ? MenuAction::clickItem : MenuAction::escape);
        ASSERT_TRUE(menu.has_value()) << "no menu";
        ASSERT_EQ(menu->items, std::vector<std::wstring>{wide(copyCommand)});
        EXPECT_EQ(menu->grayed, std::vector<bool>{!row.offered});
        EXPECT_EQ(narrow(clipboardText()), narrow(copied)) << "by the menu";

        // The copy keys on the button.
        ASSERT_TRUE(copyText(form().handle(), untouched));
        SetFocus(form().Button1.handle());
        pressKeys('C', {VK_CONTROL});
        pump();
        EXPECT_EQ(narrow(clipboardText()), narrow(copied)) << "by Ctrl+C";
    }
}

} // namespace
