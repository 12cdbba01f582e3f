/*
 * Tests cover the application's message loop with the headless backend: the order of timer ticks
 * and posted messages, PeekMessage filtering, timers inside a modal message box, error reporting
 * from a tick, late and disabled timers, non-reentrant ticks, messages to destroyed windows, and
 * quitting. TReceiver logs user messages. RunUntil drives ModalLoop until a condition holds or a
 * deadline passes.
 */
#include <chrono>
#include <stdexcept>

#include "UiFixture.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Timer.h"

namespace {
using namespace std::chrono_literals;

// A window that records what reaches it and runs a hook for WM_USER.
class TReceiver : public TWinControl {
 public:
  using TWinControl::TWinControl;
  // Holds one "userN" entry for each WM_USER + N that arrives, for N from 0 to 99.
  std::vector<std::string> Seen;
  std::function<void(const TMessage&)> OnUser;

 protected:
  // Messages in WM_USER to WM_USER + 99 are logged, passed to OnUser and consumed. Any other
  // message goes to the base class.
  void Dispatch(TMessage& m) override {
    if (m.Msg >= WM_USER && m.Msg < WM_USER + 100) {
      Seen.push_back("user" + std::to_string(m.Msg - WM_USER));
      if (OnUser) OnUser(m);
      return;
    }
    TWinControl::Dispatch(m);
  }
};

class Loop : public UiTest {
 protected:
  void SetUp() override {
    FWindow = std::make_unique<TReceiver>(nullptr);
    FWindow->SetVisible(false);
    // The window stays hidden but gets a handle, so messages can be posted to it.
    FWindow->HandleNeeded();
  }
  // Runs the loop until done() or the time is up.
  static void RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 2000ms) {
    auto end = std::chrono::steady_clock::now() + limit;
    Application->ModalLoop([&] { return done() || std::chrono::steady_clock::now() > end; });
  }

  std::unique_ptr<TReceiver> FWindow;
};
}  // namespace

TEST_F(Loop, MessagePostedDuringATickIsHandledBeforeTheNextTick) {
  TTimer timer(nullptr);
  timer.SetInterval(1);
  std::vector<std::string>& seen = FWindow->Seen;
  struct THandler : TObject {
    TReceiver* w;
    int ticks = 0;
    void Tick(TObject*) {
      w->Seen.push_back("tick");
      // The count is used and then incremented, so the first tick posts WM_USER + 0.
      PostMessage(w->Handle(), WM_USER + ticks++, 0, 0);
    }
  } handler;
  handler.w = FWindow.get();
  timer.SetOnTimer(TNotifyEvent::Bind(&handler, &THandler::Tick));
  RunUntil([&] { return handler.ticks >= 3; });
  // The timer is stopped before the final flush, so no fourth tick joins the log.
  timer.SetEnabled(false);
  Application->ProcessMessages();
  EXPECT_EQ(seen, (std::vector<std::string>{"tick", "user0", "tick", "user1", "tick", "user2"}));
}

