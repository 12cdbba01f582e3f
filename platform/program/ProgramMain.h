#pragma once
// The body of each program's main(): the application object on the backend the desktop offers,
// the main form made and run until it closes; an exception that escapes is reported in a box.
#include <functional>
#include <string>

// createMainForm calls Application->CreateForm for the program's main form. Returns main's
// status: 1 when the run ended on an error report, else 0.
int RunProgram(const std::string& title, const std::function<void()>& createMainForm);
