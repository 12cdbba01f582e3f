// Runs that save nothing: no picture, a picture that cannot be decoded, a target that cannot
// be written; and the start without arguments.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>

#include "platform/ui/Image.h"
#include "tests/unit/app/ProgramFixture.h"

using namespace apptest;

TEST_F(ProgramTest, WithoutAPictureTellsOnceAndSavesNothing) {
  fs::create_directory(Path("folder.jpg"));
  std::ofstream(Path("drawing.svg")) << "not looked at";
  std::ofstream(Path("text.jpg")) << "no JPEG at all";
  std::ofstream(Path("text.PNG")) << "no PNG either";
  struct Case {
    std::vector<std::string> arguments;
    std::string report;
  };
  const std::string dir = FDir.string();
  const Case cases[] = {
      {{dir + "/missing.jpg"}, "ファイル " + dir + "/missing.jpg が見つかりません."},
      {{dir + "/folder.jpg"}, "ファイル " + dir + "/folder.jpg が見つかりません."},
      {{dir + "/drawing.svg"},
       dir + "/drawing.svg は読み込める画像ではありません (読み込めるのは .bmp .jpg .jpeg .png .webp .heic .heif "
             ".avif .gif .tif .tiff の画像です)"},
      // An accepted extension on content that is no picture the program reads.
      {{dir + "/text.jpg"}, dir + "/text.jpg の中身は、このプログラムが読める形式の画像ではありません."},
      {{dir + "/text.PNG"}, dir + "/text.PNG の中身は、このプログラムが読める形式の画像ではありません."},
      // Several missing pictures: a line each, not one joined name.
      {{dir + "/a.jpg", dir + "/b.jpg"},
       "a.jpg: ファイル " + dir + "/a.jpg が見つかりません.\nb.jpg: ファイル " + dir + "/b.jpg が見つかりません."},
  };
  for (const Case& c : cases) {
    Start(c.arguments);
    Run();  // ends by itself
    EXPECT_EQ(Desktop().Events, std::vector<std::string>{c.report});
    FScope.reset();
  }
  // A JPEG whose header is damaged: the loader's own report, once.
  std::ofstream(Path("cut.jpg")) << "\xFF\xD8\xFF\xE0 and no more";
  Start({dir + "/cut.jpg"});
  Run();
  ASSERT_EQ(Desktop().Events.size(), 1u);
  EXPECT_EQ(Desktop().Events[0].rfind("JPEG エラー #", 0), 0u) << Desktop().Events[0];
  FScope.reset();
  EXPECT_EQ(Listing(), (std::vector<std::string>{"cut.jpg", "drawing.svg", "folder.jpg", "text.PNG", "text.jpg"}));
}

TEST_F(ProgramTest, PictureFailingAtItsFirstDrawIsReportedOnceAndSavesNothing) {
  WritePicture(Path("cut.jpg"), 700, 700);
  fs::resize_file(Path("cut.jpg"), fs::file_size(Path("cut.jpg")) / 3);
  Start({Path("cut.jpg").string()});
  // The rows decoded before the damage are not shown while it is reported: the square is blank.
  int shownPixels = -1;
  Desktop().OnMessageBox = [&](TRecordingDesktop&) {
    const auto* square = dynamic_cast<const TBitmap*>(MainForm1->Image2->Picture()->Graphic());
    ASSERT_NE(square, nullptr);
    shownPixels = 0;
    for (int y = 0; y < square->Height(); ++y)
      for (int x = 0; x < square->Width(); ++x) shownPixels += square->GetPixel(x, y) != clWhite;
  };
  Run();
  ASSERT_EQ(Desktop().Events.size(), 1u);
  EXPECT_EQ(Desktop().Events[0].rfind("JPEG エラー #", 0), 0u) << Desktop().Events[0];
  EXPECT_EQ(shownPixels, 0);
  EXPECT_EQ(Listing(), std::vector<std::string>{"cut.jpg"});
}

TEST_F(ProgramTest, UncreatableTargetIsReportedWithoutBeepKeepsTheOldFileAndEnds) {
  WritePicture(Path("a.bmp"), 300, 300);
  std::ofstream(Path("ルビナ ～ a.jpg")) << "kept";
  fs::permissions(Path("ルビナ ～ a.jpg"), fs::perms::owner_read);
  Start({Path("a.bmp").string()});
  Run();  // ends after the report
  EXPECT_EQ(Desktop().Events,
            std::vector<std::string>{"ファイル " + Path("ルビナ ～ a.jpg").string() + " を作成できません."});
  std::ifstream in(Path("ルビナ ～ a.jpg"));
  std::string text;
  in >> text;
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a.bmp", "ルビナ ～ a.jpg"}));
}

TEST_F(ProgramTest, FailedWriteIsReportedWithoutBeepLeavesNoFileAndEnds) {
  // A file-size limit stands in for a full disk; the run happens in a child process so that
  // the limit stays there.
  WritePicture(Path("a.bmp"), 600, 600);
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{2048, 2048};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Start({Path("a.bmp").string()});
    Run();
    const bool ok = Desktop().Events ==
                    std::vector<std::string>{"ファイル " + Path("ルビナ ～ a.jpg").string() + " に書き込めません."};
    FScope.reset();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Listing(), std::vector<std::string>{"a.bmp"});
}

TEST_F(ProgramTest, ClosingDuringTheSlideSavesNothing) {
  WritePicture(Path("a.bmp"), 600, 600);
  Start({Path("a.bmp").string()});
  Desktop().OnMove = [](TRecordingDesktop& d) {
    if (d.Moves.size() == 8) d.CloseWindow();
  };
  Run();
  EXPECT_TRUE(Desktop().Events.empty());
  EXPECT_EQ(Listing(), std::vector<std::string>{"a.bmp"});
}

TEST_F(ProgramTest, WithoutArgumentsBeepNoticeQuestionAndTheEncodedAddressOnYes) {
  const std::string notice = "アイコン（実行ファイル）上に画像ファイルをドロップしてください。";
  const std::string question = "インフォメーションを参照しますか？";
  // Esc answers No: nothing is opened, and the first tick ends the program.
  Start({});
  Run();
  EXPECT_EQ(Desktop().Events, (std::vector<std::string>{"beep", notice, question}));
  EXPECT_TRUE(Desktop().OpenedAddresses().empty());
  FScope.reset();

  Start({}, 45, {1024, 768}, "/opt/ピップ スニップ/pipsnip heart&x.bin", [](TRecordingDesktop& d) {
    d.QueueMessageBoxAnswer(0);  // OK
    d.QueueMessageBoxAnswer(0);  // Yes
  });
  Run();
  EXPECT_EQ(Desktop().Events, (std::vector<std::string>{"beep", notice, question}));
  EXPECT_EQ(Desktop().OpenedAddresses(),
            std::vector<std::string>{"https://pipsnip.example.org/info.php?pf=w&sn=pipsnip%20heart%26x"});
}
