// The picture formats kept as their source (PNG, WebP, HEIF, GIF, TIFF) on the fixtures encoded
// in the build from the sample scene: the class chosen by content, part draws equal to the
// whole, lossless pictures exact, damaged data an error at load or draw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/base/Exceptions.h"
#include "platform/base/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/formats/ColorConversion.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/formats/Picture.h"
#include "platform/graphics/formats/SourceImage.h"

namespace fs = std::filesystem;

namespace {

const fs::path kPictures = fs::path(PIPSNIP_BINARY_DIR) / "tests/e2e/formats";

struct Fixture {
  const char* file;
  const char* className;
};
const Fixture kFixtures[] = {
    {"png-rgb.png", "TPngImage"},          {"png-alpha.png", "TPngImage"},
    {"png-16-interlaced.png", "TPngImage"}, {"png-palette.png", "TPngImage"},
    {"png-grey.png", "TPngImage"},         {"webp-lossy.webp", "TWebPImage"},
    {"webp-lossless-alpha.webp", "TWebPImage"}, {"heic.heic", "THeifImage"}, {"heic-grid.heic", "THeifImage"},
    {"avif.avif", "THeifImage"},           {"gif-transparent.gif", "TGifImage"},
    {"gif-interlaced.gif", "TGifImage"},   {"tiff-strips.tif", "TTiffImage"},
    {"tiff-tiles.tif", "TTiffImage"},      {"tiff-alpha.tif", "TTiffImage"},
    {"tiff-g4.tif", "TTiffImage"},         {"tiff-16.tif", "TTiffImage"},
    {"tiff-grey-12-white.tif", "TTiffImage"}, {"tiff-rgb-12-tiles.tif", "TTiffImage"},
    {"tiff-rgb-12-planes.tif", "TTiffImage"}, {"tiff-grey-float.tif", "TTiffImage"},
    {"mislabelled-png.jpg", "TPngImage"},  {"mislabelled-jpeg.bmp", "TJPEGImage"},
    {"mislabelled-bmp.jpeg", "TBitmap"},   {"mislabelled-webp.png", "TWebPImage"},
    {"mislabelled-heic.avif", "THeifImage"}, {"mislabelled-gif.tiff", "TGifImage"},
    {"mislabelled-tiff.gif", "TTiffImage"},
};

// The graphic drawn at (x, y) on a white bitmap of the given size.
std::unique_ptr<TBitmap> Drawn(TGraphic& graphic, int x, int y, int width, int height) {
  auto bitmap = std::make_unique<TBitmap>(width, height, pf24bit);
  bitmap->Canvas()->Draw(x, y, &graphic);
  return bitmap;
}

int Differing(const TBitmap& a, int ax, int ay, const TBitmap& b, int width, int height) {
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) differing += a.GetPixel(ax + x, ay + y) != b.GetPixel(x, y);
  return differing;
}

// The largest difference of one channel between the pixels of a and b.
int LargestDifference(const TBitmap& a, const TBitmap& b, int width, int height) {
  int largest = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const TColor p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      for (const int shift : {0, 8, 16})
        largest = std::max(largest, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
    }
  return largest;
}

// A fixture and beside it the PNG of the same name, another reader's decode of it, both drawn
// whole; empty (after a failure) when their sizes differ.
struct WithReference {
  std::unique_ptr<TBitmap> expected, drawn;
  int width = 0, height = 0;
};
WithReference DrawnWithReference(const fs::path& file) {
  TPicture reference;
  reference.LoadFromFile(fs::path(file).replace_extension(".png").string());
  TPicture picture;
  picture.LoadFromFile(file.string());
  WithReference result;
  EXPECT_EQ(picture.Width(), reference.Width());
  EXPECT_EQ(picture.Height(), reference.Height());
  if (picture.Width() != reference.Width() || picture.Height() != reference.Height()) return result;
  result.width = picture.Width();
  result.height = picture.Height();
  result.expected = Drawn(*reference.Graphic(), 0, 0, result.width, result.height);
  result.drawn = Drawn(*picture.Graphic(), 0, 0, result.width, result.height);
  return result;
}

