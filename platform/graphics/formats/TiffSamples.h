#pragma once
// TIFF pictures whose samples libtiff's RGBA reader does not take: grey or RGB samples of 12 or
// another odd number of bits, and 32-bit integer or floating-point samples. Their strips or
// tiles are decoded by libtiff as stored and the samples scaled to 8 bits here.
#include <cstdint>

#include "platform/base/Types.h"

class TBitmap;
typedef struct tiff TIFF;

namespace pipsnip::detail {

// What the sample reader asks of the libtiff handle's owner, who hears libtiff's errors and
// the warnings that mean missing data.
class TTiffFailures {
 public:
  virtual bool Failed() const = 0;
  // Raises EInvalidGraphic with what libtiff reported, or `what` when it reported nothing.
  [[noreturn]] virtual void Fail(const char* what) const = 0;

 protected:
  ~TTiffFailures() = default;
};

// Whether the picture's samples are of a kind ReadTiffSamples reads and the RGBA reader refuses.
bool TakesTiffSamples(TIFF* tiff);

// Decodes `area` of the picture (inside its stored size) into `pixels`, 24-bit, reading only
// the strips or tiles that hold it, within the decode budget of a file of fileSize bytes.
void ReadTiffSamples(TIFF* tiff, const TTiffFailures& failures, const TRect& area, std::uint64_t fileSize,
                     TBitmap& pixels);

}  // namespace pipsnip::detail
