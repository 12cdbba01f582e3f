/*
 * Checks that EntranceMinute takes PIPSNIP_MINUTE when set, accepting 0 to 59 and throwing
 * EConvertError for anything else, even empty, and falls back to the local clock's minute when
 * unset.
 */
#include "app/EntranceMinute.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/base/Clock.h"
#include "platform/base/Exceptions.h"
#include "tests/unit/ScopedEnv.h"

namespace {

TEST(EntranceMinute, TheSettingFixesTheMinuteOrIsRefused) {
  for (const char* minute : {"0", "7", "53", "59"}) {
    TScopedEnv env("PIPSNIP_MINUTE", minute);
    EXPECT_EQ(EntranceMinute(), std::atoi(minute));
  }
  for (const char* bad : {"60", "-1", "x", ""}) {
    TScopedEnv env("PIPSNIP_MINUTE", bad);
    EXPECT_THROW(EntranceMinute(), EConvertError) << bad;
  }
  // Without it, the clock's minute (unless the minute turns over meanwhile).
  TScopedEnv env("PIPSNIP_MINUTE", nullptr);
  const int before = CurrentLocalMinute();
  const int minute = EntranceMinute();
  // A call that straddles a minute boundary may read the next minute; 59 wraps to 0 through the
  // modulo.
  EXPECT_TRUE(minute == before || minute == (before + 1) % 60) << minute;
}

}  // namespace
