/*
 * Runs a program from start to finish inside one application scope. Any exception from
 * initialisation, form creation or the run loop is shown through Application instead of escaping,
 * and anything that is not an Exception is shown as a default Exception.
 */
#include "platform/program/ProgramMain.h"

#include "platform/program/DesktopBackend.h"
#include "platform/base/Exceptions.h"
#include "platform/ui/Application.h"

int RunProgram(const std::string& title, const std::function<void()>& createMainForm) {
  TApplicationScope application(CreateDesktopBackend());
  try {
    Application->Initialize();
    Application->SetTitle(title);
    createMainForm();
    Application->Run();
  } catch (const Exception& E) {
    Application->ShowException(E);
  } catch (...) {
    Application->ShowException(Exception());
  }
  return Application->ErrorReported() ? 1 : 0;
}
