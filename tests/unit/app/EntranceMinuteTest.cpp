#include "app/EntranceMinute.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/base/Clock.h"
#include "platform/base/Exceptions.h"

namespace {

TEST(EntranceMinute, TheSettingFixesTheMinuteOrIsRefused) {
  const char* old = std::getenv("PIPSNIP_MINUTE");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  for (const char* minute : {"0", "7", "53", "59"}) {
    ::setenv("PIPSNIP_MINUTE", minute, 1);
    EXPECT_EQ(EntranceMinute(), std::atoi(minute));
  }
  for (const char* bad : {"60", "-1", "x", ""}) {
    ::setenv("PIPSNIP_MINUTE", bad, 1);
    EXPECT_THROW(EntranceMinute(), EConvertError) << bad;
  }
  // Without it, the clock's minute (unless the minute turns over meanwhile).
  ::unsetenv("PIPSNIP_MINUTE");
  const int before = CurrentLocalMinute();
  const int minute = EntranceMinute();
  EXPECT_TRUE(minute == before || minute == (before + 1) % 60) << minute;
  if (saved) ::setenv("PIPSNIP_MINUTE", saved->c_str(), 1);
}

}  // namespace
