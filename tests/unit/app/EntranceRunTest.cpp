// The window's entrance as the program runs it: the side by the minute, the provisional
// position it is first shown at, the start and the steps, and the end.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "controls/ClearPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Timer.h"
#include "tests/unit/app/ProgramFixture.h"

using namespace apptest;

// Checks the first Move for one minute in each quarter of the hour; the numbers fit a 600-square
// window centred on the other axis and 620 past the edge: (1024-600)/2 = 212, (768-600)/2 = 84,
// 1024+620 = 1644, 768+620 = 1388.
TEST_F(ProgramTest, ShownFirstAtTheProvisionalPositionOfTheMinutesSide) {
  WritePicture(Path("a.bmp"), 700, 700);
  struct Case {
    int minute;
    TEntrySide side;
    TPoint provisional;
  };
  const Case cases[] = {{5, esTop, {212, -620}}, {10, esRight, {1644, 84}}, {30, esBottom, {212, 1388}},
                        {45, esLeft, {-620, 84}}};
  for (const Case& c : cases) {
    Start({Path("a.bmp").string()}, c.minute);
    EXPECT_EQ(MainForm1->EntrySide(), c.side) << "minute " << c.minute;
    EXPECT_EQ(MainForm1->Caption(), "ルビナでカット！");
    Desktop().OnMove = [](TRecordingDesktop& d) { d.CloseWindow(); };  // only the first show matters here
    Run();
    ASSERT_FALSE(Desktop().Moves.empty());
    EXPECT_EQ(Desktop().Moves.front(), c.provisional) << "minute " << c.minute;
    FScope.reset();
  }
}

TEST_F(ProgramTest, FromTheLeftStepsToThePastTheCentreAndSavesOnce) {
  WritePicture(Path("a.bmp"), 800, 600);
  Start({Path("a.bmp").string()}, 45);
  Run();
  const int wf = MainForm1->Width();
  const int hf = MainForm1->Height();
  // cx is the X that centres the window on the 1024-wide screen; the last step must reach it, and
  // the step before must not.
  const int cx = (1024 - wf) / 2;
  const std::vector<TPoint>& moves = Desktop().Moves;
  // Provisional, then the start (Top first, then Left), then one step per tick.
  ASSERT_GE(moves.size(), 3u);
  EXPECT_EQ(moves[0], (TPoint{-620, 84}));
  // The start is two moves: Top to the vertical centre first, then Left to one window width plus
  // 20 off the screen.
  EXPECT_EQ(moves[1], (TPoint{-620, (768 - hf) / 2}));
  EXPECT_EQ(moves[2], (TPoint{-wf - 20, (768 - hf) / 2}));
  for (std::size_t i = 3; i < moves.size(); ++i) {
    EXPECT_EQ(moves[i].X, moves[i - 1].X + 32);
    EXPECT_EQ(moves[i].Y, moves[2].Y);
  }
  EXPECT_GE(moves.back().X, cx);
  EXPECT_LT(moves.back().X - 32, cx);
  // For the 606-wide tool window: -626, 27 steps to 238, and the 28th tick finishes.
  EXPECT_EQ(wf, 606);
  // Worked: cx = (1024-606)/2 = 209, and -626 + 27*32 = 238, which reaches 209 while 206 did not,
  // so the 27th step is the last.
  EXPECT_EQ(moves.size() - 3, 27u);
  EXPECT_EQ(moves.back().X, 238);
  // Once the window has passed the centre, the timer is off and the folder holds the source and
  // exactly one saved JPEG.
  EXPECT_FALSE(MainForm1->Timer1->Enabled());
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a.bmp", "ルビナ ～ a.jpg"}));
}

// With a 400x300 picture the client becomes a 300 square on the first tick; the panel must report
// a single resize to that square, not one for the width and then one for the height.
TEST_F(ProgramTest, ThePanelFollowsBothSizeChangesOfTheFirstTickAtOnce) {
  WritePicture(Path("a.bmp"), 400, 300);
  Start({Path("a.bmp").string()}, 45);
  std::vector<TRect> panelSizes;
  TClearPanel* panel = MainForm1->ClearPanel1;
  panel->OnResize = TNotifyEvent([&](TObject*) { panelSizes.push_back(panel->BoundsRect()); });
  Run();
  EXPECT_EQ(panelSizes, (std::vector<TRect>{Rect(0, 0, 300, 300)}));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a.bmp", "ルビナ ～ a.jpg"}));
}

TEST_F(ProgramTest, FromTheRightStartsInsideAWideScreen) {
  WritePicture(Path("a.bmp"), 600, 600);
  Start({Path("a.bmp").string()}, 10, {1920, 1080});
  Run();
  const std::vector<TPoint>& moves = Desktop().Moves;
  ASSERT_GE(moves.size(), 3u);
  EXPECT_EQ(moves[0], (TPoint{1920 + 620, (1080 - 600) / 2}));
  const int wf = MainForm1->Width();
  // The start X is the window width plus 620, not the screen's edge, so on a 1920-wide screen the
  // window begins inside it; for a 606-wide window that is 1226.
  EXPECT_EQ(moves[2].X, wf + 620);
  EXPECT_LT(moves[2].X, 1920);  // inside the screen
  // Moving left, the last step must reach the centre and land less than one 32-pixel step past it.
  EXPECT_LE(moves.back().X, (1920 - wf) / 2);
  EXPECT_GT(moves.back().X + 32, (1920 - wf) / 2);
}