// Each picture of the folder (beside its reference PNG) drawn with its reference, handed to check
// when the sizes agree; returns how many pictures there were.
int EachWithReference(const fs::path& folder, const std::function<void(const fs::path&, const WithReference&)>& check) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".png") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    const WithReference whole = DrawnWithReference(entry.path());
    if (whole.drawn) check(entry.path(), whole);
  }
  return files;
}

fs::path Copy(const fs::path& from, const std::string& name, std::size_t keep) {
  const fs::path to = fs::temp_directory_path() / ("pipsnip-formats-" + std::to_string(::getpid()) + "-" + name);
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::resize_file(to, keep);
  return to;
}

}  // namespace

TEST(PictureFormats, ChosenByContentAndDrawnInPartAsInWhole) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.file);
    TPicture picture;
    picture.LoadFromFile((kPictures / f.file).string());
    ASSERT_EQ(picture.Graphic()->ClassName(), f.className);
    ASSERT_EQ(picture.Width(), 800);
    ASSERT_EQ(picture.Height(), 600);
    auto whole = Drawn(*picture.Graphic(), 0, 0, 800, 600);
    // A fresh copy draws only a part, at odd places, the bottom right corner included.
    for (const TPoint at : {TPoint{351, 263}, TPoint{717, 541}}) {
      TPicture part;
      part.LoadFromFile((kPictures / f.file).string());
      auto drawn = Drawn(*part.Graphic(), -at.X, -at.Y, 83, 59);
      EXPECT_EQ(Differing(*whole, at.X, at.Y, *drawn, 83, 59), 0) << at.X << "," << at.Y;
    }
  }
}

TEST(PictureFormats, LosslessPicturesGiveTheScenesPixels) {
  TPicture scene;
  scene.LoadFromFile((kPictures / "scene.png").string());
  auto expected = Drawn(*scene.Graphic(), 0, 0, 800, 600);
  for (const char* file : {"png-16-interlaced.png", "tiff-strips.tif", "tiff-tiles.tif"}) {
    SCOPED_TRACE(file);
    TPicture picture;
    picture.LoadFromFile((kPictures / file).string());
    EXPECT_EQ(Differing(*expected, 0, 0, *Drawn(*picture.Graphic(), 0, 0, 800, 600), 800, 600), 0);
  }
}

TEST(PictureFormats, FaxPicturesOfEveryWidth) {
  for (const char* width : {"1", "13", "590", "799"}) {
    SCOPED_TRACE(width);
    const std::string name = std::string("tiff-g4-") + width;
    TPicture reference;
    reference.LoadFromFile((kPictures / (name + ".png")).string());
    TPicture picture;
    picture.LoadFromFile((kPictures / (name + ".tif")).string());
    ASSERT_EQ(picture.Width(), reference.Width());
    ASSERT_EQ(picture.Height(), 443);
    const int w = picture.Width();
    auto expected = Drawn(*reference.Graphic(), 0, 0, w, 443);
    EXPECT_EQ(Differing(*expected, 0, 0, *Drawn(*picture.Graphic(), 0, 0, w, 443), w, 443), 0);
    TPicture part;
    part.LoadFromFile((kPictures / (name + ".tif")).string());
    const int left = w / 3, partWidth = std::max(1, w / 2);
    EXPECT_EQ(Differing(*expected, left, 100, *Drawn(*part.Graphic(), -left, -100, partWidth, 50), partWidth, 50), 0);
  }
}

// Samples libtiff's RGBA reader refuses, against ImageMagick's reading of the same files.
TEST(PictureFormats, TiffSamplesOfOtherDepthsAsImageMagickReadsThem) {
  for (const char* name : {"tiff-grey-12", "tiff-grey-12-white", "tiff-rgb-12-tiles", "tiff-rgb-12-planes",
                           "tiff-alpha-12", "tiff-grey-32", "tiff-grey-float"}) {
    SCOPED_TRACE(name);
    TPicture reference;
    reference.LoadFromFile((kPictures / (std::string(name) + ".png")).string());
    TPicture picture;
    picture.LoadFromFile((kPictures / (std::string(name) + ".tif")).string());
    ASSERT_EQ(picture.Width(), 800);
    ASSERT_EQ(picture.Height(), 600);
    // Each rounds the samples to 8 bits its own way.
    EXPECT_LE(LargestDifference(*Drawn(*reference.Graphic(), 0, 0, 800, 600), *Drawn(*picture.Graphic(), 0, 0, 800, 600),
                                800, 600),
              1);
  }
}

