/*
 * Splits file names on '/' and '.', scanning from the end. ExtensionStart is shared by
 * ExtractFileExt and ChangeFileExt, so the two agree on where an extension begins.
 */
#include "platform/base/FileNames.h"

namespace {
// Where the extension starts, or npos.
std::size_t ExtensionStart(std::string_view fileName) {
  const std::size_t at = fileName.find_last_of("/.");
  // Whichever of '/' or '.' comes last decides: "a.b/c" finds the '/', so it has no extension,
  // while all of ".bashrc" counts as an extension.
  return at != std::string_view::npos && fileName[at] == '.' ? at : std::string_view::npos;
}
}  // namespace

std::string ExtractFilePath(std::string_view fileName) {
  const std::size_t slash = fileName.rfind('/');
  return std::string(slash == std::string_view::npos ? std::string_view{} : fileName.substr(0, slash + 1));
}

std::string ExtractFileName(std::string_view fileName) {
  const std::size_t slash = fileName.rfind('/');
  return std::string(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
}

std::string ExtractFileExt(std::string_view fileName) {
  const std::size_t dot = ExtensionStart(fileName);
  return std::string(dot == std::string_view::npos ? std::string_view{} : fileName.substr(dot));
}

std::string ChangeFileExt(std::string_view fileName, std::string_view extension) {
  // With no extension, substr(0, npos) keeps the whole name, and the new extension is appended to
  // it.
  std::string result(fileName.substr(0, ExtensionStart(fileName)));
  result += extension;
  return result;
}
