// The control mechanisms that form data can switch on: size constraints, reading order,
// help, popup menus, actions, and the toolkit's drag.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Action.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/Panel.h"

namespace {

// A 300x200 top-level window at (100, 100) holding two 100x50 blocks side by side.
class Mechanisms : public UiTest {
 protected:
  // Top spans screen x 100 to 400 and y 100 to 300, so screen (110, 110) hits the left block
  // (client 0 to 100) and (260, 110) the right (client 150 to 250).
  void SetUp() override {
    FTop = std::make_unique<TWinControl>(nullptr);
    FTop->SetName("Top");
    FTop->SetBounds(100, 100, 300, 200);
    FLeft = Place(new TSolidBlock(FTop.get(), clRed), FTop.get(), "LeftBlock", Bounds(0, 0, 100, 50));
    FRight = Place(new TSolidBlock(FTop.get(), clBlue), FTop.get(), "RightBlock", Bounds(150, 0, 100, 50));
    // The handle is forced before showing so the window exists when messages are processed.
    FTop->Handle();
    FTop->Show();
    Application->ProcessMessages();
  }
  // Injects a press and release at one screen point, then processes messages so the click is
  // handled before the caller checks.
  void Press(TPoint at, TPointerButton button) {
    Desktop().InjectPointerDown(at, button);
    Desktop().InjectPointerUp(at, button);
    Application->ProcessMessages();
  }

