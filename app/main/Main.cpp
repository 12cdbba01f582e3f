// The program's entry point: the application object on the desktop's backend, the main
// window made from its definition, and the loop until that window closes.
#include "app/MainWindow1.h"
#include "app/ProgramTexts.h"
#include "platform/backend/DesktopBackend.h"
#include "platform/base/Exceptions.h"
#include "platform/ui/Application.h"

int main() {
  TApplicationScope application(CreateDesktopBackend());
  try {
    Application->Initialize();
    Application->SetTitle(SApplicationTitle);
    Application->CreateForm(&MainForm1);
    Application->Run();
  } catch (const Exception& E) {
    Application->ShowException(E);
  } catch (...) {
    Application->ShowException(Exception());
  }
  return Application->ErrorReported() ? 1 : 0;
}
