// TPicture: the class chosen by extension, all-or-nothing loading, and the form-data form.
#include "platform/graphics/formats/Picture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/base/Exceptions.h"
#include "platform/base/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/formats/JPEGImage.h"
#include "tests/unit/graphics/JpegTestPictures.h"

namespace {

std::string TestFolder() { return jpegtest::FreshTestFolder("picture-"); }

// Writes in binary mode, so the bytes land unchanged with no newline translation; any file already
// at path is replaced.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A picture whose OnChange calls are counted.
struct CountedPicture {
  // The handler captures this, so a CountedPicture must stay where it was built: a copy's picture
  // would still count into the original's field.
  CountedPicture() {
    picture.OnChange = TNotifyEvent([this](TObject*) { ++changes; });
  }
  TPicture picture;
  int changes = 0;
};

}  // namespace

TEST(Picture, LoadFromFileChoosesTheClassByExtension) {
  const auto dir = TestFolder();
  WriteFile(dir + "/a.jpg", jpegtest::Encode(jpegtest::TexturedBgr(30, 20), 30, 20, {}));
  std::filesystem::copy_file(dir + "/a.jpg", dir + "/b.JPEG");
  std::filesystem::copy_file(dir + "/a.jpg", dir + "/c.Jpg");
  TBitmap(12, 7, pf24bit).SaveToFile(dir + "/d.BMP");
  struct Case {
    const char* name;
    const char* className;
    int width, height;
  };
  for (const Case& c : {Case{"a.jpg", "TJPEGImage", 30, 20}, Case{"b.JPEG", "TJPEGImage", 30, 20},
                        Case{"c.Jpg", "TJPEGImage", 30, 20}, Case{"d.BMP", "TBitmap", 12, 7}}) {
    CountedPicture p;
    p.picture.LoadFromFile(dir + "/" + c.name);
    ASSERT_NE(p.picture.Graphic(), nullptr) << c.name;
    EXPECT_EQ(p.picture.Graphic()->ClassName(), c.className);
    EXPECT_EQ(p.picture.Width(), c.width);
    EXPECT_EQ(p.picture.Height(), c.height);
    EXPECT_EQ(p.changes, 1) << c.name;
  }
}

// Each load below throws while the picture keeps its graphic, its width and its change count. The
// .jpg starts like a JPEG, so its decoder's own EJPEG comes through; the .png holds no known
// content; a folder named .jpg only has to fail with some Exception.
TEST(Picture, FailedLoadLeavesThePictureAsItWas) {
  const auto dir = TestFolder();
  std::ofstream(dir + "/x.jpg") << "\xFF\xD8\xFF but no JPEG\n";
  std::ofstream(dir + "/y.png") << "not a picture\n";
  std::ofstream(dir + "/x.svg") << "not a picture either\n";
  std::ofstream(dir + "/x.bmp") << "BM but no bitmap\n";
  std::filesystem::create_directories(dir + "/folder.jpg");
  CountedPicture p;
  TBitmap original(9, 4, pf24bit);
  p.picture.SetGraphic(&original);
  // SetGraphic itself raises a change; resetting here leaves only the failing loads to be counted.
  p.changes = 0;
  TGraphic* before = p.picture.Graphic();

  EXPECT_THROW(p.picture.LoadFromFile(dir + "/x.jpg"), EJPEG);
  EXPECT_THROW(p.picture.LoadFromFile(dir + "/x.bmp"), EInvalidGraphic);
  EXPECT_THROW(p.picture.LoadFromFile(dir + "/y.png"), EUnknownPictureContent);
  EXPECT_THROW(p.picture.LoadFromFile(dir + "/missing.bmp"), EFOpenError);
  EXPECT_THROW(p.picture.LoadFromFile(dir + "/folder.jpg"), Exception);
  // These are refused by extension before any opening, since none of them exists as a file yet
  // EInvalidGraphic is expected rather than EFOpenError. x.svg's message holds "(.svg)"; the other
  // two hold "(.)", so the dot in "dotted.dir" is not taken as the extension.
  for (const char* name : {"x.svg", "noextension", "dotted.dir/name"}) {
    try {
      p.picture.LoadFromFile(dir + "/" + name);
      ADD_FAILURE() << name << " loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find(std::string("(.") + (name[0] == 'x' ? "svg)" : ")")), std::string::npos)
          << e.Message();
    }
  }
  EXPECT_EQ(p.picture.Graphic(), before);
  EXPECT_EQ(p.picture.Width(), 9);
  EXPECT_EQ(p.changes, 0);
}

