/*
 * Builds each toolkit exception's message by filling a resource string's placeholders through
 * Format.
 */
#include "platform/base/Exceptions.h"

#include "platform/base/ResourceStrings.h"
#include "platform/base/StringFunctions.h"

EFCreateError EFCreateError::ForFile(const std::string& fileName) {
  return EFCreateError(Format(SFCreateError, {fileName}));
}

EFOpenError EFOpenError::ForFile(const std::string& fileName) {
  return EFOpenError(Format(SFOpenError, {fileName}));
}

EInvalidGraphic::EInvalidGraphic() : Exception(SInvalidBitmap) {}

EInvalidGraphic EInvalidGraphic::Damaged(const std::string& format, const std::string& what) {
  return EInvalidGraphic(Format(SDamagedPicture, {format, what}));
}

EInvalidGraphic EInvalidGraphic::Unsupported(const std::string& format, const std::string& what) {
  return EInvalidGraphic(Format(SUnsupportedPicture, {format, what}));
}

// Keeps the raw number as well as the formatted text, so callers can test it through
// MessageNumber.
EJPEG::EJPEG(int messageNumber)
    : EInvalidGraphic(Format(SJPEGError, {messageNumber})),
      number_(messageNumber) {}
