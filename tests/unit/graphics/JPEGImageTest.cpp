// TJPEGImage: saving a bitmap, loading, drawing only what the target shows, and where a draw
// decodes to.
#include "platform/graphics/formats/JPEGImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/base/Exceptions.h"
#include "platform/base/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/formats/ColorConversion.h"
#include "platform/graphics/formats/Orientation.h"
#include "tests/unit/graphics/JpegTestPictures.h"
#include "tools/fixturemake/Profiles.h"

namespace {

// Counts the writes it receives.
class TCountingStream : public TMemoryStream {
 public:
  std::size_t Write(const void* buffer, std::size_t count) override {
    ++writes;
    return TMemoryStream::Write(buffer, count);
  }
  int writes = 0;
};

std::unique_ptr<TJPEGImage> JpegFrom(const std::vector<std::uint8_t>& data) {
  TMemoryStream stream;
  stream.WriteBuffer(data.data(), data.size());
  stream.SetPosition(0);
  auto jpeg = std::make_unique<TJPEGImage>();
  jpeg->LoadFromStream(stream);
  return jpeg;
}

// A bitmap holding the BGR pixels.
std::unique_ptr<TBitmap> BitmapOf(const std::vector<std::uint8_t>& bgr, int width, int height) {
  auto bitmap = std::make_unique<TBitmap>(width, height, pf24bit);
  for (int y = 0; y < height; ++y)
    std::memcpy(bitmap->ScanLine(y), &bgr[static_cast<std::size_t>(y) * width * 3], width * 3);
  return bitmap;
}

void ExpectSamePixels(const TBitmap& a, const TBitmap& b) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  int differing = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differing += a.GetPixel(x, y) != b.GetPixel(x, y);
  EXPECT_EQ(differing, 0);
}

std::string TestFolder() { return jpegtest::FreshTestFolder("jpegimage-"); }

// Counts the decodes behind its draws: into a bitmap of the image's own, which it keeps, or
// straight into the target.
class TWatchedJpeg : public TJPEGImage {
 public:
  int OwnDecodes = 0;
  int TargetDecodes = 0;

 protected:
  void DecodeArea(const TPictureSource& source, const TRect& area, TBitmap& pixels) override {
    ++OwnDecodes;
    TJPEGImage::DecodeArea(source, area, pixels);
  }
  bool DecodeAreaInto(const TPictureSource& source, const TRect& area, TBitmap& target, TPoint at) override {
    ++TargetDecodes;
    return TJPEGImage::DecodeAreaInto(source, area, target, at);
  }
};

const int kWidth = 75, kHeight = 53;

}  // namespace

TEST(JPEGImage, SavesABitmapInOneWriteAndKeepsItsColours) {
  // Left half pure red, right half the texture.
  auto bgr = jpegtest::TexturedBgr(kWidth, kHeight);
  auto bitmap = BitmapOf(bgr, kWidth, kHeight);
  bitmap->Canvas()->Brush()->SetColor(clRed);
  bitmap->Canvas()->FillRect(Rect(0, 0, 32, kHeight));
  bitmap->SetPixelFormat(pf32bit);  // the compressor takes any format

  TJPEGImage jpeg;
  EXPECT_EQ(jpeg.CompressionQuality(), 90);
  EXPECT_FALSE(jpeg.Grayscale());
  EXPECT_FALSE(jpeg.ProgressiveEncoding());
  jpeg.Assign(bitmap.get());
  jpeg.SetCompressionQuality(80);
  EXPECT_EQ(jpeg.Width(), kWidth);
  TCountingStream stream;
  jpeg.SaveToStream(stream);
  EXPECT_EQ(stream.writes, 1);
  ASSERT_GT(stream.Size(), 100);
  EXPECT_EQ(stream.Bytes()[0], 0xFF);
  EXPECT_EQ(stream.Bytes()[1], 0xD8);
  EXPECT_EQ(stream.Bytes(), jpeg.Data());

  auto loaded = JpegFrom(stream.Bytes());
  EXPECT_EQ(loaded->Width(), kWidth);
  EXPECT_EQ(loaded->Height(), kHeight);
  TBitmap target(kWidth, kHeight, pf32bit);
  target.Canvas()->Draw(0, 0, loaded.get());
  for (TPoint p : {Point(0, 0), Point(15, 26), Point(23, kHeight - 1)}) {
    TColor c = target.GetPixel(p.X, p.Y);
    EXPECT_GE(GetRValue(c), 250) << p.X << "," << p.Y;
    EXPECT_LE(GetGValue(c), 4) << p.X << "," << p.Y;
    EXPECT_LE(GetBValue(c), 4) << p.X << "," << p.Y;
  }
}

