// Feeds arbitrary lines to the reader of the kept font answers, framed as a well-formed file
// (the header this build writes and a correct checksum, which random bytes would never pass),
// then asks for answers, one of them the request the seeds name.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/graphics/text/FontMatchCache.h"

using pipsnip::detail::FaceLocation;
using pipsnip::detail::FaceRequest;
using pipsnip::detail::FontMatchCache;

namespace {

char folderName[] = "/tmp/fuzz-fontmatches-XXXXXX";

void RemoveFolder() {
  ::unlink((std::string(folderName) + '/' + FontMatchCache::FileName).c_str());
  ::rmdir(folderName);
}

const std::string& Folder() {
  static const std::string folder = [] {
    if (::mkdtemp(folderName) == nullptr) std::abort();
    std::atexit(RemoveFolder);
    return std::string(folderName);
  }();
  return folder;
}

std::string File() { return Folder() + '/' + FontMatchCache::FileName; }

std::string ReadAll(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// The magic and context lines as this process writes them.
const std::string& Header() {
  static const std::string header = [] {
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    FontMatchCache cache(Folder(), "fuzz");
    cache.SetSources({"/nonexistent"}, now);
    cache.Store(FaceRequest{"x", false, false, false, ""}, 1, std::nullopt);
    std::string text = ReadAll(File());
    std::size_t second = text.find('\n', text.find('\n') + 1);
    if (second == std::string::npos) std::abort();
    return text.substr(0, second + 1);
  }();
  return header;
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text = Header() + std::string(reinterpret_cast<const char*>(data), size);
  if (text.back() != '\n') text += '\n';
  text += "end " + pipsnip::detail::FontMatchCache::Checksum(text) + '\n';
  int fd = ::open(File().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
  ::close(fd);

  FontMatchCache cache(Folder(), "fuzz");
  cache.Find(FaceRequest{"Tahoma", false, false, false, ""}, 0);
  cache.Find(FaceRequest{"", true, true, true, "ja"}, 12354);
  return 0;
}
