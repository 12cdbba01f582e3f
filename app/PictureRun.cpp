#include "app/PictureRun.h"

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
}  // namespace

std::vector<std::string> TPictureRun::PicturesOf(const TCommandLine& args) {
  if (args.ParamCount() < 2) return {};
  std::string joined;
  std::vector<std::string> pictures;
  for (int i = 1; i <= args.ParamCount(); ++i) {
    pictures.push_back(args.ParamStr(i) + " ");
    joined += pictures.back();
  }
  // A name with blanks that came split keeps its one-picture run.
  if (FileExists(joined)) return {};
  for (const std::string& picture : pictures)
    if (!FileExists(picture)) return {};
  return pictures;
}

TPictureRun TPictureRun::Of(const TCommandLine& args) {
  if (args.ParamCount() == 0) return {};
  std::vector<std::string> pictures = PicturesOf(args);
  if (!pictures.empty()) return TPictureRun(std::move(pictures), true);
  std::string joined;
  for (int i = 1; i <= args.ParamCount(); ++i) joined += args.ParamStr(i) + " ";
  return TPictureRun({joined}, false);
}

TPictureRun::TPictureRun(std::vector<std::string> sourcePaths, bool several)
    : FSourcePaths(std::move(sourcePaths)), FSeveral(several) {}

void TPictureRun::Note(const std::string& text) {
  if (FSeveral) {
    const std::string& path = Current();
    FLines.push_back(Format(SReportLine, {ExtractFileName(path.substr(0, path.size() - 1)), text}));
  }
  ++FNext;
}

void TPictureRun::Saved(const std::string& report) {
  if (!FSeveral) ShowMessage(report);
  Note(report);
}

void TPictureRun::Failed(TObject* reporter) {
  FFailed = true;
  if (FSeveral) {
    Note(FailureText());
  } else {
    Application->HandleException(reporter);
    Note({});
  }
}

void TPictureRun::Finish() const {
  if (!FSeveral) return;
  if (FFailed) Application->NoteErrorReported();
  ShowMessage(Report());
}

std::string TPictureRun::Report() const {
  std::string text;
  for (const std::string& line : FLines) text += (text.empty() ? "" : "\n") + line;
  return text;
}
