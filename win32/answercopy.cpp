#include "win32/answercopy.h"

#include "form/answerlabel.h"
#include "form/texts.h"
#include "win32/handles.h"
#include "win32/winapi.h"

#include <cstring>
#include <optional>
#include <string>

namespace vessmar::win32 {

namespace {

// The identifier of "Kopiera" in the answer's menu.
constexpr UINT_PTR copyItem = 1;

// The clipboard, open for as long as this object lives.
class OpenClipboardScope {
public:
    explicit OpenClipboardScope(HWND owner) noexcept : m_open(OpenClipboard(owner) != FALSE) {}
    OpenClipboardScope(const OpenClipboardScope &) = delete;
    OpenClipboardScope &operator=(const OpenClipboardScope &) = delete;
    ~OpenClipboardScope() {
        if (m_open)
            CloseClipboard();
    }
    bool isOpen() const noexcept { return m_open; }

private:
    bool m_open;
};

} // namespace

bool copyText(HWND owner, std::u16string_view text) noexcept {
    // The text and its terminating null, in movable memory as the clipboard requires.
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory)
        return false;
    auto *units = static_cast<char16_t *>(GlobalLock(memory.get()));
    if (units == nullptr)
        return false;
    std::memcpy(units, text.data(), text.size() * sizeof(char16_t));
    units[text.size()] = u'\0';
    GlobalUnlock(memory.get());

    const OpenClipboardScope clipboard(owner);
    if (!clipboard.isOpen() || !EmptyClipboard())
        return false;
    if (SetClipboardData(CF_UNICODETEXT, memory.get()) == nullptr)
        return false;
    memory.disown(); // the clipboard's now
    return true;
}

std::optional<std::u16string> clipboardText(HWND owner) noexcept {
    const OpenClipboardScope clipboard(owner);
    if (!clipboard.isOpen())
        return std::nullopt;
    HANDLE memory = GetClipboardData(CF_UNICODETEXT);
    if (memory == nullptr)
        return std::nullopt;
    const auto *units = static_cast<const char16_t *>(GlobalLock(memory));
    if (units == nullptr)
        return std::nullopt;
    // The text ends at its null, or at the block's end should a program have left it out.
    const std::size_t most = GlobalSize(memory) / sizeof(char16_t);
    std::size_t length = 0;
    while (length < most && units[length] != u'\0')
        ++length;
    std::optional<std::u16string> text;
    try {
        text.emplace(units, length);
    } catch (...) {
        // no memory for the copy: no text
    }
    GlobalUnlock(memory);
    return text;
}

bool copyAnswer(HWND owner, const TLabel &answer) noexcept {
    try {
        const std::optional<std::u16string> copied = answerToCopy(answer.caption());
        return copied && copyText(owner, *copied);
    } catch (...) {
        return false; // no memory for the caption: nothing copied
    }
}

bool answerContextMenu(HWND window, const TLabel &answer, LPARAM lParam) noexcept {
    if (lParam == -1 || answer.handle() == nullptr)
        return false;
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT label{};
    if (!GetWindowRect(answer.handle(), &label) || !PtInRect(&label, at))
        return false;

    bool enabled = false;
    try {
        enabled = copyCommandEnabled(answer.caption());
    } catch (...) {
    }
    const Menu menu(CreatePopupMenu());
    if (!menu)
        return true; // the click was on the label; without a menu it does nothing
    std::wstring text;
    try {
        text = wide(copyCommand);
    } catch (...) {
        return true;
    }
    const auto state = static_cast<UINT>(MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED));
    if (!AppendMenuW(menu.get(), state, copyItem, text.c_str()))
        return true;
    // The choice is returned rather than sent as WM_COMMAND, which the window keeps for its
    // button; Esc or a click elsewhere returns 0.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
        at.x, at.y, 0, window, nullptr));
    if (chosen == copyItem)
        copyAnswer(window, answer);
    return true;
}

} // namespace vessmar::win32