TEST(JPEGImage, EmptyImageSavesNothing) {
  TBitmap empty;
  for (const TBitmap* source : {static_cast<const TBitmap*>(nullptr), static_cast<const TBitmap*>(&empty)}) {
    TJPEGImage jpeg;
    if (source) jpeg.Assign(source);
    TCountingStream stream;
    jpeg.SaveToStream(stream);
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_TRUE(jpeg.Empty());
  }
  // Through a file: created, and left empty.
  auto path = TestFolder() + "/empty.jpg";
  TJPEGImage().SaveToFile(path);
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(JPEGImage, SaveToFileRaisesEFCreateErrorWithTheName) {
  auto bitmap = BitmapOf(jpegtest::TexturedBgr(8, 8), 8, 8);
  TJPEGImage jpeg;
  jpeg.Assign(bitmap.get());
  const std::string path = TestFolder() + "/no-such-folder/out.jpg";
  try {
    jpeg.SaveToFile(path);
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
  }
}

TEST(JPEGImage, AssignedBitmapReplacesTheJpegData) {
  auto jpeg = JpegFrom(jpegtest::Encode(jpegtest::TexturedBgr(kWidth, kHeight), kWidth, kHeight, {}));
  auto bitmap = BitmapOf(jpegtest::TexturedBgr(20, 10), 20, 10);
  jpeg->Assign(bitmap.get());
  EXPECT_TRUE(jpeg->Data().empty());
  EXPECT_EQ(jpeg->Width(), 20);
  bitmap->SetSize(5, 5);  // the image holds its own copy
  EXPECT_EQ(jpeg->Height(), 10);
  jpeg->Compress();
  EXPECT_EQ(jpegtest::DecodeWhole(jpeg->Data()).size(), 20u * 10 * 3);

  // Compressing a bitmap directly replaces loaded data as well.
  auto loaded = JpegFrom(jpegtest::Encode(jpegtest::TexturedBgr(kWidth, kHeight), kWidth, kHeight, {}));
  loaded->Compress(*BitmapOf(jpegtest::TexturedBgr(20, 10), 20, 10));
  EXPECT_EQ(loaded->Width(), 20);
  EXPECT_EQ(jpegtest::DecodeWhole(loaded->Data()).size(), 20u * 10 * 3);
}

TEST(JPEGImage, LoadingAFileThatIsNoJpegRaisesAndKeepsTheImage) {
  auto jpeg = JpegFrom(jpegtest::Encode(jpegtest::TexturedBgr(kWidth, kHeight), kWidth, kHeight, {}));
  const auto path = TestFolder() + "/x.jpg";
  std::ofstream(path) << "Just some text in a file named like a picture.\n";
  EXPECT_THROW(jpeg->LoadFromFile(path), EJPEG);
  EXPECT_EQ(jpeg->Width(), kWidth);
  EXPECT_THROW(jpeg->LoadFromFile(TestFolder() + "/missing.jpg"), EFOpenError);
}

TEST(JPEGImage, DrawShowsTheSamePixelsAsAWholeDecode) {
  const auto bgr = jpegtest::TexturedBgr(kWidth, kHeight);
  for (bool progressive : {false, true}) {
    SCOPED_TRACE(progressive);
    auto data = jpegtest::Encode(bgr, kWidth, kHeight, {2, 2, progressive});
    auto reference = BitmapOf(jpegtest::DecodeWhole(data), kWidth, kHeight);
    auto jpeg = JpegFrom(data);

    // At natural size, partly outside the target, at odd offsets.
    for (TPoint at : {Point(-13, -7), Point(5, 3), Point(-40, 20)}) {
      for (TPixelFormat format : {pf24bit, pf32bit}) {
        TBitmap target(31, 21, format), expected(31, 21, format);
        target.Canvas()->Draw(at.X, at.Y, jpeg.get());
        expected.Canvas()->Draw(at.X, at.Y, reference.get());
        ExpectSamePixels(target, expected);
      }
    }
    // Scaled, with the nearest-pixel mapping of bitmaps.
    for (TRect dest : {Rect(-21, -9, 2 * kWidth - 18, 2 * kHeight - 6), Rect(3, 2, 40, 29)}) {
      TBitmap target(50, 40, pf32bit), expected(50, 40, pf32bit);
      target.Canvas()->StretchDraw(dest, jpeg.get());
      expected.Canvas()->StretchDraw(dest, reference.get());
      ExpectSamePixels(target, expected);
    }
    // A bitmap assigned from the image holds the whole picture.
    TBitmap whole;
    whole.Assign(jpeg.get());
    whole.SetPixelFormat(pf24bit);
    ExpectSamePixels(whole, *reference);
  }
}

TEST(JPEGImage, DrawDecodesOnlyTheRowsItShows) {
  // The header says 60000 rows; the data hold 64 and end without EOI. Loading reads the
  // header only, the top rows draw, and a draw of rows beyond the data raises EJPEG and
  // leaves the target alone.
  auto data = jpegtest::Encode(jpegtest::TexturedBgr(64, 64), 64, 64, {});
  data.resize(data.size() - 2);
  const std::uint8_t sof[] = {0xFF, 0xC0};
  auto at = std::search(data.begin(), data.end(), std::begin(sof), std::end(sof));
  ASSERT_NE(at, data.end());
  at[5] = 60000 >> 8, at[6] = 60000 & 0xFF;
  auto jpeg = JpegFrom(data);
  EXPECT_EQ(jpeg->Height(), 60000);

  TBitmap target(64, 40, pf32bit);
  target.Canvas()->Draw(0, 0, jpeg.get());
  EXPECT_NE(target.GetPixel(10, 10), clWhite);

  TBitmap untouched(64, 40, pf32bit);
  EXPECT_THROW(untouched.Canvas()->Draw(0, -30000, jpeg.get()), EJPEG);
  for (int y = 0; y < 40; ++y) ASSERT_EQ(untouched.GetPixel(y, y), clWhite);
}

TEST(JPEGImage, TruncatedFileLoadsAndFailsWhenDrawn) {
  auto data = jpegtest::Encode(jpegtest::TexturedBgr(kWidth, kHeight), kWidth, kHeight, {});
  data.resize(data.size() / 2);
  const auto path = TestFolder() + "/cut.jpg";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
  TJPEGImage jpeg;
  jpeg.LoadFromFile(path);
  EXPECT_EQ(jpeg.Width(), kWidth);
  TBitmap target(kWidth, kHeight, pf32bit);
  try {
    target.Canvas()->Draw(0, 0, &jpeg);
    FAIL() << "no exception";
  } catch (const EJPEG& e) {
    EXPECT_EQ(e.Message(), "JPEG エラー #" + std::to_string(JWRN_JPEG_EOF));
  }
}

TEST(JPEGImage, EveryPixelFormatOfOnePictureSavesTheSameBytes) {
  // 32-bit rows go to the library with their fourth byte skipped, indexed ones converted:
  // each must save what its pixels as a 24-bit bitmap save.
  const auto bgr = jpegtest::TexturedBgr(kWidth, kHeight);
  auto saved = [](const TBitmap& bitmap, bool gray) {
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    jpeg.SetGrayscale(gray);
    jpeg.Compress();
    return jpeg.Data();
  };
  for (bool gray : {false, true}) {
    for (TPixelFormat format : {pf32bit, pf8bit, pf4bit}) {
      auto bitmap = BitmapOf(bgr, kWidth, kHeight);
      bitmap->SetPixelFormat(format);
      TBitmap wide;
      wide.Assign(bitmap.get());
      wide.SetPixelFormat(pf24bit);
      EXPECT_EQ(saved(*bitmap, gray), saved(wide, gray)) << format << " " << gray;
      // Compressing the bitmap itself makes the same data as assigning a copy.
      TJPEGImage direct;
      direct.SetGrayscale(gray);
      direct.Compress(*bitmap);
      EXPECT_EQ(direct.Data(), saved(wide, gray)) << format << " " << gray << " compressed directly";
    }
  }
}

// A draw at natural size onto a bitmap's own canvas decodes straight into the bitmap and keeps
// nothing; every other draw decodes into a bitmap of the image's own and keeps it for the next.
// Either way the pixels are those of the whole picture drawn as a bitmap.
TEST(JPEGImage, OneOffDrawsDecodeIntoTheTargetAndOthersKeepTheirDecode) {
  const auto plain = jpegtest::Encode(jpegtest::TexturedBgr(kWidth, kHeight), kWidth, kHeight, {});
  const auto decoded = BitmapOf(jpegtest::DecodeWhole(plain), kWidth, kHeight);
  const auto p3 = fixtures::DisplayP3Profile();
  const auto tagged = jpegtest::WithSegments(plain, jpegtest::IccSegments(p3, 60000));
  const auto conversion = TColorConversion::ToSrgb(p3.data(), p3.size(), TColorSource::Bgr);
  TBitmap converted(kWidth, kHeight, pf24bit);
  for (int y = 0; y < kHeight; ++y)
    conversion->Convert(decoded->ScanLine(y), converted.ScanLine(y), static_cast<std::size_t>(kWidth));
  const auto turned = jpegtest::WithSegments(plain, {{0xE1, jpegtest::ExifWithOrientation(6)}});
  const auto upright = TOrientation::FromExif(6).TurnedUpright(*decoded);

  struct Case {
    const char* name;
    const std::vector<std::uint8_t>& data;
    const TBitmap& picture;  // upright and in sRGB
    TPoint at;               // Draw's place, unless stretched
    std::optional<TRect> stretched = std::nullopt;
    TPixelFormat format = pf32bit;
    std::optional<TRect> clip = std::nullopt;
    TPoint origin = {};
    TCopyMode mode = cmSrcCopy;
    bool decodedAhead = false;  // DecodeFor the draw first, as a picture read ahead is
    bool direct = false;
  };
  // The target is larger than the picture: each edge of a direct draw lies inside it somewhere.
  const Case cases[] = {
      {"inside the target", plain, *decoded, {5, 3}, {}, pf32bit, {}, {}, cmSrcCopy, false, true},
      {"over the top-left corner", plain, *decoded, {-13, -7}, {}, pf32bit, {}, {}, cmSrcCopy, false, true},
      {"24-bit target", plain, *decoded, {5, 3}, {}, pf24bit, {}, {}, cmSrcCopy, false, true},
      {"profile converted by the decoder", tagged, converted, {-13, 7}, {}, pf32bit, {}, {}, cmSrcCopy, false, true},
      {"clipped", plain, *decoded, {-13, -7}, {}, pf32bit, Rect(2, 1, 25, 17)},
      {"origin moved", plain, *decoded, {-13, -7}, {}, pf32bit, {}, {3, 2}},
      {"stretched", plain, *decoded, {}, Rect(-21, -9, 2 * kWidth - 18, 2 * kHeight - 6)},
      {"turned by EXIF", turned, *upright, {5, 3}},
      {"8-bit target", plain, *decoded, {5, 3}, {}, pf8bit},
      {"inverting copy mode", plain, *decoded, {5, 3}, {}, pf32bit, {}, {}, cmSrcInvert},
      {"decoded ahead", plain, *decoded, {-13, -7}, {}, pf32bit, {}, {}, cmSrcCopy, true},
  };
  const TSize side{90, 64};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWatchedJpeg jpeg;
    jpeg.Assign(JpegFrom(c.data).get());
    const TRect dest = c.stretched ? *c.stretched : Bounds(c.at.X, c.at.Y, jpeg.Width(), jpeg.Height());
    // Drawn as the case says; `again` draws once more through a clip, as a window's paint does.
    auto draw = [&](TGraphic& graphic, bool again) {
      auto target = std::make_unique<TBitmap>(side.cx, side.cy, c.format);
      TCanvas& canvas = *target->Canvas();
      HDC dc = canvas.Handle();
      if (c.clip || again) dc->SetClip(c.clip.value_or(Rect(0, 0, side.cx, side.cy)));
      dc->SetOrigin(c.origin);
      canvas.SetCopyMode(c.mode);
      if (c.stretched)
        canvas.StretchDraw(dest, &graphic);
      else
        canvas.Draw(c.at.X, c.at.Y, &graphic);
      return target;
    };
    if (c.decodedAhead) jpeg.DecodeFor(dest, Rect(0, 0, side.cx, side.cy), c.format);
    const int ahead = jpeg.OwnDecodes;
    TBitmap picture;
    picture.Assign(&c.picture);
    const auto expected = draw(picture, false);

    ExpectSamePixels(*draw(jpeg, false), *expected);
    EXPECT_EQ(jpeg.TargetDecodes, c.direct ? 1 : 0);
    EXPECT_EQ(jpeg.OwnDecodes - ahead, c.direct || c.decodedAhead ? 0 : 1);
    // A direct draw kept nothing, so the paint decodes; any other draw kept what it decoded.
    const int before = jpeg.OwnDecodes;
    ExpectSamePixels(*draw(jpeg, true), *expected);
    EXPECT_EQ(jpeg.OwnDecodes - before, c.direct ? 1 : 0);
    EXPECT_EQ(jpeg.TargetDecodes, c.direct ? 1 : 0);
  }
}

