#include "app/FileReplace.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/base/Exceptions.h"

namespace fs = std::filesystem;
using pipsnip::detail::WriteFileReplacing;

namespace {

class FileReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() / ("pipsnip-replace-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override {
    fs::permissions(FDir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(FDir);
  }

  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  static std::vector<std::uint8_t> Bytes(std::size_t n, std::uint8_t fill) { return std::vector<std::uint8_t>(n, fill); }
  // The names in the folder, to see that nothing was left behind.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(FDir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs body in a child process (for limits and identities that must not leak into the
  // test process); the child's exit status, 0 for success.
  static int InChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
  }

  fs::path FDir;
};

// The message of the exception WriteFileReplacing raises, and its kind: 'c' create, 'w' write.
std::pair<char, std::string> Failure(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  try {
    WriteFileReplacing(name, bytes);
  } catch (const EFCreateError& e) {
    return {'c', e.Message()};
  } catch (const EWriteError& e) {
    return {'w', e.Message()};
  }
  return {'-', ""};
}

}  // namespace

TEST_F(FileReplaceTest, WritesANewFileAndReplacesAnOldOneWhole) {
  const fs::path target = FDir / "ルビナ ～ a b.jpg";
  WriteFileReplacing(target.string(), Bytes(5000, 'x'));
  EXPECT_EQ(Read(target), std::string(5000, 'x'));

  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  WriteFileReplacing(target.string(), Bytes(3, 'y'));
  EXPECT_EQ(Read(target), "yyy");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Listing(), std::vector<std::string>{target.filename().string()});
}

TEST_F(FileReplaceTest, UncreatableTargetsRaiseBeforeAnythingIsWritten) {
  const fs::path readOnly = FDir / "locked.jpg";
  Write(readOnly, "kept");
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
  fs::create_directory(FDir / "folder.jpg");
  const std::string cases[] = {(FDir / "missing" / "a.jpg").string(), readOnly.string(),
                               (FDir / "folder.jpg").string()};
  for (const std::string& name : cases) {
    auto [kind, message] = Failure(name, Bytes(10, 'z'));
    EXPECT_EQ(kind, 'c') << name;
    EXPECT_EQ(message, "ファイル " + name + " を作成できません");
  }
  EXPECT_EQ(Read(readOnly), "kept");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"folder.jpg", "locked.jpg"}));
}

TEST_F(FileReplaceTest, FolderWithoutWritePermission) {
  // Root may write anywhere, so the save runs as an unprivileged user where the test is root.
  fs::permissions(FDir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(FDir, fs::perms::owner_write, fs::perm_options::remove);
  const std::string target = (FDir / "out.jpg").string();
  const int status = InChild([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 3;
    auto [kind, message] = Failure(target, Bytes(10, 'z'));
    return kind == 'c' && message == "ファイル " + target + " を作成できません" ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Listing().empty());
}

TEST_F(FileReplaceTest, FailedWriteKeepsTheOldFileAndLeavesNoNewOne) {
  // A file-size limit makes the write fail part-way, as a full disk would.
  const fs::path target = FDir / "out.jpg";
  Write(target, "previous picture");
  const int status = InChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    auto [kind, message] = Failure(target.string(), Bytes(100000, 'n'));
    return kind == 'w' && message == "ファイル " + target.string() + " に書き込めません" ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Read(target), "previous picture");
  EXPECT_EQ(Listing(), std::vector<std::string>{"out.jpg"});
}

TEST_F(FileReplaceTest, NewFileKeepsThePermissionBitsButNeverSetIdOrExecution) {
  const fs::path target = FDir / "out.jpg";
  const struct {
    mode_t old, expected;
  } cases[] = {{06777, 0666}, {0755, 0644}, {0640, 0640}, {04711, 0600}, {01666, 0666}};
  for (const auto& c : cases) {
    Write(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), c.old), 0);
    WriteFileReplacing(target.string(), Bytes(4, 'n'));
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.expected) << std::oct << "old mode " << c.old;
  }
}

TEST_F(FileReplaceTest, SymbolicLinkIsReplacedItselfNeverFollowed) {
  // A link to a read-only file, and a dangling link: the link is replaced by the new file and
  // what it pointed to is untouched.
  const fs::path locked = FDir / "locked.jpg";
  Write(locked, "kept");
  fs::permissions(locked, fs::perms::owner_read);
  fs::create_symlink(locked, FDir / "to-locked.jpg");
  fs::create_symlink(FDir / "nowhere.jpg", FDir / "dangling.jpg");
  for (const char* name : {"to-locked.jpg", "dangling.jpg"}) {
    const fs::path link = FDir / name;
    WriteFileReplacing(link.string(), Bytes(3, 'n'));
    EXPECT_FALSE(fs::is_symlink(link)) << name;
    EXPECT_EQ(Read(link), "nnn") << name;
  }
  EXPECT_EQ(Read(locked), "kept");
  EXPECT_FALSE(fs::exists(FDir / "nowhere.jpg"));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"dangling.jpg", "locked.jpg", "to-locked.jpg"}));
}

// A hidden file that a KILL left between naming and renaming goes at the next save into its
// folder, once the process named in it is gone; a running process's stays, as does anything
// not named as ours.
TEST_F(FileReplaceTest, HiddenFilesOfEndedRunsGoAtTheNextSave) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);  // a process that is gone
  const std::string dead = std::to_string(child);
  for (const std::string& name : std::vector<std::string>{".pipsnip-" + dead + "-17.tmp", ".pipsnip-1-17.tmp", ".pipsnip-" + dead + "-x.tmp",
                                   ".pipsnip-" + dead + "-17.jpg", "pipsnip-" + dead + "-17.tmp"})
    Write(FDir / name, "left");
  fs::create_directory(FDir / (".pipsnip-" + dead + "-18.tmp"));
  WriteFileReplacing((FDir / "out.jpg").string(), Bytes(3, 'n'));
  std::vector<std::string> kept = {".pipsnip-" + dead + "-17.jpg", ".pipsnip-" + dead + "-18.tmp",
                                   ".pipsnip-" + dead + "-x.tmp", ".pipsnip-1-17.tmp", "out.jpg",
                                   "pipsnip-" + dead + "-17.tmp"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Listing(), kept);
}