  std::unique_ptr<TWinControl> FTop;
  TSolidBlock* FLeft = nullptr;
  TSolidBlock* FRight = nullptr;
  // Ordered record of the drag callbacks.
  std::vector<std::string> FEvents;
};

TEST_F(Mechanisms, ConstraintsBoundSetBoundsAlignmentAndTheirOwnChanges) {
  TSizeConstraints* c = FLeft->Constraints();
  c->SetMinWidth(40);
  c->SetMaxWidth(120);
  c->SetMinHeight(10);
  c->SetMaxHeight(60);
  struct Case {
    int width, height;
    TSize expected;
  };
  // Each size is clamped per axis: 20x5 rises to 40x10, 500x500 falls to 120x60, 80x30 lies inside
  // and stays.
  for (const Case& k : {Case{20, 5, {40, 10}}, Case{500, 500, {120, 60}}, Case{80, 30, {80, 30}}}) {
    FLeft->SetBounds(0, 0, k.width, k.height);
    EXPECT_EQ(FLeft->Width(), k.expected.cx) << k.width;
    EXPECT_EQ(FLeft->Height(), k.expected.cy) << k.height;
  }
  // The parent's alignment asks for the whole client area and gets the largest size.
  FLeft->SetAlign(alClient);
  // The 300x200 client area is clamped to the 120x60 maximum.
  EXPECT_EQ(FLeft->BoundsRect(), Bounds(0, 0, 120, 60));
  // A tighter limit applies at once.
  c->SetMaxWidth(90);
  EXPECT_EQ(FLeft->Width(), 90);
  // Windowed controls are held the same way.
  auto* child = Place(new TSolidControl(FTop.get(), clLime), FTop.get(), "Child", Bounds(0, 100, 10, 10));
  child->Constraints()->SetMinWidth(30);
  EXPECT_EQ(child->Width(), 30);
  // A width of 5 below the minimum 30 is raised back to 30.
  child->SetWidth(5);
  EXPECT_EQ(child->Width(), 30);
}

TEST_F(Mechanisms, BiDiModeIsInheritedUntilAControlSetsItsOwn) {
  auto* inner = Place(new TSolidControl(FTop.get(), clLime), FTop.get(), "Inner", Bounds(0, 100, 50, 50));
  auto* block = Place(new TSolidBlock(FTop.get(), clRed), inner, "Block", Bounds(0, 0, 10, 10));
  // Propagates to the windowed child and through it to the graphic grandchild.
  FTop->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(inner->BiDiMode(), bdRightToLeft);
  EXPECT_EQ(block->BiDiMode(), bdRightToLeft);
  EXPECT_TRUE(block->ParentBiDiMode());
  // Setting its own mode clears ParentBiDiMode, so the parent change after it leaves the block
  // alone.
  block->SetBiDiMode(bdLeftToRight);
  EXPECT_FALSE(block->ParentBiDiMode());
  FTop->SetBiDiMode(bdRightToLeftReadingOnly);
  EXPECT_EQ(inner->BiDiMode(), bdRightToLeftReadingOnly);
  EXPECT_EQ(block->BiDiMode(), bdLeftToRight);
  // Turning inheritance back on takes the parent's current mode at once.
  block->SetParentBiDiMode(true);
  EXPECT_EQ(block->BiDiMode(), bdRightToLeftReadingOnly);
  // A control put on a parent takes the parent's mode.
  auto* late = Place(new TSolidBlock(FTop.get(), clRed), FTop.get(), "Late", Bounds(0, 0, 1, 1));
  EXPECT_EQ(late->BiDiMode(), bdRightToLeftReadingOnly);
}

// The columns of a panel's caption pixels: right-to-left alignment mirrors a left caption.
TEST_F(Mechanisms, RightToLeftAlignmentPutsALeftCaptionOnTheRight) {
  // Paints a borderless white 200x30 panel with a black "WW" caption through WM_PAINT into a
  // bitmap and returns the first and last columns holding black, or -1 for both if none.
  auto columns = [](TBiDiMode mode, TAlignment alignment) {
    TPanel panel(nullptr);
    panel.SetBounds(0, 0, 200, 30);
    panel.SetBevelOuter(bvNone);
    panel.SetColor(clWhite);
    panel.Font()->SetColor(clBlack);
    panel.SetCaption("WW");
    panel.SetAlignment(alignment);
    panel.SetBiDiMode(mode);
    TBitmap out(200, 30);
    TDeviceContext dc(&out);
    panel.Perform(WM_PAINT, DCParam(&dc), 0);
    int first = -1, last = -1;
    for (int x = 0; x < 200; ++x)
      for (int y = 0; y < 30; ++y)
        if (out.GetPixel(x, y) == clBlack) {
          if (first < 0) first = x;
          last = x;
        }
    return std::pair{first, last};
  };
  const auto ltr = columns(bdLeftToRight, taLeftJustify);
  const auto rtl = columns(bdRightToLeft, taLeftJustify);
  ASSERT_GE(ltr.first, 0);
  // Left to right keeps the caption in the left half; right to left moves its start past column
  // 100.
  EXPECT_LT(ltr.second, 100);
  EXPECT_GT(rtl.first, 100);
  // Reading order alone leaves the side alone; centred stays centred.
  EXPECT_EQ(columns(bdRightToLeftReadingOnly, taLeftJustify), ltr);
  EXPECT_EQ(columns(bdRightToLeft, taCenter), columns(bdLeftToRight, taCenter));
}

TEST_F(Mechanisms, HelpGoesToTheApplicationFromTheNearestControlThatHasSome) {
  std::vector<std::string> asked;
  bool answer = true;
  // Logs each request as keyword or context and answers with answer, which decides what ShowHelp
  // returns.
  Application->OnHelp = TEvent<THelpType, const std::string&, int, bool&>(
      [&](THelpType type, const std::string& keyword, int context, bool& handled) {
        asked.push_back(type == htKeyword ? "keyword " + keyword : "context " + std::to_string(context));
        handled = answer;
      });
  FTop->SetHelpContext(77);
  FLeft->SetHelpType(htKeyword);
  FLeft->SetHelpKeyword("left-block");
  // The expected "context 77" shows FRight asks by context, and having none of its own it takes
  // FTop's.
  FRight->SetHelpKeyword("unused: the type is context");
  EXPECT_TRUE(FLeft->ShowHelp());
  EXPECT_TRUE(FRight->ShowHelp());
  answer = false;
  // An unhandled answer makes ShowHelp false, but the request is still logged.
  EXPECT_FALSE(FLeft->ShowHelp());
  // F1 over a control asks for its help.
  answer = true;
  Desktop().InjectPointerMove({110, 110});
  // A key down sent to the top window, with the pointer over the left block, is taken as a help
  // request for that block.
  Desktop().InjectEvent(TInputEvent::KeyEvent(iekKeyDown, FTop->Handle(), 0x70, 0));
  Application->ProcessMessages();
  EXPECT_EQ(asked, (std::vector<std::string>{"keyword left-block", "context 77", "keyword left-block",
                                             "keyword left-block"}));
}

TEST_F(Mechanisms, TheContextClickShowsThePopupMenuAndRunsTheChosenItem) {
  auto* menu = new TPopupMenu(FTop.get());
  std::vector<std::string> clicked;
  // Index 1 is a separator and index 2 becomes disabled; both appear in the menu but run nothing.
  for (const char* caption : {"&Open", "-", "&Gone", "&Close"}) {
    auto* item = new TMenuItem(FTop.get());
    item->SetCaption(caption);
    item->OnClick = TNotifyEvent([&clicked, item](TObject* s) {
      EXPECT_EQ(s, item);
      clicked.push_back(item->Caption());
    });
    menu->Add(item);
  }
  menu->Items(2)->SetEnabled(false);
  FLeft->SetPopupMenu(menu);

  struct Case {
    const char* name;
    int choice;
    std::vector<std::string> clicked;
  };
  // A choice is an index into the items; -1 dismisses the menu.
  const Case cases[] = {
      {"an item", 3, {"&Close"}},
      {"a separator", 1, {}},
      {"a disabled item", 2, {}},
      {"dismissed", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicked.clear();
    // Queued before the press so the desktop's popup returns that choice.
    Desktop().QueuePopupMenuChoice(c.choice);
    // Screen (120, 110) is client (20, 10) of the left block: 120 minus 100 minus 0, and 110 minus
    // 100.
    Press({120, 110}, pbRight);
    EXPECT_EQ(clicked, c.clicked);
    ASSERT_FALSE(Desktop().PopupMenusShown().empty());
    const TPopupMenuRequest& shown = Desktop().PopupMenusShown().back();
    EXPECT_EQ(shown.ScreenPos, (TPoint{120, 110}));
    ASSERT_EQ(shown.Entries.size(), 4u);
    EXPECT_FALSE(shown.Entries[2].Enabled);
    EXPECT_EQ(menu->PopupComponent(), FLeft);
  }
  // FLog holds the popup line from the first case, with the entries and the chosen caption.
  EXPECT_NE(FLog.str().find("popup menu at 120,110 | [&Open] [-] [&Gone (disabled)] [&Close] -> &Close"),
            std::string::npos)
      << FLog.str();

  // A hidden item is not shown; a handler that takes the click keeps the menu away; a
  // control without a menu passes the click to its parent's.
  const std::size_t before = Desktop().PopupMenusShown().size();
  menu->Items(0)->SetVisible(false);
  Press({120, 110}, pbRight);
  // The hidden first item drops the entries from 4 to 3.
  EXPECT_EQ(Desktop().PopupMenusShown().back().Entries.size(), 3u);
  FLeft->OnContextPopup = TContextPopupEvent([](TObject*, TPoint at, bool& handled) {
    EXPECT_EQ(at, (TPoint{20, 10}));
    // Claiming the click means no menu is shown, so only the hidden-item press added one.
    handled = true;
  });
  Press({120, 110}, pbRight);
  EXPECT_EQ(Desktop().PopupMenusShown().size(), before + 1);
  FTop->SetPopupMenu(menu);
  // The right block has no menu, so the click goes to FTop's menu, and FTop becomes the popup
  // component.
  Press({260, 110}, pbRight);
  EXPECT_EQ(Desktop().PopupMenusShown().size(), before + 2);
  EXPECT_EQ(menu->PopupComponent(), FTop.get());
  // The menu going away unlinks it.
  delete menu;
  EXPECT_EQ(FTop->PopupMenu(), nullptr);
  EXPECT_EQ(FLeft->PopupMenu(), nullptr);
}

TEST_F(Mechanisms, AnActionLinksItsPropertiesAndItsExecuteToEveryClient) {
  auto* action = new TAction(FTop.get());
  action->SetCaption("&Save");
  action->SetHint("Saves it");
  std::vector<TObject*> executed;
  action->OnExecute = TNotifyEvent([&](TObject* s) { executed.push_back(s); });
  FLeft->SetAction(action);
  FRight->SetAction(action);
  for (TControl* c : {static_cast<TControl*>(FLeft), static_cast<TControl*>(FRight)}) {
    EXPECT_EQ(c->Caption(), "&Save");
    EXPECT_EQ(c->Hint(), "Saves it");
  }
  action->SetEnabled(false);
  action->SetVisible(false);
  action->SetCaption("Save &as");
  for (TControl* c : {static_cast<TControl*>(FLeft), static_cast<TControl*>(FRight)}) {
    EXPECT_FALSE(c->Enabled());
    EXPECT_FALSE(c->Visible());
    EXPECT_EQ(c->Caption(), "Save &as");
  }
  action->SetEnabled(true);
  action->SetVisible(true);
  // A click without an OnClick of its own runs the action; one with its own runs only that.
  int ownClicks = 0;
  FRight->OnClick = TNotifyEvent([&](TObject*) { ++ownClicks; });
  Press({110, 110}, pbLeft);
  Press({260, 110}, pbLeft);
  // Only the left block's click ran the action, with the action as sender; the right block ran
  // just its own handler.
  EXPECT_EQ(executed, std::vector<TObject*>{action});
  EXPECT_EQ(ownClicks, 1);
  // A disabled action does not run.
  EXPECT_TRUE(action->Execute());
  action->SetEnabled(false);
  EXPECT_FALSE(action->Execute());
  // Either side going away unlinks the other.
  delete FRight;
  // Deleting a client removes it from the action's client list.
  EXPECT_EQ(action->Clients(), std::vector<TControl*>{FLeft});
  delete action;
  EXPECT_EQ(FLeft->Action(), nullptr);
}

TEST_F(Mechanisms, AnAutomaticDragFiresStartAndEndWithTheDragCursor) {
  // Builds a start handler that logs a fixed label; end adds the target's name, or "none", and the
  // coordinates.
  auto log = [this](const char* what) {
    return TStartDragEvent([this, what](TObject*, TObject*&) { FEvents.push_back(what); });
  };
  auto end = [this](const char* what) {
    return TEndDragEvent([this, what](TObject*, TObject* target, int x, int y) {
      auto* c = dynamic_cast<TControl*>(target);
      FEvents.push_back(std::string(what) + " " + (c ? c->Name() : "none") + " " + std::to_string(x) + "," +
                        std::to_string(y));
    });
  };
  FLeft->OnStartDrag = log("start drag");
  FLeft->OnStartDock = log("start dock");
  FLeft->OnEndDrag = end("end drag");
  FLeft->OnEndDock = end("end dock");
  // The expected log has no "down", so with dmAutomatic the press starts the drag without reaching
  // OnMouseDown.
  FLeft->OnMouseDown = TMouseEvent([this](TObject*, TMouseButton, TShiftState, int, int) { FEvents.push_back("down"); });
  FLeft->SetDragMode(dmAutomatic);

  Desktop().InjectPointerDown({110, 110}, pbLeft);
  Application->ProcessMessages();
  EXPECT_TRUE(FLeft->Dragging());
  EXPECT_EQ(Application->Pointer().Cursor(), crDrag);
  Desktop().InjectPointerMove({270, 120});
  Desktop().InjectPointerUp({270, 120}, pbLeft);
  // Dropped at (270, 120) over the right block: client (20, 20) is 270 minus 100 minus 150 and 120
  // minus 100; the cursor then returns to 0.
  Application->ProcessMessages();
  EXPECT_FALSE(FLeft->Dragging());
  EXPECT_EQ(Application->Pointer().Cursor(), 0);

  // dkDock fires the dock events instead of the drag ones and shows the chosen drag cursor.
  FLeft->SetDragKind(dkDock);
  FLeft->SetDragCursor(crCross);
  Desktop().InjectPointerDown({110, 110}, pbLeft);
  Application->ProcessMessages();
  EXPECT_EQ(Application->Pointer().Cursor(), crCross);
  // Released at (600, 600), outside the window, so the end reports no target with those
  // coordinates.
  Desktop().InjectPointerUp({600, 600}, pbLeft);
  Application->ProcessMessages();
  EXPECT_EQ(FEvents, (std::vector<std::string>{"start drag", "end drag RightBlock 20,20", "start dock",
                                               "end dock none 600,600"}));
}

}  // namespace
