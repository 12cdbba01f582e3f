#include "platform/graphics/text/FontMatchCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace pipsnip::detail {
namespace {

constexpr std::string_view kMagic = "pipsnip font matches 1";
constexpr std::size_t kMaxAnswers = 1024;
constexpr std::size_t kMaxSources = 4096;
constexpr std::size_t kMaxToken = 4096;
// Timestamps are coarse on some file systems: a path changed this close to the set-up may
// have changed again unseen, so answers are not kept then.
constexpr std::int64_t kRacyNs = 2'000'000'000;

// What fontconfig reads from the environment that can change its answers.
constexpr const char* kEnvironment[] = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
    "XDG_DATA_DIRS",   "XDG_CACHE_HOME",  "HOME",               "FC_LANG",         "LANG",
    "LC_ALL",          "LC_CTYPE"};

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  return hash;
}

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

bool NeedsEscape(unsigned char c) { return c <= 0x20 || c == 0x7f || c == '"' || c == '%'; }

// A string as one token: quoted, with blanks, controls, quotes and '%' as %XX.
std::string Quote(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (NeedsEscape(byte)) {
      out += '%';
      out += kDigits[byte >> 4];
      out += kDigits[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Unquote(std::string_view token) {
  if (token.size() < 2 || token.size() > kMaxToken || token.front() != '"' || token.back() != '"') {
    return std::nullopt;
  }
  token = token.substr(1, token.size() - 2);
  std::string out;
  out.reserve(token.size());
  std::size_t i = 0;
  while (i < token.size()) {
    // Plain runs are copied whole; only escapes go byte by byte.
    std::size_t run = i;
    while (run < token.size() && !NeedsEscape(static_cast<unsigned char>(token[run]))) ++run;
    out.append(token.substr(i, run - i));
    i = run;
    if (i == token.size()) break;
    if (token[i] != '%' || i + 2 >= token.size()) return std::nullopt;
    int high = HexDigit(token[i + 1]);
    int low = HexDigit(token[i + 2]);
    // A NUL would cut a path short when it is handed to the system.
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 3;
  }
  return out;
}

template <class T>
std::optional<T> Number(std::string_view token) {
  T value{};
  auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc() || end != token.data() + token.size() || token.empty()) return std::nullopt;
  return value;
}

std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> tokens;
  tokens.reserve(16);
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    tokens.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return tokens;
}

std::string StampFields(const FileStamp& stamp) {
  if (!stamp.present) return "absent";
  return std::string(1, stamp.kind) + ' ' + std::to_string(stamp.size) + ' ' +
         std::to_string(stamp.mtimeNs) + ' ' + std::to_string(stamp.inode);
}

// Reads the fields StampFields wrote, from tokens[at]; false when they are malformed.
bool ParseStamp(const std::vector<std::string_view>& tokens, std::size_t at, FileStamp& stamp) {
  if (tokens.size() == at + 1 && tokens[at] == "absent") {
    stamp.present = false;
    return true;
  }
  if (tokens.size() != at + 4 || tokens[at].size() != 1) return false;
  char kind = tokens[at][0];
  auto size = Number<std::int64_t>(tokens[at + 1]);
  auto mtime = Number<std::int64_t>(tokens[at + 2]);
  auto inode = Number<std::uint64_t>(tokens[at + 3]);
  if ((kind != 'f' && kind != 'd' && kind != 'o') || !size || !mtime || !inode) return false;
  stamp.present = true;
  stamp.kind = kind;
  stamp.size = *size;
  stamp.mtimeNs = *mtime;
  stamp.inode = *inode;
  return true;
}

// A folder or file only this user can change.
bool OwnedAndPrivate(const struct stat& info) {
  return info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Whether a temporary of the cache file (FileName + ".PID.XXXXXX") was left by a process that
// is gone. One named as before the PID was in the name (FileName + ".XXXXXX") is taken as left
// once it is an hour old: a run renames its temporary within moments.
bool LeftByEndedRun(int dir, std::string_view name) {
  const std::string_view prefix = FontMatchCache::FileName;
  if (name.size() < prefix.size() + 7 || name.substr(0, prefix.size()) != prefix || name[prefix.size()] != '.')
    return false;
  const std::string_view rest = name.substr(prefix.size() + 1);
  struct stat info {};
  if (::fstatat(dir, std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
      info.st_uid != ::geteuid())
    return false;
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos)
    return rest.size() == 6 && ::time(nullptr) - info.st_mtime > 3600;
  pid_t maker = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + dot, maker);
  if (error != std::errc() || end != rest.data() + dot || maker <= 0 || rest.size() - dot - 1 != 6) return false;
  // EPERM: alive. A reused number only keeps a file that could have gone.
  return maker != ::getpid() && ::kill(maker, 0) != 0 && errno == ESRCH;
}

// Removes the temporaries of runs killed while they wrote the cache file.
void RemoveLeftTemporaries(int dir) {
  const int listed = ::dup(dir);
  if (listed < 0) return;
  DIR* listing = ::fdopendir(listed);
  if (listing == nullptr) {
    ::close(listed);
    return;
  }
  while (const dirent* entry = ::readdir(listing))
    if (LeftByEndedRun(dir, entry->d_name)) ::unlinkat(dir, entry->d_name, 0);
  ::closedir(listing);
}

// The name fontconfig gives the running program, which its rules may test.
std::string ProgramName() {
  char path[4096];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  std::string_view exe(path, static_cast<std::size_t>(length));
  std::size_t slash = exe.rfind('/');
  return std::string(slash == std::string_view::npos ? exe : exe.substr(slash + 1));
}

std::int64_t Nanoseconds(std::timespec t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

FileStamp FileStamp::Of(const std::string& path) {
  FileStamp stamp;
  stamp.path = path;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return stamp;
  stamp.present = true;
  stamp.kind = S_ISREG(info.st_mode) ? 'f' : S_ISDIR(info.st_mode) ? 'd' : 'o';
  stamp.size = static_cast<std::int64_t>(info.st_size);
  stamp.mtimeNs = Nanoseconds(info.st_mtim);
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  return stamp;
}

std::string FontMatchCache::Checksum(std::string_view text) { return Hex(Fnv1a(text)); }

FontMatchCache::FontMatchCache(std::string folder, std::string_view configText)
    : folder_(std::move(folder)), program_(ProgramName()) {
  // Someone tracing fontconfig's decisions wants to see them made.
  const char* debug = std::getenv("FC_DEBUG");
  if (debug != nullptr && debug[0] != '\0') folder_.clear();
  context_ = "fontconfig " + std::to_string(FcGetVersion()) + "\nconfig " + Hex(Fnv1a(configText)) + '\n';
  for (const char* name : kEnvironment) {
    const char* value = std::getenv(name);
    context_ += name;
    if (value != nullptr) context_ += std::string("=") + value;
    context_ += '\n';
  }
}

std::string FontMatchCache::Key(const FaceRequest& request, char32_t codePoint) const {
  return KeyOf(program_, request, codePoint);
}

std::string FontMatchCache::KeyOf(std::string_view program, const FaceRequest& request, char32_t codePoint) {
  return Quote(program) + ' ' + Quote(request.family) + ' ' + (request.bold ? '1' : '0') + ' ' +
         (request.italic ? '1' : '0') + ' ' + (request.fixedPitch ? '1' : '0') + ' ' +
         Quote(request.lang) + ' ' + std::to_string(static_cast<std::uint32_t>(codePoint));
}

std::optional<std::optional<FaceLocation>> FontMatchCache::Find(const FaceRequest& request,
                                                                char32_t codePoint) {
  if (!loaded_) Load();
  std::string key = Key(request, codePoint);
  auto it = answers_.find(key);
  if (it == answers_.end()) return std::nullopt;
  const Answer& answer = it->second;
  if (!answer.found) return std::optional<FaceLocation>();
  // An answer from an earlier run names a file that must still be the one it was.
  if (thisRun_.count(key) == 0 && FileStamp::Of(answer.location.file) != answer.file) return std::nullopt;
  return std::optional<FaceLocation>(answer.location);
}

void FontMatchCache::Load() {
  loaded_ = true;
  if (folder_.empty()) return;
  int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return;
  struct stat info {};
  int fd = -1;
  if (::fstat(dir, &info) == 0 && OwnedAndPrivate(info)) {
    RemoveLeftTemporaries(dir);
    // Not blocking: a fifo put in the file's place must not stall the program.
    fd = ::openat(dir, FileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  }
  ::close(dir);
  if (fd < 0) return;
  std::string text;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && OwnedAndPrivate(info) &&
      static_cast<std::uint64_t>(info.st_size) <= MaxFileBytes) {
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < text.size()) {
      ssize_t n = ::read(fd, text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    text.resize(done);
  }
  ::close(fd);
  if (!Parse(text)) {
    sources_.clear();
    answers_.clear();
  }
}

bool FontMatchCache::Parse(std::string_view text) {
  // The last line holds the checksum of everything before it: a cut or damaged file fails.
  if (text.size() < 2 || text.back() != '\n') return false;
  std::size_t lastLine = text.rfind('\n', text.size() - 2);
  if (lastLine == std::string_view::npos) return false;
  std::string_view body = text.substr(0, lastLine + 1);
  std::string_view end = text.substr(lastLine + 1);
  if (end != "end " + Checksum(body) + '\n') return false;

  std::size_t at = 0;
  auto nextLine = [&](std::string_view& line) {
    if (at >= body.size()) return false;
    std::size_t newline = body.find('\n', at);
    line = body.substr(at, newline - at);
    at = newline + 1;
    return true;
  };
  std::string_view line;
  if (!nextLine(line) || line != kMagic) return false;
  if (!nextLine(line)) return false;
  auto header = Split(line);
  if (header.size() != 2 || header[0] != "context") return false;
  auto context = Unquote(header[1]);
  if (!context || *context != context_) return false;

  while (nextLine(line)) {
    auto tokens = Split(line);
    if (tokens[0] == "stamp") {
      FileStamp stamp;
      auto path = tokens.size() >= 3 ? Unquote(tokens[1]) : std::nullopt;
      if (!path || path->empty() || (*path)[0] != '/' || !ParseStamp(tokens, 2, stamp)) return false;
      if (sources_.size() >= kMaxSources) return false;
      stamp.path = std::move(*path);
      // Checked as read: a changed configuration or font folder voids every answer.
      if (FileStamp::Of(stamp.path) != stamp) return false;
      sources_.push_back(std::move(stamp));
    } else if (tokens[0] == "match" && (tokens.size() == 9 || tokens.size() == 15)) {
      auto program = Unquote(tokens[1]);
      auto family = Unquote(tokens[2]);
      auto lang = Unquote(tokens[6]);
      auto codePoint = Number<std::uint32_t>(tokens[7]);
      auto flag = [&](std::size_t i) { return tokens[i] == "0" || tokens[i] == "1"; };
      if (!program || !family || !lang || !codePoint || *codePoint > 0x10FFFF || !flag(3) || !flag(4) ||
          !flag(5)) {
        return false;
      }
      FaceRequest request{*family, tokens[3] == "1", tokens[4] == "1", tokens[5] == "1", *lang};
      Answer answer;
      if (tokens.size() == 9) {
        if (tokens[8] != "none") return false;
      } else {
        auto file = Unquote(tokens[8]);
        auto index = Number<int>(tokens[9]);
        auto faceFamily = Unquote(tokens[10]);
        // Only ever opened as a font, and only when it is still the regular file it was.
        if (!file || file->empty() || (*file)[0] != '/' || !index || *index < 0 || !faceFamily ||
            !ParseStamp(tokens, 11, answer.file) || !answer.file.present || answer.file.kind != 'f') {
          return false;
        }
        answer.found = true;
        answer.location = FaceLocation{*file, *index, *faceFamily};
        answer.file.path = *file;
      }
      if (answers_.size() >= kMaxAnswers) return false;
      // Answers for other programs are kept for them but never given here.
      answers_[KeyOf(*program, request, char32_t{*codePoint})] = std::move(answer);
    } else {
      return false;
    }
  }
  // An answer is only as good as the configuration it was made under.
  return !sources_.empty();
}

void FontMatchCache::SetSources(const std::vector<std::string>& paths, std::timespec setupStart) {
  if (!loaded_) Load();
  setupStart_ = setupStart;
  std::vector<FileStamp> stamps;
  stamps.reserve(paths.size());
  writable_ = !folder_.empty() && !paths.empty() && paths.size() <= kMaxSources;
  for (const std::string& path : paths) {
    stamps.push_back(FileStamp::Of(path));
    if (Racy(stamps.back())) writable_ = false;
  }
  if (stamps != sources_) {
    // Changed since the file was read: what it said no longer holds.
    for (auto it = answers_.begin(); it != answers_.end();) {
      it = thisRun_.count(it->first) != 0 ? std::next(it) : answers_.erase(it);
    }
  }
  sources_ = std::move(stamps);
}

bool FontMatchCache::Racy(const FileStamp& stamp) const {
  return stamp.present && stamp.mtimeNs >= Nanoseconds(setupStart_) - kRacyNs;
}

void FontMatchCache::Forget(const std::string& file) {
  if (!loaded_) Load();
  bool dropped = false;
  for (auto it = answers_.begin(); it != answers_.end();) {
    const bool names = it->second.found && it->second.location.file == file;
    dropped = dropped || names;
    it = names ? answers_.erase(it) : std::next(it);
  }
  if (!dropped) return;
  // Without a fontconfig set-up that may be written (its sources unchanged for a moment), the
  // file goes whole: the next run asks fontconfig again.
  if (writable_)
    Write();
  else if (!folder_.empty())
    ::unlink((folder_ + '/' + FileName).c_str());
}

void FontMatchCache::Store(const FaceRequest& request, char32_t codePoint,
                           const std::optional<FaceLocation>& answer) {
  Answer entry;
  if (answer) {
    entry.found = true;
    entry.location = *answer;
    entry.file = FileStamp::Of(answer->file);
  }
  std::string key = Key(request, codePoint);
  answers_[key] = std::move(entry);
  thisRun_.insert(key);
  if (answers_.size() > kMaxAnswers) {
    for (auto it = answers_.begin(); it != answers_.end();) {
      it = thisRun_.count(it->first) != 0 ? std::next(it) : answers_.erase(it);
    }
  }
  Write();
}

std::string FontMatchCache::Serialise(bool onlyThisRun) const {
  std::string text = std::string(kMagic) + "\ncontext " + Quote(context_) + '\n';
  for (const FileStamp& stamp : sources_) text += "stamp " + Quote(stamp.path) + ' ' + StampFields(stamp) + '\n';
  for (const auto& [key, answer] : answers_) {
    if (onlyThisRun && thisRun_.count(key) == 0) continue;
    // An answer whose file changed while it was made is not one to keep.
    if (answer.found && (answer.file.kind != 'f' || Racy(answer.file))) continue;
    text += "match " + key + ' ';
    if (!answer.found) {
      text += "none\n";
      continue;
    }
    text += Quote(answer.location.file) + ' ' + std::to_string(answer.location.index) + ' ' +
            Quote(answer.location.family) + ' ' + StampFields(answer.file) + '\n';
  }
  text += "end " + Checksum(text) + '\n';
  return text;
}

void FontMatchCache::Write() {
  if (!writable_) return;
  // The base folder too is made private when this creates it, as the XDG rule asks.
  std::size_t slash = folder_.rfind('/');
  if (slash != std::string::npos && slash > 0) ::mkdir(folder_.substr(0, slash).c_str(), 0700);
  ::mkdir(folder_.c_str(), 0700);
  int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return;
  struct stat info {};
  bool trusted = ::fstat(dir, &info) == 0 && OwnedAndPrivate(info);
  ::close(dir);
  if (!trusted) return;

  std::string text = Serialise(false);
  if (text.size() > MaxFileBytes) text = Serialise(true);
  if (text.size() > MaxFileBytes) return;

  // The writer's PID in the name tells a later run whether the file was left by a kill.
  std::string temporary = folder_ + '/' + FileName + '.' + std::to_string(::getpid()) + ".XXXXXX";
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return;
  bool written = ::fchmod(fd, 0600) == 0;
  for (std::size_t done = 0; written && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) written = false;
    else done += static_cast<std::size_t>(n);
  }
  // No fsync: a file cut short by a crash fails its checksum and is made again.
  if (::close(fd) != 0) written = false;
  if (!written || ::rename(temporary.c_str(), (folder_ + '/' + FileName).c_str()) != 0) {
    ::unlink(temporary.c_str());
  }
}

}  // namespace pipsnip::detail
