#pragma once
// The resolver's answers kept on disk between runs, so that a run in which nothing of the
// font set-up changed needs no fontconfig set-up at all (parsing its configuration costs
// more than the rest of a short run's text handling together).
//
// The file is trusted only as fontconfig trusts its own caches: with every answer made by
// fontconfig it records the state (size, modification time, inode, or absence) of each
// configuration file and folder fontconfig read and each font folder it scanned, the
// environment fontconfig reads, fontconfig's version, our own configuration text, and the
// answer's font file. A run uses a cached answer only when all of that is unchanged;
// anything else, or any trouble with the file, means asking fontconfig again. The file is
// written under a temporary name that holds the writer's PID and renamed; the temporaries of
// writers that were killed are removed when the file is next read.
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/text/FontResolver.h"

namespace pipsnip::detail {

// What a path is now, as far as a cached answer depends on it.
struct FileStamp {
  std::string path;
  bool present = false;
  char kind = 0;  // 'f' regular file, 'd' folder, 'o' anything else
  std::int64_t size = 0;
  std::int64_t mtimeNs = 0;
  std::uint64_t inode = 0;

  static FileStamp Of(const std::string& path);
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

class FontMatchCache {
 public:
  static constexpr const char* FileName = "font-matches";
  static constexpr std::size_t MaxFileBytes = 256 * 1024;

  // folder: where the cache file lives; empty for no cache. configText: the configuration
  // the resolver adds to the system's.
  FontMatchCache(std::string folder, std::string_view configText);

  // What the file's last line holds for the lines before it.
  static std::string Checksum(std::string_view text);

  // The cached answer (a face, or that none has the code point; codePoint 0 asks for the
  // request's best face), or nothing when the request must go to fontconfig.
  std::optional<std::optional<FaceLocation>> Find(const FaceRequest& request, char32_t codePoint);

  // Called once fontconfig is set up: the files and folders its answers depend on, and when
  // the set-up began (a path changed after that may not have been seen as it is now).
  void SetSources(const std::vector<std::string>& paths, std::timespec setupStart);
  // Drops every answer that names the font file (one that cannot be opened) and writes the
  // cache file back, or removes it when it cannot be written now.
  void Forget(const std::string& file);
  // Keeps an answer fontconfig gave and writes the cache file back.
  void Store(const FaceRequest& request, char32_t codePoint, const std::optional<FaceLocation>& answer);

 private:
  struct Answer {
    bool found = false;
    FaceLocation location;
    FileStamp file;
  };

  std::string Key(const FaceRequest& request, char32_t codePoint) const;
  static std::string KeyOf(std::string_view program, const FaceRequest& request, char32_t codePoint);
  void Load();
  bool Parse(std::string_view text);
  std::string Serialise(bool onlyThisRun) const;
  void Write();
  bool Racy(const FileStamp& stamp) const;

  std::string folder_;
  std::string context_;  // fontconfig's version, our configuration, the environment
  std::string program_;  // fontconfig's program name, which its rules may test
  bool loaded_ = false;
  bool writable_ = false;
  std::timespec setupStart_{};
  std::vector<FileStamp> sources_;
  std::map<std::string, Answer> answers_;
  std::set<std::string> thisRun_;
};

}  // namespace pipsnip::detail
