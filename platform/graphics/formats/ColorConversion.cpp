#include "platform/graphics/formats/ColorConversion.h"

#include <array>
#include <vector>

#include <lcms2.h>

namespace {

// Profiles and transforms freed on every path.
struct ProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;
struct TransformDeleter {
  void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

constexpr cmsUInt32Number Flags = cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE;

cmsUInt32Number SourceFormat(TColorSource source) {
  switch (source) {
    case TColorSource::Gray: return TYPE_GRAY_8;
    // The first byte of three read as the grey level; the other two skipped.
    case TColorSource::GrayAsBgr: return COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | EXTRA_SH(2) | BYTES_SH(1);
    case TColorSource::Rgb: return TYPE_RGB_8;
    case TColorSource::Bgr: return TYPE_BGR_8;
    case TColorSource::Rgba: return TYPE_RGBA_8;
    case TColorSource::Bgra: return TYPE_BGRA_8;
    case TColorSource::Cmyk: return TYPE_CMYK_8;
    case TColorSource::InvertedCmyk: return TYPE_CMYK_8_REV;
  }
  return 0;
}

cmsColorSpaceSignature SourceSpace(TColorSource source) {
  switch (source) {
    case TColorSource::Gray:
    case TColorSource::GrayAsBgr: return cmsSigGrayData;
    case TColorSource::Cmyk:
    case TColorSource::InvertedCmyk: return cmsSigCmykData;
    default: return cmsSigRgbData;
  }
}

bool HasAlpha(TColorSource source) { return source == TColorSource::Rgba || source == TColorSource::Bgra; }

// True when the transform leaves every 8-bit value where it is, give or take the one level
// by which sRGB profiles written by different makers round apart (tables against formulas):
// such a profile is sRGB, and its pixels stay exactly as decoded. Checked on the grey, red,
// green and blue ramps and a grid through the cube: the curves and matrix of a profile that
// passes there cannot move any other value further. CMYK is never sRGB.
bool LeavesSrgbAsIs(cmsHTRANSFORM transform, TColorSource source, TColorTarget target) {
  if (source == TColorSource::Cmyk || source == TColorSource::InvertedCmyk) return false;
  const bool grey = source == TColorSource::Gray || source == TColorSource::GrayAsBgr;
  std::vector<std::array<std::uint8_t, 3>> colours;
  for (int v = 0; v < 256; ++v) {
    const auto c = static_cast<std::uint8_t>(v);
    colours.push_back({c, c, c});
    if (grey) continue;
    colours.push_back({c, 0, 0});
    colours.push_back({0, c, 0});
    colours.push_back({0, 0, c});
  }
  if (!grey) {
    for (int r = 0; r < 256; r += 15)
      for (int g = 0; g < 256; g += 15)
        for (int b = 0; b < 256; b += 15)
          colours.push_back({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
  }
  // The colours in the source's layout.
  const bool bgr = source == TColorSource::Bgr || source == TColorSource::Bgra;
  const std::size_t in = source == TColorSource::Gray ? 1 : HasAlpha(source) ? 4 : 3;
  std::vector<std::uint8_t> pixels(colours.size() * in, 255);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (in == 1) {
      pixels[i] = colours[i][0];
    } else {
      for (std::size_t c = 0; c < 3; ++c) pixels[i * in + c] = colours[i][bgr ? 2 - c : c];
    }
  }
  const std::size_t out = target == TColorTarget::Bgra ? 4 : 3;
  std::vector<std::uint8_t> converted(colours.size() * out);
  cmsDoTransform(transform, pixels.data(), converted.data(), static_cast<cmsUInt32Number>(colours.size()));
  for (std::size_t i = 0; i < colours.size(); ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      const int moved = converted[i * out + c] - colours[i][2 - c];
      if (moved > 1 || moved < -1) return false;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<TColorConversion> TColorConversion::ToSrgb(const std::uint8_t* profileData, std::size_t size,
                                                           TColorSource source, TColorTarget target) {
  // A profile's header alone takes 128 bytes; its size field is 32 bits.
  if (profileData == nullptr || size < 128 || size > 0xFFFFFFFFu) return nullptr;
  Profile profile(cmsOpenProfileFromMem(profileData, static_cast<cmsUInt32Number>(size)));
  if (!profile) return nullptr;
  // Held as a number: a damaged header may name no colour space the library knows.
  const cmsUInt32Number space = cmsGetColorSpace(profile.get());
  if (space != static_cast<cmsUInt32Number>(SourceSpace(source))) return nullptr;
  Profile srgb(cmsCreate_sRGBProfile());
  if (!srgb) return nullptr;
  cmsUInt32Number flags = Flags;
  if (HasAlpha(source) && target == TColorTarget::Bgra) flags |= cmsFLAGS_COPY_ALPHA;
  Transform transform(cmsCreateTransform(profile.get(), SourceFormat(source), srgb.get(),
                                         target == TColorTarget::Bgra ? TYPE_BGRA_8 : TYPE_BGR_8,
                                         INTENT_PERCEPTUAL, flags));
  if (!transform || LeavesSrgbAsIs(transform.get(), source, target)) return nullptr;
  return std::unique_ptr<TColorConversion>(new TColorConversion(transform.release(), source, target));
}

TColorConversion::TColorConversion(void* transform, TColorSource source, TColorTarget target)
    : FTransform(transform), FSource(source), FTarget(target) {}

TColorConversion::~TColorConversion() { cmsDeleteTransform(FTransform); }

void TColorConversion::Convert(const std::uint8_t* source, std::uint8_t* target, std::size_t count) const {
  // The library counts pixels in 32 bits.
  constexpr std::size_t Chunk = std::size_t{1} << 24;
  while (count > 0) {
    const std::size_t n = count < Chunk ? count : Chunk;
    cmsDoTransform(FTransform, source, target, static_cast<cmsUInt32Number>(n));
    count -= n;
    if (count == 0) break;
    const cmsUInt32Number format = SourceFormat(FSource);
    source += n * (T_CHANNELS(format) + T_EXTRA(format));
    target += n * (FTarget == TColorTarget::Bgra ? 4u : 3u);
  }
}
