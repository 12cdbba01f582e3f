// TJPEGImage with an EXIF orientation and embedded ICC profiles: drawn upright and in sRGB,
// still decoding only what the target shows.
#include "platform/graphics/formats/JPEGImage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/formats/ColorConversion.h"
#include "platform/graphics/formats/Orientation.h"
#include "tests/unit/graphics/JpegTestPictures.h"
#include "tools/fixturemake/Profiles.h"

namespace {

// Neither side is a multiple of 8, so the encoded picture has partial blocks on its right and
// bottom edges.
const int kWidth = 75, kHeight = 53;

std::unique_ptr<TJPEGImage> JpegFrom(const std::vector<std::uint8_t>& data) {
  TMemoryStream stream;
  // The load reads from the stream's position, so SetPosition(0) must follow the write, or the
  // load would start at the end.
  stream.WriteBuffer(data.data(), data.size());
  stream.SetPosition(0);
  auto jpeg = std::make_unique<TJPEGImage>();
  jpeg->LoadFromStream(stream);
  return jpeg;
}

std::unique_ptr<TBitmap> BitmapOf(const std::vector<std::uint8_t>& bgr, int width, int height) {
  auto bitmap = std::make_unique<TBitmap>(width, height, pf24bit);
  // The packed BGR rows (width * 3 bytes each) are copied one scanline at a time through ScanLine,
  // rather than as one block.
  for (int y = 0; y < height; ++y)
    std::memcpy(bitmap->ScanLine(y), &bgr[static_cast<std::size_t>(y) * width * 3], static_cast<std::size_t>(width) * 3);
  return bitmap;
}

// Draws both graphics at the same places on small targets (so that only a part is decoded)
// and on one that holds the whole picture; counts the pixels that differ.
int DifferingPixels(TGraphic& graphic, TGraphic& reference, TPixelFormat format) {
  int differing = 0;
  // The negative places hang the picture over the top-left corner; at (-60,-50) only 15 x 3 of its
  // 75 x 53 pixels land on the target.
  const TPoint places[] = {{0, 0}, {-20, -17}, {-40, -30}, {-60, -50}, {5, 3}};
  // The 24-pixel side shows only part of the picture. The 90-pixel side holds all of it at (0,0)
  // and at (5,3), since 5 + 75 = 80 and 3 + 53 = 56.
  for (int side : {24, 90}) {
    for (TPoint at : places) {
      TBitmap a(side, side, format), b(side, side, format);
      a.Canvas()->Draw(at.X, at.Y, &graphic);
      b.Canvas()->Draw(at.X, at.Y, &reference);
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) differing += a.GetPixel(x, y) != b.GetPixel(x, y);
    }
  }
  return differing;
}

}  // namespace

TEST(JPEGImageMetadata, EachOrientationIsDrawnUprightFromAPartialDecode) {
  const auto plain = jpegtest::Encode(jpegtest::TexturedBgr(kWidth, kHeight), kWidth, kHeight, {});
  auto stored = BitmapOf(jpegtest::DecodeWhole(plain), kWidth, kHeight);
  for (int value = 1; value <= 8; ++value) {
    SCOPED_TRACE(value);
    // The orientation rides in an APP1 (0xE1) segment added to otherwise unchanged picture data.
    auto jpeg = JpegFrom(jpegtest::WithSegments(plain, {{0xE1, jpegtest::ExifWithOrientation(value)}}));
    EXPECT_EQ(jpeg->Orientation().ExifValue(), value);
    // EXIF values 5 to 8 swap the axes, so the 75 x 53 picture reports 53 x 75.
    const bool swapped = value >= 5;
    EXPECT_EQ(jpeg->Width(), swapped ? kHeight : kWidth);
    EXPECT_EQ(jpeg->Height(), swapped ? kWidth : kHeight);
    // The reference turns the whole plain decode upright, so only the orientation separates it
    // from the image's own partial decodes.
    auto upright = TOrientation::FromExif(value).TurnedUpright(*stored);
    EXPECT_EQ(DifferingPixels(*jpeg, *upright, pf32bit), 0);
    EXPECT_EQ(DifferingPixels(*jpeg, *upright, pf24bit), 0);
    TJPEGImage copy;
    // A copy made by Assign must keep the orientation and draw the same.
    copy.Assign(jpeg.get());
    EXPECT_EQ(DifferingPixels(copy, *upright, pf32bit), 0);
  }
}

