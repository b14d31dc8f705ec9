#include "form/press.h"

#include "calc/formatsettings.h"

namespace vessmar {

void Button1Click(AnswerWindow &window) {
    calculateAnswer(window, FormatSettings);
}

} // namespace vessmar
