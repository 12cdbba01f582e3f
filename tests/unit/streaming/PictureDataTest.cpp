/*
 * Checks that a picture's data can come from a bitmap file named by an include, or from a binary
 * block in form text. SetUp writes a small bitmap to a temporary directory. ResolveFormIncludes
 * must run on the parsed tree before TFormReader reads it. The written text must read back to the
 * same image and the same text. Read failures must name the line and property, and must leave the
 * picture without a graphic.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/graphics/Bitmap.h"
#include "platform/streaming/FormInclude.h"
#include "platform/streaming/FormParser.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"
#include "tests/unit/streaming/TestComponents.h"

namespace {

class PictureData : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestComponents();
    // The process id keeps this directory apart from those of other test processes running at the
    // same time; TearDown removes it.
    dir = std::filesystem::temp_directory_path() / ("pipsnip_formdata_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    // A 3 by 2 picture with two distinct pixels set, which the checks after reading look up by
    // position.
    bmp.SetSize(3, 2);
    bmp.SetPixel(0, 0, clFuchsia);
    bmp.SetPixel(2, 1, clBlack);
    bmp.SaveToFile((dir / "tiny.bmp").string());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
};

TEST_F(PictureData, IncludedBitmapReadsIntoThePictureAndIsWrittenAsABinaryBlock) {
  TFormNode tree = ParseFormText(
      "object Image1: TTestImage\n"
      "  Font.Height = -12\n"
      "  Font.Style = [fsBold]\n"
      "  Picture.Data = include TBitmap \"tiny.bmp\"\n"
      "end\n");
  // The first search directory does not exist, so the file is found in the second; the returned
  // list holds the full path of the file that was used.
  auto used = ResolveFormIncludes(tree, {"/nonexistent", dir.string()});
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0], (dir / "tiny.bmp").string());

  TTestImage image(nullptr);
  TFormReader(tree).ReadRootComponent(&image);
  auto* bmp = dynamic_cast<TBitmap*>(image.Picture.Graphic());
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(bmp->Width(), 3);
  EXPECT_EQ(bmp->Height(), 2);
  EXPECT_EQ(bmp->GetPixel(0, 0), clFuchsia);
  EXPECT_EQ(bmp->GetPixel(2, 1), clBlack);
  EXPECT_TRUE(image.Font.Style().Contains(fsBold));

  // The font is written whole; the picture as its class and stream.
  std::string text = WriteComponentToText(&image);
  EXPECT_NE(text.find("  Font.Charset = DEFAULT_CHARSET\n  Font.Color = clWindowText\n  Font.Height = -12\n"
                      "  Font.Name = \"Tahoma\"\n  Font.Style = [fsBold]\n  Picture.Data = binary TBitmap {\n"),
            std::string::npos)
      << text;
  // Reading the written text and writing it again must give the same text, so the binary block has
  // to carry the whole bitmap.
  auto again = CreateComponentFromText(text);
  auto* copy = dynamic_cast<TBitmap*>(static_cast<TTestImage*>(again.get())->Picture.Graphic());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetPixel(0, 0), clFuchsia);
  EXPECT_EQ(WriteComponentToText(again.get()), text);
}

TEST_F(PictureData, BadPictureDataAndMissingIncludesNameTheirLine) {
  TFormNode missing = ParseFormText("object I: TTestImage\n  Picture.Data = include TBitmap \"nope.bmp\"\nend\n");
  try {
    // Resolving fails here, before any reading, because no search directory holds the file.
    ResolveFormIncludes(missing, {dir.string()});
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("line 2, property Picture.Data: included file nope.bmp not found"), std::string::npos)
        << e.Message();
  }
  struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"object I: TTestImage\n  Picture.Data = binary TBitmap { QU1CRA== }\nend\n", "line 2, property I.Picture.Data: "},
      {"object I: TTestImage\n  Picture.Data = binary TGif { }\nend\n", "line 2, property I.Picture.Data: "},
      {"object I: TTestImage\n  Font.Style = [fsBold, fsShadow]\nend\n",
       "line 2, property I.Font.Style: fsShadow is no value of TFontStyle"},
  };
  // Each case must raise a read error naming the line and the property, and must leave the image
  // with no graphic: a TBitmap block the picture rejects, a graphic class the picture does not
  // know, and a style name outside TFontStyle.
  for (const auto& c : cases) {
    TTestImage image(nullptr);
    try {
      ReadComponentFromText(&image, c.text);
      ADD_FAILURE() << c.text;
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
    }
    EXPECT_EQ(image.Picture.Graphic(), nullptr);
  }
}

}  // namespace
