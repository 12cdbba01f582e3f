/*
 * Builds a command line from NUL-separated text. The process's own copy is read once from /proc
 * and cached in a function-local static, which ParamStr, ParamCount and the free functions read
 * from.
 */
#include "platform/base/CommandLine.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

namespace {
std::string ReadWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ExecutablePath() {
  std::string path(4096, '\0');
  // readlink adds no terminating NUL, so the returned length trims the buffer; a failure (-1)
  // leaves an empty path.
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return path;
}
}  // namespace

TCommandLine::TCommandLine(std::vector<std::string> arguments, std::string programPath)
    : FArguments(std::move(arguments)), FProgramPath(std::move(programPath)) {
  // Counts the arguments after arguments[0] up to the first empty one. For example,
  // {"prog","a","","b"} gives 1, so "b" cannot be reached through ParamStr.
  while (FCount + 1 < static_cast<int>(FArguments.size()) && !FArguments[FCount + 1].empty())
    ++FCount;
}

TCommandLine TCommandLine::FromNulSeparated(std::string_view cmdline, std::string programPath) {
  std::vector<std::string> arguments;
  while (!cmdline.empty()) {
    const std::size_t end = cmdline.find('\0');
    arguments.emplace_back(cmdline.substr(0, end));
    // Text without a final NUL still keeps its last piece. An empty argument between two NULs
    // stays as an empty string: "a\0\0b\0" gives "a", "" and "b".
    cmdline.remove_prefix(end == std::string_view::npos ? cmdline.size() : end + 1);
  }
  return TCommandLine(std::move(arguments), std::move(programPath));
}

const TCommandLine& TCommandLine::OfProcess() {
  static const TCommandLine process = [] {
    std::string exe = ExecutablePath();
    TCommandLine line = FromNulSeparated(ReadWhole("/proc/self/cmdline"), exe);
    // Without /proc the program is known only by the name it was started with.
    if (line.FProgramPath.empty() && !line.FArguments.empty()) line.FProgramPath = line.FArguments[0];
    return line;
  }();
  return process;
}

std::string TCommandLine::ParamStr(int index) const {
  if (index == 0) return FProgramPath;
  if (index < 0 || index > FCount) return {};
  return FArguments[static_cast<std::size_t>(index)];
}

int ParamCount() { return TCommandLine::OfProcess().ParamCount(); }

std::string ParamStr(int index) { return TCommandLine::OfProcess().ParamStr(index); }