// Bitmap() never returns null. It makes an empty bitmap when there is no graphic, returns the same
// one while the graphic is a bitmap, and otherwise replaces the graphic with an empty bitmap,
// which is one change.
TEST(Picture, BitmapReplacesAnotherGraphicWithAnEmptyBitmap) {
  CountedPicture p;
  TBitmap* bitmap = p.picture.Bitmap();  // none yet: made now
  ASSERT_NE(bitmap, nullptr);
  EXPECT_TRUE(bitmap->Empty());
  EXPECT_EQ(p.picture.Bitmap(), bitmap);  // a bitmap stays

  TJPEGImage jpeg;
  auto source = std::make_unique<TBitmap>(6, 6, pf24bit);
  // Gives the JPEG content from a 6 x 6 bitmap, so the picture then holds a graphic that is not a
  // bitmap.
  jpeg.Assign(source.get());
  p.picture.Assign(&jpeg);
  EXPECT_EQ(p.picture.Graphic()->ClassName(), "TJPEGImage");
  p.changes = 0;
  EXPECT_TRUE(p.picture.Bitmap()->Empty());
  EXPECT_EQ(p.picture.Graphic()->ClassName(), "TBitmap");
  EXPECT_EQ(p.changes, 1);

  // Drawing on the picture's bitmap is a change of the picture.
  p.picture.Bitmap()->SetSize(3, 3);
  p.picture.Bitmap()->Canvas()->FillRect(Rect(0, 0, 3, 3));
  // After the replacement's single change, at least one more must come from resizing or filling;
  // GE leaves room for each of them to report.
  EXPECT_GE(p.changes, 2);
}

// Assign makes an independent graphic: resizing a's bitmap to 1 x 1 leaves b at width 5, and
// Assign(nullptr) empties b to width 0.
TEST(Picture, AssignCopiesTheGraphic) {
  TPicture a, b;
  TBitmap bitmap(5, 4, pf24bit);
  a.SetGraphic(&bitmap);
  b.Assign(&a);
  ASSERT_NE(b.Graphic(), nullptr);
  EXPECT_NE(b.Graphic(), a.Graphic());
  a.Bitmap()->SetSize(1, 1);
  EXPECT_EQ(b.Width(), 5);
  b.Assign(nullptr);
  EXPECT_EQ(b.Graphic(), nullptr);
  EXPECT_EQ(b.Width(), 0);
}

// The layout is one length byte, that many bytes of class name, then the graphic's own stream. For
// "TJPEGImage" byte 0 is 10 and bytes 1 to 10 hold the name; an empty picture writes a 0 and no
// name.
TEST(Picture, FormDataHoldTheClassNameThenTheGraphicsStream) {
  TPicture jpegPicture;
  TJPEGImage jpeg;
  {
    TMemoryStream source;
    auto data = jpegtest::Encode(jpegtest::TexturedBgr(16, 8), 16, 8, {});
    source.WriteBuffer(data.data(), data.size());
    source.SetPosition(0);
    jpeg.LoadFromStream(source);
  }
  jpegPicture.SetGraphic(&jpeg);
  TPicture empty;
  for (TPicture* original : {&jpegPicture, &empty}) {
    TMemoryStream stream;
    original->WriteData(stream);
    const std::string name = original->Graphic() ? "TJPEGImage" : "";
    ASSERT_GE(stream.Size(), static_cast<std::int64_t>(1 + name.size()));
    EXPECT_EQ(stream.Bytes()[0], name.size());
    EXPECT_EQ(std::string(stream.Bytes().begin() + 1, stream.Bytes().begin() + 1 + name.size()), name);
    stream.SetPosition(0);
    TPicture read;
    read.ReadData(stream);
    EXPECT_EQ(read.Width(), original->Width());
    if (original->Graphic()) {
      // The read picture must rebuild the class named in the data, so the cast holds, and its
      // encoded bytes must equal the source JPEG's.
      EXPECT_EQ(static_cast<TJPEGImage*>(read.Graphic())->Data(), jpeg.Data());
    }
  }

  TMemoryStream unknown;
  // Length 5 and then the five letters of a class name that no format is registered for here, so
  // reading refuses it.
  unknown.WriteBuffer("\x05TIcon", 6);
  unknown.SetPosition(0);
  EXPECT_THROW(TPicture().ReadData(unknown), EInvalidGraphic);
}

TEST(Picture, RegisteredFormatsLoadByExtension) {
  // A bitmap class of its own, loading files named *.pbmx.
  class TMarkedBitmap : public TBitmap {};
  // The extension is given without its dot and still matches the upper-case p.PBMX. The factory
  // lambda is what LoadFromFile and CreateGraphic call to make the class.
  TPicture::RegisterFileFormat("TMarkedBitmap", "pbmx", [] { return std::make_unique<TMarkedBitmap>(); });
  const auto path = TestFolder() + "/p.PBMX";
  TBitmap(4, 2, pf24bit).SaveToFile(path);
  TPicture p;
  p.LoadFromFile(path);
  EXPECT_NE(dynamic_cast<TMarkedBitmap*>(p.Graphic()), nullptr);
  EXPECT_NE(dynamic_cast<TMarkedBitmap*>(TPicture::CreateGraphic("TMarkedBitmap").get()), nullptr);
}

