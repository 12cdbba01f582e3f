#include "UiFixture.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/RegionFunctions.h"
#include "platform/ui/Form.h"

namespace {
using TWindow = TLogging<TWinControl>;

// Reads the client area of a window through GetDC, as a capture does.
std::unique_ptr<TBitmap> Capture(TWinControl* w) {
  auto shot = std::make_unique<TBitmap>(w->ClientWidth(), w->ClientHeight());
  HDC dc = GetDC(w->Handle());
  EXPECT_NE(dc, nullptr);
  BitBlt(shot->Canvas()->Handle(), 0, 0, shot->Width(), shot->Height(), dc, 0, 0, SRCCOPY);
  ReleaseDC(w->Handle(), dc);
  return shot;
}

class Composition : public UiTest {
 protected:
  // A white 200x200 top-level window with a red 100x100 child at (50, 50) cut to a disc,
  // and a blue graphic child covering the disc's right half.
  void SetUp() override {
    FTop = std::make_unique<TWindow>(nullptr);
    FTop->SetName("Top");
    FTop->SetColor(clWhite);
    FTop->SetBounds(100, 100, 200, 200);
    FChild = Place(new TSolidControl(FTop.get(), clRed), FTop.get(), "Child", Bounds(50, 50, 100, 100));
    FBlock = Place(new TSolidBlock(FTop.get(), clBlue), FChild, "Block", Bounds(50, 0, 50, 100));
    ASSERT_TRUE(SetWindowRgn(FChild->Handle(), std::make_unique<TRegion>(Disc(100)), true));
    Application->ProcessMessages();
  }

  std::unique_ptr<TWindow> FTop;
  TSolidControl* FChild = nullptr;
  TSolidBlock* FBlock = nullptr;
};
}  // namespace

TEST_F(Composition, RegionCutChildShowsInsideItsDiscAndTheParentElsewhere) {
  auto shot = Capture(FTop.get());
  struct {
    int x, y;
    TColor expected;
    const char* where;
  } cases[] = {
      {75, 100, clRed, "child's own paint inside the disc"},
      {125, 100, clBlue, "graphic child inside the disc"},
      {52, 52, clWhite, "cut-away corner shows the parent"},
      {147, 147, clWhite, "cut-away corner under the graphic child"},
      {10, 10, clWhite, "parent outside the child"},
      {100, 51, clBlue, "top of the disc"},
  };
  for (const auto& c : cases) EXPECT_EQ(shot->GetPixel(c.x, c.y), c.expected) << c.where;
  // The desktop got the window's pixels.
  const THeadlessWindow* native = Desktop().Window(Application->WindowManager().NativeId(FTop->Handle()));
  ASSERT_NE(native, nullptr);
  EXPECT_GT(native->PresentCount, 0);
}

// A blue block that counts its paints.
class TCountingBlock : public TSolidBlock {
 public:
  using TSolidBlock::TSolidBlock;
  int Paints = 0;

 protected:
  void Paint() override {
    ++Paints;
    TSolidBlock::Paint();
  }
};

TEST_F(Composition, AWindowOutOfViewIsPaintedWhenItComesIntoViewOrByUpdate) {
  // A tool window with a 200x200 client area, wholly left of the 1024x768 screen.
  TForm top(nullptr);
  top.SetBorderStyle(bsToolWindow);
  top.SetColor(clWhite);
  top.SetBounds(-300, 100, 206, 223);
  auto* block = Place(new TCountingBlock(&top, clBlue), &top, "Block", Bounds(50, 50, 100, 100));
  top.Show();
  Application->ProcessMessages();
  EXPECT_EQ(block->Paints, 0);
  EXPECT_FALSE(Application->WindowManager().HasPendingWork());

  // An explicit Update paints wherever the window is, so a capture reads what it shows.
  top.Update();
  EXPECT_EQ(block->Paints, 1);
  EXPECT_EQ(Capture(&top)->GetPixel(100, 100), clBlue);
  EXPECT_EQ(Capture(&top)->GetPixel(10, 10), clWhite);

  // What comes into view is painted, before the next tick could come: columns of the frame
  // alone, then, as the client area begins to show, all of the window.
  block->Invalidate();
  top.Invalidate();
  top.SetLeft(-205);
  EXPECT_TRUE(Application->WindowManager().HasPendingWork());
  Application->ProcessMessages();
  EXPECT_EQ(block->Paints, 1);
  EXPECT_FALSE(Application->WindowManager().HasPendingWork());
  top.SetLeft(-200);
  Application->ProcessMessages();
  EXPECT_EQ(block->Paints, 2);
  top.SetLeft(100);
  Application->ProcessMessages();
  EXPECT_EQ(block->Paints, 2);
  const auto shot = Capture(&top);
  int wrong = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const bool inBlock = x >= 50 && x < 150 && y >= 50 && y < 150;
      wrong += shot->GetPixel(x, y) != (inBlock ? clBlue : clWhite) ? 1 : 0;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(Composition, BackingStoreKeepsWhatEverySizeSinceItsLastUseKept) {
  // Narrower, then as wide again, with no painting between: the store is as if it had been
  // resized each time, the cut columns white again and the rest as painted.
  FTop->SetBounds(100, 100, 100, 200);
  FTop->SetBounds(100, 100, 200, 190);
  const TBitmap* store = Application->WindowManager().BackingStore(FTop->Handle());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Width(), 200);
  EXPECT_EQ(store->Height(), 190);
  EXPECT_EQ(store->GetPixel(75, 100), clRed);
  EXPECT_EQ(store->GetPixel(125, 100), clWhite);
  Application->ProcessMessages();
  EXPECT_EQ(store->GetPixel(125, 100), clBlue);
}