TEST_F(ProgramTest, SquareSizeAndDrawOffsets) {
  struct Case {
    int w, h, side, dx, dy;
  };
  // Each case is the picture size, the square side (the shorter edge, at most 600) and the offsets
  // that centre the picture in it; 1001x700 gives side 600, dx = (600-1001)/2 = -200 by truncating
  // division, and dy = (600-700)/2 = -50.
  const Case cases[] = {{800, 600, 600, -100, 0}, {400, 300, 300, -50, 0},   {300, 400, 300, 0, -50},
                        {599, 1000, 599, 0, -200}, {1001, 700, 600, -200, -50}, {200, 200, 200, 0, 0},
                        {600, 600, 600, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const fs::path picture = Path(std::to_string(c.w) + "x" + std::to_string(c.h) + ".bmp");
    WritePicture(picture, c.w, c.h);
    Start({picture.string()}, 20);
    Run();
    EXPECT_EQ(MainForm1->ClientWidth(), c.side);
    EXPECT_EQ(MainForm1->ClientHeight(), c.side);
    // The composite holds the picture's middle square where the suit is, white elsewhere.
    const TBitmap* composite = MainForm1->Image2->Picture()->Bitmap();
    ASSERT_EQ(composite->Width(), c.side);
    ASSERT_EQ(composite->Height(), c.side);
    int inside = 0;
    for (int y = 0; y < c.side; ++y)
      for (int x = 0; x < c.side; ++x) {
        const TColor got = composite->GetPixel(x, y);
        if (got == clWhite) continue;
        // A pixel that is not white must be the test pattern at its picture coordinate, found by
        // undoing the draw offsets.
        ASSERT_EQ(got, PatternAt(x - c.dx, y - c.dy)) << x << "," << y;
        ++inside;
      }
    EXPECT_EQ(composite->GetPixel(0, 0), clWhite);
    EXPECT_EQ(composite->GetPixel(c.side - 1, 0), clWhite);
    // More than half the square must show the picture, so a composite left almost all white fails.
    EXPECT_GT(inside, c.side * c.side / 2);
    EXPECT_EQ(Desktop().Events.back(),
              std::to_string(c.side) + " x " + std::to_string(c.side) + " のルビナ形式で保存しました。");
    FScope.reset();
  }
}

TEST_F(ProgramTest, VirtualClockRunMatchesARealTimeRunWithoutWaiting) {
  WritePicture(Path("a.bmp"), 640, 480);
  struct TRun {
    std::vector<TPoint> moves;
    std::vector<std::string> events;
    int ticks = 0;
    std::string saved;
    std::chrono::steady_clock::duration skipped{};
  };
  // Runs the same entrance under the given clock, wrapping the timer's handler to count ticks
  // before passing each one on.
  auto run = [&](THeadlessClock clock) {
    TRun r;
    Start({Path("a.bmp").string()}, 45, {1024, 768}, "/opt/pipsnip/pipsnip-heart", {}, clock);
    const TNotifyEvent tick = MainForm1->Timer1->OnTimer();
    MainForm1->Timer1->SetOnTimer(TNotifyEvent([&r, tick](TObject* sender) {
      ++r.ticks;
      tick(sender);
    }));
    const auto realStart = std::chrono::steady_clock::now();
    const auto clockStart = Desktop().Now();
    Run();
    // How far the desktop clock moved beyond the real time that passed: near zero when the clock
    // follows real time, large when the waits were skipped.
    r.skipped = (Desktop().Now() - clockStart) - (std::chrono::steady_clock::now() - realStart);
    r.moves = Desktop().Moves;
    r.events = Desktop().Events;
    std::ifstream in(Path("ルビナ ～ a.jpg"), std::ios::binary);
    r.saved.assign(std::istreambuf_iterator<char>(in), {});
    FScope.reset();
    // Removing the JPEG means the second run's bytes are read from its own save and not left over
    // from the first run.
    fs::remove(Path("ルビナ ～ a.jpg"));
    return r;
  };
  const TRun real = run(hcRealTime);
  const TRun virt = run(hcVirtual);
  EXPECT_GT(real.ticks, 20);
  EXPECT_EQ(virt.ticks, real.ticks);
  EXPECT_EQ(virt.moves, real.moves);
  EXPECT_EQ(virt.events, real.events);
  ASSERT_FALSE(real.saved.empty());
  // Identical JPEG bytes show that the choice of clock does not change what gets drawn or saved.
  EXPECT_TRUE(virt.saved == real.saved);
  // The virtual run skipped the waits between its ticks instead of sleeping through them.
  EXPECT_LT(real.skipped, std::chrono::milliseconds(1));
  EXPECT_GT(virt.skipped, std::chrono::milliseconds(100));
}
