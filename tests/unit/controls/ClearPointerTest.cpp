// Painting and the pointer: which face shows in each state, the click, the parent drag and
// the image style's indifference to presses. Pointer input is injected on the desktop.
#include <functional>

#include "ClearFixture.h"
#include "platform/ui/Mouse.h"

namespace {

class ClearPointer : public ClearTest {
 protected:
  void SetUp() override {
    NewForm(200, 150);
    // A red 36 by 26 block in a magenta frame: magenta becomes the transparent colour.
    auto picture = Filled(40, 30, clFuchsia);
    picture->Canvas()->Brush()->SetColor(clRed);
    picture->Canvas()->FillRect(Rect(2, 2, 38, 28));
    FButton = Add(new TButtonProbe(FForm.get()), FForm.get(), Bounds(20, 20, 10, 10));
    FButton->Picture()->SetGraphic(picture.get());
    FButton->OnClick = TNotifyEvent([this](TObject*) { ++FClicks; });
    FButton->OnMouseUp = TMouseEvent([this](TObject*, TMouseButton, TShiftState, int, int) { ++FUps; });
    FButton->OnMouseEnter = TNotifyEvent([this](TObject*) { ++FEnters; });
    FButton->OnMouseLeave = TNotifyEvent([this](TObject*) { ++FLeaves; });
    Application->ProcessMessages();
  }
  TPoint Inside() const { return FButton->ClientToScreen({FButton->Width() / 2, FButton->Height() / 2}); }
  TPoint Outside() const { return FForm->ClientToScreen({150, 120}); }
  void Move(TPoint p) {
    Desktop().InjectPointerMove(p);
    Application->ProcessMessages();
  }
  void Press(TPoint p) {
    Desktop().InjectPointerDown(p, pbLeft);
    Application->ProcessMessages();
  }
  void Release(TPoint p) {
    Desktop().InjectPointerUp(p, pbLeft);
    Application->ProcessMessages();
  }
  // Whether the window shows this face wherever its region lets it show.
  bool Shows(const TBitmap* face) {
    TBitmap shot(FButton->Width(), FButton->Height(), pf24bit);
    HDC dc = GetDC(FButton->Handle());
    BitBlt(shot.Canvas()->Handle(), 0, 0, shot.Width(), shot.Height(), dc, 0, 0, SRCCOPY);
    ReleaseDC(FButton->Handle(), dc);
    bool same = face != nullptr;
    const TRegion shown = WindowRegion(FButton);
    for (const TRect& r : shown.Rects())
      for (int y = r.Top; y < r.Bottom && same; ++y)
        for (int x = r.Left; x < r.Right && same; ++x) same = shot.GetPixel(x, y) == face->GetPixel(x, y);
    return same;
  }
  bool ShapedBy(const TRegion* base) { return WindowRegion(FButton) == *base; }

