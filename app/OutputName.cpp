#include "app/OutputName.h"

#include "app/ProgramTexts.h"
#include "platform/base/FileNames.h"

namespace pipsnip::detail {

std::string OutputFileName(std::string_view sourcePath, std::string_view prefix) {
  std::string name = ExtractFilePath(sourcePath);
  name += prefix;
  name += ExtractFileName(ChangeFileExt(sourcePath, SOutputExt));
  return name;
}

}  // namespace pipsnip::detail
