// The capture and the save at the end of the entrance: the composite pixel for pixel, the
// JPEG written beside the source, the beep once the file is there and then the report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/graphics/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/unit/app/ProgramFixture.h"

using namespace apptest;

TEST_F(ProgramTest, CompositeIsThePictureInsideTheSuitAndWhiteOutside) {
  const fs::path picture = Path("港 の 写真.bmp");
  WritePicture(picture, 800, 600);
  Start({picture.string()});
  Desktop().SavedFile = Path("ルビナ ～ 港 の 写真.jpg");
  Run();

  TBitmap mask;
  mask.LoadFromFile(std::string(PIPSNIP_SOURCE_DIR) + "/editions/heart/mask.bmp");
  const TBitmap* composite = MainForm1->Image2->Picture()->Bitmap();
  ASSERT_EQ(composite->Width(), 600);
  ASSERT_EQ(composite->Height(), 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 600; ++x) {
      const TColor want = mask.GetPixel(x, y) == clFuchsia ? clWhite : PatternAt(x + 100, y);
      ASSERT_EQ(composite->GetPixel(x, y), want) << x << "," << y;
    }

  // Beep only once the file is there, then the report; nothing else was shown.
  EXPECT_EQ(Desktop().Events,
            (std::vector<std::string>{"beep, file saved", "600 x 600 のルビナ形式で保存しました。"}));

  // The saved JPEG decodes back close to the composite, colours in the right order.
  TJPEGImage saved;
  saved.LoadFromFile(Desktop().SavedFile.string());
  ASSERT_EQ(saved.Width(), 600);
  ASSERT_EQ(saved.Height(), 600);
  TBitmap decoded(600, 600, pf24bit);
  decoded.Canvas()->Draw(0, 0, &saved);
  long long total = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 600; ++x) {
      const TColor a = composite->GetPixel(x, y), b = decoded.GetPixel(x, y);
      for (int shift : {0, 8, 16}) total += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
    }
  EXPECT_LT(static_cast<double>(total) / (600.0 * 600 * 3), 6.0);

  // Baseline at quality 80: the first luminance entry is 16 scaled by 40 percent; Y is 2x2.
  std::ifstream file(Desktop().SavedFile, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t dqt = bytes.find("\xFF\xDB");
  const std::size_t sof = bytes.find("\xFF\xC0");
  ASSERT_NE(dqt, std::string::npos);
  ASSERT_NE(sof, std::string::npos);
  EXPECT_EQ(static_cast<int>(bytes[dqt + 5]), (16 * 40 + 50) / 100);
  EXPECT_EQ(static_cast<unsigned char>(bytes[sof + 11]), 0x22);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"ルビナ ～ 港 の 写真.jpg", "港 の 写真.bmp"}));
}

TEST_F(ProgramTest, SecondRunReplacesTheOutputAndPicturesArriveAsSplitArguments) {
  // A path with single blanks passed without quotes comes as several arguments and is rebuilt.
  WritePicture(Path("my cat.JPEG"), 300, 300);
  for (int run = 0; run < 2; ++run) {
    Start({(FDir / "my").string(), "cat.JPEG"});
    Run();
    EXPECT_EQ(MainForm1->SourcePath(), Path("my cat.JPEG").string() + " ");
    EXPECT_EQ(MainForm1->SourceExt(), ".JPEG ");
    EXPECT_EQ(Desktop().Events.back(), "300 x 300 のルビナ形式で保存しました。");
    FScope.reset();
  }
  EXPECT_EQ(Listing(), (std::vector<std::string>{"my cat.JPEG", "ルビナ ～ my cat.jpg"}));
}
