/*
 * Sets up the application, creates the form through Form2, then returns Run's result as the exit
 * status.
 */
#include "application.h"
#include "tform2.h"

using namespace vessmar;

TForm2 *Form2 = nullptr;

int main() {
    TApplication application;
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->Title = QStringLiteral("n över k");
    Application->CreateForm(Form2);
    return Application->Run();
}
