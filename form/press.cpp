#include "press.h"

#include "formatsettings.h"

namespace vessmar {

void Button1Click(AnswerWindow &window) {
    calculateAnswer(window, FormatSettings);
}

} // namespace vessmar
