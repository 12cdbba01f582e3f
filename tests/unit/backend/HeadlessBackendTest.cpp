/*
 * Tests the headless desktop backend. It covers the screen-size setting and how the environment
 * picks the backend and its clock. It checks that message boxes are answered without a user, and
 * that the pump waits, wakes and moves a virtual clock. It also covers pointer routing over
 * stacked, hidden, destroyed and shaped windows, and that beeps and opened addresses are logged.
 * The fixture gives each test a fresh 1024x768 backend that logs into a string stream, plus
 * helpers to pump once without waiting and to make shown windows. The threaded tests use
 * WhenWaiting, so the wake or answer lands on a pump that is already blocked.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/program/DesktopBackend.h"
#include "tests/unit/ScopedEnv.h"

using namespace std::chrono_literals;
using pipsnip::detail::ParseScreenSize;

namespace {

// On another thread: returns once the backend's pump is blocked waiting, so that what comes
// next wakes a wait rather than ending the next one at once (a deadline keeps a pump that
// never waits from hanging the test; the wake then still ends the next wait).
void WhenWaiting(const THeadlessBackend& backend) {
  // The loop yields rather than sleeps, so the waking call follows the block as closely as
  // possible.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!backend.Waiting() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

// The fixture shares its name with the suite, and every TEST_F below gets its own backend and an
// empty log.
class HeadlessBackend : public ::testing::Test {
 protected:
  // The log is declared before the backend because members are built in declaration order, and the
  // backend is handed a reference to it.
  std::ostringstream log;
  THeadlessBackend backend{TSize{1024, 768}, log};

  // A zero timeout returns only what is queued already, so tests inject first and then read
  // everything with one call.
  std::vector<TInputEvent> Pump() {
    std::vector<TInputEvent> events;
    backend.PumpEvents(0ms, events);
    return events;
  }

  // Only visible windows take pointer input and are found by WindowAt, as the hidden-window test
  // shows, so the helper shows each window straight after creating it.
  TNativeWindowId ShownWindow(const TRect& bounds) {
    const auto id = backend.CreateNativeWindow(bounds, "w");
    backend.SetNativeWindowVisible(id, true);
    return id;
  }

  // The buttons return 6 and 7, the fifth field is 0 and the last is the escape index. For
  // example, YesNo(1) escapes to the second button, whose 7 the tests expect.
  static TMessageBoxRequest YesNo(int escape) {
    return {"確認", "line one\nline two", mbiQuestion, {{"はい(&Y)", 6}, {"いいえ(&N)", 7}}, 0, escape};
  }
};

// Only a lowercase x between two positive decimals with nothing around them is accepted. A size as
// large as 99999 is refused too.
TEST(HeadlessScreen, ParsesWidthByHeight) {
  struct Case {
    const char* text;
    std::optional<TSize> size;
  } cases[] = {
      {"1920x1080", TSize{1920, 1080}}, {"1x1", TSize{1, 1}},  {"1920X1080", std::nullopt},
      {"1920x", std::nullopt},          {"x1080", std::nullopt}, {"0x100", std::nullopt},
      {"-5x100", std::nullopt},         {"100x100x", std::nullopt}, {"99999x100", std::nullopt},
      {" 800x600", std::nullopt},       {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseScreenSize(c.text), c.size) << c.text;
}

// An unreadable PIPSNIP_SCREEN such as "big" keeps the 1024x768 default. A PIPSNIP_REAL_TIME of
// "1" selects the real-time clock, while "0" or an unset value keeps the virtual one.
TEST(DesktopBackend, HeadlessScreenAndClockFromTheSettings) {
  TScopedEnv backendName("PIPSNIP_BACKEND", "headless");
  struct Case {
    const char* screen;
    const char* realTime;
    TSize size;
    THeadlessClock clock;
  } cases[] = {{"1920x1080", nullptr, {1920, 1080}, hcVirtual},
               {"big", "1", {1024, 768}, hcRealTime},
               {nullptr, "0", {1024, 768}, hcVirtual}};
  for (const Case& c : cases) {
    TScopedEnv screen("PIPSNIP_SCREEN", c.screen);
    TScopedEnv realTime("PIPSNIP_REAL_TIME", c.realTime);
    auto backend = CreateDesktopBackend();
    // The cast fails unless the factory honoured PIPSNIP_BACKEND=headless, and the ASSERT stops
    // the case before it dereferences null.
    auto* headless = dynamic_cast<THeadlessBackend*>(backend.get());
    ASSERT_NE(headless, nullptr);
    EXPECT_EQ(headless->ScreenSize(), c.size) << (c.screen ? c.screen : "-");
    EXPECT_EQ(headless->ClockKind(), c.clock) << (c.realTime ? c.realTime : "-");
  }
}

// If boxes are not held, the box is answered at once with the escape button's result. The log puts
// the newline in the text as a visible \n, so each box takes one line. After EndMessageBox the id
// has no result any more.
TEST_F(HeadlessBackend, MessageBoxIsOneLineAnsweredAsEscWould) {
  const auto id = backend.BeginMessageBox(YesNo(1));
  EXPECT_EQ(backend.MessageBoxResult(id), 7);
  EXPECT_EQ(log.str(),
            "pipsnip: message box [確認] (question) line one\\nline two | [はい(&Y)] [いいえ(&N)]"
            " -> いいえ(&N)\n");
  backend.EndMessageBox(id);
  EXPECT_EQ(backend.MessageBoxResult(id), std::nullopt);
}

// With two buttons, the indexes -1, 2 and 99 are all out of range and fall back to the last
// button's result, 7.
TEST_F(HeadlessBackend, EscapeAnswerFallsBackToTheLastButton) {
  for (int escape : {-1, 2, 99}) {
    const auto id = backend.BeginMessageBox(YesNo(escape));
    EXPECT_EQ(backend.MessageBoxResult(id), 7) << escape;
  }
  // A box without buttons still gets an answer instead of indexing nothing.
  const auto id = backend.BeginMessageBox({"c", "t", mbiError, {}, 0, -1});
  EXPECT_EQ(backend.MessageBoxResult(id), 1);
}

TEST_F(HeadlessBackend, HeldAndQueuedAnswers) {
  // A queued answer is a button index, so 0 gives the first button's result, 6, to the next box.
  backend.QueueMessageBoxAnswer(0);
  EXPECT_EQ(backend.MessageBoxResult(backend.BeginMessageBox(YesNo(1))), 6);

  // While boxes are held, a new box stays open without a result until AnswerMessageBox is called.
  backend.HoldMessageBoxes(true);
  const auto id = backend.BeginMessageBox(YesNo(1));
  EXPECT_EQ(backend.MessageBoxResult(id), std::nullopt);
  EXPECT_EQ(backend.OpenMessageBoxes(), std::vector<TMessageBoxId>{id});

  // Answering wakes a waiting pump, so a modal loop sees the answer at once.
  std::thread answer([&] {
    WhenWaiting(backend);
    backend.AnswerMessageBox(id, 0);
  });
  std::vector<TInputEvent> events;
  // Only the answer's wake can end this endless wait, so a missed wake would hang the test.
  backend.PumpEvents(TBackend::kWaitForever, events);
  answer.join();
  EXPECT_EQ(backend.MessageBoxResult(id), 6);
  EXPECT_TRUE(backend.OpenMessageBoxes().empty());
}

// On the virtual clock, an empty 10s wait returns at once in real time but moves Now by at least
// 10s.
TEST_F(HeadlessBackend, VirtualClockMovesOnInsteadOfWaitingUnlessSomethingIsPending) {
  std::vector<TInputEvent> events;
  const auto realStart = std::chrono::steady_clock::now();
  const auto start = backend.Now();
  backend.PumpEvents(10s, events);
  EXPECT_LT(std::chrono::steady_clock::now() - realStart, 5s);
  EXPECT_GE(backend.Now() - start, 10s);
  // Input that is there already ends the wait without moving the clock.
  backend.InjectEvent(TInputEvent::KeyEvent(iekKeyDown, 0, 27, 0));
  const auto before = backend.Now();
  backend.PumpEvents(10s, events);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_LT(backend.Now() - before, 5s);
}

TEST_F(HeadlessBackend, PumpReturnsOnWakeOrTimeOutAndKeepsOrder) {
  std::vector<TInputEvent> events;
  // A second backend uses the real-time clock, so this 30ms timeout really passes before the call
  // returns.
  THeadlessBackend realTime(TSize{1024, 768}, log, hcRealTime);
  const auto start = std::chrono::steady_clock::now();
  realTime.PumpEvents(30ms, events);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
  EXPECT_TRUE(events.empty());

  std::thread waker([&] {
    WhenWaiting(backend);
    backend.Wake();
  });
  backend.PumpEvents(TBackend::kWaitForever, events);
  waker.join();
  EXPECT_TRUE(events.empty());

  // A wake before the wait ends the next wait instead of being lost.
  backend.Wake();
  // This returns only because the earlier Wake was kept, otherwise the endless wait would never
  // end.
  backend.PumpEvents(TBackend::kWaitForever, events);

  backend.InjectEvent(TInputEvent::KeyEvent(iekKeyDown, 0, 27, 0));
  backend.InjectEvent(TInputEvent::KeyEvent(iekKeyChar, 0, 0, 0, "y"));
  backend.PumpEvents(TBackend::kWaitForever, events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Key, 27);
  EXPECT_EQ(events[1].Text, "y");
  // The previous pump drained both events, so nothing is left to read.
  EXPECT_TRUE(Pump().empty());
}

// Window b is created later and lies above a, so at (60,10) it wins. Each crossing gives a leave
// for the old window, then an enter and a move for the new one. Leaving every window gives a move
// with window 0.
TEST_F(HeadlessBackend, PointerEntersAndLeavesWindowsInOrder) {
  const auto a = ShownWindow(Bounds(0, 0, 100, 100));
  const auto b = ShownWindow(Bounds(50, 0, 100, 100));  // on top of a's right half
  backend.InjectPointerMove({10, 10});
  backend.InjectPointerMove({60, 10});
  backend.InjectPointerMove({500, 500});
  struct Expect {
    TInputEventKind kind;
    TNativeWindowId window;
  } expected[] = {{iekPointerEnter, a}, {iekPointerMove, a}, {iekPointerLeave, a},
                  {iekPointerEnter, b}, {iekPointerMove, b}, {iekPointerLeave, b},
                  {iekPointerMove, 0}};
  const auto events = Pump();
  ASSERT_EQ(events.size(), std::size(expected));
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].Kind, expected[i].kind) << i;
    EXPECT_EQ(events[i].Window, expected[i].window) << i;
  }
  EXPECT_EQ(backend.PointerPosition(), (TPoint{500, 500}));
}

// Pressing in window a grabs the pointer there. The move to (250,10) over b still goes to a, and
// Shift carries the held left button. The release clears Shift to 0, and only then are the leave
// for a and the enter for b delivered.
TEST_F(HeadlessBackend, PressGrabsThePointerUntilRelease) {
  const auto a = ShownWindow(Bounds(0, 0, 100, 100));
  const auto b = ShownWindow(Bounds(200, 0, 100, 100));
  backend.InjectPointerMove({10, 10});
  backend.InjectPointerDown({10, 10}, pbLeft, ibsShift);
  backend.InjectPointerMove({250, 10});
  backend.InjectPointerUp({250, 10}, pbLeft);
  const auto events = Pump();
  // enter a, move, press, move, release, then leave a and enter b once the grab is over
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(events[2].Kind, iekPointerDown);
  EXPECT_EQ(events[2].Shift, ibsShift | ibsLeft);
  EXPECT_EQ(events[3].Window, a);  // the move outside still goes to the pressed window
  EXPECT_EQ(events[3].Shift, ibsLeft);
  EXPECT_EQ(events[4].Kind, iekPointerUp);
  EXPECT_EQ(events[4].Window, a);
  EXPECT_EQ(events[4].Shift, 0u);
  EXPECT_EQ(events[5].Kind, iekPointerLeave);
  EXPECT_EQ(events[6].Kind, iekPointerEnter);
  EXPECT_EQ(events[6].Window, b);
}

TEST_F(HeadlessBackend, HiddenAndDestroyedWindowsTakeNoInput) {
  const auto a = ShownWindow(Bounds(0, 0, 100, 100));
  const auto b = ShownWindow(Bounds(0, 0, 100, 100));
  backend.SetNativeWindowVisible(b, false);
  // Window b is hidden, so the point falls through to a even though b was created later.
  EXPECT_EQ(backend.WindowAt({5, 5}), a);
  backend.InjectPointerMove({5, 5});
  backend.DestroyNativeWindow(a);
  backend.DestroyNativeWindow(a);  // twice is harmless
  EXPECT_EQ(backend.WindowAt({5, 5}), 0u);
  backend.InjectPointerMove({6, 6});
  const auto events = Pump();
  EXPECT_EQ(events.back().Window, 0u);
  // The hidden b still counts, and the second destroy removed nothing more.
  EXPECT_EQ(backend.WindowCount(), 1u);
}

// The shape is a region in window coordinates that keeps only the right half, so (10,10) falls
// through to the window below. Passing nullptr drops the shape. After the window moves to x -50,
// the kept half covers screen x 0..50. So (5,5) hits the shaped window, and (60,5), outside its
// new bounds, hits the one below.
TEST_F(HeadlessBackend, ShapeLetsThePointerThroughItsCutAwayParts) {
  const auto below = ShownWindow(Bounds(0, 0, 100, 100));
  const auto shaped = ShownWindow(Bounds(0, 0, 100, 100));
  TRegion shape(Rect(50, 0, 100, 100));  // only the right half is left
  backend.SetNativeWindowShape(shaped, &shape);
  EXPECT_EQ(backend.WindowAt({10, 10}), below);
  EXPECT_EQ(backend.WindowAt({60, 10}), shaped);
  backend.SetNativeWindowShape(shaped, nullptr);
  EXPECT_EQ(backend.WindowAt({10, 10}), shaped);
  // Moving keeps the shape in window coordinates.
  backend.SetNativeWindowShape(shaped, &shape);
  backend.SetNativeWindowBounds(shaped, Bounds(-50, 0, 100, 100));
  EXPECT_EQ(backend.WindowAt({5, 5}), shaped);
  EXPECT_EQ(backend.WindowAt({60, 5}), below);
}

TEST_F(HeadlessBackend, BeepAndOpenAddressArePrintedOnly) {
  backend.Beep();
  // OpenAddress reports success, and the address is logged with its newline written as \n.
  EXPECT_TRUE(backend.OpenAddress("https://example.org/a b\n;rm -rf ~"));
  EXPECT_EQ(backend.BeepCount(), 1);
  EXPECT_EQ(backend.OpenedAddresses().size(), 1u);
  EXPECT_EQ(log.str(),
            "pipsnip: beep\npipsnip: open address https://example.org/a b\\n;rm -rf ~\n");
}

}  // namespace

namespace {
// The function reads the process's memory map and reports whether any mapped path contains libQt6.
bool QtMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libQt6") != std::string::npos) return true;
  return false;
}
}  // namespace

// With no backend setting and no DISPLAY or WAYLAND_DISPLAY, headless is chosen and Qt stays
// unmapped. Asking for qt loads Qt's module but still falls back to headless without a display.
// The unmapped check therefore comes before the request.
TEST(DesktopBackend, QtIsLoadedOnlyWhenADisplayIsThereOrAskedFor) {
  TScopedEnv backendName("PIPSNIP_BACKEND", nullptr);
  TScopedEnv display("DISPLAY", nullptr);
  TScopedEnv waylandDisplay("WAYLAND_DISPLAY", nullptr);
  EXPECT_EQ(CreateDesktopBackend()->Name(), "headless");
  EXPECT_FALSE(QtMapped());
#ifdef PIPSNIP_HAVE_QT
  // Asked for, the module beside the program is loaded; without a display it falls back.
  TScopedEnv askedFor("PIPSNIP_BACKEND", "qt");
  EXPECT_EQ(CreateDesktopBackend()->Name(), "headless");
  EXPECT_TRUE(QtMapped());
#endif
}
