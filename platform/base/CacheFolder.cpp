#include "platform/base/CacheFolder.h"

#include <cstdlib>

namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

std::string UserCacheFolder() {
  // A relative value is to be ignored: it would name a different folder in every working
  // directory.
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (IsAbsolute(xdg)) return xdg;
  const char* home = std::getenv("HOME");
  if (!IsAbsolute(home)) return {};
  std::string folder = home;
  if (folder.back() != '/') folder += '/';
  return folder + ".cache";
}