TEST_F(Loop, PeekWithoutRemovingSeesTheSecondPostedMessage) {
  bool sawSecond = false;
  // This runs while WM_USER + 1 is being handled, when WM_USER + 2 is still queued.
  FWindow->OnUser = [&](const TMessage& m) {
    if (m.Msg != WM_USER + 1) return;
    TMsg next;
    sawSecond = PeekMessage(next, FWindow->Handle(), WM_USER + 2, WM_USER + 2, PM_NOREMOVE) &&
                next.message == WM_USER + 2 && next.wParam == 7;
    // Outside the range, nothing.
    TMsg none;
    // The filter range WM_USER + 3 to WM_USER + 9 leaves out the queued WM_USER + 2.
    EXPECT_FALSE(PeekMessage(none, FWindow->Handle(), WM_USER + 3, WM_USER + 9, PM_NOREMOVE));
  };
  PostMessage(FWindow->Handle(), WM_USER + 1, 0, 0);
  PostMessage(FWindow->Handle(), WM_USER + 2, 7, 0);
  Application->ProcessMessages();
  EXPECT_TRUE(sawSecond);
  // PM_NOREMOVE left it for the loop, which delivered it once.
  EXPECT_EQ(FWindow->Seen, (std::vector<std::string>{"user1", "user2"}));
  // PM_REMOVE takes a message out.
  PostMessage(FWindow->Handle(), WM_USER + 4, 0, 0);
  TMsg taken;
  // With window 0 and range 0 to 0, the peek matches the queued WM_USER + 4. After its removal the
  // queue is empty.
  EXPECT_TRUE(PeekMessage(taken, 0, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(taken, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(Loop, ModalMessageBoxKeepsA20msTimerTicking) {
  // Held boxes stay open until the test answers them, so MessageBox runs its modal loop.
  Desktop().HoldMessageBoxes(true);
  TTimer timer(nullptr);
  timer.SetInterval(20);
  struct THandler : TObject {
    int ticks = 0;
    THeadlessBackend* desktop;
    void Tick(TObject*) {
      // Answer the box from inside the modal loop, after a few ticks.
      if (++ticks == 4) desktop->AnswerMessageBox(desktop->OpenMessageBoxes().front(), 0);
    }
  } handler;
  handler.desktop = &Desktop();
  timer.SetOnTimer(TNotifyEvent::Bind(&handler, &THandler::Tick));
  TMessageBoxRequest request;
  request.Text = "wait";
  request.Buttons = {{"OK", 1}, {"Cancel", 2}};
  EXPECT_EQ(Application->MessageBox(request), 1);
  // Exactly 4 ticks: the answer ends the modal loop before another tick is counted.
  EXPECT_EQ(handler.ticks, 4);
  EXPECT_TRUE(Desktop().OpenMessageBoxes().empty());
}

TEST_F(Loop, ThrowingTickIsReportedOnceAndTheTimerGoesOn) {
  TTimer timer(nullptr);
  timer.SetInterval(1);
  struct THandler : TObject {
    int ticks = 0;
    void Tick(TObject*) {
      // Only the first tick throws, and later ticks return normally.
      if (++ticks == 1) throw Exception("tick failed");
    }
  } handler;
  timer.SetOnTimer(TNotifyEvent::Bind(&handler, &THandler::Tick));
  RunUntil([&] { return handler.ticks >= 3; });
  ASSERT_EQ(Desktop().MessageBoxesShown().size(), 1u);
  // rfind with position 0 tests that the shown text starts with the exception's message.
  EXPECT_EQ(Desktop().MessageBoxesShown()[0].Text.rfind("tick failed", 0), 0u);
  EXPECT_EQ(Desktop().MessageBoxesShown()[0].Icon, mbiError);
  // The timer kept ticking after the exception was reported.
  EXPECT_GE(handler.ticks, 3);
}

TEST_F(Loop, LateTimerTicksOnceAndADisabledOneAtOnceNoMore) {
  TTimer first(nullptr), second(nullptr);
  int firstTicks = 0, secondTicks = 0;
  struct THandler : TObject {
    int* count;
    TTimer* stop = nullptr;
    void Tick(TObject*) {
      ++*count;
      // The first handler stops the second timer from inside its own tick.
      if (stop) stop->SetEnabled(false);
    }
  } a, b;
  a.count = &firstTicks;
  a.stop = &second;
  b.count = &secondTicks;
  first.SetInterval(5);
  first.SetOnTimer(TNotifyEvent::Bind(&a, &THandler::Tick));
  second.SetInterval(5);
  second.SetOnTimer(TNotifyEvent::Bind(&b, &THandler::Tick));
  // Both many intervals late: the headless clock moves on without waiting.
  const auto late = Desktop().Now() + 60ms;
  std::vector<TInputEvent> none;
  while (Desktop().Now() < late) Desktop().PumpEvents(60ms, none);
  // No input events are expected from the pumping.
  ASSERT_TRUE(none.empty());
  Application->ProcessMessages();
  // One tick for the late timer; the second was due too but was switched off first.
  EXPECT_EQ(firstTicks, 1);
  EXPECT_EQ(secondTicks, 0);
}

TEST_F(Loop, TickHandlerIsNotReenteredByItsOwnModalLoop) {
  TTimer timer(nullptr);
  timer.SetInterval(1);
  struct THandler : TObject {
    int depth = 0, maxDepth = 0, ticks = 0;
    void Tick(TObject*) {
      ++ticks;
      // depth counts active calls of Tick, and maxDepth keeps the largest value seen.
      maxDepth = std::max(maxDepth, ++depth);
      if (ticks == 1) {
        // Another timer keeps the nested loop busy while this one stays due.
        TTimer other(nullptr);
        int otherTicks = 0;
        other.SetInterval(2);
        other.SetOnTimer(TNotifyEvent([&](TObject*) { ++otherTicks; }));
        // The nested loop runs until the other timer has ticked 10 times, while the outer timer
        // stays due. maxDepth of 1 shows the outer tick was not dispatched again inside.
        Application->ModalLoop([&] { return otherTicks >= 10; });
      }
      --depth;
    }
  } handler;
  timer.SetOnTimer(TNotifyEvent::Bind(&handler, &THandler::Tick));
  RunUntil([&] { return handler.ticks >= 2; });
  EXPECT_EQ(handler.maxDepth, 1);
}

TEST_F(Loop, MessagesForADestroyedControlAreDropped) {
  auto* child = new TReceiver(nullptr);
  child->SetParent(FWindow.get());
  // The handle is kept so it can be used after the control is deleted.
  HWND gone = child->Handle();
  PostMessage(gone, WM_USER, 0, 0);
  // One message for the child, one for the parent. Only the parent's should arrive.
  PostMessage(FWindow->Handle(), WM_USER + 1, 0, 0);
  delete child;
  EXPECT_FALSE(IsWindow(gone));
  EXPECT_FALSE(PostMessage(gone, WM_USER, 0, 0));
  // SendMessage to a dead window returns 0 and dispatches nothing.
  EXPECT_EQ(SendMessage(gone, WM_USER, 0, 0), 0);
  Application->ProcessMessages();
  EXPECT_EQ(FWindow->Seen, (std::vector<std::string>{"user1"}));
  // A new window never takes the old id.
  TReceiver other(nullptr);
  other.SetParent(FWindow.get());
  EXPECT_NE(other.Handle(), gone);
  other.SetParent(nullptr);
}

TEST_F(Loop, QuitMessageTerminates) {
  // The loop's own condition is never true, so only the quit message can end it.
  PostQuitMessage(0);
  Application->ModalLoop([] { return false; });
  EXPECT_TRUE(Application->Terminated());
}
