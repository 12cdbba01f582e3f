/*
 * Checks UserCacheFolder against combinations of XDG_CACHE_HOME and HOME. Each case sets both
 * variables only for the length of its own loop iteration.
 */
#include "platform/base/CacheFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/unit/ScopedEnv.h"

TEST(CacheFolder, FollowsTheXdgRule) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  };
  // An absolute XDG path wins, while a relative or empty one falls back to HOME/.cache without
  // doubling a trailing slash. A relative or unset HOME gives an empty result.
  for (Case c : {Case{"/var/tmp/c", "/home/u", "/var/tmp/c"}, Case{"rel/c", "/home/u", "/home/u/.cache"},
                 Case{"", "/home/u/", "/home/u/.cache"}, Case{nullptr, "/home/u", "/home/u/.cache"},
                 Case{nullptr, "relative", ""}, Case{nullptr, nullptr, ""}, Case{"/x", nullptr, "/x"}}) {
    TScopedEnv xdg("XDG_CACHE_HOME", c.xdg);
    TScopedEnv home("HOME", c.home);
    EXPECT_EQ(UserCacheFolder(), c.folder) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}
