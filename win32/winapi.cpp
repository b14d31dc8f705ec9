/*
 * Wraps the Win32 calls behind the window's text, sizes, icons and fonts. Functions that not every
 * Windows version has are looked up at run time through `systemFunction`; where the lookup gives
 * null, an older call takes over. Fonts and icons come back in owning handles, and the only state
 * kept between calls is the looked-up pointers in function statics.
 */
#include "win32/winapi.h"

#include "form/texts.h"
#include "form/utf8.h"

#include <stdexcept>

namespace vessmar::win32 {

std::wstring wide(std::u16string_view text) {
    // The copy goes unit by unit, which is right only while both types have 16 bits; a surrogate
    // pair stays two units.
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return {text.begin(), text.end()};
}

std::u16string utf16(std::wstring_view text) {
    std::u16string result;
    result.reserve(text.size());
    for (wchar_t unit : text)
        result += static_cast<char16_t>(unit);
    return result;
}

std::wstring windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return {};
    // One unit more for the null that GetWindowTextW writes. The reported length can exceed the
    // real one, so the count copied decides: "286" gives a buffer of 4 and a result of 3.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

int dpiForWindow(HWND window) noexcept {
    using GetDpiForWindowFunction = UINT(WINAPI *)(HWND);
    static const auto getDpiForWindow =
        systemFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi != 0)
            return static_cast<int>(dpi);
    }
    // The whole screen's resolution stands in for the window's; failing that, the design value
    // keeps the result above zero, as `scaleTo` needs.
    WindowDc screen(nullptr, nullptr);
    const int dpi = screen.get() != nullptr ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : windowLayout.designDpi;
}

Size windowSizeForClient(Size client, DWORD style, DWORD exStyle, int dpi) noexcept {
    using AdjustForDpiFunction = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi =
        systemFunction<AdjustForDpiFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
    // From an origin of 0, 0 the frame pushes left and top below zero, so the outer size is a
    // difference: 319 x 303 with borders of 3 and a top of 26 becomes -3, -26, 322, 306, hence 325
    // x 332.
    RECT rect{0, 0, client.width, client.height};
    const BOOL adjusted = adjustForDpi != nullptr
                              ? adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi))
                              : AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    if (!adjusted)
        return client;
    return {rect.right - rect.left, rect.bottom - rect.top};
}

int systemMetricForDpi(int index, int dpi) noexcept {
    using ForDpiFunction = int(WINAPI *)(int, UINT);
    static const auto forDpi =
        systemFunction<ForDpiFunction>(L"user32.dll", "GetSystemMetricsForDpi");
    // The older call takes no resolution, so `dpi` has no effect there.
    return forDpi != nullptr ? forDpi(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
}

Icon loadIcon(HINSTANCE module, const wchar_t *name, int size) noexcept {
    using ScaleDownFunction = HRESULT(WINAPI *)(HINSTANCE, PCWSTR, int, int, HICON *);
    const auto scaleDown =
        systemFunction<ScaleDownFunction>(L"comctl32.dll", "LoadIconWithScaleDown");
    HICON icon = nullptr;
    if (scaleDown != nullptr && SUCCEEDED(scaleDown(module, name, size, size, &icon)))
        return Icon(icon);
    // Without LR_SHARED the icon belongs to the caller. The result may be empty, which
    // `TForm2::loadIcons` checks before replacing an icon.
    return Icon(static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, size, size, 0)));
}

Font layoutFont(int height) {
    LOGFONTW description{};
    description.lfHeight = -height; // negative: the character height, without leading
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = ANSI_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    const std::wstring face = wide(fromUtf8(windowLayout.fontFamily));
    // `copy` adds no terminator: stopping one short leaves the last zero of the cleared structure
    // in place.
    face.copy(description.lfFaceName, LF_FACESIZE - 1);
    Font font(CreateFontIndirectW(&description));
    if (!font)
        throw std::runtime_error("The font could not be created");
    return font;
}

Size measureText(HFONT font, std::wstring_view text) noexcept {
    WindowDc dc(nullptr, font);
    if (dc.get() == nullptr)
        return {};
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    SIZE extent{};
    if (!text.empty())
        GetTextExtentPoint32W(dc.get(), text.data(), static_cast<int>(text.size()), &extent);
    // The height comes from the font, not the text, so an empty text measures 0 wide but still one
    // line high.
    return {static_cast<int>(extent.cx), static_cast<int>(metrics.tmHeight)};
}

} // namespace vessmar::win32
