// The application around the window: the regional number format followed between
// presses, and a long run of mixed presses on one window that must not leak.
#include "win32/tests/windowtest.h"

#include "calc/formatsettings.h"
#include "calc/tests/testtext.h"
#include "form/texts.h"
#include "win32/winapi.h"

using namespace vessmar;
using namespace vessmar::win32;
using namespace vessmar::win32::test;

namespace {

BOOL CALLBACK countWindow(HWND window, LPARAM count) {
    ++*reinterpret_cast<int *>(count);
    EnumChildWindows(window, countWindow, count);
    return TRUE;
}

// The windows of this thread, top-level and children: a box or a control left behind
// shows here, also where the system does not count its objects (Wine).
int threadWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

class ApplicationTest : public WindowTest {};

TEST_F(ApplicationTest, onlyAChangeOfTheIntlSectionChangesTheNextAnswersSeparator) {
    ASSERT_EQ(Application->FormatSettings.DecimalSeparator, u'.');
    const DecimalSymbolSetting comma(L",");
    setFields(u"3", u"-1");
    struct Notice {
        UINT message;
        const wchar_t *section; // nullptr: no section named
        const char16_t *answer;
    };
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    const Notice notices[] = {
        {WM_SETTINGCHANGE, L"Environment", u"0.25"},
        {WM_SETTINGCHANGE, L"Intl", u"0.25"}, // the section's name is compared exactly
        {WM_SETTINGCHANGE, nullptr, u"0.25"},
        {WM_SETTINGCHANGE, L"intl", u"0,25"},
    };
    for (const Notice &notice : notices) {
        SCOPED_TRACE(notice.section ? ascii(win32::utf16(notice.section)) : "no section");
        SendMessageW(form().handle(), notice.message, 0, reinterpret_cast<LPARAM>(notice.section));
        press();
        EXPECT_EQ(label5(), notice.answer);
    }
    // A restarted shell makes the application read the settings again too.
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L".");
    SendMessageW(form().handle(), taskbarCreated, 0, 0);
    press();
    EXPECT_EQ(label5(), u"0.25");
}

TEST_F(ApplicationTest, aThousandMixedPressesOnOneWindowLeakNothing) {
    struct Press {
        const char16_t *n, *k;
        const char16_t *answer; // nullptr: Label5 keeps what it showed
        const wchar_t *box;     // nullptr: no box
    };
    const std::wstring order = win32::wide(orderMessage);
    const Press mix[] = {
        {u"35", u"7", u"6724520", nullptr}, {u"7", u"8", nullptr, order.c_str()},
        {u"13", u"3", u"286", nullptr},     {u"171", u"3", nullptr, L"Floating point overflow."},
        {u"x", u"3", nullptr, nullptr},     {u"170", u"85", u"9.14484184513155E49", nullptr},
        {u"", u"", nullptr, nullptr},       {u"0x1F", u"2", u"465", nullptr},
    };
    const HANDLE self = GetCurrentProcess();
    DWORD gdiAfterWarmUp = 0, userAfterWarmUp = 0;
    int windowsAfterWarmUp = 0;
    BoxWatcher watcher;
    std::u16string shown = label5();
    std::size_t boxes = 0;
    for (int i = 0; i < 1000; ++i) {
        const Press &p = mix[static_cast<std::size_t>(i) % std::size(mix)];
        setFields(p.n, p.k);
        press();
        if (p.answer != nullptr)
            shown = p.answer;
        ASSERT_EQ(label5(), shown) << "press " << i;
        if (p.box != nullptr) {
            ++boxes;
            ASSERT_EQ(watcher.latest().text, p.box) << "press " << i;
        }
        ASSERT_EQ(watcher.count(), boxes) << "press " << i;
        if (i == 99) {
            pump();
            gdiAfterWarmUp = GetGuiResources(self, GR_GDIOBJECTS);
            userAfterWarmUp = GetGuiResources(self, GR_USEROBJECTS);
            windowsAfterWarmUp = threadWindows();
        }
    }
    pump();
    EXPECT_EQ(threadWindows(), windowsAfterWarmUp);
    // Wine counts no GDI or USER objects (it answers 0); Windows does.
    if (!runningOnWine()) {
        EXPECT_GT(gdiAfterWarmUp, 0u);
        EXPECT_GT(userAfterWarmUp, 0u);
    }
    EXPECT_LE(GetGuiResources(self, GR_GDIOBJECTS), gdiAfterWarmUp);
    EXPECT_LE(GetGuiResources(self, GR_USEROBJECTS), userAfterWarmUp);
    EXPECT_EQ(watcher.finish().size(), 250u);
}

} // namespace
