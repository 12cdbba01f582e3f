#pragma once
// TColorConversion: pixels tagged with an embedded ICC profile converted to sRGB with Little
// CMS 2 (perceptual intent, black-point compensation), 8 bits a channel. A picture without a
// profile is sRGB and needs no conversion; ToSrgb answers null for it, and also for a profile
// that is sRGB (one that moves no 8-bit value by more than the one level by which sRGB
// profiles of different makers round apart), so the pixels of sRGB pictures stay exactly as
// decoded. A profile that cannot be used (damaged, unreadable, or of another colour space
// than the pixels, such as an RGB profile on grey pixels) is ignored the same way: the
// pixels are taken as they are, which is what a picture without a profile gets.
#include <cstddef>
#include <cstdint>
#include <memory>

// Source pixels. InvertedCmyk stores 255 for no ink, as Adobe's encoders write CMYK JPEGs.
// GrayAsBgr is grey decoded as three equal bytes of blue, green and red.
enum class TColorSource { Gray, GrayAsBgr, Rgb, Bgr, Rgba, Bgra, Cmyk, InvertedCmyk };
// Target pixels: blue, green, red; Bgra adds a fourth byte, the source's alpha where the
// source has one and left as it was otherwise.
enum class TColorTarget { Bgr, Bgra };

class TColorConversion {
 public:
  // Null when there is nothing to convert (see above).
  static std::unique_ptr<TColorConversion> ToSrgb(const std::uint8_t* profile, std::size_t size,
                                                  TColorSource source, TColorTarget target = TColorTarget::Bgr);
  ~TColorConversion();
  TColorConversion(const TColorConversion&) = delete;
  TColorConversion& operator=(const TColorConversion&) = delete;

  TColorSource Source() const { return FSource; }
  TColorTarget Target() const { return FTarget; }
  // Converts `count` pixels; source and target may not overlap unless they have the same
  // layout and are the same buffer.
  void Convert(const std::uint8_t* source, std::uint8_t* target, std::size_t count) const;

 private:
  TColorConversion(void* transform, TColorSource source, TColorTarget target);

  void* FTransform;  // cmsHTRANSFORM, kept out of this header
  TColorSource FSource;
  TColorTarget FTarget;
};
