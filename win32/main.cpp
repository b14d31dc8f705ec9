// The program's entry point: the start-up order of the application object.
#include "application.h"
#include "texts.h"

#include <windows.h>

using namespace vessmar;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    TApplication application;
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->Title = applicationTitle;
    Application->CreateForm(Form2);
    return Application->Run();
}