TEST(PictureFormats, TransparencyLiesOnWhite) {
  for (const char* file : {"png-alpha.png", "webp-lossless-alpha.webp", "tiff-alpha.tif", "gif-transparent.gif"}) {
    SCOPED_TRACE(file);
    TPicture picture;
    picture.LoadFromFile((kPictures / file).string());
    auto drawn = Drawn(*picture.Graphic(), 0, 0, 800, 600);
    // The fixtures fade to clear at the bottom.
    EXPECT_EQ(drawn->GetPixel(400, 599), clWhite);
    EXPECT_NE(drawn->GetPixel(400, 10), clWhite);
  }
}

// Cut to 35 % before loading, or after loading (the file shrinking under the program, which
// must not end it as a mapping would).
TEST(PictureFormats, DamagedDataAreAnErrorNeverGreyPixels) {
  for (const bool afterLoading : {false, true}) {
    for (const Fixture& f : kFixtures) {
      const std::string file = f.file;
      if (file.starts_with("mislabelled")) continue;
      SCOPED_TRACE(file + (afterLoading ? " cut after loading" : " cut before loading"));
      const std::uintmax_t size = fs::file_size(kPictures / file);
      const fs::path cut = Copy(kPictures / file, file, afterLoading ? size : size * 35 / 100);
      bool raised = false;
      try {
        TPicture picture;
        picture.LoadFromFile(cut.string());
        if (afterLoading) fs::resize_file(cut, size * 35 / 100);
        Drawn(*picture.Graphic(), 0, 0, 800, 600);
      } catch (const EInvalidGraphic& e) {
        raised = true;
        EXPECT_FALSE(e.Message().empty());
      }
      EXPECT_TRUE(raised);
      fs::remove(cut);
    }
  }
}

// An animation whose container is cut short is refused when loaded, before a draw makes room
// for its canvas.
TEST(PictureFormats, AnAnimationCutShortIsRefusedWhenLoaded) {
  const fs::path whole = kPictures / "webp-animated.webp";
  TPicture picture;
  picture.LoadFromFile(whole.string());
  EXPECT_EQ(picture.Width(), 800);
  const fs::path cut = Copy(whole, "animated.webp", fs::file_size(whole) * 6 / 10);
  EXPECT_THROW(picture.LoadFromFile(cut.string()), EInvalidGraphic);
  fs::remove(cut);
}

TEST(PictureFormats, LoadingReadsTheHeaderOnlyAndADrawDecodesWhatItShows) {
  // Cut to 60 %, a non-interlaced PNG still loads, and its top rows still draw.
  const fs::path cut = Copy(kPictures / "png-rgb.png", "cut.png", fs::file_size(kPictures / "png-rgb.png") * 6 / 10);
  TPicture picture;
  picture.LoadFromFile(cut.string());
  TPicture whole;
  whole.LoadFromFile((kPictures / "png-rgb.png").string());
  auto top = Drawn(*picture.Graphic(), 0, 0, 800, 100);
  EXPECT_EQ(Differing(*Drawn(*whole.Graphic(), 0, 0, 800, 100), 0, 0, *top, 800, 100), 0);
  EXPECT_THROW(Drawn(*picture.Graphic(), 0, -500, 800, 100), EInvalidGraphic);
  fs::remove(cut);
}

TEST(PictureFormats, HeifPicturesAboveTheDecodingLimitAreRefusedWhenDrawn) {
  // The stated size, and a grid's canvas that its data make larger than the stated size.
  const struct {
    const char* file;
    int width;
    const char* size;
  } cases[] = {{"heic-too-large.heic", 9000, "9000 x 8000"}, {"heic-grid-large-canvas.heic", 800, "24000 x 24000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TPicture picture;
    picture.LoadFromFile((kPictures / c.file).string());
    EXPECT_EQ(picture.Width(), c.width);
    try {
      Drawn(*picture.Graphic(), -100, -100, 600, 600);
      ADD_FAILURE() << "drawn";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find(c.size), std::string::npos) << e.Message();
    }
  }
}

