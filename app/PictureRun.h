#pragma once
// One run of the program over the pictures it was given, each stamped in turn. A run of one
// tells the user at once what became of its picture; a run of several (pictures dropped at
// once) notes it, goes on with the others after a failure, and reports them all at the end, a
// line per picture. No picture of a run is written over by a stamp, nor a stamp by another.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class TCommandLine;
class TObject;

class TPictureRun {
 public:
  // The pictures of a run of several, each as the program holds a path (followed by one
  // blank): arguments that together name an existing file (a name with blanks that came
  // split) are that one picture, the longest such run first; any other argument is a picture
  // of its own, which fails when it names none. Empty, so that the run takes its one picture
  // as before, when there are fewer than two arguments or all of them together name a file.
  static std::vector<std::string> PicturesOf(const TCommandLine& args);
  // Several pictures (PicturesOf), else one: the arguments joined, each followed by one
  // blank; none without arguments.
  static TPictureRun Of(const TCommandLine& args);

  TPictureRun() = default;
  TPictureRun(std::vector<std::string> sourcePaths, bool several);

  bool Done() const { return FNext >= FSourcePaths.size(); }
  // The picture in hand; only while not Done().
  const std::string& Current() const { return FSourcePaths[FNext]; }
  // The run's pictures in order, and where the one in hand stands among them.
  const std::vector<std::string>& Pictures() const { return FSourcePaths; }
  std::size_t Index() const { return FNext; }
  // Where the picture in hand is saved under prefix: its usual name, or the next numbered one
  // (OutputName.h) when that is one of the run's pictures or already written by the run.
  std::string OutputFile(std::string_view prefix);
  // The picture in hand was saved (report: the size report's text); moves on to the next.
  void Saved(const std::string& report);
  // Inside a catch block: the picture in hand failed with what is being handled; reported at
  // once for `reporter` in a run of one. Moves on to the next.
  void Failed(TObject* reporter);
  // Whether the run ends on a report: a run of several.
  bool EndsOnReport() const { return FSeveral; }
  // After the last picture: the report of a run of several, with the warning icon when a
  // picture failed.
  void Finish() const;

  bool AnyFailed() const { return FFailed; }
  // A line per picture of a run of several, in the order given: its file name, then its
  // size report or its error.
  std::string Report() const;

 private:
  void Note(const std::string& text);

  std::vector<std::string> FSourcePaths;
  // The directory entries the run's pictures and stamps hold (OutputFile).
  std::set<std::string> FTaken;
  bool FSeveral = false;
  std::vector<std::string> FLines;
  std::size_t FNext = 0;
  bool FFailed = false;
};
