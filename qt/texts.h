// form/'s texts (UTF-16) as Qt's strings.
#pragma once

#include <QString>

#include <string_view>

namespace vessmar::qt {

// Example: toQString(u"vänta!") == QStringLiteral("vänta!").
inline QString toQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace vessmar::qt
