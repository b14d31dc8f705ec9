/*
 * Works on a copy of the message and judges its last unit alone.
 */
#include "form/texts.h"

namespace vessmar {

std::u16string errorBoxText(std::u16string_view message) {
    std::u16string text(message);
    if (!text.empty() && text.back() > u'.')
        text += u'.';
    return text;
}

} // namespace vessmar
