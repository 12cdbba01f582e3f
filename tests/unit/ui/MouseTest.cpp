/*
 * Tests cover mouse routing over a top window with a disc-shaped windowed child and a windowless
 * block: hit-testing under a window region, capture, enter and leave, double clicks, key state,
 * click rules, and deleting a control mid-gesture. The Down, Up and Move helpers inject an event
 * and process messages, so each step is fully handled. TLogging controls append "Name event"
 * entries to the shared MessageLog. Buttons drops the enter and leave entries.
 */
#include "UiFixture.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Mouse.h"

namespace {
using TWindow = TLogging<TWinControl>;

// A white 200x200 window at (100, 100) on screen holding a disc-shaped 100x100 windowed
// child at (50, 50) and a 50x50 windowless block at its bottom-left corner.
class Mouse : public UiTest {
 protected:
  void SetUp() override {
    // The log is shared, so it is cleared before this test's controls start writing to it.
    MessageLog().clear();
    FTop = std::make_unique<TWindow>(nullptr);
    FTop->SetName("Top");
    FTop->SetBounds(100, 100, 200, 200);
    // At client (50, 50) of the window at (100, 100), the disc covers screen (150, 150) to (250,
    // 250).
    FDisc = Place(new TSolidControl(FTop.get(), clRed), FTop.get(), "Disc", Bounds(50, 50, 100, 100));
    // The block covers screen (100, 250) to (150, 300).
    FBlock = Place(new TSolidBlock(FTop.get(), clBlue), FTop.get(), "Block", Bounds(0, 150, 50, 50));
    // The disc region clips the child. Screen (152, 152) is disc point (2, 2), which lies outside
    // the disc, so it belongs to the top window.
    SetWindowRgn(FDisc->Handle(), std::make_unique<TRegion>(Disc(100)), true);
    Application->ProcessMessages();
  }
  void Down(int x, int y, unsigned keys = 0) {
    Desktop().InjectPointerDown({x, y}, pbLeft, keys);
    Application->ProcessMessages();
  }
  void Up(int x, int y) {
    Desktop().InjectPointerUp({x, y}, pbLeft);
    Application->ProcessMessages();
  }
  void Move(int x, int y) {
    Desktop().InjectPointerMove({x, y});
    Application->ProcessMessages();
  }
  // The log without enter and leave notifications.
  static std::vector<std::string> Buttons() {
    std::vector<std::string> out;
    for (const auto& s : MessageLog())
      if (s.find(" enter") == std::string::npos && s.find(" leave") == std::string::npos) out.push_back(s);
    return out;
  }

  std::unique_ptr<TWindow> FTop;
  TSolidControl* FDisc = nullptr;
  TSolidBlock* FBlock = nullptr;
};
}  // namespace

TEST_F(Mouse, PressGoesToTheTopmostControlWithRegionsRespected) {
  struct {
    TPoint screen;
    const char* target;
  } cases[] = {
      {{200, 200}, "Disc"},   // centre of the disc
      {{152, 152}, "Top"},    // the disc's cut-away corner belongs to what is beneath
      {{110, 260}, "Block"},  // windowless child
      {{110, 110}, "Top"},
  };
  for (const auto& c : cases) {
    MessageLog().clear();
    Down(c.screen.X, c.screen.Y);
    Up(c.screen.X, c.screen.Y);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{std::string(c.target) + " down", std::string(c.target) + " up"}))
        << c.screen.X << "," << c.screen.Y;
    // The second argument says whether disabled controls may be found. Here it is false.
    TControl* found = FindDragTarget(c.screen, false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Name(), c.target);
  }
  // A point off all our windows finds no control.
  EXPECT_EQ(FindDragTarget({900, 700}, true), nullptr);
}

TEST_F(Mouse, DisabledControlsAreFoundOnlyWhenAllowed) {
  FBlock->SetEnabled(false);
  // A disabled block is skipped unless disabled controls are allowed. Its presses go to the
  // parent.
  EXPECT_EQ(FindDragTarget({110, 260}, false), FTop.get());
  EXPECT_EQ(FindDragTarget({110, 260}, true), FBlock);
  MessageLog().clear();
  Down(110, 260);
  Up(110, 260);
  EXPECT_EQ(Buttons(), (std::vector<std::string>{"Top down", "Top up"}));
}

