// Several pictures given to one run: each slides in and is saved in turn, exactly as a run of
// its own would save it; one that fails does not stop the others, and one report at the end
// says what became of each. A name with blanks given as split arguments keeps its single run.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "tests/unit/app/ProgramFixture.h"

using namespace apptest;

namespace {

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST_F(ProgramTest, SeveralPicturesAreSavedInTurnAsAloneAndReportedOnceAtTheEnd) {
  WritePicture(Path("a.jpg"), 800, 500);
  std::ofstream(Path("text.jpg")) << "no JPEG at all";
  WritePicture(Path("cut.jpg"), 700, 700);  // fails at its first draw
  fs::resize_file(Path("cut.jpg"), fs::file_size(Path("cut.jpg")) / 3);
  WritePicture(Path("b.bmp"), 450, 700);
  WritePicture(Path("c.bmp"), 300, 300);
  std::ofstream(Path("ルビナ ～ c.jpg")) << "kept";  // cannot be replaced: the save fails
  fs::permissions(Path("ルビナ ～ c.jpg"), fs::perms::owner_read);
  const std::vector<std::string> names = {"a.jpg", "text.jpg", "cut.jpg", "b.bmp", "c.bmp"};

  // Each picture alone: what it saves and the one box it shows.
  std::map<std::string, std::string> alone, saved;
  for (const std::string& name : names) {
    Start({Path(name).string()});
    Run();
    ASSERT_FALSE(Desktop().Events.empty());
    alone[name] = Desktop().Events.back();
    FScope.reset();
    const fs::path output = Path("ルビナ ～ " + fs::path(name).stem().string() + ".jpg");
    if (name != "c.bmp" && fs::exists(output)) {
      saved[name] = FileBytes(output);
      fs::remove(output);
    }
  }
  ASSERT_EQ(saved.size(), 2u);

  std::vector<std::string> arguments;
  for (const std::string& name : names) arguments.push_back(Path(name).string());
  Start(arguments);
  // At each return beyond the left edge, the files saved by then.
  std::vector<std::size_t> outputsAtReturn;
  Desktop().OnMove = [&](TRecordingDesktop& d) {
    if (d.Moves.size() >= 2 && d.Moves.back().X == -620 && d.Moves[d.Moves.size() - 2].X > 0)
      outputsAtReturn.push_back(Listing().size());
  };
  Run();

  EXPECT_EQ(Listing(), (std::vector<std::string>{"a.jpg", "b.bmp", "c.bmp", "cut.jpg", "text.jpg", "ルビナ ～ a.jpg",
                                                 "ルビナ ～ b.jpg", "ルビナ ～ c.jpg"}));
  EXPECT_TRUE(FileBytes(Path("ルビナ ～ a.jpg")) == saved["a.jpg"]) << "a.jpg saved otherwise than alone";
  EXPECT_TRUE(FileBytes(Path("ルビナ ～ b.jpg")) == saved["b.bmp"]) << "b.bmp saved otherwise than alone";
  EXPECT_EQ(FileBytes(Path("ルビナ ～ c.jpg")), "kept");
  // Three slides (a, b and c, whose save failed), each after the one before had ended: the
  // window goes back beyond its edge after a and after b, and stays in the middle after c.
  EXPECT_EQ(outputsAtReturn, (std::vector<std::size_t>{7, 8}));
  std::size_t slides = 0;
  const std::vector<TPoint>& moves = Desktop().Moves;
  for (std::size_t i = 1; i < moves.size(); ++i)
    slides += moves[i].X == moves[i - 1].X + 32 && (i == 1 || moves[i - 1].X != moves[i - 2].X + 32);
  EXPECT_EQ(slides, 3u);
  EXPECT_GT(moves.back().X, 0);

  // A beep as each file is saved, and one report: a line per picture, with what its own run
  // would have shown.
  std::string report;
  for (const std::string& name : names) report += (report.empty() ? "" : "\n") + name + ": " + alone[name];
  EXPECT_EQ(Desktop().Events, (std::vector<std::string>{"beep", "beep", report}));
  EXPECT_EQ(alone["a.jpg"], "500 x 500 のルビナ形式で保存しました。");
  EXPECT_TRUE(Application->ErrorReported());
}

TEST_F(ProgramTest, SeveralPicturesAllSavedEndWithoutError) {
  WritePicture(Path("a.bmp"), 300, 300);
  WritePicture(Path("b b.jpg"), 600, 600);
  Start({Path("a.bmp").string(), Path("b b.jpg").string()});
  Run();
  EXPECT_EQ(Desktop().Events,
            (std::vector<std::string>{"beep", "beep",
                                      "a.bmp: 300 x 300 のルビナ形式で保存しました。\n"
                                      "b b.jpg: 600 x 600 のルビナ形式で保存しました。"}));
  EXPECT_FALSE(Application->ErrorReported());
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a.bmp", "b b.jpg", "ルビナ ～ a.jpg", "ルビナ ～ b b.jpg"}));
}

// The desktop places the window exactly only while it enters: its entrance ends where it
// arrives, before the beep and the box, and begins again before it goes back beyond its edge.
TEST_F(ProgramTest, EachSlideIsAnEntranceThatEndsBeforeTheBeep) {
  using E = TRecordingDesktop::TEntrance;
  WritePicture(Path("a.bmp"), 300, 300);
  Start({Path("a.bmp").string()});
  Run();
  const std::size_t alone = Desktop().Moves.size();
  EXPECT_EQ(Desktop().Entrances, (std::vector<E>{{false, alone, 0}}));
  EXPECT_EQ(Desktop().Events.size(), 2u);  // the beep, then the report
  Finish();

  WritePicture(Path("b.bmp"), 300, 300);
  Start({Path("a.bmp").string(), Path("b.bmp").string()});
  Run();
  const std::size_t all = Desktop().Moves.size();
  EXPECT_EQ(Desktop().Entrances, (std::vector<E>{{false, alone, 0}, {true, alone, 1}, {false, all, 1}}));
  EXPECT_EQ(Desktop().Events.size(), 3u);  // two beeps, one report
}

TEST_F(ProgramTest, JoinedNameWinsAndAMissingArgumentKeepsTheSingleRun) {
  // "my cat.JPEG" given as two arguments, with files named like each half beside it.
  WritePicture(Path("my cat.JPEG"), 300, 300);
  WritePicture(Path("my"), 200, 200);
  WritePicture(Path("cat.JPEG"), 200, 200);
  const fs::path before = fs::current_path();
  fs::current_path(FDir);  // where the second half names a file too
  Start({Path("my").string(), "cat.JPEG"});
  fs::current_path(before);
  Run();
  EXPECT_EQ(MainForm1->SourcePath(), Path("my cat.JPEG").string() + " ");
  EXPECT_EQ(Desktop().Events, (std::vector<std::string>{"beep", "300 x 300 のルビナ形式で保存しました。"}));
  FScope.reset();
  fs::remove(Path("ルビナ ～ my cat.jpg"));

  // Halves that together name a file among other arguments, one of which names no file: that
  // picture and the other are saved, the missing one is a line of the report.
  fs::current_path(FDir);
  Start({Path("my").string(), "cat.JPEG", Path("gone.jpg").string(), Path("cat.JPEG").string()});
  fs::current_path(before);
  Run();
  EXPECT_EQ(Desktop().Events,
            (std::vector<std::string>{"beep", "beep",
                                      "my cat.JPEG: 300 x 300 のルビナ形式で保存しました。\n"
                                      "gone.jpg: ファイル " + Path("gone.jpg").string() + " が見つかりません.\n"
                                      "cat.JPEG: 200 x 200 のルビナ形式で保存しました。"}));
  EXPECT_TRUE(Application->ErrorReported());
  FScope.reset();
  EXPECT_EQ(Listing(), (std::vector<std::string>{"cat.JPEG", "my", "my cat.JPEG", "ルビナ ～ cat.jpg",
                                                 "ルビナ ～ my cat.jpg"}));
}

// A missing file or a folder among the pictures is a line of the report, and the others are
// saved; the report that holds a failure carries the warning icon, one of successes none.
TEST_F(ProgramTest, ArgumentsThatAreNoPictureAreLinesOfTheReport) {
  WritePicture(Path("a.bmp"), 300, 300);
  WritePicture(Path("b.jpg"), 400, 400);
  fs::create_directory(Path("dir.jpg"));
  Start({Path("a.bmp").string(), Path("gone.jpg").string(), Path("dir.jpg").string(), Path("b.jpg").string()});
  Run();
  EXPECT_EQ(Desktop().Events,
            (std::vector<std::string>{"beep", "beep",
                                      "a.bmp: 300 x 300 のルビナ形式で保存しました。\n"
                                      "gone.jpg: ファイル " + Path("gone.jpg").string() + " が見つかりません.\n"
                                      "dir.jpg: ファイル " + Path("dir.jpg").string() + " が見つかりません.\n"
                                      "b.jpg: 400 x 400 のルビナ形式で保存しました。"}));
  EXPECT_EQ(Desktop().Icons, std::vector<TMessageBoxIcon>{mbiWarning});
  EXPECT_TRUE(Application->ErrorReported());
  Finish();
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a.bmp", "b.jpg", "dir.jpg", "ルビナ ～ a.jpg", "ルビナ ～ b.jpg"}));

  Start({Path("a.bmp").string(), Path("b.jpg").string()});
  Run();
  EXPECT_EQ(Desktop().Icons, std::vector<TMessageBoxIcon>{mbiNone});
  EXPECT_FALSE(Application->ErrorReported());
}

// Pictures whose stamps share a name get the numbered names a file manager gives copies, in
// the order given; a picture of the run named like another's stamp is never written over.
TEST_F(ProgramTest, PicturesOfOneRunNeverShareAnOutputNorLoseAPicture) {
  WritePicture(Path("x.bmp"), 300, 300);
  WritePicture(Path("x.jpg"), 400, 400);
  WritePicture(Path("x.JPG"), 500, 500);
  WritePicture(Path("a.jpg"), 200, 200);
  WritePicture(Path("ルビナ ～ a.jpg"), 250, 250);
  WritePicture(Path("ルビナ ～ x (2).jpg"), 350, 350);  // an earlier stamp, not given: replaced
  const std::string stampGiven = FileBytes(Path("ルビナ ～ a.jpg"));
  const fs::path before = fs::current_path();
  fs::current_path(FDir);  // the stamp's name written otherwise than the picture's
  Start({Path("x.bmp").string(), "x.jpg", Path("x.JPG").string(), "./a.jpg", Path("ルビナ ～ a.jpg").string()});
  Run();
  fs::current_path(before);
  EXPECT_EQ(Desktop().Events.back(),
            "x.bmp: 300 x 300 のルビナ形式で保存しました。\n"
            "x.jpg: 400 x 400 のルビナ形式で保存しました。\n"
            "x.JPG: 500 x 500 のルビナ形式で保存しました。\n"
            "a.jpg: 200 x 200 のルビナ形式で保存しました。\n"
            "ルビナ ～ a.jpg: 250 x 250 のルビナ形式で保存しました。");
  Finish();
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a.jpg", "x.JPG", "x.bmp", "x.jpg", "ルビナ ～ a (2).jpg",
                                                 "ルビナ ～ a.jpg", "ルビナ ～ x (2).jpg", "ルビナ ～ x (3).jpg",
                                                 "ルビナ ～ x.jpg", "ルビナ ～ ルビナ ～ a.jpg"}));
  EXPECT_TRUE(FileBytes(Path("ルビナ ～ a.jpg")) == stampGiven) << "a picture of the run was written over";
  // Each stamp is its own picture's: the sizes tell them apart.
  for (const auto& [name, side] : std::vector<std::pair<std::string, int>>{
           {"ルビナ ～ x.jpg", 300}, {"ルビナ ～ x (2).jpg", 400}, {"ルビナ ～ x (3).jpg", 500},
           {"ルビナ ～ a (2).jpg", 200}, {"ルビナ ～ ルビナ ～ a.jpg", 250}}) {
    TJPEGImage jpeg;
    jpeg.LoadFromFile(Path(name).string());
    EXPECT_EQ(jpeg.Width(), side) << name;
  }
}