TEST_F(Composition, InvalidatePaintsLaterAndUpdatePaintsNow) {
  FChild->SetColor(clLime);  // changes nothing painted: the child paints red itself
  FBlock->SetVisible(false);
  // Hidden, but the pixels stay until painting happens.
  EXPECT_EQ(Capture(FTop.get())->GetPixel(125, 100), clBlue);
  FChild->Update();
  EXPECT_EQ(Capture(FTop.get())->GetPixel(125, 100), clRed);
  // Moving the child shows the parent where it was.
  FChild->SetLeft(0);
  Application->ProcessMessages();
  auto shot = Capture(FTop.get());
  EXPECT_EQ(shot->GetPixel(140, 100), clWhite);
  EXPECT_EQ(shot->GetPixel(50, 100), clRed);
}

TEST_F(Composition, PaintMessageWithAContextPaintsIntoItAndNotTheWindow) {
  TBitmap work(100, 100, pf24bit);
  work.Canvas()->Brush()->SetColor(clFuchsia);
  work.Canvas()->FillRect(Rect(0, 0, 100, 100));
  FChild->Perform(WM_PAINT, DCParam(work.Canvas()->Handle()), 0);
  // Own face and graphic child both land in the bitmap, unclipped by the window region.
  EXPECT_EQ(work.GetPixel(2, 2), clRed);
  EXPECT_EQ(work.GetPixel(98, 98), clBlue);
}

TEST_F(Composition, WindowRegionIsOwnedAndCopiedOut) {
  std::unique_ptr<TRegion> copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(FChild->Handle(), copy.get()), COMPLEXREGION);
  EXPECT_EQ(*copy, Disc(100));
  std::unique_ptr<TRegion> none = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(FTop->Handle(), none.get()), RGN_ERROR);
  EXPECT_TRUE(none->IsEmpty());
  // Removing the region shows the whole child again.
  SetWindowRgn(FChild->Handle(), nullptr, true);
  Application->ProcessMessages();
  EXPECT_EQ(Capture(FTop.get())->GetPixel(52, 52), clRed);
}

TEST_F(Composition, TopLevelRegionBecomesTheNativeShape) {
  SetWindowRgn(FTop->Handle(), std::make_unique<TRegion>(Disc(200)), true);
  const THeadlessWindow* native = Desktop().Window(Application->WindowManager().NativeId(FTop->Handle()));
  ASSERT_TRUE(native->Shape.has_value());
  EXPECT_EQ(*native->Shape, Disc(200));
}

TEST_F(Composition, CanvasOutsidePaintDrawsWhereTheControlShowsNow) {
  // A windowed control's canvas keeps to its region; a windowless one's to its rectangle.
  FChild->Canvas()->Brush()->SetColor(clLime);
  FChild->Canvas()->FillRect(Rect(0, 0, 100, 100));
  auto shot = Capture(FTop.get());
  EXPECT_EQ(shot->GetPixel(75, 100), clLime);
  EXPECT_EQ(shot->GetPixel(125, 100), clLime);  // drawn over the graphic child's pixels
  EXPECT_EQ(shot->GetPixel(52, 52), clWhite);   // cut away: untouched
  FBlock->Canvas()->Brush()->SetColor(clYellow);
  FBlock->Canvas()->FillRect(Rect(-50, 0, 50, 100));
  shot = Capture(FTop.get());
  EXPECT_EQ(shot->GetPixel(75, 100), clLime);
  EXPECT_EQ(shot->GetPixel(125, 100), clYellow);
  // After a move the canvas draws at the new place, not with the old context.
  FChild->SetLeft(0);
  Application->ProcessMessages();
  FChild->Canvas()->Brush()->SetColor(clAqua);
  FChild->Canvas()->FillRect(Rect(0, 0, 100, 100));
  shot = Capture(FTop.get());
  EXPECT_EQ(shot->GetPixel(50, 100), clAqua);
  EXPECT_EQ(shot->GetPixel(140, 100), clWhite);
}
