/*
 * Drives the shine speed button through injected desktop input, keyboard characters, direct
 * messages and its timer, and checks its Down state, look, hover flag and the order of its clicks.
 * The ShinePointer fixture shows three probe buttons whose click handlers append "<name> click" to
 * Log, so one vector records which button clicked and in what order. Each injection is followed by
 * ProcessMessages, so the buttons have handled it before the next check. Tests that need a group
 * set it on all three buttons through SetGroup; the last test adds and deletes its own buttons.
 */
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Timer.h"
#include "tests/unit/controls/ShineFixture.h"

namespace {

// Three 25 x 25 shine buttons A, B, C side by side at (0, 0), (30, 0) and (60, 0) on a
// borderless form at the screen's corner, so that client and screen points are the same.
class ShinePointer : public UiTest {
 protected:
  // The form is shown and the queue is pumped before any test, so the buttons have a window to
  // receive pointer input.
  void SetUp() override {
    FForm = std::make_unique<TForm>(nullptr);
    FForm->SetBorderStyle(bsNone);
    FForm->SetBounds(0, 0, 200, 60);
    A = Add("A", 0);
    B = Add("B", 30);
    C = Add("C", 60);
    FForm->Show();
    Application->ProcessMessages();
  }
  TProbeShine* Add(const std::string& name, int x) {
    auto* b = new TProbeShine(FForm.get());
    b->SetName(name);
    b->SetBounds(x, 0, 25, 25);
    b->SetParent(FForm.get());
    // The handlers capture the name by value, so each log entry names the button that fired.
    b->OnClick = TNotifyEvent([this, name](TObject*) { Log.push_back(name + " click"); });
    b->OnDblClick = TNotifyEvent([this, name](TObject*) { Log.push_back(name + " dblclick"); });
    return b;
  }
  // A point inside the 25 x 25 button; for B at (30, 0) it gives (42, 12).
  static TPoint In(TControl* c) { return {c->Left() + 12, c->Top() + 12}; }
  // Inside the 200 x 60 form but to the right of C, which ends at x = 85, so no button lies under
  // it.
  static constexpr TPoint Outside{150, 50};

  void Move(TPoint p) { Desktop().InjectPointerMove(p), Application->ProcessMessages(); }
  void Down(TPoint p, TPointerButton button = pbLeft) {
    Desktop().InjectPointerDown(p, button);
    Application->ProcessMessages();
  }
  void Up(TPoint p, TPointerButton button = pbLeft) {
    Desktop().InjectPointerUp(p, button);
    Application->ProcessMessages();
  }
  // The pointer moves in before the press, so the button is entered first as it would be with a
  // real pointer.
  void ClickOn(TControl* c) {
    Move(In(c));
    Down(In(c));
    Up(In(c));
  }
  void Type(const std::string& text) {
    // The character is addressed to the form's native window, not to a button.
    Desktop().InjectEvent(TInputEvent::KeyEvent(iekKeyChar, Application->WindowManager().NativeId(FForm->Handle()), 0, 0,
                                                text));
    Application->ProcessMessages();
  }
  // Sets AllowAllUp on every button, although the test below shows that setting it on one spreads
  // through the group.
  void SetGroup(int group, bool allowAllUp = false) {
    for (TProbeShine* b : {A, B, C}) {
      b->SetGroupIndex(group);
      b->SetAllowAllUp(allowAllUp);
    }
  }
  std::vector<bool> Downs() const { return {A->Down(), B->Down(), C->Down()}; }

