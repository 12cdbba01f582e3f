#include "app/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "app/ProgramTexts.h"
#include "platform/base/Exceptions.h"
#include "platform/base/FileNames.h"
#include "platform/base/StringFunctions.h"

namespace pipsnip::detail {
namespace {

// A hidden name of our own in the same folder, so that the rename never crosses file systems.
std::string NewSiblingName(const std::string& folder) {
  static std::minstd_rand random(static_cast<unsigned>(::getpid()) ^ std::random_device{}());
  return folder + ".pipsnip-" + IntToStr(::getpid()) + "-" + IntToStr(random()) + ".tmp";
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// An existing file is replaced only when the user could also have written it in place:
// a read-only file stays read-only, even for a user who may rename over it.
bool MayReplace(const struct stat& info, const std::string& fileName) {
  return S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
         ::access(fileName.c_str(), W_OK) == 0;
}

}  // namespace

void WriteFileReplacing(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
  struct stat existing {};
  const bool replacing = ::stat(fileName.c_str(), &existing) == 0;
  if (fileName.empty() || fileName.find('\0') != std::string::npos || (replacing && !MayReplace(existing, fileName)))
    throw EFCreateError::ForFile(fileName);

  std::string folder = ExtractFilePath(fileName);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = NewSiblingName(folder);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw EFCreateError::ForFile(fileName);
  if (replacing) ::fchmod(fd, existing.st_mode & 07777);

  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  if (!written) {
    ::unlink(temporary.c_str());
    throw EWriteError(Format(SCannotWrite, {fileName}));
  }
  if (::rename(temporary.c_str(), fileName.c_str()) != 0) {
    ::unlink(temporary.c_str());
    throw EFCreateError::ForFile(fileName);
  }
}

}  // namespace pipsnip::detail
