/*
 * Splits the command-line arguments into the pictures of a run, and tracks the directory entries
 * its pictures and stamps occupy so that no stamp lands on either. For each picture, a caller
 * takes Current, asks OutputFile for the stamp's name, then calls Saved or Failed; both advance
 * through Note. A run of several collects one line per picture, and Finish shows them once Done. A
 * run of one reports at once and keeps no lines.
 */
#include "app/PictureRun.h"

#include <filesystem>

#include "app/OutputName.h"
#include "app/ProgramTexts.h"
#include "platform/base/CommandLine.h"
#include "platform/base/Exceptions.h"
#include "platform/base/FileNames.h"
#include "platform/base/FileSystem.h"
#include "platform/base/StringFunctions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace {
// Inside a catch block: the text the exception report would show for what is being handled.
std::string FailureText() {
  // Rethrowing what is in flight lets each catch choose the report text for its own type.
  try {
    throw;
  } catch (const Exception& e) {
    return ExceptionReportText(e);
  } catch (const std::exception& e) {
    return ExceptionReportText(Exception(e.what()));
  } catch (...) {
    return ExceptionReportText(Exception());
  }
}

// The longest joined text a path may have: longer runs of arguments name no file.
constexpr std::size_t kLongestPath = 4096;

// The directory entry a path names, the same however the path was written: its folder
// resolved, its last name kept (a stamp replaces a symbolic link itself, never its target).
std::string EntryOf(std::string path) {
  namespace fs = std::filesystem;
  // The trailing blank of a held path is stripped first; a path of blanks only becomes empty.
  const std::size_t end = path.find_last_not_of(' ');
  path.resize(end == std::string::npos ? 0 : end + 1);
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(path), error);
  // When no absolute path can be formed, the trimmed path stands as written.
  if (error) return path;
  // Only the folder is resolved, with weakly_canonical tolerating parts that do not exist. The
  // last name is kept as it stands, and a folder that cannot be resolved is only normalised
  // lexically.
  fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
  if (error) folder = absolute.parent_path().lexically_normal();
  return (folder / absolute.filename()).string();
}

}  // namespace

std::vector<std::string> TPictureRun::PicturesOf(const TCommandLine& args) {
  const int count = args.ParamCount();
  if (count < 2) return {};
  std::vector<std::string> pictures;
  // Greedy scan from each first argument. Following arguments are joined while the text stays
  // within kLongestPath, and the longest joined text naming a file is kept. For example, "my",
  // "cat.jpg", "b.jpg" with a file "my cat.jpg " give "my cat.jpg " and then "b.jpg ".
  for (int first = 1; first <= count;) {
    std::string picture = args.ParamStr(first) + " ";
    int last = first;
    std::string joined = picture;
    for (int next = first + 1; next <= count && joined.size() <= kLongestPath; ++next) {
      joined += args.ParamStr(next) + " ";
      if (FileExists(joined)) {
        picture = joined;
        last = next;
      }
    }
    pictures.push_back(std::move(picture));
    first = last + 1;
  }
  // A name with blanks that came split keeps its one-picture run.
  if (pictures.size() == 1) return {};
  return pictures;
}

TPictureRun TPictureRun::Of(const TCommandLine& args) {
  // No arguments: an empty run, Done at once.
  if (args.ParamCount() == 0) return {};
  std::vector<std::string> pictures = PicturesOf(args);
  if (!pictures.empty()) return TPictureRun(std::move(pictures), true);
  std::string joined;
  for (int i = 1; i <= args.ParamCount(); ++i) joined += args.ParamStr(i) + " ";
  // Otherwise every argument is joined, each with its blank, into the one picture of a run of one.
  return TPictureRun({joined}, false);
}

TPictureRun::TPictureRun(std::vector<std::string> sourcePaths, bool several)
    : FSourcePaths(std::move(sourcePaths)), FSeveral(several) {
  // Every source's entry is taken from the start, so no stamp can be named after a picture of the
  // run.
  for (const std::string& path : FSourcePaths) FTaken.insert(EntryOf(path));
}

std::string TPictureRun::OutputFile(std::string_view prefix) {
  using namespace pipsnip::detail;
  // Names are compared as resolved entries, so "./a.jpg" and "a.jpg" clash. The name chosen is
  // then taken, so later stamps avoid it.
  const std::string name = FirstFreeName(OutputFileName(Current(), prefix),
                                         [this](const std::string& taken) { return FTaken.count(EntryOf(taken)) != 0; });
  FTaken.insert(EntryOf(name));
  return name;
}

void TPictureRun::Note(const std::string& text) {
  if (FSeveral) {
    const std::string& path = Current();
    // Only a run of several keeps lines; the held path's trailing blank is cut before the file
    // name.
    FLines.push_back(Format(SReportLine, {ExtractFileName(path.substr(0, path.size() - 1)), text}));
  }
  ++FNext;
}

void TPictureRun::Saved(const std::string& report) {
  // A run of one shows its size report at once.
  if (!FSeveral) ShowMessage(report);
  Note(report);
}

void TPictureRun::Failed(TObject* reporter) {
  FFailed = true;
  if (FSeveral) {
    // In a run of several, the failure's report text becomes the picture's line. In a run of one,
    // the application handles the exception now, and Note only advances.
    Note(FailureText());
  } else {
    Application->HandleException(reporter);
    Note({});
  }
}

void TPictureRun::Finish() const {
  if (!FSeveral) return;
  // Without a failure the report is a plain message; with one it comes in a warning dialog.
  if (!FFailed) {
    ShowMessage(Report());
    return;
  }
  Application->NoteErrorReported();
  MessageDlg(Report(), mtWarning, TMsgDlgButtons{mbOK}, 0);
}

std::string TPictureRun::Report() const {
  std::string text;
  for (const std::string& line : FLines) text += (text.empty() ? "" : "\n") + line;
  return text;
}
