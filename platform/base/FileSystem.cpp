#include "platform/base/FileSystem.h"

#include <sys/stat.h>

#include <string>

bool FileExists(std::string_view fileName) {
  const std::size_t end = fileName.find_last_not_of(' ');
  if (end == std::string_view::npos) return false;
  const std::string path(fileName.substr(0, end + 1));
  // A name with a NUL in it would be cut short by the system call and answer for another file.
  if (path.find('\0') != std::string::npos) return false;
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}
