#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "tests/unit/ScopedEnv.h"

TEST(Clock, MinuteIsInTheLocalTimeZone) {
  TScopedEnv zone("TZ", "HALF-5:30");  // half an hour off UTC's minute
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const int minute = CurrentLocalMinute();
    const std::time_t after = std::time(nullptr);
    if (before / 60 != after / 60) continue;  // a minute turned over: try again
    EXPECT_EQ(minute, (before / 60 + 30) % 60);
    return;
  }
  ADD_FAILURE() << "the minute kept turning over";
}
