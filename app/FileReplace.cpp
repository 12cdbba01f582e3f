#include "app/FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <string_view>

#include "app/ProgramTexts.h"
#include "platform/base/Exceptions.h"
#include "platform/base/FileNames.h"
#include "platform/base/StringFunctions.h"

namespace pipsnip::detail {
namespace {

// Keeps the signals that end a program from arriving while a file of ours lies in the user's
// folder; those that came meanwhile are delivered when the scope ends.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &previous_);
  }
  ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t previous_;
};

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
// a read-only file stays read-only, even for a user who may rename over it. A symbolic link
// is replaced itself, whatever it points to.
bool MayReplace(const struct stat& info, const std::string& fileName) {
  if (S_ISLNK(info.st_mode)) return true;
  return S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
         ::access(fileName.c_str(), W_OK) == 0;
}

// A file with no name in folder, or -1 where the file system cannot make one.
int OpenUnnamed(const std::string& folder) {
#ifdef O_TMPFILE
  return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
  (void)folder;
  errno = EOPNOTSUPP;
  return -1;
#endif
}

// Gives the unnamed file fd the name; fails with EEXIST when the name is taken.
bool LinkUnnamedAs(int fd, const std::string& name) {
  const std::string self = "/proc/self/fd/" + IntToStr(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Gives the unnamed file fd a hidden name in folder; false when that fails.
bool LinkUnnamed(int fd, const std::string& folder, std::string& name) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = NewSiblingName(folder);
    if (LinkUnnamedAs(fd, name)) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// The process a hidden sibling's name ("." prefix, then "pipsnip-PID-N.tmp") says made it;
// 0 when the name is none of ours.
pid_t MakerOf(std::string_view name) {
  constexpr std::string_view prefix = ".pipsnip-";
  constexpr std::string_view suffix = ".tmp";
  if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - suffix.size()) != suffix)
    return 0;
  const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  const std::size_t dash = middle.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9 || dash + 1 == middle.size()) return 0;
  for (std::size_t i = 0; i < middle.size(); ++i)
    if (i != dash && (middle[i] < '0' || middle[i] > '9')) return 0;
  return static_cast<pid_t>(std::atol(std::string(middle.substr(0, dash)).c_str()));
}

}  // namespace

void RemoveDeadSiblings(const std::string& folder) {
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return;
  const int dir = ::dirfd(listing);
  while (const dirent* entry = ::readdir(listing)) {
    const pid_t maker = MakerOf(entry->d_name);
    // EPERM: alive, someone else's. A reused number only keeps a file that could have gone.
    if (maker <= 0 || maker == ::getpid() || ::kill(maker, 0) == 0 || errno != ESRCH) continue;
    struct stat info {};
    if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid())
      continue;
    ::unlinkat(dir, entry->d_name, 0);
  }
  ::closedir(listing);
}

void WriteFileReplacing(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
  if (fileName.empty() || fileName.find('\0') != std::string::npos) throw EFCreateError::ForFile(fileName);
  struct stat existing {};
  const bool replacing = ::lstat(fileName.c_str(), &existing) == 0;
  if (replacing && !MayReplace(existing, fileName)) throw EFCreateError::ForFile(fileName);

  const std::string folder = ExtractFilePath(fileName);
  RemoveDeadSiblings(folder);
  const HeldSignals held;
  // Unnamed until its data are safe on disk, so that a kill leaves nothing behind; a hidden
  // sibling where the file system has no unnamed files.
  std::string temporary;
  int fd = OpenUnnamed(folder);
  const bool unnamed = fd >= 0;
  if (!unnamed && (errno == EACCES || errno == EROFS || errno == ENOENT || errno == ENOTDIR))
    throw EFCreateError::ForFile(fileName);
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = NewSiblingName(folder);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw EFCreateError::ForFile(fileName);
  // The old file's permission bits, without set-user-ID, set-group-ID or execution.
  if (replacing && S_ISREG(existing.st_mode)) ::fchmod(fd, existing.st_mode & 0666);

  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // A new file is given its name at once, which fails if one came meanwhile: then, as a
  // replacing file, a hidden name first, so that no kill can leave a name of ours but that.
  bool final = written && unnamed && !replacing && LinkUnnamedAs(fd, fileName);
  bool named = final || (written && (!unnamed || LinkUnnamed(fd, folder, temporary)));
  written = ::close(fd) == 0 && written;
  if (final) {
    if (written) return;
    ::unlink(fileName.c_str());
    throw EWriteError(Format(SCannotWrite, {fileName}));
  }
  if (!written || !named) {
    if (!temporary.empty() && (!unnamed || named)) ::unlink(temporary.c_str());
    if (!written) throw EWriteError(Format(SCannotWrite, {fileName}));
    throw EFCreateError::ForFile(fileName);
  }
  if (::rename(temporary.c_str(), fileName.c_str()) != 0) {
    ::unlink(temporary.c_str());
    throw EFCreateError::ForFile(fileName);
  }
}

}  // namespace pipsnip::detail