  TButtonProbe* FButton = nullptr;
  int FClicks = 0, FUps = 0, FEnters = 0, FLeaves = 0;
};

TEST_F(ClearPointer, FacesFollowThePointerThroughEveryState) {
  ASSERT_EQ(FButton->Width(), 48);
  EXPECT_TRUE(Shows(FButton->NormalImage())) << "resting";
  EXPECT_TRUE(ShapedBy(FButton->NormalRgn()));

  Move(Inside());
  EXPECT_EQ(FEnters, 1);
  EXPECT_TRUE(Shows(FButton->HotImage())) << "hot";

  Press(Inside());
  EXPECT_TRUE(Shows(FButton->PressedImage())) << "pressed";
  EXPECT_TRUE(ShapedBy(FButton->PressedRgn()));

  Move(Outside());
  EXPECT_TRUE(Shows(FButton->NormalImage())) << "held outside";
  EXPECT_TRUE(ShapedBy(FButton->NormalRgn()));
  Move(Inside());
  EXPECT_TRUE(Shows(FButton->PressedImage())) << "back on the face";

  // Released away from the control: no click, and with the bevel no OnMouseUp either.
  Move(Outside());
  Release(Outside());
  EXPECT_EQ(FClicks, 0);
  EXPECT_EQ(FUps, 0);
  EXPECT_TRUE(Shows(FButton->NormalImage())) << "released outside";

  // Released over it: one click, and the hot face again.
  Move(Inside());
  Press(Inside());
  Release(Inside());
  EXPECT_EQ(FClicks, 1);
  EXPECT_EQ(FUps, 1);
  EXPECT_TRUE(Shows(FButton->HotImage())) << "released over it";
  EXPECT_TRUE(ShapedBy(FButton->NormalRgn()));

  FButton->SetEnabled(false);
  Application->ProcessMessages();
  EXPECT_TRUE(Shows(FButton->DisabledImage())) << "disabled";
}

TEST_F(ClearPointer, EnterAndLeaveWhileHeldFireTheirEventsAndLeaveTheFaceAlone) {
  Move(Inside());
  Press(Inside());
  ASSERT_TRUE(Shows(FButton->PressedImage()));
  struct Case {
    const char* name;
    std::uint32_t message;
    int enters, leaves;
  } const cases[] = {
      {"leave", CM_MOUSELEAVE, 1, 1},
      {"enter", CM_MOUSEENTER, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FButton->Perform(c.message, 0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(FEnters, c.enters);
    EXPECT_EQ(FLeaves, c.leaves);
    EXPECT_TRUE(Shows(FButton->PressedImage()));
  }
  // The pointer itself leaving while held: held outside, and the event still comes.
  Move(Outside());
  EXPECT_TRUE(Shows(FButton->NormalImage()));
  EXPECT_EQ(FLeaves, 2);
  Release(Outside());
  EXPECT_EQ(FClicks, 0);
}

// An enter notification with the pointer over the control shows the hot face only while no
// press is going on and no window holds the pointer.
TEST_F(ClearPointer, EnteringIsNotHotWhileThePointerIsHeld) {
  struct Case {
    const char* name;
    std::function<void()> hold;
    const TBitmap* shown;
  } const cases[] = {
      {"captured by another window",
       [&] {
         Move(Outside());
         SetCapture(FForm->Handle());
         Move(Inside());
       },
       FButton->NormalImage()},
      {"pressed, the capture lost",
       [&] {
         Move(Inside());
         Press(Inside());
         ReleaseCapture();
       },
       FButton->PressedImage()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.hold();
    const int enters = FEnters;
    FButton->Perform(CM_MOUSEENTER, 0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(FEnters, enters + 1);
    EXPECT_TRUE(Shows(c.shown));
    ReleaseCapture();
    Release(Inside());
    Move(Outside());
  }
  // Nothing held: the hot face.
  Move(Outside());
  Move(Inside());
  FButton->Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_TRUE(Shows(FButton->HotImage()));
}

TEST_F(ClearPointer, WithoutBevelThePressedControlKeepsItsRestingFaceAndRegion) {
  FButton->SetOptions({sioHotTrackImage});
  Application->ProcessMessages();
  Move(Inside());
  Press(Inside());
  EXPECT_TRUE(Shows(FButton->NormalImage()));
  EXPECT_TRUE(ShapedBy(FButton->NormalRgn()));
  Release(Inside());
  EXPECT_EQ(FClicks, 1);
}

TEST_F(ClearPointer, ParentDragMovesTheFormAndNeverPresses) {
  FButton->SetParentDrag(true);
  const TPoint start = Inside();
  const int left = FForm->Left(), top = FForm->Top();
  Move(start);
  Press(start);
  Move({start.X + 30, start.Y + 20});
  EXPECT_EQ(FForm->Left(), left + 30);
  EXPECT_EQ(FForm->Top(), top + 20);
  EXPECT_FALSE(Shows(FButton->PressedImage()));
  EXPECT_TRUE(ShapedBy(FButton->NormalRgn()));
  Release({start.X + 30, start.Y + 20});
  Move({start.X + 40, start.Y + 20});
  EXPECT_EQ(FForm->Left(), left + 30);  // the drag ended with the button
}

TEST_F(ClearPointer, ImageStyleIgnoresPresses) {
  FButton->SetStyle(sbsImage);
  Application->ProcessMessages();
  const int rebuilds = FButton->Rebuilds;
  const TRegion before = WindowRegion(FButton);
  Move(Inside());
  Press(Inside());
  EXPECT_TRUE(Shows(FButton->HotImage()));
  EXPECT_EQ(FButton->Rebuilds, rebuilds);
  EXPECT_TRUE(WindowRegion(FButton) == before);
  Release(Inside());
  EXPECT_EQ(FButton->Rebuilds, rebuilds);
}

}  // namespace
