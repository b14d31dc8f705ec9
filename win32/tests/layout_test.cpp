// The main window's frame, layout, fonts and scaling, at the resolution this process
// runs at and after the system announces another one.
#include "win32/tests/windowtest.h"

#include "form/layout.h"
#include "form/utf8.h"
#include "win32/winapi.h"

using namespace vessmar;
using namespace vessmar::win32;
using namespace vessmar::win32::test;

namespace {

class LayoutTest : public WindowTest {};

// The environment variable that marks the process started at 144 pixels per inch.
const wchar_t *const childMark = L"VESSMAR_TEST_AT_144_DPI";

using Key = win32::Owned<HKEY, RegCloseKey>;

// The user's resolution setting, which Wine reads once per process at its start: set to
// a value for as long as this object lives, then put back as it was.
class LogPixelsSetting {
public:
    // The old value is read before set() overwrites it. RegCreateKeyExW opens the key if it exists
    // and creates it otherwise, and the same handle later serves the destructor.
    explicit LogPixelsSetting(DWORD dpi) {
        HKEY opened = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &opened, nullptr);
        m_key.reset(opened);
        DWORD size = sizeof m_old;
        // A missing value is remembered apart from a stored zero, so that the destructor knows
        // whether to write the old number back or to delete the value.
        m_hadOld = RegQueryValueExW(m_key.get(), L"LogPixels", nullptr, nullptr,
                                    reinterpret_cast<BYTE *>(&m_old), &size) == ERROR_SUCCESS;
        set(dpi);
    }
    // A copy would put the setting back a second time, and perhaps too early, so copying is ruled
    // out.
    LogPixelsSetting(const LogPixelsSetting &) = delete;
    LogPixelsSetting &operator=(const LogPixelsSetting &) = delete;
    // Members are destroyed after this body has run, so m_key is still open for the calls here.
    ~LogPixelsSetting() {
        if (m_hadOld)
            set(m_old);
        else
            RegDeleteValueW(m_key.get(), L"LogPixels");
    }

private:
    void set(DWORD dpi) {
        RegSetValueExW(m_key.get(), L"LogPixels", 0, REG_DWORD,
                       reinterpret_cast<const BYTE *>(&dpi), sizeof dpi);
    }

    Key m_key;
    DWORD m_old = 0;
    bool m_hadOld = false;
};

// Runs this test program again, with only `filter`'s tests and the child mark, sharing
// this process's output; returns its exit code.
DWORD runChild(const std::wstring &filter) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The quotes keep a path with blanks together as one argument. The string is not const because
    // CreateProcessW may write into the command line buffer.
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_filter=" + filter;
    // The child gets a copy of this process's environment when it is created. The mark is
    // therefore set just before and removed right after, whether or not the start succeeded, so
    // that isChild() stays false here.
    SetEnvironmentVariableW(childMark, L"1");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    // Handles must be inheritable by the child (the TRUE argument) for the three standard handles
    // above to work there.
    const BOOL started = CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(childMark, nullptr);
    // Any nonzero result fails the caller's comparison with 0, so a child that could not be
    // started counts as a failure.
    if (!started)
        return 0xFFFFFFFF;
    const win32::KernelObject processHandle(process.hProcess), thread(process.hThread);
    // After a minute the wait gives up. The exit code of a process still running then reads as
    // STILL_ACTIVE (259), which is not 0 either.
    WaitForSingleObject(process.hProcess, 60'000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    return code;
}

bool isChild() {
    // With no buffer the call returns the size needed, including the terminator: 2 for "1", and 0
    // when the variable does not exist.
    return GetEnvironmentVariableW(childMark, nullptr, 0) != 0;
}

TEST(LayoutAt144, aProcessStartedAt144DpiScalesTheWholeLayout) {
    if (isChild())
        GTEST_SKIP() << "this is the child process";
    // The setting has to be in place before the child starts and stay until it has ended, so this
    // object spans the whole runChild() call.
    const LogPixelsSetting at144(144);
    EXPECT_EQ(runChild(L"LayoutTest.inTheChildAt144Dpi"), 0u);
}

// This name is spelled out as the filter in the test above, so the two must be changed together.
TEST_F(LayoutTest, inTheChildAt144Dpi) {
    if (!isChild())
        GTEST_SKIP() << "runs in the process that LayoutAt144 starts";
    // If the setting did not reach this process, the checks at 144 would mean nothing, so the test
    // stops here.
    ASSERT_EQ(win32::dpiForWindow(form().handle()), 144);
    expectLayoutAt(form(), 144);
}

TEST_F(LayoutTest, followsTheTableAtThisProcesssResolution) {
    expectLayoutAt(form(), win32::dpiForWindow(form().handle()));
}

