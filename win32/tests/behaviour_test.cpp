// The window's behaviour table (form/tests/behaviour.tsv) replayed through the Win32
// window with real input, each row a GoogleTest case of its own: the comparisons are the
// table's replay (form/tests/behaviourreplay.h), and this file is its driver, which does
// what a user does through SendInput and reads the window back.
#include "win32/tests/windowtest.h"

#include "form/tests/behaviourreplay.h"
#include "form/tests/behaviourtable.h"
#include "win32/answercopy.h"
#include "win32/winapi.h"

#include <algorithm>
#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace vessmar;
using namespace vessmar::win32;
using namespace vessmar::win32::test;

namespace {

// The tests' own map of the table's keys to virtual keys: the inverse of the program's.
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

CloseBy closeBy(behaviour::CloseWay way) {
    switch (way) {
    case behaviour::CloseWay::Ok:
        return CloseBy::okButton;
    case behaviour::CloseWay::Enter:
        return CloseBy::enter;
    case behaviour::CloseWay::Space:
        return CloseBy::space;
    case behaviour::CloseWay::Escape:
        return CloseBy::escape;
    case behaviour::CloseWay::TitleBar:
        return CloseBy::closeMessage;
    case behaviour::CloseWay::AltF4:
        break;
    }
    return CloseBy::altF4;
}

behaviour::SeenBox seen(const SeenBox &box) {
    std::vector<std::u16string> buttons;
    for (const std::wstring &button : box.buttons)
        buttons.push_back(win32::utf16(button));
    const std::wstring closedMark = L" (did not close)";
    const bool forced =
        box.caption.size() >= closedMark.size() && box.caption.ends_with(closedMark);
    const std::wstring caption =
        forced ? box.caption.substr(0, box.caption.size() - closedMark.size()) : box.caption;
    return {win32::utf16(caption),
            win32::utf16(box.text),
            buttons,
            box.hasIcon,
            box.owner == Form2->handle() && box.ownerDisabled,
            !forced};
}

// The Win32 window as the replay drives it.
class Win32Driver : public behaviour::Driver {
public:
    Win32Driver() { newWindow(); }
    Win32Driver(const Win32Driver &) = delete;
    Win32Driver &operator=(const Win32Driver &) = delete;
    ~Win32Driver() override { closeMainWindow(); }

