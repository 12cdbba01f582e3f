// The program's entry point: the main window made from its definition, run until it closes.
#include "app/MainWindow1.h"
#include "app/ProgramTexts.h"
#include "platform/program/ProgramMain.h"
#include "platform/ui/Application.h"

int main() {
  return RunProgram(SApplicationTitle, [] { Application->CreateForm(&MainForm1); });
}
