// The program's entry point: the start-up order of the application object.
#include "form/texts.h"
#include "win32/application.h"
#include "win32/tform2.h"

#include <windows.h>

using namespace vessmar;
using namespace vessmar::win32;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    TApplication application;
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->Title = applicationTitle;
    Application->CreateForm(Form2);
    return Application->Run();
}
