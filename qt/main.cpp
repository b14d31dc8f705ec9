/*
 * Sets up the application and its window, then runs the event loop.
 */
#include "form/texts.h"
#include "qt/application.h"
#include "qt/texts.h"
#include "qt/tform2.h"

using namespace vessmar;
using namespace vessmar::qt;

TForm2 *Form2 = nullptr;

int main() {
    // Must come first: its constructor sets the `Application` used below.
    TApplication application;
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->Title = toQString(applicationTitle);
    Application->CreateForm(Form2);
    return Application->Run();
}
