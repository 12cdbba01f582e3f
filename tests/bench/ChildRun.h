#pragma once
// Runs a program to its end under /usr/bin/time, which reports the peak resident set of the
// program itself (a child spawned from the benchmark would inherit its high-water mark).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

struct ChildRun {
  double peakMiB = 0;
  double cpuSeconds = 0;  // user and system, the child's threads and children included
};

// `scratch` is a folder for the time report; a failing program ends the benchmark.
inline ChildRun RunChild(std::vector<std::string> args, const std::filesystem::path& scratch) {
  const std::string report = (scratch / "time.txt").string();
  const std::string program = args.front();
  args.insert(args.begin(), {"/usr/bin/time", "-f", "%M", "-o", report});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int status = 0;
  rusage usage{};
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || wait4(pid, &status, 0, &usage) < 0 ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", program.c_str());
    std::exit(1);
  }
  ChildRun run;
  if (FILE* f = std::fopen(report.c_str(), "r")) {
    long kib = 0;
    if (std::fscanf(f, "%ld", &kib) == 1) run.peakMiB = kib / 1024.0;
    std::fclose(f);
  }
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return run;
}