// Every combination of clean-aperture crop, rotation and mirroring, in HEIC and AVIF, with the
// transformations after the stated size and before it, drawn as libheif itself decodes it with
// the transformations applied; a part as in the whole.
TEST(PictureFormats, HeifCropsTurnsAndMirrorsAsLibheifAppliesThem) {
  const int files = EachWithReference(kPictures / "heif-transformed", [](const fs::path& file, const WithReference& whole) {
    EXPECT_EQ(Differing(*whole.expected, 0, 0, *whole.drawn, whole.width, whole.height), 0);
    TPicture part;
    part.LoadFromFile(file.string());
    EXPECT_EQ(Differing(*whole.expected, 31, 17, *Drawn(*part.Graphic(), -31, -17, 40, 50), 40, 50), 0);
  });
  EXPECT_EQ(files, 2 * 23 * 2);
}

// HEVC pictures in every layout x265 writes come out as libheif's own HEVC decoder gives them:
// the program decodes HEVC itself (to refuse damage) and hands libheif the same planes.
TEST(PictureFormats, HeicOfEveryLayoutAsLibheifsOwnDecoderGivesIt) {
  const int files = EachWithReference(kPictures / "heic-layouts", [](const fs::path& file, const WithReference& whole) {
    // heif-convert writes deeper pictures as 16-bit PNG, which the PNG reader cuts to 8 bits
    // where libheif rounds: a level apart at most.
    if (file.stem().string().ends_with("-bit")) {
      EXPECT_LE(LargestDifference(*whole.expected, *whole.drawn, whole.width, whole.height), 1);
    } else {
      EXPECT_EQ(Differing(*whole.expected, 0, 0, *whole.drawn, whole.width, whole.height), 0);
    }
  });
  EXPECT_EQ(files, 7);
}

// Bytes of the coded data flipped: libheif's own HEVC decoder reports nothing and gives garbled
// pixels; the picture is refused when drawn.
TEST(PictureFormats, HeicWithDamagedCodedDataIsRefusedWhenDrawn) {
  TPicture picture;
  picture.LoadFromFile((kPictures / "heic-damaged.heic").string());
  EXPECT_EQ(picture.Width(), 800);
  EXPECT_THROW(Drawn(*picture.Graphic(), 0, 0, 800, 600), EInvalidGraphic);
}

// Grey pictures with a grey profile (a linear curve): the levels go through the profile, as the
// same picture untagged converted by it, to equal red, green and blue.
TEST(PictureFormats, GreyWithAGreyProfileGoesThroughIt) {
  std::ifstream in(fs::path(PIPSNIP_BINARY_DIR) / "tests/e2e/metadata/gray-linear.icc", std::ios::binary);
  const std::vector<std::uint8_t> profile{std::istreambuf_iterator<char>(in), {}};
  const auto conversion = TColorConversion::ToSrgb(profile.data(), profile.size(), TColorSource::GrayAsBgr);
  ASSERT_NE(conversion, nullptr);
  TPicture untagged;
  untagged.LoadFromFile((kPictures / "png-grey.png").string());
  const auto plain = Drawn(*untagged.Graphic(), 0, 0, 800, 600);
  TBitmap reference(800, 600, pf24bit);
  for (int y = 0; y < 600; ++y) {
    conversion->Convert(plain->ScanLine(y), reference.ScanLine(y), 800);
  }
  for (const char* file : {"png-grey-linear.png", "tiff-grey-linear.tif"}) {
    SCOPED_TRACE(file);
    TPicture tagged;
    tagged.LoadFromFile((kPictures / file).string());
    const auto drawn = Drawn(*tagged.Graphic(), 0, 0, 800, 600);
    EXPECT_EQ(Differing(*drawn, 0, 0, reference, 800, 600), 0);
    EXPECT_GT(Differing(*drawn, 0, 0, *plain, 800, 600), 1000);
  }
}

