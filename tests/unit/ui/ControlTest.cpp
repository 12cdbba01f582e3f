/*
 * Tests how windowed controls manage their children. TContainer logs, as they happen, child insert
 * and remove notices, showing changes and Resize calls. The tests cover child order, when size
 * notifications come, how Showing follows visibility and the parent, client alignment, and nested
 * holds on layout. They also cover colour and font taken from the parent, coordinate mapping, and
 * Broadcast.
 */
#include "UiFixture.h"
#include "platform/graphics/Font.h"

namespace {
// Records the notifications a container gets about its children, and its resizes.
class TContainer : public TWinControl {
 public:
  using TWinControl::TWinControl;
  std::vector<std::string> Log;

 protected:
  void Dispatch(TMessage& m) override {
    if (m.Msg == CM_CONTROLCHANGE) {
      // For a control change it notes insert or remove and whether the child is already or still
      // in Controls, then passes the message on so base handling still runs.
      TControl* c = ControlChangeControl(m);
      bool listed = false;
      for (int i = 0; i < ControlCount(); ++i) listed = listed || Controls(i) == c;
      Log.push_back(std::string(ControlChangeInserting(m) ? "insert " : "remove ") + c->Name() +
                    (listed ? " listed" : " unlisted"));
    } else if (m.Msg == CM_SHOWINGCHANGED) {
      Log.push_back(Showing() ? "showing" : "hidden");
    }
    TWinControl::Dispatch(m);
  }
  // Logs the size at the time of each resize before the base handling.
  void Resize() override {
    Log.push_back("resize " + std::to_string(Width()) + "x" + std::to_string(Height()));
    TWinControl::Resize();
  }
};

class Controls : public UiTest {};
}  // namespace

TEST_F(Controls, ChildrenAreListedGraphicFirstAndAnnouncedAroundTheListChange) {
  TContainer parent(nullptr);
  parent.SetVisible(false);
  auto* win = Place(new TContainer(&parent), &parent, "Win", Bounds(0, 0, 10, 10));
  auto* block = Place(new TSolidBlock(&parent, clRed), &parent, "Block", Bounds(0, 0, 10, 10));
  ASSERT_EQ(parent.ControlCount(), 2);
  EXPECT_EQ(parent.Controls(0), block);
  // The block was placed after the windowed child yet is listed first: graphic controls come
  // before windowed ones.
  EXPECT_EQ(parent.Controls(1), win);
  block->SetParent(nullptr);
  // Both entries read "listed", so the notice comes after the child joins the list and before it
  // leaves it.
  EXPECT_EQ(parent.Log, (std::vector<std::string>{"insert Win listed", "insert Block listed", "remove Block listed"}));
  EXPECT_EQ(block->Parent(), nullptr);
  delete block;
}

TEST_F(Controls, SizeNotificationComesOnceWhenTheWindowIsMadeAndOnEachResize) {
  TContainer parent(nullptr);
  parent.SetBounds(0, 0, 300, 300);
  auto* child = Place(new TContainer(&parent), &parent, "Child", Bounds(0, 0, 100, 50));
  // Bounds set without a window produce no resize notification.
  EXPECT_TRUE(child->Log.empty());  // no window yet
  child->HandleNeeded();
  child->SetBounds(5, 5, 100, 50);  // a move is no resize
  child->SetBounds(5, 5, 120, 50);
  // Making the window logs one resize and then showing; the move keeps the size and logs nothing.
  EXPECT_EQ(child->Log, (std::vector<std::string>{"resize 100x50", "showing", "resize 120x50"}));
}

TEST_F(Controls, ShowingFollowsVisibleAndTheParent) {
  TContainer parent(nullptr);
  parent.SetVisible(false);
  auto* child = Place(new TContainer(&parent), &parent, "Child", Bounds(0, 0, 10, 10));
  parent.HandleNeeded();
  // The child has a window but its parent is hidden, so it is not showing.
  EXPECT_FALSE(child->Showing());
  parent.SetVisible(true);
  EXPECT_TRUE(child->Showing());
  parent.SetVisible(false);
  child->SetVisible(false);
  parent.SetVisible(true);
  // The child was hidden while already not showing, so neither its own change nor the parent's
  // return adds an entry.
  EXPECT_EQ(child->Log, (std::vector<std::string>{"resize 10x10", "showing", "hidden"}));
}

TEST_F(Controls, ClientAlignedChildFollowsTheParentsSize) {
  TContainer parent(nullptr);
  parent.SetBounds(0, 0, 600, 600);
  auto* filler = Place(new TContainer(&parent), &parent, "Filler", Bounds(3, 3, 10, 10));
  filler->SetAlign(alClient);
  // Client alignment applies at once, even before a window exists, replacing (3, 3, 10, 10).
  EXPECT_EQ(filler->BoundsRect(), Rect(0, 0, 600, 600));
  parent.HandleNeeded();
  parent.SetBounds(0, 0, 450, 500);
  EXPECT_EQ(filler->BoundsRect(), Rect(0, 0, 450, 500));
  EXPECT_EQ(filler->Log.back(), "resize 450x500");
}