TEST_F(Mouse, CaptureKeepsThePressedControlUntilRelease) {
  TPoint lastMove{0, 0};
  struct TSpy : TObject {
    TPoint* at;
    void Moved(TObject*, TShiftState, int x, int y) { *at = {x, y}; }
  } spy;
  spy.at = &lastMove;
  FDisc->OnMouseMove = TMouseMoveEvent::Bind(&spy, &TSpy::Moved);
  Down(200, 200);
  EXPECT_EQ(GetCapture(), FDisc->Handle());
  Move(110, 110);  // over the parent, outside the disc
  // The disc keeps getting moves while captured, in its own coordinates: 110 - 150 = -40.
  EXPECT_EQ(lastMove, (TPoint{-40, -40}));
  Up(110, 110);
  EXPECT_EQ(Buttons(), (std::vector<std::string>{"Disc down", "Disc up"}));
  // Releasing the button clears capture.
  EXPECT_EQ(GetCapture(), 0u);
  // A windowless control captures through its parent's window.
  Down(110, 260);
  // A windowless control has no handle, so the parent's window holds capture and the pointer state
  // records the block.
  EXPECT_EQ(GetCapture(), FTop->Handle());
  EXPECT_EQ(Application->Pointer().CaptureControl(), FBlock);
  Up(110, 260);
  EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(Mouse, EnterAndLeaveFollowTheControlUnderThePointer) {
  Move(120, 120);
  Move(200, 200);
  Move(110, 260);
  Move(120, 120);
  Move(900, 700);  // off our windows
  // Each move leaves the old control before entering the new one. Moving off the windows leaves
  // Top and clears MouseControl.
  EXPECT_EQ(MessageLog(), (std::vector<std::string>{"Top enter", "Top leave", "Disc enter", "Disc leave",
                                                     "Block enter", "Block leave", "Top enter", "Top leave"}));
  EXPECT_EQ(Application->Pointer().MouseControl(), nullptr);
}

TEST_F(Mouse, WhileCapturedOnlyTheCapturingControlHearsEnterAndLeave) {
  Move(200, 200);
  Down(200, 200);
  MessageLog().clear();
  Move(110, 260);  // over the block, still captured by the disc
  Move(200, 200);
  // While the disc holds capture, moving over the block gives the disc leave and enter, and the
  // block hears nothing.
  EXPECT_EQ(MessageLog(), (std::vector<std::string>{"Disc leave", "Disc enter"}));
  Up(200, 200);
}

TEST_F(Mouse, DoubleClickIsADblClkMessageThenAPressWithDouble) {
  std::vector<std::string> events;
  struct TSpy : TObject {
    std::vector<std::string>* out;
    void Down(TObject*, TMouseButton, TShiftState s, int, int) {
      out->push_back(s.Contains(ssDouble) ? "down double" : "down");
    }
    void Dbl(TObject*) { out->push_back("dblclick"); }
  } spy;
  spy.out = &events;
  FDisc->OnMouseDown = TMouseEvent::Bind(&spy, &TSpy::Down);
  FDisc->OnDblClick = TNotifyEvent::Bind(&spy, &TSpy::Dbl);
  Down(200, 200);
  Up(200, 200);
  // The injected double click reaches the disc as a dblclk message. OnDblClick fires before
  // OnMouseDown, which sees ssDouble.
  Desktop().InjectDoubleClick({200, 200}, pbLeft);
  Application->ProcessMessages();
  Up(200, 200);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "dblclick", "down double"}));
  EXPECT_EQ(Buttons(), (std::vector<std::string>{"Disc down", "Disc up", "Disc dblclk", "Disc up"}));
  // Without csDoubleClicks the second press is a plain press.
  FDisc->SetControlStyle(FDisc->ControlStyle() - TControlStyle{csDoubleClicks});
  events.clear();
  Desktop().InjectDoubleClick({200, 200}, pbLeft);
  Application->ProcessMessages();
  Up(200, 200);
  EXPECT_EQ(events, (std::vector<std::string>{"down"}));
}

TEST_F(Mouse, KeyStateHasBit15WhileHeld) {
  std::vector<std::int16_t> during;
  struct TSpy : TObject {
    std::vector<std::int16_t>* out;
    void Down(TObject*, TMouseButton, TShiftState, int, int) {
      for (int vk : {VK_LBUTTON, VK_RBUTTON, VK_SHIFT, VK_CONTROL, VK_MENU}) out->push_back(GetKeyState(vk));
    }
  } spy;
  spy.out = &during;
  FDisc->OnMouseDown = TMouseEvent::Bind(&spy, &TSpy::Down);
  Down(200, 200, ibsShift | ibsCtrl);
  // -32768 is the int16 with only bit 15 set. Left button, Shift and Ctrl are held, while the
  // right button and Alt (VK_MENU) are not.
  EXPECT_EQ(during, (std::vector<std::int16_t>{-32768, 0, -32768, -32768, 0}));
  Up(200, 200);
  EXPECT_EQ(GetKeyState(VK_LBUTTON), 0);
  TPoint p;
  ASSERT_TRUE(GetCursorPos(&p));
  // The cursor position is the last injected pointer position.
  EXPECT_EQ(p, (TPoint{200, 200}));
}

TEST_F(Mouse, ClickNeedsTheReleaseInsideTheControl) {
  int clicks = 0;
  struct TSpy : TObject {
    int* n;
    void Click(TObject*) { ++*n; }
  } spy;
  spy.n = &clicks;
  FDisc->OnClick = TNotifyEvent::Bind(&spy, &TSpy::Click);
  Down(200, 200);
  // A release at (210, 210) is still inside the disc and clicks. A release at (110, 110) is
  // outside it and does not, even though the disc held capture.
  Up(210, 210);
  Down(200, 200);
  Up(110, 110);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Mouse, ControlDestroyedWhileCapturedAndHoveredCrashesNothing) {
  Move(200, 200);
  Down(200, 200);
  HWND gone = FDisc->Handle();
  PostMessage(gone, WM_USER, 0, 0);
  Desktop().InjectPointerMove({205, 205});
  Desktop().InjectPointerUp({205, 205}, pbLeft);
  // The posted message, the move and the release are all still queued when the disc is deleted.
  delete FDisc;
  MessageLog().clear();
  Application->ProcessMessages();
  EXPECT_EQ(GetCapture(), 0u);
  // Capture is cleared, the posted message and the move leave no button entries, and the release
  // goes to Top.
  EXPECT_EQ(Buttons(), (std::vector<std::string>{"Top up"}));
}