TEST_F(LayoutTest, frameHasOnlyACloseBoxTheButtonFaceAndTheCaption) {
    const HWND window = form().handle();
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    // WS_CAPTION is made of two bits, so it is compared whole: a nonzero result could come from a
    // plain border alone.
    EXPECT_EQ(style & WS_CAPTION, DWORD{WS_CAPTION});
    EXPECT_NE(style & WS_SYSMENU, 0u);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
    // A window class may hold a system colour's index plus one in place of a real brush handle,
    // and that number is read back here.
    EXPECT_EQ(GetClassLongPtrW(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
    EXPECT_EQ(textOf(window), fromUtf8(windowLayout.caption));
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);             // its own taskbar button
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0); // the program icon
    for (HWND edit : {form().Edit1.handle(), form().Edit2.handle()}) {
        const auto fieldStyle = static_cast<DWORD>(GetWindowLongPtrW(edit, GWL_STYLE));
        EXPECT_EQ(fieldStyle & (ES_CENTER | ES_NUMBER | ES_AUTOHSCROLL),
                  DWORD{ES_CENTER | ES_NUMBER | ES_AUTOHSCROLL});
        EXPECT_EQ(fieldStyle & ES_NOHIDESEL, 0u); // no selection shown without the focus
        EXPECT_NE(GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    }
}

TEST_F(LayoutTest, opensCentredOnTheWholePrimaryMonitor) {
    RECT frame{};
    GetWindowRect(form().handle(), &frame);
    MONITORINFO primary{};
    primary.cbSize = sizeof primary;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);
    // The whole monitor, not the work area, is the measure, so a taskbar does not shift the
    // expected place. The primary monitor starts at 0,0, so no offset is added. With a screen 1920
    // wide and a frame 325 wide, left is 1595 / 2 = 797.
    const RECT &screen = primary.rcMonitor;
    EXPECT_EQ(frame.left, (screen.right - screen.left - (frame.right - frame.left)) / 2);
    EXPECT_EQ(frame.top, (screen.bottom - screen.top - (frame.bottom - frame.top)) / 2);
}

TEST_F(LayoutTest, controlsStandInZOrderSoThatEachFieldIsNamedByTheLabelBeforeIt) {
    const char *const expected[] = {"Label1",  "Label2",  "Edit1",   "Label3", "Edit2",  "Button1",
                                    "Label4",  "Label5",  "Label6",  "Label7", "Label8", "Label9",
                                    "Label10", "Label11", "Label12", "Label13"};
    std::vector<HWND> order;
    // GW_CHILD gives the topmost child, and GW_HWNDNEXT steps down from there, so the list runs
    // from the top of the Z order to its bottom.
    for (HWND child = GetWindow(form().handle(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        order.push_back(child);
    // The components, then the announcements' unseen control, last.
    ASSERT_EQ(order.size(), std::size(expected) + 1);
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(order[i], controlNamed(form(), expected[i])->handle()) << expected[i];
    EXPECT_EQ(boundsOf(order.back()).right - boundsOf(order.back()).left, 0);
    EXPECT_EQ(textOf(GetWindow(form().Edit1.handle(), GW_HWNDPREV)), u"n = ");
    EXPECT_EQ(textOf(GetWindow(form().Edit2.handle(), GW_HWNDPREV)), u"k =");
}

TEST_F(LayoutTest, aResolutionChangeScalesEverythingAndTheWayBackRestoresIt) {
    const int start = form().pixelsPerInch();
    // From 96 the passes go to 144 and then back to 96. The frame is read anew in each, so the
    // second starts from the window as the first left it.
    for (int dpi : {start * 3 / 2, start}) {
        // The rectangle the system suggests: the window scaled about its top left.
        RECT frame{};
        GetWindowRect(form().handle(), &frame);
        // Adding 48 before the division by 96 rounds halves up in whole numbers: a width of 319 at
        // 144 gives 45984 / 96 = 479.
        const Size client = {(windowLayout.clientSize.width * dpi + 48) / 96,
                             (windowLayout.clientSize.height * dpi + 48) / 96};
        const Size outer = win32::windowSizeForClient(client, WS_CAPTION | WS_SYSMENU, 0, dpi);
        RECT suggested{frame.left, frame.top, frame.left + outer.width, frame.top + outer.height};
        // SendMessageW returns only after the window has handled the message, so the pointer to
        // the local rectangle stays valid and the new layout can be checked at once.
        SendMessageW(form().handle(), win32::dpiChangedMessage, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        expectLayoutAt(form(), dpi);
        RECT now{};
        GetWindowRect(form().handle(), &now);
        EXPECT_EQ(now.left, suggested.left);
        EXPECT_EQ(now.top, suggested.top);
    }
}

} // namespace