// Damaged data met by a direct draw raise as before; the target then holds the rows decoded
// before the damage, each at its place, and is untouched below them. Nothing is kept.
TEST(JPEGImage, DirectDrawOfDamagedDataRaisesKeepingTheRowsDecodedBefore) {
  const int width = 64, height = 256;
  const auto whole = jpegtest::Encode(jpegtest::TexturedBgr(width, height), width, height, {});
  auto cut = whole;
  cut.resize(cut.size() / 2);
  const auto intact = BitmapOf(jpegtest::DecodeWhole(whole), width, height);
  TWatchedJpeg jpeg;
  jpeg.Assign(JpegFrom(cut).get());
  const TPoint at{3, 2};
  TBitmap target(width + 6, height + 4, pf32bit);
  EXPECT_THROW(target.Canvas()->Draw(at.X, at.Y, &jpeg), EJPEG);
  EXPECT_EQ(jpeg.TargetDecodes, 1);

  TBitmap expected(target.Width(), target.Height(), pf32bit);
  int rows = 0;
  auto rowIs = [&](int y) {
    for (int x = 0; x < target.Width(); ++x)
      if (target.GetPixel(x, y) != expected.GetPixel(x, y)) return false;
    return true;
  };
  while (rows < height) {
    expected.Canvas()->CopyRect(Bounds(at.X, at.Y + rows, width, 1), intact->Canvas(), Rect(0, rows, width, rows + 1));
    if (!rowIs(at.Y + rows)) break;
    ++rows;
  }
  EXPECT_LT(rows, height);
  TBitmap untouched(target.Width(), target.Height(), pf32bit);
  for (int y = at.Y + rows; y < target.Height(); ++y)
    for (int x = 0; x < target.Width(); ++x)
      ASSERT_EQ(target.GetPixel(x, y), untouched.GetPixel(x, y)) << x << "," << y << " below " << rows << " rows";
  for (int y = 0; y < at.Y; ++y) ASSERT_EQ(target.GetPixel(0, y), clWhite);

  // Nothing was kept: a paint decodes, and meets the damage again.
  TBitmap painted(target.Width(), target.Height(), pf32bit);
  painted.Canvas()->Handle()->SetClip(Rect(0, 0, painted.Width(), painted.Height()));
  EXPECT_THROW(painted.Canvas()->Draw(at.X, at.Y, &jpeg), EJPEG);
  EXPECT_EQ(jpeg.OwnDecodes, 1);
}