TEST(PictureFormats, ContentThatIsNoPictureIsRefusedByName) {
  const fs::path text = fs::temp_directory_path() / ("pipsnip-formats-" + std::to_string(::getpid()) + ".webp");
  std::ofstream(text) << "RIFF but no picture";
  TPicture picture;
  try {
    picture.LoadFromFile(text.string());
    ADD_FAILURE() << "loaded";
  } catch (const EUnknownPictureContent& e) {
    EXPECT_NE(e.Message().find(text.string()), std::string::npos) << e.Message();
  }
  EXPECT_EQ(picture.Graphic(), nullptr);
  // An extension that no class is registered for is refused before the content is looked at.
  EXPECT_THROW(picture.LoadFromFile((kPictures / "png-rgb.png").string() + ".svg"), EInvalidGraphic);
  fs::remove(text);
}

TEST(PictureFormats, CopiesShareTheSourceAndSaveItUnchanged) {
  TPicture picture;
  picture.LoadFromFile((kPictures / "webp-lossy.webp").string());
  TPicture copy;
  copy.Assign(&picture);
  TMemoryStream saved;
  copy.Graphic()->SaveToStream(saved);
  TMemoryStream original;
  original.LoadFromFile((kPictures / "webp-lossy.webp").string());
  EXPECT_EQ(saved.Bytes(), original.Bytes());
  // Loaded from memory (as form data hold it), the same picture draws the same.
  saved.SetPosition(0);
  auto fromMemory = TPicture::CreateGraphic("TWebPImage");
  fromMemory->LoadFromStream(saved);
  EXPECT_EQ(Differing(*Drawn(*picture.Graphic(), 0, 0, 800, 600), 0, 0, *Drawn(*fromMemory, 0, 0, 800, 600), 800,
                      600),
            0);
}

// A picture read and decoded on another thread for a draw it has not seen yet (a run's next
// picture): the draw then reads nothing more, and shows what a draw of its own shows.
TEST(PictureFormats, DecodedAheadOnAnotherThreadADrawOnlyCopies) {
  const fs::path metadata = fs::path(PIPSNIP_BINARY_DIR) / "tests/e2e/metadata";
  for (const fs::path& file :
       {metadata / "orientation-6.jpg", metadata / "cmyk.jpg", kPictures / "png-orientation-6.png",
        kPictures / "png-p3.png", kPictures / "webp-lossy.webp", kPictures / "heic-turned.heic",
        kPictures / "gif-interlaced.gif", kPictures / "tiff-tiles.tif"}) {
    SCOPED_TRACE(file.filename().string());
    const fs::path copy = Copy(file, file.filename().string(), fs::file_size(file));
    TPicture alone;
    alone.LoadFromFile(file.string());
    // The middle square, at most 600 pixels, on a new (32-bit) bitmap.
    const int side = std::min({alone.Width(), alone.Height(), 600});
    const TRect dest = Rect((side - alone.Width()) / 2, (side - alone.Height()) / 2,
                            (side - alone.Width()) / 2 + alone.Width(), (side - alone.Height()) / 2 + alone.Height());
    TBitmap expected(side, side);
    expected.Canvas()->Draw(dest.Left, dest.Top, alone.Graphic());

    std::unique_ptr<TGraphic> ahead;
    std::exception_ptr error;
    std::thread worker([&] {
      try {
        ahead = TPicture::GraphicFromFile(copy.string());
        dynamic_cast<TSourceImage&>(*ahead).DecodeFor(dest, Rect(0, 0, side, side), pf32bit);
      } catch (...) {
        error = std::current_exception();
      }
    });
    worker.join();
    if (error) std::rethrow_exception(error);
    fs::resize_file(copy, 0);  // a read from here on fails
    TPicture picture;
    picture.TakeGraphic(std::move(ahead));
    TBitmap drawn(side, side);
    ASSERT_NO_THROW(drawn.Canvas()->Draw(dest.Left, dest.Top, picture.Graphic()));
    EXPECT_EQ(Differing(expected, 0, 0, drawn, side, side), 0);
    fs::remove(copy);
  }
}
