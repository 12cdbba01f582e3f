// The program in the user's language: what it shows follows the catalogue of the locale, while
// the saved file's name and bytes are the same in every language.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/unit/ScopedLanguage.h"
#include "tests/unit/app/ProgramFixture.h"

using namespace apptest;

namespace {

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct TLanguageRun {
  const char* Locale;
  const char* Caption;
  const char* Saved;
  const char* Unreadable;  // for a picture of no format, before its path
};

constexpr TLanguageRun kRuns[] = {
    {"C.UTF-8", "ルビナでカット！", "500 x 500 のルビナ形式で保存しました。",
     " の中身は、このプログラムが読める形式の画像ではありません."},
    {"en_US.UTF-8", "Cut with Rubina!", "Saved in Rubina style at 500 x 500.",
     " does not hold a picture in a format this program can read."},
};

}  // namespace

TEST_F(ProgramTest, ShownTextsFollowTheLanguageWhileTheSavedFileStaysTheSame) {
  WritePicture(Path("a.jpg"), 800, 500);
  std::ofstream(Path("memo.jpg")) << "no picture";
  std::string savedBefore;
  for (const TLanguageRun& run : kRuns) {
    SCOPED_TRACE(run.Locale);
    TScopedLanguage language(run.Locale);
    Start({Path("a.jpg").string()});
    EXPECT_EQ(MainForm1->Caption(), run.Caption);
    Run();
    EXPECT_EQ(Desktop().Events, (std::vector<std::string>{"beep", run.Saved}));
    Finish();
    const std::string saved = FileBytes(Path("ルビナ ～ a.jpg"));
    if (!savedBefore.empty()) {
      EXPECT_TRUE(saved == savedBefore) << "the saved bytes differ by language";
    }
    savedBefore = saved;
    fs::remove(Path("ルビナ ～ a.jpg"));

    // Several at once: each line says what a run of that picture alone says, in the same words.
    Start({Path("a.jpg").string(), Path("memo.jpg").string()});
    Run();
    EXPECT_EQ(Desktop().Events, (std::vector<std::string>{"beep", std::string("a.jpg: ") + run.Saved + "\nmemo.jpg: " +
                                                                      Path("memo.jpg").string() + run.Unreadable}));
    Finish();
    EXPECT_TRUE(FileBytes(Path("ルビナ ～ a.jpg")) == savedBefore);
    fs::remove(Path("ルビナ ～ a.jpg"));
  }
}

TEST_F(ProgramTest, TheNoticeAndQuestionAreInTheUsersLanguage) {
  TScopedLanguage language("ja_JP.UTF-8", "en");
  Start({});
  Run();
  const std::vector<TMessageBoxRequest>& boxes = Desktop().MessageBoxesShown();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Text, "Drop a picture file onto the program's icon.");
  EXPECT_EQ(boxes[1].Caption, "Confirm");
  EXPECT_EQ(boxes[1].Text, "Would you like to see the information page?");
  ASSERT_EQ(boxes[1].Buttons.size(), 2u);
  EXPECT_EQ(boxes[1].Buttons[0].Text, "&Yes");
  EXPECT_EQ(boxes[1].Buttons[1].Text, "&No");
}