// A P3 picture is drawn converted (its profile in two chunks); sRGB-tagged, untagged and
// damaged-profile pictures are drawn exactly as decoded.
TEST(JPEGImageMetadata, EmbeddedProfilesConvertToSrgbAndSrgbStaysAsDecoded) {
  const auto bgr = jpegtest::TexturedBgr(kWidth, kHeight);
  const auto plain = jpegtest::Encode(bgr, kWidth, kHeight, {});
  auto decoded = BitmapOf(jpegtest::DecodeWhole(plain), kWidth, kHeight);

  auto p3 = fixtures::DisplayP3Profile();
  // A chunk size of size/2 + 1 splits the profile into exactly two segments, so reassembly across
  // segments is exercised.
  auto tagged = JpegFrom(jpegtest::WithSegments(plain, jpegtest::IccSegments(p3, p3.size() / 2 + 1)));
  auto conversion = TColorConversion::ToSrgb(p3.data(), p3.size(), TColorSource::Bgr);
  TBitmap converted(kWidth, kHeight, pf24bit);
  for (int y = 0; y < kHeight; ++y)
    conversion->Convert(decoded->ScanLine(y), converted.ScanLine(y), static_cast<std::size_t>(kWidth));
  EXPECT_EQ(DifferingPixels(*tagged, converted, pf32bit), 0);
  // More than 1000 differing pixels from the plain decode shows the conversion really changes
  // colours, so the equality above is not trivial.
  EXPECT_GT(DifferingPixels(*tagged, *decoded, pf32bit), 1000);
  TJPEGImage copy;
  copy.Assign(tagged.get());
  EXPECT_EQ(DifferingPixels(copy, converted, pf24bit), 0);

  auto srgb = fixtures::SrgbProfile();
  auto damaged = p3;
  // The first 128 bytes, the ICC header, stay intact; everything after them is overwritten.
  std::memset(damaged.data() + 128, 0xEE, damaged.size() - 128);
  const struct {
    const char* name;
    std::vector<std::uint8_t> data;
  } asDecoded[] = {
      {"untagged", plain},
      {"sRGB", jpegtest::WithSegments(plain, jpegtest::IccSegments(srgb, 60000))},
      {"sRGB rounded one level apart", jpegtest::WithSegments(plain, jpegtest::IccSegments(fixtures::TabulatedSrgbProfile(), 60000))},
      {"damaged profile", jpegtest::WithSegments(plain, jpegtest::IccSegments(damaged, 60000))},
      {"chunk missing", jpegtest::WithSegments(plain, {jpegtest::IccSegments(p3, p3.size() / 2 + 1)[0]})},
  };
  // None of these cases may change colours; each must match the plain decode exactly in both pixel
  // formats.
  for (const auto& c : asDecoded) {
    SCOPED_TRACE(c.name);
    auto jpeg = JpegFrom(c.data);
    EXPECT_EQ(DifferingPixels(*jpeg, *decoded, pf32bit), 0);
    EXPECT_EQ(DifferingPixels(*jpeg, *decoded, pf24bit), 0);
  }
}

