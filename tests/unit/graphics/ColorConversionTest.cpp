/*
 * Checks TColorConversion::ToSrgb, which builds a conversion from ICC profile bytes and a source
 * pixel layout, and Convert, which turns pixels into sRGB. Expected values are computed here from
 * the sRGB transfer curve and each space's linear matrix to sRGB, and are compared within one
 * level. Profiles come from fixture builders. The last test feeds profiles that must give nullptr,
 * meaning nothing to convert.
 */
#include "platform/graphics/formats/ColorConversion.h"

#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tools/fixturemake/Profiles.h"

namespace {

// sRGB decoding: linear below 0.04045 and a 2.4 power curve above, so 128 gives about 0.216.
double Linear(int v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// The inverse, rounded to the nearest level, so 128 / 255 encodes to 188. Inputs outside 0..1 give
// levels outside 0..255.
int Encoded(double linear) {
  const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
  return static_cast<int>(std::lround(c * 255));
}

// The pixel vector holds one source pixel's bytes. Three output bytes suit the default target,
// which the tests read as blue, green, red.
std::array<std::uint8_t, 3> ConvertOne(const TColorConversion& conversion, std::vector<std::uint8_t> pixel) {
  std::array<std::uint8_t, 3> out{};
  conversion.Convert(pixel.data(), out.data(), 1);
  return out;
}

}  // namespace

// Display P3 to sRGB by the published linear matrix (both D65), on a colour inside both gamuts.
TEST(ColorConversionTest, DisplayP3ColoursComeOutAsTheirSrgbEquivalents) {
  auto profile = fixtures::DisplayP3Profile();
  auto conversion = TColorConversion::ToSrgb(profile.data(), profile.size(), TColorSource::Bgr);
  ASSERT_NE(conversion, nullptr);
  // Well inside both gamuts, so the matrix result needs no clipping.
  const int r = 200, g = 150, b = 100;
  const double lr = Linear(r), lg = Linear(g), lb = Linear(b);
  // Rows of the P3-to-sRGB matrix; the red and green rows have no blue term.
  const int er = Encoded(1.2249401 * lr - 0.2249404 * lg);
  const int eg = Encoded(-0.0420569 * lr + 1.0420571 * lg);
  const int eb = Encoded(-0.0196376 * lr - 0.0786361 * lg + 1.0982735 * lb);
  // Bgr source, so the bytes go blue, green, red.
  auto out = ConvertOne(*conversion, {b, g, r});
  EXPECT_NEAR(out[2], er, 1);
  EXPECT_NEAR(out[1], eg, 1);
  EXPECT_NEAR(out[0], eb, 1);
  // Saturated P3 red lies beyond sRGB: it comes out as sRGB's own red.
  out = ConvertOne(*conversion, {0, 0, 255});
  EXPECT_EQ(out[2], 255);
  EXPECT_LE(out[1], 5);
  EXPECT_LE(out[0], 5);
}

// Adobe RGB to sRGB by its published linear matrix (both D65), with alpha carried across.
TEST(ColorConversionTest, AdobeRgbColoursComeOutAsTheirSrgbEquivalentsAlphaKept) {
  auto profile = fixtures::AdobeRgbProfile();
  auto conversion = TColorConversion::ToSrgb(profile.data(), profile.size(), TColorSource::Rgba, TColorTarget::Bgra);
  ASSERT_NE(conversion, nullptr);
  // Two Rgba pixels: a light green with alpha 77 and a mid grey with alpha 200.
  const std::uint8_t in[8] = {150, 200, 150, 77, 128, 128, 128, 200};
  std::uint8_t out[8] = {};
  conversion->Convert(in, out, 2);
  // Adobe RGB decodes by a pure power of 563 / 256, about 2.2.
  auto linear = [](int v) { return std::pow(v / 255.0, 563.0 / 256.0); };
  const double lr = linear(150), lg = linear(200), lb = linear(150);
  // The matrix's green row is plain green, and the red and blue rows each mix in only green.
  EXPECT_NEAR(out[2], Encoded(1.3982832 * lr - 0.3982831 * lg), 1);
  EXPECT_NEAR(out[1], Encoded(lg), 1);
  EXPECT_NEAR(out[0], Encoded(-0.0429383 * lg + 1.0429383 * lb), 1);
  EXPECT_EQ(out[3], 77);
  EXPECT_EQ(out[7], 200);
  EXPECT_NEAR(out[4], Encoded(linear(128)), 1);  // grey stays grey
  // Equal linear channels stay equal because each matrix row sums to 1.
  EXPECT_EQ(out[6], out[4]);
}

TEST(ColorConversionTest, GreyThroughItsProfileBecomesEqualRedGreenBlue) {
  // A gamma of 1.0 makes stored grey linear light, so 128 encodes to sRGB 188.
  auto profile = fixtures::GrayGammaProfile(1.0);
  auto conversion = TColorConversion::ToSrgb(profile.data(), profile.size(), TColorSource::Gray);
  ASSERT_NE(conversion, nullptr);
  auto out = ConvertOne(*conversion, {128});
  EXPECT_NEAR(out[0], Encoded(128 / 255.0), 1);
  EXPECT_EQ(out[0], out[1]);
  EXPECT_EQ(out[1], out[2]);
}

// The CMYK profile's inks gain: half cyan covers 62 %, where the naive formula gives 50 %.
TEST(ColorConversionTest, CmykGoesThroughItsProfileStoredPlainOrInverted) {
  auto profile = fixtures::CmykProfile();
  auto plain = TColorConversion::ToSrgb(profile.data(), profile.size(), TColorSource::Cmyk);
  auto inverted = TColorConversion::ToSrgb(profile.data(), profile.size(), TColorSource::InvertedCmyk);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(inverted, nullptr);
  // 0.5 ^ 0.7 is about 0.616, leaving red at 0.384, or 98 of 255, where 50 % coverage would give
  // about 128.
  const int gained = static_cast<int>(std::lround((1 - std::pow(0.5, 0.7)) * 255));
  // Inverted storage holds 255 minus each ink, so paper is all 255 and half cyan is 127.
  for (auto [conversion, paper, halfCyan] :
       {std::tuple{plain.get(), std::vector<std::uint8_t>{0, 0, 0, 0}, std::vector<std::uint8_t>{128, 0, 0, 0}},
        std::tuple{inverted.get(), std::vector<std::uint8_t>{255, 255, 255, 255},
                   std::vector<std::uint8_t>{127, 255, 255, 255}}}) {
    auto white = ConvertOne(*conversion, paper);
    for (int c = 0; c < 3; ++c) EXPECT_GE(white[c], 250);
    auto cyan = ConvertOne(*conversion, halfCyan);
    EXPECT_NEAR(cyan[2], gained, 6);
    EXPECT_GE(cyan[1], 245);
    EXPECT_GE(cyan[0], 245);
  }
}

// sRGB itself, no profile, and profiles that cannot serve leave the pixels as decoded.
TEST(ColorConversionTest, NothingToConvertForSrgbMissingOrUnusableProfiles) {
  auto srgb = fixtures::SrgbProfile();
  auto tabulated = fixtures::TabulatedSrgbProfile();
  auto p3 = fixtures::DisplayP3Profile();
  auto grey = fixtures::GrayGammaProfile(2.2);
  std::vector<std::uint8_t> truncated(p3.begin(), p3.begin() + static_cast<std::ptrdiff_t>(p3.size() / 2));
  std::vector<std::uint8_t> garbage(600);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
  // A valid header whose tags all lie past the end.
  std::vector<std::uint8_t> badTags = p3;
  // Byte 131 is the low byte of the big-endian tag count at 128. Each 12-byte entry from 132 holds
  // signature, offset and size, and this writes 0x7F into each offset's top byte.
  for (std::size_t tag = 0; tag < badTags[131]; ++tag) badTags[128 + 4 + tag * 12 + 4] = 0x7F;
  // A colour space no profile has.
  std::vector<std::uint8_t> unknownSpace = p3;
  // Bytes 16 to 19 hold the header's data colour space signature.
  for (std::size_t i = 16; i < 20; ++i) unknownSpace[i] = 0xFE;
  // Each case must give nullptr. sRGB and near-sRGB need no conversion, a profile whose channel
  // count differs from the pixel layout cannot serve, and damaged bytes cannot be read.
  const struct {
    const char* name;
    const std::vector<std::uint8_t>* profile;
    TColorSource source;
  } cases[] = {
      {"sRGB", &srgb, TColorSource::Bgr},
      {"sRGB rounded one level apart", &tabulated, TColorSource::Bgra},
      {"RGB profile on grey pixels", &p3, TColorSource::Gray},
      {"grey profile on RGB pixels", &grey, TColorSource::Rgb},
      {"RGB profile on CMYK pixels", &p3, TColorSource::Cmyk},
      {"truncated", &truncated, TColorSource::Bgr},
      {"garbage", &garbage, TColorSource::Bgr},
      {"tag table past the end", &badTags, TColorSource::Bgr},
      {"unknown colour space", &unknownSpace, TColorSource::Bgr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TColorConversion::ToSrgb(c.profile->data(), c.profile->size(), c.source), nullptr);
  }
  // No profile at all, then 100 bytes, which is shorter than the 128-byte header.
  EXPECT_EQ(TColorConversion::ToSrgb(nullptr, 0, TColorSource::Bgr), nullptr);
  EXPECT_EQ(TColorConversion::ToSrgb(p3.data(), 100, TColorSource::Bgr), nullptr);
}