    void newWindow() override {
        if (Form2 != nullptr)
            closeMainWindow();
        if (!openMainWindow())
            ADD_FAILURE() << "the window did not become active with the focus in Edit1";
    }
    void useSeparator(std::u16string_view symbol) override {
        if (symbol == separator)
            return;
        separator = symbol;
        setting.reset();
        setting.emplace(wide(symbol).c_str());
        // The system's notice of changed regional settings.
        SendMessageW(Form2->handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    }
    void setFields(std::u16string_view n, std::u16string_view k) override {
        Form2->Edit1.setText(n);
        Form2->Edit2.setText(k);
    }
    void setText(std::string_view field, std::u16string_view text) override {
        edit(field).setText(text);
    }
    void setLabel5(std::u16string_view caption) override { Form2->Label5.setCaption(caption); }
    void select(std::string_view field, std::size_t from, std::size_t to) override {
        SendMessageW(handle(field), EM_SETSEL, from, static_cast<LPARAM>(to));
    }
    void focus(std::string_view name) override {
        SetFocus(handle(name));
        pump();
    }
    void setClipboard(std::u16string_view text) override {
        EXPECT_TRUE(copyText(Form2->handle(), text));
    }
    // Hides the balloons, and watches for the next one from here on.
    void hideHint() override {
        for (HWND field : {Form2->Edit1.handle(), Form2->Edit2.handle()})
            SendMessageW(field, EM_HIDEBALLOONTIP, 0, 0);
        pump();
        balloons.reset();
        balloons.emplace();
    }

    std::vector<behaviour::SeenBox> clickButton1(behaviour::CloseWay way) override {
        return converted(withBoxes([] { clickAt(Form2->Button1.handle()); }, closeBy(way)));
    }
    std::string cannotClose(behaviour::Box box, behaviour::CloseWay way) override {
        // Wine's task dialog takes IDCANCEL only from a button of its own; Windows closes
        // it, as the dialog allows cancellation.
        if (box == behaviour::Box::Order && way == behaviour::CloseWay::Escape && runningOnWine())
            return "Wine's task dialog ignores Esc";
        return "";
    }
    void click(std::string_view name) override {
        clickAt(handle(name));
        pump();
    }
    std::vector<behaviour::SeenBox> pressKey(Key key, Modifiers held) override {
        const std::vector<WORD> modifiers = modifierKeys(held);
        auto boxes = withBoxes([&] {
            std::vector<INPUT> inputs;
            auto add = [&](WORD code, bool up) {
                INPUT input{};
                input.type = INPUT_KEYBOARD;
                input.ki.wVk = code;
                input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
                inputs.push_back(input);
            };
            for (WORD modifier : modifiers)
                add(modifier, false);
            add(virtualKey(key), false);
            add(virtualKey(key), true);
            std::for_each(modifiers.rbegin(), modifiers.rend(),
                          [&](WORD modifier) { add(modifier, true); });
            SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        });
        pump();
        return converted(boxes);
    }
    // A key event that carries the character itself, as a keyboard layout or an input
    // method delivers it.
    void type(char16_t character) override {
        typeText(std::u16string_view(&character, 1));
        pump();
    }
    void paste() override {
        pressKeys('V', {VK_CONTROL});
        pump();
    }
    std::optional<behaviour::SeenMenu> copyByMenu() override {
        std::optional<SeenMenu> menu;
        {
            // Kopiera clicked where it can be chosen; the watcher closes a menu whose
            // item is greyed with Esc.
            MenuWatcher watcher(MenuAction::clickItem);
            clickPoint(middleOf(Form2->Label5.handle()), true);
            pumpUntil([&] { return watcher.done(); }, 5000);
            menu = watcher.finish();
        }
        pump();
        if (!menu)
            return std::nullopt;
        behaviour::SeenMenu seenMenu;
        for (std::size_t i = 0; i < menu->items.size(); ++i) {
            seenMenu.items.push_back(win32::utf16(menu->items[i]));
            seenMenu.enabled.push_back(i >= menu->grayed.size() || !menu->grayed[i]);
        }
        return seenMenu;
    }

    std::string focused() override {
        const HWND focus = GetFocus();
        for (const char *name : {"Edit1", "Edit2", "Button1"})
            if (focus == handle(name))
                return name;
        return "";
    }
    std::u16string text(std::string_view field) override { return textOf(handle(field)); }
    std::u16string selectedText(std::string_view field) override {
        const auto [start, end] = selectionOf(handle(field));
        const std::u16string all = textOf(handle(field));
        return start < end && end <= all.size() ? all.substr(start, end - start) : u"";
    }
    std::u16string label5() override { return textOf(Form2->Label5.handle()); }
    bool windowEnabled() override { return IsWindowEnabled(Form2->handle()) != FALSE; }
    bool windowVisible() override { return IsWindowVisible(Form2->handle()) != FALSE; }
    bool defaultLook() override { return Form2->Button1.hasDefaultLook(); }
    // The balloon as a field is asked for it since hideHint, its title over its text
    // (Wine's edit control takes the request and draws nothing); where the system draws
    // it, it must be on the screen too.
    std::optional<std::u16string> hint() override {
        if (!balloons || balloons->shown.empty())
            return std::nullopt;
        if (!runningOnWine() && visibleWindowOf(GetCurrentThreadId(), TOOLTIPS_CLASSW) == nullptr)
            return std::nullopt;
        const SeenBalloon &balloon = balloons->shown.back();
        return balloon.title + u"\n" + balloon.text;
    }
    std::string cannotSeeHint() override { return ""; }
    std::u16string clipboard() override { return clipboardText(); }
    std::vector<std::u16string> announced() override {
        pump();
        std::vector<std::u16string> heard;
        heard.reserve(liveEvents.size());
        for (const LiveEvent &event : liveEvents)
            heard.push_back(event.text);
        return heard;
    }
    void clearAnnounced() override { liveEvents.clear(); }
    bool waitUntil(const std::function<bool()> &done) override { return pumpUntil(done); }

private:
    static HWND handle(std::string_view name) {
        if (name == "Edit1")
            return Form2->Edit1.handle();
        if (name == "Edit2")
            return Form2->Edit2.handle();
        return Form2->Button1.handle();
    }
    static TEdit &edit(std::string_view name) {
        return name == "Edit1" ? Form2->Edit1 : Form2->Edit2;
    }
    static std::vector<behaviour::SeenBox> converted(const std::vector<SeenBox> &boxes) {
        std::vector<behaviour::SeenBox> out;
        out.reserve(boxes.size());
        for (const SeenBox &box : boxes)
            out.push_back(seen(box));
        return out;
    }

    std::u16string separator;
    std::optional<DecimalSymbolSetting> setting;
    std::optional<BalloonWatch> balloons;
    const LiveEventHook hook;
};

// Every row of the table, each a case named by its line; the rows of one kind replayed one
// after another in one window that they share, a new one for each kind.
class Replay : public testing::TestWithParam<behaviour::Case> {
public:
    static void TearDownTestSuite() { driver.reset(); }

protected:
    static inline std::unique_ptr<Win32Driver> driver;
    static inline std::string kind;
};

TEST_P(Replay, asTheTableSays) {
    const behaviour::Case &row = GetParam();
    if (driver == nullptr || kind != row.kind) {
        kind = row.kind;
        driver.reset();
        driver = std::make_unique<Win32Driver>();
        driver->useSeparator(u",");
    }
    const behaviour::Result result = behaviour::replay(row, *driver);
    if (!result.skipped.empty())
        GTEST_SKIP() << result.skipped;
    EXPECT_TRUE(result.failures.empty()) << behaviour::report(row.line, result);
}

INSTANTIATE_TEST_SUITE_P(Table, Replay, testing::ValuesIn(behaviour::table().cases),
                         [](const testing::TestParamInfo<behaviour::Case> &info) {
                             return "line" + std::to_string(info.param.line);
                         });

} // namespace