// Adobe's CMYK (inks stored inverted, as libjpeg writes it with the Adobe marker) goes
// through its profile rather than the naive formula.
TEST(JPEGImageMetadata, CmykWithAProfileGoesThroughIt) {
  std::vector<std::uint8_t> cmyk(static_cast<std::size_t>(kWidth) * kHeight * 4);
  // Values run from 56 to 255; for example i=0 gives 255 and i=7 gives 255 - 3 = 252.
  for (std::size_t i = 0; i < cmyk.size(); ++i) cmyk[i] = static_cast<std::uint8_t>(255 - ((i * 29) % 200));
  // The CMYK samples go in with four components and are stored as JCS_YCCK.
  const auto plain = jpegtest::Encode(cmyk, kWidth, kHeight, {1, 1, false, JCS_YCCK}, JCS_CMYK, 4);
  auto profile = fixtures::CmykProfile();
  auto tagged = JpegFrom(jpegtest::WithSegments(plain, jpegtest::IccSegments(profile, 65000)));
  auto untagged = JpegFrom(plain);

  // The reference: libjpeg's CMYK through the profile.
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  // libjpeg needs the error manager in place before jpeg_create_decompress.
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, plain.data(), plain.size());
  jpeg_read_header(&info, TRUE);
  // The Adobe marker is what makes the stored inks read as inverted, matching
  // TColorSource::InvertedCmyk below.
  ASSERT_TRUE(info.saw_Adobe_marker);
  // CMYK output is requested so libjpeg hands back the raw inks, not its own RGB conversion.
  info.out_color_space = JCS_CMYK;
  jpeg_start_decompress(&info);
  auto conversion = TColorConversion::ToSrgb(profile.data(), profile.size(), TColorSource::InvertedCmyk);
  TBitmap reference(kWidth, kHeight, pf24bit);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(kWidth) * 4);
  for (int y = 0; y < kHeight; ++y) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    // Each row is converted straight into the reference scanline; the one row buffer is reused for
    // every row.
    conversion->Convert(row.data(), reference.ScanLine(y), static_cast<std::size_t>(kWidth));
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);

  EXPECT_EQ(DifferingPixels(*tagged, reference, pf32bit), 0);
  // The untagged picture must differ widely from the profile's result, so the tagged match proves
  // the profile was used.
  EXPECT_GT(DifferingPixels(*untagged, reference, pf32bit), 1000);
}

// A grey picture with a grey profile: its single channel goes through the profile to equal
// red, green and blue.
TEST(JPEGImageMetadata, GreyWithAGreyProfileGoesThroughIt) {
  std::vector<std::uint8_t> grey(static_cast<std::size_t>(kWidth) * kHeight);
  // The grey levels cycle by 7; for example i=37 gives 259 % 256 = 3.
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>((i * 7) % 256);
  const auto plain = jpegtest::Encode(grey, kWidth, kHeight, {1, 1, false, JCS_GRAYSCALE}, JCS_GRAYSCALE, 1);
  // A gamma of 1.0 differs from sRGB's curve, so the converted result must move away from the
  // plain decode.
  auto profile = fixtures::GrayGammaProfile(1.0);
  auto tagged = JpegFrom(jpegtest::WithSegments(plain, jpegtest::IccSegments(profile, 65000)));
  auto decoded = BitmapOf(jpegtest::DecodeWhole(plain), kWidth, kHeight);
  auto conversion = TColorConversion::ToSrgb(profile.data(), profile.size(), TColorSource::Gray);
  TBitmap reference(kWidth, kHeight, pf24bit);
  std::vector<std::uint8_t> levels(static_cast<std::size_t>(kWidth));
  for (int y = 0; y < kHeight; ++y) {
    // The first byte of each 3-byte decoded pixel is taken as the level fed to the grey
    // conversion.
    for (int x = 0; x < kWidth; ++x) levels[static_cast<std::size_t>(x)] = decoded->ScanLine(y)[x * 3];
    conversion->Convert(levels.data(), reference.ScanLine(y), levels.size());
  }
  EXPECT_EQ(DifferingPixels(*tagged, reference, pf24bit), 0);
  // More than 1000 differing pixels shows the grey profile was applied, not just copied through.
  EXPECT_GT(DifferingPixels(*tagged, *decoded, pf24bit), 1000);
}
