// Puts the process-wide regional format back as it was when the guard was made, however
// the test that changed it ends: tests in one program share FormatSettings.
#pragma once

#include "calc/formatsettings.h"

class FormatSettingsGuard {
public:
    FormatSettingsGuard() noexcept : m_saved(vessmar::FormatSettings) {}
    FormatSettingsGuard(const FormatSettingsGuard &) = delete;
    FormatSettingsGuard &operator=(const FormatSettingsGuard &) = delete;
    ~FormatSettingsGuard() { vessmar::FormatSettings = m_saved; }

private:
    vessmar::TFormatSettings m_saved;
};
