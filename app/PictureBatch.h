#pragma once
// Several pictures dropped at once: each is stamped in turn in one run, and one report at the
// end tells, a line per picture, what became of it. A picture that fails does not stop the
// others; its line says why it was not saved.
#include <cstddef>
#include <string>
#include <vector>

class TCommandLine;

class TPictureBatch {
 public:
  // The pictures of a run of several: each argument as the program holds a path (followed by
  // one blank). Empty, so that the run takes its one picture as before, unless there are
  // several arguments, their joined text names no file and every one of them names a file.
  static std::vector<std::string> PicturesOf(const TCommandLine& args);

  explicit TPictureBatch(std::vector<std::string> sourcePaths);

  bool Done() const { return FNext >= FSourcePaths.size(); }
  // The picture in hand; only while not Done().
  const std::string& Current() const { return FSourcePaths[FNext]; }
  // The picture in hand was saved (report: the size report's text) or not (why: the text of
  // the error report); both move on to the next.
  void Saved(const std::string& report);
  void Failed(const std::string& why);

  bool AnyFailed() const { return FFailed; }
  // A line per picture, in the order given: its file name, then its size report or its error.
  std::string Report() const;

 private:
  void Note(const std::string& text);

  std::vector<std::string> FSourcePaths;
  std::vector<std::string> FLines;
  std::size_t FNext = 0;
  bool FFailed = false;
};
