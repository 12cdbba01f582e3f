/*
 * Gives the minute fixed by PIPSNIP_MINUTE when it is set, else the local clock's.
 */
#include "app/EntranceMinute.h"

#include <cstdlib>

#include "platform/base/Clock.h"
#include "platform/base/Exceptions.h"
#include "platform/base/StringFunctions.h"

int EntranceMinute() {
  if (const char* fixed = std::getenv("PIPSNIP_MINUTE")) {
    const int minute = StrToInt(fixed);
    // A value out of range is refused, not clamped.
    if (minute < 0 || minute > 59)
      throw EConvertError(Format("PIPSNIP_MINUTE=%s is not a minute from 0 to 59", {fixed}));
    return minute;
  }
  return CurrentLocalMinute();
}
