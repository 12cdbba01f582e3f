/*
 * Derives the saved file's name beside its source and finds a free variant by numbering it.
 */
#include "app/OutputName.h"

#include "app/ProgramTexts.h"
#include "platform/base/FileNames.h"
#include "platform/base/StringFunctions.h"

namespace pipsnip::detail {

std::string OutputFileName(std::string_view sourcePath, std::string_view prefix) {
  std::string name = ExtractFilePath(sourcePath);
  name += prefix;
  // The prefix goes before the file name only, after the folder, so the result stays in the
  // source's folder.
  name += ExtractFileName(ChangeFileExt(sourcePath, SOutputExt));
  return name;
}

std::string FirstFreeName(std::string_view fileName, const std::function<bool(const std::string&)>& taken) {
  std::string name(fileName);
  const std::string ext = ExtractFileExt(fileName);
  const std::string stem = name.substr(0, name.size() - ext.size());
  // Tries the name as given, then stem (2), stem (3) and so on, each followed by the extension,
  // until taken refuses one.
  for (int n = 2; taken(name); ++n) name = stem + " (" + IntToStr(n) + ")" + ext;
  return name;
}

}  // namespace pipsnip::detail
