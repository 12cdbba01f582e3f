/*
 * Checks an extension, trailing blank included, against each accepted format, regardless of case.
 */
#include "app/AcceptedFormats.h"

#include "platform/base/StringFunctions.h"

bool IsAcceptedExtension(const std::string& ext) {
  for (const TAcceptedFormat& format : kAcceptedFormats) {
    // Appending the blank makes the listed extension match what ExtractFileExt gives.
    if (AnsiCompareText(ext, std::string(format.Extension) + " ") == 0) return true;
  }
  return false;
}
