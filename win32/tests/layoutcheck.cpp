/*
 * Compares a live form with figures worked out here from its design at 96 pixels per inch. The
 * client area comes first, then three controls with fixed rectangles, then each row of the layout
 * table, whose name is resolved to a control of the form. Fonts and bounds are read back from the
 * windows, and labels are measured again in a separately created font. Nothing here changes the
 * form, so it must already be laid out at the resolution passed in.
 */
#include "win32/tests/layoutcheck.h"

#include "form/utf8.h"
#include "win32/tests/windowtest.h"

#include "form/layout.h"
#include "form/texts.h"
#include "win32/handles.h"
#include "win32/winapi.h"

#include <cmath>
#include <map>
#include <string>

namespace vessmar::win32::test {

namespace {

// The scaling rule, written independently: halves away from zero, positive values.
int scaled(int value, int dpi) {
    // For example, 303 at 144 is 454.5, which becomes 455; at 96 a value stays as it is.
    return static_cast<int>(std::floor(value * dpi / 96.0 + 0.5));
}

// RECT has no comparison of its own, and as text a mismatch shows both rectangles: {62, 33, 94,
// 54} reads "62,33 32x21".
std::string describe(const RECT &rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
           std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top);
}

} // namespace

win32::TControl *controlNamed(TForm2 &form, const char *name) {
    // The pointers belong to the form passed in, so the map is built on each call. A component
    // added to the layout table needs an entry here too, or expectLayoutAt() stops at its row.
    const std::map<std::string, win32::TControl *> controls{
        {"Label1", &form.Label1},   {"Label2", &form.Label2},   {"Label3", &form.Label3},
        {"Label4", &form.Label4},   {"Label5", &form.Label5},   {"Label6", &form.Label6},
        {"Label7", &form.Label7},   {"Label8", &form.Label8},   {"Label9", &form.Label9},
        {"Label10", &form.Label10}, {"Label11", &form.Label11}, {"Label12", &form.Label12},
        {"Label13", &form.Label13}, {"Edit1", &form.Edit1},     {"Edit2", &form.Edit2},
        {"Button1", &form.Button1}};
    const auto found = controls.find(name);
    return found == controls.end() ? nullptr : found->second;
}

void expectLayoutAt(TForm2 &form, int dpi) {
    SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
    EXPECT_EQ(form.pixelsPerInch(), dpi);
    RECT client{};
    GetClientRect(form.handle(), &client);
    EXPECT_EQ(client.right, scaled(319, dpi));
    EXPECT_EQ(client.bottom, scaled(303, dpi));
    // Literal figures check scaled() itself as well: 319 * 1.5 = 478.5 gives 479.
    if (dpi == 144) {
        EXPECT_EQ(client.right, 479);
        EXPECT_EQ(client.bottom, 455);
    }

    struct Known {
        HWND control;
        RECT at96, at144; // left, top, right, bottom
    };
    // Each edge is scaled by itself, not the size. Edit1's top 33 becomes 50 and its bottom 54
    // becomes 81, so it is 31 high, while scaling its height of 21 would give 32.
    const Known known[] = {
        {form.Edit1.handle(), {62, 33, 94, 54}, {93, 50, 141, 81}},
        {form.Edit2.handle(), {62, 60, 94, 81}, {93, 90, 141, 122}},
        {form.Button1.handle(), {37, 89, 94, 113}, {56, 134, 141, 170}},
    };
    for (const Known &row : known) {
        const RECT bounds = boundsOf(row.control);
        if (dpi == 96 || dpi == 144) {
            const RECT &expected = dpi == 96 ? row.at96 : row.at144;
            EXPECT_EQ(describe(bounds), describe(expected));
        }
    }

    for (const ComponentRow &row : componentLayout) {
        SCOPED_TRACE(row.name);
        win32::TControl *control = controlNamed(form, row.name);
        // A failed ASSERT returns from this function, so the remaining rows are not checked.
        ASSERT_NE(control, nullptr);
        const int height =
            scaled(row.fontHeight == 0 ? windowLayout.fontHeight : row.fontHeight, dpi);
        const LOGFONTW font = fontOf(control->handle());
        // A negative lfHeight asks for the character height; a positive one would mean the cell
        // height, which includes the internal leading.
        EXPECT_EQ(font.lfHeight, -height);
        EXPECT_EQ(std::wstring(font.lfFaceName), L"Arial");
        EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
        EXPECT_EQ(font.lfWeight, FW_NORMAL);
        if (row.kind != ComponentKind::Label)
            continue;

        // Measured in a font of its own making, the way the label's size is defined.
        const win32::Font own(CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                          ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                          DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial"));
        // The font is declared before the device context and so outlives it.
        const win32::WindowDc dc(nullptr, own.get());
        // The caption comes from the control, not the table, so the check also holds once a label
        // shows another text.
        const std::wstring caption = win32::windowText(control->handle());
        SIZE extent{};
        GetTextExtentPoint32W(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &extent);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc.get(), &metrics);
        const RECT bounds = boundsOf(control->handle());
        // Only the left top is scaled; the extent was measured in a font already at this
        // resolution.
        EXPECT_EQ(describe(bounds),
                  describe(RECT{scaled(row.rect.left, dpi), scaled(row.rect.top, dpi),
                                scaled(row.rect.left, dpi) + extent.cx,
                                scaled(row.rect.top, dpi) + metrics.tmHeight}));
        // The design size applies only to the design text at 96.
        if (dpi == 96 && textOf(control->handle()) == fromUtf8(row.text)) {
            // Arial's metrics (or a metric-compatible face): about the size drawn at design,
            // where small sizes differ most with the renderer's hinting.
            const int widthTolerance = row.rect.width / 10 + 1; // whole pixels
            EXPECT_NEAR(bounds.right - bounds.left, row.rect.width, widthTolerance);
            EXPECT_NEAR(bounds.bottom - bounds.top, row.rect.height, 2);
        }
    }
}

} // namespace vessmar::win32::test
