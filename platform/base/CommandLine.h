#pragma once
// The program's command line. The process's own arguments are read from /proc/self/cmdline
// on first use and never change, so no start-up call has to hand argv over.
#include <string>
#include <string_view>
#include <vector>

class TCommandLine {
 public:
  // arguments[0] is the program as started; programPath the program file's full path.
  TCommandLine(std::vector<std::string> arguments, std::string programPath);
  // From the kernel's form of a command line: each argument ends in a NUL byte.
  static TCommandLine FromNulSeparated(std::string_view cmdline, std::string programPath);
  // This process's command line; the program path comes from /proc/self/exe.
  static const TCommandLine& OfProcess();

  // The arguments after the program, up to the first empty one.
  int ParamCount() const { return FCount; }
  // 0: the program file's path; 1 to ParamCount(): the arguments; otherwise empty.
  std::string ParamStr(int index) const;

 private:
  std::vector<std::string> FArguments;
  std::string FProgramPath;
  int FCount = 0;
};

int ParamCount();
std::string ParamStr(int index);
