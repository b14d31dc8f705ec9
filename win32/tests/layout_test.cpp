// The main window's frame, layout, fonts and scaling, at the resolution this process
// runs at and after the system announces another one.
#include "layoutcheck.h"
#include "windowtest.h"

#include "layout.h"
#include "winapi.h"

using namespace vessmar;
using namespace vessmar::test;

namespace {

class LayoutTest : public WindowTest {};

TEST_F(LayoutTest, followsTheTableAtThisProcesssResolution) {
    expectLayoutAt(form(), win32::dpiForWindow(form().handle()));
}

TEST_F(LayoutTest, frameHasOnlyACloseBoxTheButtonFaceAndTheCaption) {
    const HWND window = form().handle();
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    EXPECT_EQ(style & WS_CAPTION, DWORD{WS_CAPTION});
    EXPECT_NE(style & WS_SYSMENU, 0u);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
    EXPECT_EQ(GetClassLongPtrW(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
    EXPECT_EQ(textOf(window), u"Beräkna \"n över k\"");
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);    // its own taskbar button
    EXPECT_NE(GetClassLongPtrW(window, GCLP_HICON), 0); // the program icon
}

TEST_F(LayoutTest, opensCentredOnTheWholePrimaryMonitor) {
    RECT frame{};
    GetWindowRect(form().handle(), &frame);
    MONITORINFO primary{};
    primary.cbSize = sizeof primary;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);
    const RECT &screen = primary.rcMonitor;
    EXPECT_EQ(frame.left, (screen.right - screen.left - (frame.right - frame.left)) / 2);
    EXPECT_EQ(frame.top, (screen.bottom - screen.top - (frame.bottom - frame.top)) / 2);
}

TEST_F(LayoutTest, controlsStandInZOrderSoThatEachFieldIsNamedByTheLabelBeforeIt) {
    const char *const expected[] = {"Label1",  "Label2",  "Edit1",   "Label3", "Edit2",  "Button1",
                                    "Label4",  "Label5",  "Label6",  "Label7", "Label8", "Label9",
                                    "Label10", "Label11", "Label12", "Label13"};
    std::vector<HWND> order;
    for (HWND child = GetWindow(form().handle(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        order.push_back(child);
    ASSERT_EQ(order.size(), std::size(expected));
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], controlNamed(form(), expected[i])->handle()) << expected[i];
    EXPECT_EQ(textOf(GetWindow(form().Edit1.handle(), GW_HWNDPREV)), u"n = ");
    EXPECT_EQ(textOf(GetWindow(form().Edit2.handle(), GW_HWNDPREV)), u"k =");
}

TEST_F(LayoutTest, aResolutionChangeScalesEverythingAndTheWayBackRestoresIt) {
    const int start = form().pixelsPerInch();
    for (int dpi : {start * 3 / 2, start}) {
        // The rectangle the system suggests: the window scaled about its top left.
        RECT frame{};
        GetWindowRect(form().handle(), &frame);
        const Size client = {(windowLayout.clientSize.width * dpi + 48) / 96,
                             (windowLayout.clientSize.height * dpi + 48) / 96};
        const Size outer = win32::windowSizeForClient(client, WS_CAPTION | WS_SYSMENU, 0, dpi);
        RECT suggested{frame.left, frame.top, frame.left + outer.width, frame.top + outer.height};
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
