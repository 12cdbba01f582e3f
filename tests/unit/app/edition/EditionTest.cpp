// One edition's program on the headless desktop: its window carries the edition's caption and
// the shape of its own suit, and a run saves under the edition's prefix and reports in its
// words. Built once per edition (PIPSNIP_TEST_EDITION names it); the expected texts are
// written out here, not taken from the build, so a wrong character in an edition's data shows.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/ClearPanel.h"
#include "platform/graphics/Region.h"
#include "platform/ui/WinControl.h"
#include "tests/unit/ScopedLanguage.h"
#include "tests/unit/app/ProgramFixture.h"

using namespace apptest;

namespace {

struct TEditionData {
  const char* Suit;
  const char* Caption;
  const char* Prefix;
  const char* Saved;
  const char* EnglishCaption;
  const char* EnglishSaved;  // for a 600 x 600 picture
};

// The prefixes hold the full-width tilde U+FF5E (not the wave dash U+301C), the captions end in
// the full-width exclamation mark U+FF01.
constexpr TEditionData kEditions[] = {
    {"heart", "ルビナでカット\uFF01", "ルビナ \uFF5E ", " のルビナ形式で保存しました\u3002", "Cut with Rubina!",
     "Saved in Rubina style at 600 x 600."},
    {"clover", "ミドナでカット\uFF01", "ミドナ \uFF5E ", " のミドナ形式で保存しました\u3002", "Cut with Midona!",
     "Saved in Midona style at 600 x 600."},
    {"spade", "ソルナでカット\uFF01", "ソルナ \uFF5E ", " のソルナ形式で保存しました\u3002", "Cut with Solna!",
     "Saved in Solna style at 600 x 600."},
};

const TEditionData& ThisEdition() {
  for (const TEditionData& e : kEditions)
    if (std::string(e.Suit) == PIPSNIP_TEST_EDITION) return e;
  throw std::logic_error("unknown edition " PIPSNIP_TEST_EDITION);
}

// The pixels of the edition's mask that are not pure magenta, as a window region.
TRegion SuitRegion(const std::string& suit) {
  TBitmap mask;
  mask.LoadFromFile(std::string(PIPSNIP_SOURCE_DIR) + "/editions/" + suit + "/mask.bmp");
  TRegionBuilder b;
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x)
      if (mask.GetPixel(x, y) != clFuchsia) b.AddRun(y, x, x + 1);
  return b.Finish();
}

}  // namespace

TEST_F(ProgramTest, EditionShowsItsCaptionAndSuitThenSavesAndReportsInItsWords) {
  const TEditionData& edition = ThisEdition();
  WritePicture(Path("cat.jpg"), 800, 600);
  Start({Path("cat.jpg").string()}, 45, {1024, 768}, std::string("/usr/bin/pipsnip-") + edition.Suit);
  EXPECT_EQ(MainForm1->Caption(), edition.Caption);

  // While it is on the desktop, the suit-shaped panel that fills the client area is cut to
  // the mask's non-magenta pixels.
  std::optional<TRegion> shape;
  Desktop().OnMove = [&shape](TRecordingDesktop&) {
    if (shape) return;
    shape.emplace();
    GetWindowRgn(MainForm1->ClearPanel1->Handle(), &*shape);
  };
  Desktop().SavedFile = Path(std::string(edition.Prefix) + "cat.jpg");
  Run();
  ASSERT_TRUE(shape.has_value());
  EXPECT_TRUE(*shape == SuitRegion(edition.Suit));
  EXPECT_EQ(Desktop().Events, (std::vector<std::string>{"beep, file saved", std::string("600 x 600") + edition.Saved}));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"cat.jpg", Desktop().SavedFile.filename().string()}));
}

TEST_F(ProgramTest, EditionSpeaksEnglishButSavesUnderItsOneName) {
  const TEditionData& edition = ThisEdition();
  TScopedLanguage english("en_US.UTF-8");
  WritePicture(Path("cat.jpg"), 800, 600);
  Start({Path("cat.jpg").string()}, 45, {1024, 768}, std::string("/usr/bin/pipsnip-") + edition.Suit);
  EXPECT_EQ(MainForm1->Caption(), edition.EnglishCaption);
  Desktop().SavedFile = Path(std::string(edition.Prefix) + "cat.jpg");
  Run();
  EXPECT_EQ(Desktop().Events, (std::vector<std::string>{"beep, file saved", edition.EnglishSaved}));
}
