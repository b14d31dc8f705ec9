// Copying the answer: the answer label's context menu with its one command "Kopiera",
// and the same copy for Ctrl+C on the button, onto the clipboard as Unicode text; and
// reading the clipboard's text for a paste.
#pragma once

#include "win32/components.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace vessmar::win32 {

// Puts `text` on the clipboard as CF_UNICODETEXT in place of everything it held, with
// `owner` as the clipboard's owner. Returns false when the clipboard cannot be opened
// (another program holds it) or memory is lacking; the clipboard is then unchanged, unless
// the system refused the text after it was emptied.
// Accepts: any text, a window of this thread or null. Throws: nothing.
// Example: copyText(form, u"6724520"); GetClipboardData(CF_UNICODETEXT) reads "6724520".
bool copyText(HWND owner, std::u16string_view text) noexcept;

// The clipboard's CF_UNICODETEXT up to its terminating null, or nothing when it holds no
// text or cannot be opened (another program holds it) or memory is lacking.
// Accepts: a window of this thread or null. Throws: nothing.
// Example: after copyText(form, u"35\r\n"), clipboardText(form) == u"35\r\n".
std::optional<std::u16string> clipboardText(HWND owner) noexcept;

// Copies the caption of the answer label exactly as it is shown, when it is an answer;
// before the first answer it does nothing. Returns whether it copied.
// Accepts: a created label, a window of this thread. Throws: nothing.
// Example: after a press with "35" and "7", copyAnswer(window, Label5) copies "6724520".
bool copyAnswer(HWND owner, const TLabel &answer) noexcept;

// The answer label's context menu, for a WM_CONTEXTMENU that `window` received with
// `lParam`. A label takes no mouse input, so a right-click on it reaches `window`; when
// the click's screen point lies on `answer`, a popup menu with the one command "Kopiera"
// (grayed before the first answer) opens there, and choosing it copies the answer; the
// focus stays where it was. Returns true then. Returns false, showing nothing, for any
// other point and for the keyboard's request (lParam -1: the label never has the focus),
// so that the system's own menus, such as the window menu on the caption, still open.
// Accepts: any lParam of WM_CONTEXTMENU. Throws: nothing.
// Example: a right-click in the middle of Label5 after a press opens "Kopiera", enabled.
bool answerContextMenu(HWND window, const TLabel &answer, LPARAM lParam) noexcept;

} // namespace vessmar::win32
