/*
 * Reads the local minute afresh each call; tzset comes first so that a changed TZ takes effect.
 */
#include "platform/base/Clock.h"

#include <ctime>

#include "platform/base/StringFunctions.h"

int CurrentLocalMinute() {
  ::tzset();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[8];
  std::strftime(text, sizeof text, "%M", &local);
  return StrToInt(text);
}
