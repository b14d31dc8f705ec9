// The layout the window must have at a resolution, checked against the numbers the
// window is drawn to, independently of how the window computes them.
#pragma once

#include "win32/tform2.h"

namespace vessmar::win32::test {

// The component of the form called `name` ("Edit1", "Label5" ...), or nullptr.
win32::TControl *controlNamed(TForm2 &form, const char *name);

// Checks the client size, the fields' and the button's rectangles, every font (Arial,
// ANSI, the character height scaled) and every label at its scaled left top, exactly as
// large as its caption in its font. At 96 and 144 pixels per inch the sizes and
// rectangles are the known figures.
void expectLayoutAt(TForm2 &form, int dpi);

} // namespace vessmar::win32::test
