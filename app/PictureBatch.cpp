/*
 * Collects the pictures of a run of several from the command line and keeps one report line per
 * picture, naming it and telling what became of it. Saved and Failed both go through Note, which
 * moves on to the next picture. So each must be called once per picture, and only while not Done.
 * Report then joins the lines in order.
 */
#include "app/PictureBatch.h"

#include "app/ProgramTexts.h"
#include "platform/base/CommandLine.h"
#include "platform/base/FileNames.h"
#include "platform/base/FileSystem.h"
#include "platform/base/StringFunctions.h"

std::vector<std::string> TPictureBatch::PicturesOf(const TCommandLine& args) {
  if (args.ParamCount() < 2) return {};
  std::string joined;
  std::vector<std::string> pictures;
  for (int i = 1; i <= args.ParamCount(); ++i) {
    // Each argument gets the trailing blank a held path carries; for example, "a.jpg" and "b.jpg"
    // give "a.jpg " and "b.jpg ", joined as "a.jpg b.jpg ".
    pictures.push_back(args.ParamStr(i) + " ");
    joined += pictures.back();
  }
  // A name with blanks that came split keeps its one-picture run.
  if (FileExists(joined)) return {};
  for (const std::string& picture : pictures)
    if (!FileExists(picture)) return {};
  return pictures;
}

TPictureBatch::TPictureBatch(std::vector<std::string> sourcePaths) : FSourcePaths(std::move(sourcePaths)) {}

void TPictureBatch::Note(const std::string& text) {
  const std::string& path = Current();
  // substr drops the trailing blank before the file name is taken.
  FLines.push_back(Format(SReportLine, {ExtractFileName(path.substr(0, path.size() - 1)), text}));
  ++FNext;
}

void TPictureBatch::Saved(const std::string& report) { Note(report); }

void TPictureBatch::Failed(const std::string& why) {
  FFailed = true;
  Note(why);
}

std::string TPictureBatch::Report() const {
  std::string text;
  for (const std::string& line : FLines) text += (text.empty() ? "" : "\n") + line;
  return text;
}
