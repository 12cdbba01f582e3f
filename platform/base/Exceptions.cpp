#include "platform/base/Exceptions.h"

#include "platform/base/ResourceStrings.h"

namespace {
std::string ReplaceFirst(std::string text, const std::string& marker, const std::string& value) {
  auto at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), value);
  return text;
}
}  // namespace

EFCreateError EFCreateError::ForFile(const std::string& fileName) {
  return EFCreateError(ReplaceFirst(SFCreateError, "%s", fileName));
}

EFOpenError EFOpenError::ForFile(const std::string& fileName) {
  return EFOpenError(ReplaceFirst(SFOpenError, "%s", fileName));
}

EInvalidGraphic::EInvalidGraphic() : Exception(SInvalidBitmap) {}

EJPEG::EJPEG(int messageNumber)
    : EInvalidGraphic(ReplaceFirst(SJPEGError, "%d", std::to_string(messageNumber))),
      number_(messageNumber) {}