// A FIFO, a link to a device and a directory, all named .jpg, are each refused with EFOpenError,
// and none of them blocks the load.
TEST(Picture, OnlyRegularFilesAreOpenedAndNoneIsWaitedFor) {
  const std::string folder = TestFolder();
  const std::string fifo = folder + "/pipe.jpg", device = folder + "/null.jpg", dir = folder + "/dir.jpg";
  std::filesystem::create_symlink("/dev/null", device);
  std::filesystem::create_directory(dir);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nobody writes to the FIFO: opening it for reading as a file would wait forever.
  for (const std::string& path : {fifo, device, dir}) {
    TPicture picture;
    EXPECT_THROW(picture.LoadFromFile(path), EFOpenError) << path;
  }
}

// Loading from a file leaves Data() empty, yet SaveToStream still returns the file's exact bytes.
// Once the name is removed, a copy made by Assign draws the same pixels, so it reads through the
// file already held open.
TEST(Picture, JpegIsReadFromItsFileAtEachDrawNotCopied) {
  const std::string path = TestFolder() + "/p.jpg";
  const auto data = jpegtest::Encode(jpegtest::TexturedBgr(40, 30), 40, 30, {});
  WriteFile(path, data);
  TPicture picture;
  picture.LoadFromFile(path);
  auto* jpeg = dynamic_cast<TJPEGImage*>(picture.Graphic());
  ASSERT_NE(jpeg, nullptr);
  EXPECT_TRUE(jpeg->Data().empty());  // the data stay in the file
  TBitmap first(40, 30, pf24bit), second(40, 30, pf24bit);
  first.Canvas()->Draw(0, 0, jpeg);
  TMemoryStream saved;
  jpeg->SaveToStream(saved);
  EXPECT_EQ(saved.Bytes(), data);
  // The file is read again through the same open file, even after its name is gone.
  std::filesystem::remove(path);
  TJPEGImage copy;
  copy.Assign(jpeg);
  second.Canvas()->Draw(0, 0, &copy);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(first.GetPixel(x, y), second.GetPixel(x, y));
}

// A 32-bit bitmap file with colour masks and an alpha mask (a V4 header): the picture shows
// it laid on white; the bitmap read alone keeps the file's colours; without an alpha mask the
// same pixels are opaque.
TEST(Picture, BitmapFileWithAnAlphaMaskIsShownOnWhite) {
  // Builds a 3 x 1 bitmap of 134 bytes: the 14-byte file header, the 108-byte V4 header and three
  // 4-byte pixels. put writes v little-endian at the given offset.
  const auto bmp = [](bool alphaMask) {
    std::vector<std::uint8_t> b(14 + 108 + 3 * 4, 0);
    const auto put = [&b](std::size_t at, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    // Pixel data start right after both headers, at offset 122.
    put(10, 14 + 108);
    // Header size 108, width 3, height 1, one plane, 32 bits per pixel and compression 3 (bit
    // fields, so the masks below apply).
    put(14, 108), put(18, 3), put(22, 1), b[26] = 1, b[28] = 32, put(30, 3);
    put(54, 0x00FF0000), put(58, 0x0000FF00), put(62, 0x000000FF), put(66, alphaMask ? 0xFF000000 : 0);
    // Red clear, red opaque, blue half covered.
    put(122, 0x00FF0000), put(126, 0xFFFF0000), put(130, 0x800000FF);
    // Written last, once the vector's final size of 134 is known.
    put(2, static_cast<std::uint32_t>(b.size()));
    return b;
  };
  const auto dir = TestFolder();
  WriteFile(dir + "/alpha.bmp", bmp(true));
  WriteFile(dir + "/opaque.bmp", bmp(false));
  const auto shown = [](const std::string& path) {
    TPicture picture;
    picture.LoadFromFile(path);
    TBitmap target(3, 1, pf24bit);
    target.Canvas()->Draw(0, 0, picture.Graphic());
    return std::vector<TColor>{target.GetPixel(0, 0), target.GetPixel(1, 0), target.GetPixel(2, 0)};
  };
  // Blue has alpha 0x80 = 128 laid on white: red and green come to 255 × (127/255) = 127 while
  // blue stays 255, giving RGB(127, 127, 255). Alpha 0 leaves the white alone.
  EXPECT_EQ(shown(dir + "/alpha.bmp"), (std::vector<TColor>{clWhite, clRed, RGB(127, 127, 255)}));
  // Without an alpha mask the top byte of each pixel is ignored, so every pixel is opaque.
  EXPECT_EQ(shown(dir + "/opaque.bmp"), (std::vector<TColor>{clRed, clRed, clBlue}));
  TBitmap bitmap;
  bitmap.LoadFromFile(dir + "/alpha.bmp");
  // A TBitmap read directly keeps the file's colours, even for the pixel whose alpha is 0.
  EXPECT_EQ(bitmap.GetPixel(0, 0), clRed);
  EXPECT_EQ(bitmap.GetPixel(2, 0), clBlue);
}