TEST_F(Controls, HeldLayoutLetsSeveralSizeChangesReachTheAlignedChildrenAsOne) {
  TContainer parent(nullptr);
  parent.SetBounds(0, 0, 600, 600);
  auto* filler = Place(new TContainer(&parent), &parent, "Filler", Bounds(0, 0, 600, 600));
  filler->SetAlign(alClient);
  parent.HandleNeeded();
  filler->Log.clear();
  parent.DisableAlign();
  // Holds nest; each DisableAlign needs its own EnableAlign.
  parent.DisableAlign();
  parent.SetBounds(0, 0, 600, 300);
  parent.SetBounds(0, 0, 300, 300);
  EXPECT_EQ(filler->BoundsRect(), Rect(0, 0, 600, 600));
  parent.EnableAlign();
  EXPECT_TRUE(filler->Log.empty());  // only the last EnableAlign lays out
  parent.EnableAlign();
  // Only the final 300x300 reaches the child, in one resize; the 600x300 in between never does.
  EXPECT_EQ(filler->BoundsRect(), Rect(0, 0, 300, 300));
  EXPECT_EQ(filler->Log, (std::vector<std::string>{"resize 300x300"}));
  // Nothing asked for a layout meanwhile: nothing to do.
  parent.DisableAlign();
  parent.EnableAlign();
  // The extra enable does not make the count negative; alignment still runs on the next resize.
  parent.EnableAlign();  // unmatched: ignored
  EXPECT_EQ(filler->Log.size(), 1u);
  parent.SetBounds(0, 0, 200, 300);
  EXPECT_EQ(filler->Log.back(), "resize 200x300");
}

TEST_F(Controls, ColourAndFontComeFromTheParentUntilSetOwn) {
  TContainer parent(nullptr);
  auto* child = Place(new TSolidBlock(&parent, clRed), &parent, "Child", Bounds(0, 0, 10, 10));
  parent.SetColor(clLime);
  parent.Font()->SetSize(20);
  EXPECT_EQ(child->Color(), clLime);
  EXPECT_EQ(child->Font()->Size(), 20);
  EXPECT_TRUE(child->ParentColor());
  EXPECT_TRUE(child->ParentFont());
  // Setting its own colour and font clears the parent flags, so later parent changes skip this
  // child.
  child->SetColor(clAqua);
  child->Font()->SetSize(9);
  parent.SetColor(clYellow);
  parent.Font()->SetSize(30);
  EXPECT_EQ(child->Color(), clAqua);
  EXPECT_EQ(child->Font()->Size(), 9);
  EXPECT_FALSE(child->ParentFont());
}

TEST_F(Controls, ClientCoordinatesMapToTheScreen) {
  TContainer parent(nullptr);
  parent.SetBounds(100, 50, 300, 300);
  auto* child = Place(new TContainer(&parent), &parent, "Child", Bounds(20, 30, 50, 50));
  auto* block = Place(new TSolidBlock(child, clRed), child, "Block", Bounds(5, 6, 10, 10));
  // (1, 1) in the block maps through (5, 6), (20, 30) and (100, 50): 100+20+5+1 = 126 and
  // 50+30+6+1 = 87, with or without a window.
  EXPECT_EQ(block->ClientToScreen({1, 1}), (TPoint{126, 87}));
  parent.HandleNeeded();
  EXPECT_EQ(block->ClientToScreen({1, 1}), (TPoint{126, 87}));
  // (120, 80) minus the child's screen origin (120, 80) gives (0, 0).
  EXPECT_EQ(child->ScreenToClient({120, 80}), (TPoint{0, 0}));
}

TEST_F(Controls, BroadcastStopsAtTheFirstAnswer) {
  TContainer parent(nullptr);
  struct TAnswering : TGraphicControl {
    using TGraphicControl::TGraphicControl;
    int seen = 0;
    // Answers WM_USER with its Tag as the result and counts each time it sees one.
    void Dispatch(TMessage& m) override {
      if (m.Msg == WM_USER) {
        ++seen;
        m.Result = Tag();
        return;
      }
      TGraphicControl::Dispatch(m);
    }
  };
  TAnswering* a[3];
  for (int i = 0; i < 3; ++i) {
    a[i] = new TAnswering(&parent);
    a[i]->SetTag(i == 1 ? 1 : 0);
    a[i]->SetParent(&parent);
  }
  TMessage m{WM_USER, 0, 0, 0};
  parent.Broadcast(m);
  EXPECT_EQ(m.Result, 1);
  // A zero answer lets the broadcast go on and the Tag 1 answer stops it, so only two of the three
  // see it.
  EXPECT_EQ(a[0]->seen + a[1]->seen + a[2]->seen, 2);
}