  std::unique_ptr<TForm> FForm;
  TProbeShine *A = nullptr, *B = nullptr, *C = nullptr;
  std::vector<std::string> Log;
};

TEST_F(ShinePointer, HoverShowsTheActiveLookAndLeavingEndsIt) {
  Move(In(A));
  EXPECT_EQ(A->DrawState(), sdActiveUp);
  EXPECT_TRUE(A->MouseOver());
  // The active-button timer runs only while the button counts the pointer as over it.
  EXPECT_TRUE(A->ActiveButtonTimer()->Enabled());
  Move(In(B));
  EXPECT_EQ(A->DrawState(), sdUp);
  EXPECT_FALSE(A->ActiveButtonTimer()->Enabled());
  EXPECT_EQ(B->DrawState(), sdActiveUp);
}

TEST_F(ShinePointer, DragOutAndBackIn) {
  Move(In(A));
  Down(In(A));
  EXPECT_EQ(A->DrawState(), sdActiveDown);
  EXPECT_TRUE(A->Pressing());
  Move(Outside);
  // Outside the button, a press of a button that is not Down shows the up look.
  EXPECT_EQ(A->DrawState(), sdUp);
  Move(In(A));
  EXPECT_EQ(A->DrawState(), sdActiveDown);
  Up(In(A));
  EXPECT_EQ(Log, std::vector<std::string>{"A click"});
  EXPECT_FALSE(A->Down());  // no group: never left down
  EXPECT_EQ(A->DrawState(), sdActiveUp);

  // Released outside: no click, and the look follows the pointer.
  Down(In(A));
  Move(Outside);
  Up(Outside);
  EXPECT_EQ(Log.size(), 1u);
  EXPECT_EQ(A->DrawState(), sdUp);
  EXPECT_FALSE(A->MouseOver());
}

TEST_F(ShinePointer, ExclusiveGroupLatchesOneButton) {
  SetGroup(1);
  ClickOn(A);
  EXPECT_EQ(Downs(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(A->DrawState(), sdActiveDown);
  ClickOn(B);
  EXPECT_EQ(Downs(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(A->DrawState(), sdUp);
  // The Down button stays down, and still clicks.
  ClickOn(B);
  EXPECT_EQ(Downs(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Log, (std::vector<std::string>{"A click", "B click", "B click"}));
  // Dragged out of a Down button: the down look while outside.
  Down(In(B));
  Move(Outside);
  EXPECT_EQ(B->DrawState(), sdDown);
  Up(Outside);
  EXPECT_TRUE(B->Down());
  EXPECT_EQ(B->DrawState(), sdDown);
}

TEST_F(ShinePointer, AllowAllUpSpreadsThroughTheGroupAndReleasesTheDownButton) {
  SetGroup(1);
  B->SetDown(true);
  // Set on A only; the next two checks show that it reached B and C.
  A->SetAllowAllUp(true);
  EXPECT_TRUE(B->AllowAllUp());
  EXPECT_TRUE(C->AllowAllUp());
  EXPECT_TRUE(B->Down());  // telling the group releases nobody
  // With AllowAllUp, clicking the Down button releases it, leaving the whole group up.
  ClickOn(B);
  EXPECT_EQ(Downs(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Log, std::vector<std::string>{"B click"});
  // Without a group, SetDown does nothing.
  C->SetGroupIndex(0);
  C->SetDown(true);
  EXPECT_FALSE(C->Down());
}

TEST_F(ShinePointer, ToolkitSpeedButtonsShareTheGroup) {
  SetGroup(1);
  auto* s = new TSpeedButton(FForm.get());
  s->SetBounds(100, 0, 25, 25);
  s->SetParent(FForm.get());
  s->SetGroupIndex(1);
  s->SetDown(true);
  ClickOn(A);
  EXPECT_TRUE(A->Down());
  EXPECT_FALSE(s->Down());
  ClickOn(s);
  EXPECT_TRUE(s->Down());
  EXPECT_FALSE(A->Down());
  EXPECT_EQ(A->DrawState(), sdUp);
  // The temporary announcer is gone again.
  EXPECT_EQ(FForm->ControlCount(), 4);
}

TEST_F(ShinePointer, AcceleratorClicksAndMayToggleDown) {
  SetGroup(1, true);
  A->SetCaption("&Bold");
  // Lower case b matches the &B accelerator of "&Bold" and clicks, but does not toggle Down while
  // AccelCharDown is off.
  Type("b");
  EXPECT_EQ(Log, std::vector<std::string>{"A click"});
  EXPECT_FALSE(A->Down());
  A->SetAccelCharDown(true);
  Type("B");
  EXPECT_TRUE(A->Down());
  // A handled character returns 1. Here it toggles A back up and logs a third click; 'o' is not
  // the accelerator, so it returns 0 and adds nothing.
  EXPECT_EQ(A->Perform(CM_DIALOGCHAR, 'b', 0), 1);
  EXPECT_FALSE(A->Down());
  EXPECT_EQ(A->Perform(CM_DIALOGCHAR, 'o', 0), 0);
  EXPECT_EQ(Log.size(), 3u);

  struct Case {
    const char* name;
    std::function<void()> make, undo;
  } const cases[] = {
      {"disabled", [&] { A->SetEnabled(false); }, [&] { A->SetEnabled(true); }},
      {"invisible", [&] { A->SetVisible(false); }, [&] { A->SetVisible(true); }},
      {"parent hidden", [&] { FForm->Hide(); }, [&] { FForm->Show(); }},
  };
  // Each case must block the accelerator completely (no click and no Down), and it is undone
  // before the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    EXPECT_EQ(A->Perform(CM_DIALOGCHAR, 'b', 0), 0);
    EXPECT_EQ(Log.size(), 3u);
    EXPECT_FALSE(A->Down());
    c.undo();
  }
}

TEST_F(ShinePointer, DoubleClickFiresOnlyOnADownButton) {
  // Press, release, double-click press and release, all pumped at once, so the button sees the
  // sequence the platform would send for a double click.
  auto doubleClick = [&](TControl* c) {
    Desktop().InjectPointerDown(In(c), pbLeft);
    Desktop().InjectPointerUp(In(c), pbLeft);
    Desktop().InjectDoubleClick(In(c), pbLeft);
    Desktop().InjectPointerUp(In(c), pbLeft);
    Application->ProcessMessages();
  };
  Move(In(A));
  doubleClick(A);
  // A button outside any group never stays Down, so both presses click and OnDblClick never fires.
  EXPECT_EQ(Log, (std::vector<std::string>{"A click", "A click"}));
  Log.clear();
  B->SetGroupIndex(1);
  doubleClick(B);
  // The first click latched B; the second press finds it Down.
  EXPECT_EQ(Log, (std::vector<std::string>{"B click", "B dblclick", "B click"}));
  EXPECT_TRUE(B->Down());
}

TEST_F(ShinePointer, DisablingClearsDown) {
  // The pointer is moved out first, so re-enabling gives the plain up look rather than the active
  // one.
  Move(Outside);
  SetGroup(1);
  A->SetDown(true);
  A->SetEnabled(false);
  EXPECT_EQ(A->DrawState(), sdDisabled);
  A->SetEnabled(true);
  EXPECT_FALSE(A->Down());
  EXPECT_EQ(A->DrawState(), sdUp);
}

TEST_F(ShinePointer, EnterAndLeaveEventsComeBeforeTheGuards) {
  std::vector<std::string> events;
  A->SetOnMouseEnter(TMouseMoveEvent([&](TObject*, TShiftState, int x, int y) {
    events.push_back("enter " + std::to_string(x) + "," + std::to_string(y));
  }));
  A->SetOnMouseLeave(TMouseMoveEvent([&](TObject*, TShiftState, int, int) { events.push_back("leave"); }));
  // A is disabled, yet it still fires enter and leave while its look stays sdDisabled.
  A->SetEnabled(false);
  Move(In(A));
  Move(Outside);
  EXPECT_EQ(events, (std::vector<std::string>{"enter 12,12", "leave"}));
  EXPECT_EQ(A->DrawState(), sdDisabled);
  A->SetEnabled(true);
  events.clear();
  // The move's UpdateTracking, the pointer's own notice, and the click's closing UpdateTracking.
  ClickOn(A);
  EXPECT_EQ(events, (std::vector<std::string>{"enter 12,12", "enter 12,12", "enter 12,12"}));
}

// The enter notice is refused, after its event, while a window holds the pointer and when
// the button already counts the pointer as over it.
TEST_F(ShinePointer, EnteringIsRefusedWhileCapturedElsewhereOrAlreadyOver) {
  int enters = 0;
  A->SetOnMouseEnter(TMouseMoveEvent([&](TObject*, TShiftState, int, int) { ++enters; }));
  struct Case {
    const char* name;
    std::function<void()> make, undo;
    TShineDrawState look;
  } const cases[] = {
      {"captured elsewhere", [&] { SetCapture(FForm->Handle()); }, [&] { ReleaseCapture(); }, sdUp},
      {"already over", [&] { A->MouseEnter({}, 12, 12); }, [&] { A->MouseLeave({}, 150, 50); }, sdActiveUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Move(Outside);
    c.make();
    // These are snapshots taken before the message; a refused enter must leave them unchanged.
    const bool over = A->MouseOver(), timer = A->ActiveButtonTimer()->Enabled();
    enters = 0;
    A->Invalidations = 0;
    // CM_MOUSEENTER is sent straight to the button, without moving the pointer.
    A->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(A->Invalidations, 0);
    EXPECT_EQ(A->DrawState(), c.look);
    EXPECT_EQ(A->MouseOver(), over);
    EXPECT_EQ(A->ActiveButtonTimer()->Enabled(), timer);
    c.undo();
  }
}

TEST_F(ShinePointer, AutomaticDragModeNeverShowsTheActiveLook) {
  A->SetDragMode(dmAutomatic);
  Move(In(A));
  EXPECT_EQ(A->DrawState(), sdUp);
  EXPECT_FALSE(A->MouseOver());
}

TEST_F(ShinePointer, RightReleaseEndsALeftPress) {
  Move(In(A));
  Desktop().InjectPointerDown(In(A), pbLeft);
  // The right button goes down while the left is held, as ibsLeft says; its release ends the left
  // press and gives the one click.
  Desktop().InjectPointerDown(In(A), pbRight, ibsLeft);
  Desktop().InjectPointerUp(In(A), pbRight, ibsLeft);
  Application->ProcessMessages();
  EXPECT_FALSE(A->Pressing());
  EXPECT_EQ(Log, std::vector<std::string>{"A click"});
  Up(In(A));
  EXPECT_EQ(Log.size(), 1u);
}

TEST_F(ShinePointer, ClickDownHookPaintsThePressedLookDuringTheClick) {
  A->SetClickDownHook(true);
  A->Colors()->SetColor(clRed);
  A->PressedColors()->SetColor(clBlue);
  auto faceOnScreen = [&] {
    // Reads the face pixel from the form's window; A's centre (12, 12) is the same point in form
    // coordinates.
    HDC dc = GetDC(FForm->Handle());
    const TColor c = GetPixel(dc, 12, 12);
    ReleaseDC(FForm->Handle(), dc);
    return c;
  };
  std::vector<TColor> seen;
  A->OnClick = TNotifyEvent([&](TObject*) { seen.push_back(faceOnScreen()); });
  ClickOn(A);
  // During the click the pressed colours (blue) are on screen; afterwards the normal colour (red)
  // is back.
  EXPECT_EQ(seen, std::vector<TColor>{clBlue});
  EXPECT_EQ(faceOnScreen(), clRed);
  EXPECT_EQ(A->DrawState(), sdActiveUp);
}

TEST_F(ShinePointer, TimerNoticesAPointerThatLeftUnannounced) {
  // The button believes the pointer is over it while it rests elsewhere.
  Move(Outside);
  // Calling MouseEnter directly makes A count the pointer as over it although the pointer is at
  // Outside.
  A->MouseEnter({}, 0, 0);
  ASSERT_EQ(A->DrawState(), sdActiveUp);
  // Polls every 10 ms for up to two seconds, pumping messages so the timer can fire, until A drops
  // its hover flag.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (A->MouseOver() && std::chrono::steady_clock::now() < deadline) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(A->MouseOver());
  EXPECT_EQ(A->DrawState(), sdUp);
  EXPECT_FALSE(A->ActiveButtonTimer()->Enabled());
}

TEST_F(ShinePointer, UpdateTrackingSetsTheFlagFromThePointer) {
  Move(In(B));
  // The pointer is over B, so updating A clears its hover flag.
  A->UpdateTracking();
  EXPECT_FALSE(A->MouseOver());
  Move(In(A));
  // A must not be Down for the check below to expect the active up look.
  A->SetDown(false);
  A->UpdateTracking();
  EXPECT_TRUE(A->MouseOver());
  EXPECT_EQ(A->DrawState(), sdActiveUp);
}

}  // namespace

TEST_F(ShinePointer, AButtonFreedByItsOwnHandlerIsNeverTouchedAgain) {
  // Each handler deletes the button it belongs to; the sanitizer build reports any later use.
  enum Way { OnClick, OnClickWithHook, OnClickInGroup, OnMouseDown, OnMouseUp, OnMouseEnter, OnDblClick };
  for (Way way : {OnClick, OnClickWithHook, OnClickInGroup, OnMouseDown, OnMouseUp, OnMouseEnter, OnDblClick}) {
    SCOPED_TRACE(way);
    // Each way uses a fresh button at x = 100, which is reached at (112, 12).
    TProbeShine* b = Add("Freed" + std::to_string(way), 100);
    bool freed = false;
    // b is captured by copy; freed is captured by reference, so the loop can tell that the handler
    // ran.
    auto free = [&, b] {
      freed = true;
      delete b;
    };
    if (way == OnClickWithHook) b->SetClickDownHook(true);
    // A double click only reaches OnDblClick on a Down button, so that way puts the button in
    // group 8 and holds it Down.
    if (way == OnClickInGroup) b->SetGroupIndex(7), b->SetAllowAllUp(true);
    if (way == OnDblClick) b->SetGroupIndex(8), b->SetDown(true);
    switch (way) {
      case OnMouseDown: b->OnMouseDown = TMouseEvent([&](TObject*, TMouseButton, TShiftState, int, int) { free(); }); break;
      case OnMouseUp: b->OnMouseUp = TMouseEvent([&](TObject*, TMouseButton, TShiftState, int, int) { free(); }); break;
      case OnMouseEnter: b->SetOnMouseEnter(TMouseMoveEvent([&](TObject*, TShiftState, int, int) { free(); })); break;
      case OnDblClick: b->OnDblClick = TNotifyEvent([&](TObject*) { free(); }); break;
      default: b->OnClick = TNotifyEvent([&](TObject*) { free(); }); break;
    }
    const TPoint at{112, 12};
    // Moving out and then in always causes an enter, which is where the OnMouseEnter way deletes
    // the button; no press follows once freed is set.
    Move(Outside);
    Move(at);
    if (way == OnDblClick) {
      Desktop().InjectPointerDown(at, pbLeft);
      Desktop().InjectPointerUp(at, pbLeft);
      Desktop().InjectDoubleClick(at, pbLeft);
      Application->ProcessMessages();
    } else if (!freed) {
      Down(at);
      if (!freed) Up(at);
    }
    EXPECT_TRUE(freed);
    // Moves away and drains the queue, so nothing aimed at the deleted button is still pending
    // when the next way starts.
    Move(Outside);
    Application->ProcessMessages();
  }
}
