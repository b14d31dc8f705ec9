#include "form/texts.h"
#include "qt/application.h"
#include "qt/tform2.h"

using namespace vessmar;
using namespace vessmar::qt;

TForm2 *Form2 = nullptr;

int main() {
    TApplication application;
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->Title = QString::fromUtf16(applicationTitle.data(),
                                            static_cast<qsizetype>(applicationTitle.size()));
    Application->CreateForm(Form2);
    return Application->Run();
}
