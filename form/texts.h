// The program's own texts outside the layout (the captions and texts of the window's
// components are in the layout table), and the rule that turns an error's message into
// the text of the error box.
#pragma once

#include <string>
#include <string_view>

namespace vessmar {

// The application's title: the caption of the order box and of the error box in every
// front end, and the browser page's app name (name and short_name of its web app
// manifest). The main window's caption is the layout table's.
inline constexpr std::u16string_view applicationTitle = u"n över k";

// The text of the order box, shown by a press with k greater than n.
inline constexpr std::u16string_view orderMessage = u"k får inte var större än n";

// The text of the error box for an error's message: the message with "." appended when
// it is not empty and the code of its last character is above that of ".".
// Example: u"Error 42" gives u"Error 42."; u"Done." and u"Wait!" are left as they are.
std::u16string errorBoxText(std::u16string_view message);

// The language of the error box's text, as a BCP 47 tag, so that a screen reader reads it
// in its own language beside the window's Swedish: errors' messages are English, the
// calculation's (calc/errors.h) as the run-time's.
inline constexpr std::string_view errorBoxLanguage = "en";

// The message of an error that is not a std::exception, as the error box reports it.
inline constexpr const char *unknownErrorMessage = "Unknown error";

// The hint shown by a field that refuses a typed character other than a digit, where the
// toolkit has no such hint of its own: a title and a line of explanation, in the window's
// Swedish. A toolkit whose hint has a title of its own (a Win32 balloon, the page's bold
// line) shows them apart; one with a plain text shows refusalHint, the two as two lines.
inline constexpr std::u16string_view refusalHintTitle = u"Otillåtet tecken";
inline constexpr std::u16string_view refusalHintBody = u"Här kan du bara skriva siffror.";
inline constexpr std::u16string_view refusalHint =
    u"Otillåtet tecken\nHär kan du bara skriva siffror.";
static_assert(refusalHint.substr(0, refusalHintTitle.size()) == refusalHintTitle &&
              refusalHint[refusalHintTitle.size()] == u'\n' &&
              refusalHint.substr(refusalHintTitle.size() + 1) == refusalHintBody);
// Its language, as a BCP 47 tag: the window's.
inline constexpr std::string_view refusalHintLanguage = "sv";

// The one item of the answer's context menu, which copies the answer as shown.
inline constexpr std::u16string_view copyCommand = u"Kopiera";

// What the browser page's answer label says when the page cannot calculate, in place of an
// answer. The calculation could not be loaded (the network, a file missing on the server,
// a download cut short): loadFailed, beside a button, retryCommand, that fetches it again.
// The browser cannot run the page (no WebAssembly, no modal dialog, or WebAssembly refused
// by the page's policy, as an older engine does): tooOld, naming the oldest browsers that
// run it. noScript is said in place of the page's window when JavaScript is off.
inline constexpr std::u16string_view loadFailed = u"Räknedelen kunde inte hämtas.";
inline constexpr std::u16string_view retryCommand = u"Försök igen";
inline constexpr std::u16string_view tooOld =
    u"Webbläsaren är för gammal för sidan. Den fungerar i Chrome och Edge 97, Firefox 102 "
    u"och Safari 16 (iOS 16) eller senare.";
inline constexpr std::u16string_view noScript =
    u"Sidan kan inte räkna utan JavaScript. Slå på JavaScript; sidan fungerar i Chrome och "
    u"Edge 97, Firefox 102 och Safari 16 (iOS 16) eller senare.";

} // namespace vessmar