namespace {

int ThreadsOfProcess() {
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

}  // namespace

// The next pictures are read on a second thread while the one before slides; a run of one
// starts none, and the thread ends with the run.
TEST_F(ProgramTest, OnlyARunOfSeveralReadsAheadOnASecondThread) {
  WritePicture(Path("a.jpg"), 700, 500);
  WritePicture(Path("b.jpg"), 500, 700);
  const int before = ThreadsOfProcess();
  for (const bool several : {false, true}) {
    SCOPED_TRACE(several ? "several" : "one");
    std::vector<std::string> arguments = {Path("a.jpg").string()};
    if (several) arguments.push_back(Path("b.jpg").string());
    Start(arguments);
    int most = 0;
    Desktop().OnMove = [&](TRecordingDesktop&) { most = std::max(most, ThreadsOfProcess()); };
    Run();
    EXPECT_EQ(most, before + (several ? 1 : 0));
    EXPECT_EQ(ThreadsOfProcess(), before);
    Finish();
  }
}

// A picture read ahead is taken as its turn finds its file: replaced meanwhile, the new one is
// saved; removed, it is reported missing, in its place among the others.
TEST_F(ProgramTest, APictureChangedWhileTheOneBeforeSlidesIsTakenAsItsTurnFindsIt) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) WritePicture(Path(name), 300, 300);
  WritePicture(Path("new.jpg"), 400, 400);
  Start({Path("a.jpg").string(), Path("b.jpg").string(), Path("c.jpg").string(), Path("d.jpg").string()});
  // When a is saved: b has been read ahead by then.
  Desktop().OnBeep = [&](TRecordingDesktop& d) {
    if (d.Events.size() != 1) return;
    fs::rename(Path("new.jpg"), Path("b.jpg"));
    fs::remove(Path("c.jpg"));
  };
  Run();
  EXPECT_EQ(Desktop().Events.back(),
            "a.jpg: 300 x 300 のルビナ形式で保存しました。\n"
            "b.jpg: 400 x 400 のルビナ形式で保存しました。\n"
            "c.jpg: ファイル " + Path("c.jpg").string() + " が見つかりません.\n"
            "d.jpg: 300 x 300 のルビナ形式で保存しました。");
}
