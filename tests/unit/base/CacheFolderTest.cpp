#include "platform/base/CacheFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets a variable for a scope; nullptr unsets it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(CacheFolder, FollowsTheXdgRule) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  };
  for (Case c : {Case{"/var/tmp/c", "/home/u", "/var/tmp/c"}, Case{"rel/c", "/home/u", "/home/u/.cache"},
                 Case{"", "/home/u/", "/home/u/.cache"}, Case{nullptr, "/home/u", "/home/u/.cache"},
                 Case{nullptr, "relative", ""}, Case{nullptr, nullptr, ""}, Case{"/x", nullptr, "/x"}}) {
    ScopedEnv xdg("XDG_CACHE_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(UserCacheFolder(), c.folder) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}
