#include "platform/base/Clock.h"

#include <cstdlib>
#include <ctime>

#include "platform/base/Exceptions.h"
#include "platform/base/StringFunctions.h"

int CurrentLocalMinute() {
  if (const char* fixed = std::getenv("PIPSNIP_MINUTE")) {
    const int minute = StrToInt(fixed);
    if (minute < 0 || minute > 59)
      throw EConvertError(Format("PIPSNIP_MINUTE=%s is not a minute from 0 to 59", {fixed}));
    return minute;
  }
  ::tzset();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[8];
  std::strftime(text, sizeof text, "%M", &local);
  return StrToInt(text);
}
