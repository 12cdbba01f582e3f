#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>


namespace {
// Sets an environment variable for one test and restores it afterwards.
class TScopedEnv {
 public:
  TScopedEnv(const char* name, const char* value) : FName(name) {
    if (const char* old = std::getenv(name)) FOld = old;
    if (value) ::setenv(name, value, 1); else ::unsetenv(name);
  }
  ~TScopedEnv() {
    if (FOld) ::setenv(FName, FOld->c_str(), 1); else ::unsetenv(FName);
  }

 private:
  const char* FName;
  std::optional<std::string> FOld;
};
}  // namespace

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
