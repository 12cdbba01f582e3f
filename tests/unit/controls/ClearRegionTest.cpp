// The window region of the shaped controls: the main window's suit-shaped panel, the empty
// panel, coalescing, the per-child rules and FormTrans.
#include <functional>
#include <vector>

#include "ClearFixture.h"
#include "platform/graphics/formats/Picture.h"
#include "platform/ui/Image.h"
#include "platform/ui/MessageQueue.h"

namespace {

const TRegion Replacement = RegionOf({Rect(-3000, -3000, -2999, -2999)});

// The main window: a TClearPanel over the whole client area with the suit mask stretched in
// the lower image and the picture to come in the upper one.
class MainWindowPanel : public ClearTest {
 protected:
  void SetUp() override {
    NewForm(600, 600);
    FForm->Hide();
    FPanel = Add(new TPanelProbe(FForm.get()), FForm.get(), Bounds(0, 0, 600, 600));
    FPanel->SetAutoSize(false);
    FPanel->SetAlign(alClient);
    FPanel->SetCaptionLeft(0);
    FPanel->SetCaptionTop(0);
    FPanel->SetChildGraphicsTrans(true);
    FPanel->SetHotTrack(false);
    FPanel->SetHotLightDepth(0);
    FMask = Add(new TImage(FForm.get()), FPanel, Bounds(0, 0, 600, 600));
    FMask->SetAlign(alClient);
    FMask->SetStretch(true);
    FMask->Picture()->LoadFromFile(PIPSNIP_SOURCE_DIR "/editions/heart/mask.bmp");
    FPicture = Add(new TImage(FForm.get()), FPanel, Bounds(0, 0, 600, 600));
    FPicture->SetAlign(alClient);
    FForm->Show();
    Application->ProcessMessages();
  }
  // The pixels at which the mask, painted at this size, is not pure magenta.
  TRegion SuitAt(int width, int height) {
    auto painted = Filled(width, height, clWhite);
    painted->Canvas()->StretchDraw(Rect(0, 0, width, height), FMask->Picture()->Graphic());
    return PixelsOtherThan(*painted, clFuchsia);
  }

  TPanelProbe* FPanel = nullptr;
  TImage* FMask = nullptr;
  TImage* FPicture = nullptr;
};

TEST_F(MainWindowPanel, RegionFollowsTheMaskAtEverySizeAndIgnoresDrawingOnTheImages) {
  const TRegion suit600 = SuitAt(600, 600);
  ASSERT_FALSE(suit600.IsEmpty() || suit600 == RegionOf({Rect(0, 0, 600, 600)}));
  EXPECT_TRUE(WindowRegion(FPanel) == suit600);

  // The client becomes a square of a smaller side, one dimension after the other; each
  // change rebuilds at once.
  for (int side : {300, 599}) {
    const int before = FPanel->Rebuilds;
    const int height = FForm->ClientHeight();
    FForm->SetClientWidth(side);
    EXPECT_EQ(FPanel->Rebuilds, before + 1) << side;
    EXPECT_TRUE(WindowRegion(FPanel) == SuitAt(side, height)) << side;
    FForm->SetClientHeight(side);
    EXPECT_EQ(FPanel->Rebuilds, before + 2) << side;
    EXPECT_TRUE(WindowRegion(FPanel) == SuitAt(side, side)) << side;
    Application->ProcessMessages();
    EXPECT_EQ(FPanel->Rebuilds, before + 2) << side;
  }

  // The picture drawn on the upper image, and moving the window, change no region.
  const int before = FPanel->Rebuilds;
  FPicture->Canvas()->Brush()->SetColor(clBlue);
  FPicture->Canvas()->FillRect(Rect(0, 0, 599, 599));
  FForm->SetLeft(300);
  Application->ProcessMessages();
  EXPECT_EQ(FPanel->Rebuilds, before);
  EXPECT_TRUE(WindowRegion(FPanel) == SuitAt(599, 599));
  // The next trigger would take the picture in: the whole rectangle is painted now.
  FPanel->UpdateRgn();
  Application->ProcessMessages();
  EXPECT_TRUE(WindowRegion(FPanel) == RegionOf({Rect(0, 0, 599, 599)}));
}

TEST_F(MainWindowPanel, AHiddenWindowsRegionIsMadeOnceWhenShownBeforeAnythingPaints) {
  FForm->Hide();
  Application->ProcessMessages();
  const int before = FPanel->Rebuilds;
  FForm->SetClientWidth(400);
  FForm->SetClientHeight(400);
  Application->ProcessMessages();
  EXPECT_EQ(FPanel->Rebuilds, before);
  FForm->Show();
  EXPECT_EQ(FPanel->Rebuilds, before + 1);
  EXPECT_TRUE(WindowRegion(FPanel) == SuitAt(400, 400));
  Application->ProcessMessages();
  EXPECT_EQ(FPanel->Rebuilds, before + 1);
}

TEST_F(MainWindowPanel, SizeChangesWithTheLayoutHeldRebuildOnceToTheSameShapeAndPixels) {
  auto capture = [&] {
    FForm->Update();
    auto shot = Filled(FForm->ClientWidth(), FForm->ClientHeight(), clBlack);
    shot->Canvas()->CopyRect(Rect(0, 0, shot->Width(), shot->Height()), FForm->Canvas(),
                             Rect(0, 0, shot->Width(), shot->Height()));
    return shot;
  };
  // One dimension after the other, as laid out at each: two rebuilds.
  int before = FPanel->Rebuilds;
  FForm->SetClientHeight(300);
  FForm->SetClientWidth(300);
  EXPECT_EQ(FPanel->Rebuilds, before + 2);
  const TRegion each = WindowRegion(FPanel);
  const auto eachShot = capture();

  FForm->SetClientWidth(600);
  FForm->SetClientHeight(600);
  Application->ProcessMessages();
  before = FPanel->Rebuilds;
  FForm->DisableAlign();
  FForm->SetClientHeight(300);
  FForm->SetClientWidth(300);
  EXPECT_EQ(FPanel->Rebuilds, before);
  FForm->EnableAlign();
  EXPECT_EQ(FPanel->Rebuilds, before + 1);
  EXPECT_TRUE(WindowRegion(FPanel) == each);
  EXPECT_TRUE(WindowRegion(FPanel) == SuitAt(300, 300));
  const auto heldShot = capture();
  int differing = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) differing += heldShot->GetPixel(x, y) != eachShot->GetPixel(x, y) ? 1 : 0;
  EXPECT_EQ(differing, 0);
  Application->ProcessMessages();
  EXPECT_EQ(FPanel->Rebuilds, before + 1);
}

class PanelRegion : public ClearTest {
 protected:
  void SetUp() override {
    NewForm(200, 200);
    FPanel = Add(new TPanelProbe(FForm.get()), FForm.get(), Bounds(0, 0, 100, 100));
    FPanel->SetAutoSize(false);
    FPanel->SetChildGraphicsTrans(true);
    Application->ProcessMessages();
  }
  // Asks for a deferred rebuild and lets it run.
  void Rebuild() {
    PostMessage(FPanel->Handle(), CM_UPDATERGN, 0, 0);
    Application->ProcessMessages();
  }
  TPanelProbe* FPanel = nullptr;
};

TEST_F(PanelRegion, NothingPaintedGivesTheOnePixelFarAway) {
  EXPECT_TRUE(WindowRegion(FPanel) == Replacement);
  // A graphic child that paints only the transparent colour adds nothing.
  Add(new TSolidBlock(FForm.get(), clFuchsia), FPanel, Bounds(10, 10, 20, 20));
  Rebuild();
  EXPECT_TRUE(WindowRegion(FPanel) == Replacement);
}

// The scan goes a band of rows at a time: children beside each other (sharing rows), one
// below the other, and one across several bands each give their painted pixels exactly.
TEST_F(PanelRegion, ScannedChildrenGiveTheirPixelsWhereverTheyLie) {
  const struct {
    const char* name;
    std::vector<TRect> blocks;
  } layouts[] = {
      {"beside each other", {Bounds(10, 10, 20, 20), Bounds(40, 15, 20, 20)}},
      {"overlapping", {Bounds(10, 10, 20, 20), Bounds(20, 20, 20, 20)}},
      {"one below the other, bands apart", {Bounds(10, 10, 20, 20), Bounds(5, 50, 30, 10)}},
      {"across bands", {Bounds(60, 3, 7, 90)}},
  };
  for (const auto& layout : layouts) {
    std::vector<TControl*> added;
    TRegion expected;
    for (const TRect& r : layout.blocks) {
      added.push_back(Add(new TSolidBlock(FForm.get(), clRed), FPanel, r));
      expected.Union(r);
    }
    Rebuild();
    EXPECT_TRUE(WindowRegion(FPanel) == expected) << layout.name;
    for (TControl* c : added) delete c;
  }
}

TEST_F(PanelRegion, QueuedRequestsGiveOneRebuild) {
  auto* block = Add(new TSolidBlock(FForm.get(), clRed), FPanel, Bounds(10, 10, 20, 20));
  Application->ProcessMessages();
  const int before = FPanel->Rebuilds;
  block->Invalidate();
  PostMessage(FPanel->Handle(), CM_UPDATERGN, 0, 0);
  PostMessage(FPanel->Handle(), CM_UPDATERGN, 0, 0);
  ASSERT_TRUE(Application->ProcessMessage());  // the first finds the second waiting
  EXPECT_EQ(FPanel->Rebuilds, before);
  Application->ProcessMessages();
  EXPECT_EQ(FPanel->Rebuilds, before + 1);
}

TEST_F(PanelRegion, ARequestWithNothingChangedSinceTheLastRebuildIsLetGo) {
  // Graphic children count with their rectangles: what they paint does not matter.
  FPanel->SetChildGraphicsTrans(false);
  Add(new TSolidBlock(FForm.get(), clRed), FPanel, Bounds(10, 10, 20, 20));
  auto* other = Add(new TSolidBlock(FForm.get(), clRed), FPanel, Bounds(50, 50, 10, 10));
  auto* windowed = Add(new TSolidControl(FForm.get(), clLime), FPanel, Bounds(70, 70, 10, 10));
  windowed->Hide();
  Application->ProcessMessages();
  const TRegion built = RegionOf({Rect(10, 10, 30, 30), Rect(50, 50, 60, 60)});
  ASSERT_TRUE(WindowRegion(FPanel) == built);
  int before = FPanel->Rebuilds;
  Rebuild();
  EXPECT_EQ(FPanel->Rebuilds, before);
  EXPECT_TRUE(WindowRegion(FPanel) == built);

  // Whatever the region is made of changes: the next request rebuilds.
  const struct {
    const char* name;
    std::function<void()> change;
    TRegion after;
  } changes[] = {
      {"a child moves", [&] { other->SetLeft(40); }, RegionOf({Rect(10, 10, 30, 30), Rect(40, 50, 50, 60)})},
      {"a child hides", [&] { other->Hide(); }, RegionOf({Rect(10, 10, 30, 30)})},
      {"the region is replaced from outside", [&] { SetWindowRgn(FPanel->Handle(), nullptr, true); },
       RegionOf({Rect(10, 10, 30, 30)})},
      {"a windowed child shows", [&] { windowed->Show(); }, RegionOf({Rect(10, 10, 30, 30), Rect(70, 70, 80, 80)})},
  };
  for (const auto& c : changes) {
    before = FPanel->Rebuilds;
    c.change();
    Rebuild();
    EXPECT_EQ(FPanel->Rebuilds, before + 1) << c.name;
    EXPECT_TRUE(WindowRegion(FPanel) == c.after) << c.name;
  }
  // With a windowed child showing, whose own region may change at any time, every request
  // rebuilds.
  before = FPanel->Rebuilds;
  Rebuild();
  EXPECT_EQ(FPanel->Rebuilds, before + 1);
}

// A block that paints the colour it is given, without asking to be painted again: what it
// shows changes with no Invalidate.
class TPaintsFromOutside : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  TColor Fill = clFuchsia;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect(ClientRect());
  }
};

TEST_F(PanelRegion, AChildsPixelsAreReadAtEveryRequestEvenWithoutAnInvalidate) {
  auto* block = Add(new TPaintsFromOutside(FForm.get()), FPanel, Bounds(10, 10, 20, 20));
  Application->ProcessMessages();
  ASSERT_TRUE(WindowRegion(FPanel) == Replacement);
  block->Fill = clRed;
  Rebuild();
  EXPECT_TRUE(WindowRegion(FPanel) == RegionOf({Rect(10, 10, 30, 30)}));
  block->Fill = clFuchsia;
  Rebuild();
  EXPECT_TRUE(WindowRegion(FPanel) == Replacement);
}

// A red block that counts its paints.
class TCountingBlock : public TSolidBlock {
 public:
  TCountingBlock(TComponent* owner) : TSolidBlock(owner, clRed) {}
  int Paints = 0;

 protected:
  void Paint() override {
    ++Paints;
    TSolidBlock::Paint();
  }
};

TEST_F(PanelRegion, APaintPaintsEachChildOnceAndAFaceBuildOutOfViewPaintsWhenInView) {
  auto* block = Add(new TCountingBlock(FForm.get()), FPanel, Bounds(10, 10, 20, 20));
  Application->ProcessMessages();
  auto shot = [&] {
    auto b = Filled(100, 100, clBlack);
    b->Canvas()->CopyRect(Rect(0, 0, 100, 100), FForm->Canvas(), Rect(0, 0, 100, 100));
    return b;
  };
  const TRegion red = RegionOf({Rect(10, 10, 30, 30)});
  EXPECT_TRUE(PixelsOtherThan(*shot(), clWhite) == red);

  block->Paints = 0;
  FPanel->Invalidate();
  Application->ProcessMessages();
  EXPECT_EQ(block->Paints, 1);
  EXPECT_TRUE(PixelsOtherThan(*shot(), clWhite) == red);

  // Resized while wholly off the screen: the shape at once, the pixels once in view.
  FForm->SetLeft(-400);
  Application->ProcessMessages();
  block->Paints = 0;
  const int before = FPanel->Rebuilds;
  FPanel->SetBounds(0, 0, 90, 90);
  EXPECT_EQ(FPanel->Rebuilds, before + 1);
  EXPECT_TRUE(WindowRegion(FPanel) == red);
  Application->ProcessMessages();
  EXPECT_EQ(block->Paints, 1);  // the region's work bitmap only
  FForm->SetLeft(100);
  Application->ProcessMessages();
  EXPECT_EQ(block->Paints, 2);
  EXPECT_TRUE(PixelsOtherThan(*shot(), clWhite) == red);
}

TEST_F(PanelRegion, UnderAnImagePaintingAllOfThePanelNothingElseIsPainted) {
  auto* below = Add(new TCountingBlock(FForm.get()), FPanel, Bounds(10, 10, 20, 20));
  auto* image = Add(new TImage(FForm.get()), FPanel, Bounds(0, 0, 100, 100));
  image->Canvas()->Brush()->SetColor(clBlue);
  image->Canvas()->FillRect(Rect(0, 0, 100, 100));
  struct Case {
    const char* name;
    std::function<void()> change;
    bool belowPainted;
  };
  const Case cases[] = {
      {"opaque over all of it", [] {}, false},
      {"one row short", [&] { image->SetBounds(0, 0, 100, 99); }, true},
      {"transparent", [&] {
         image->SetBounds(0, 0, 100, 100);
         image->SetTransparent(true);
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    Application->ProcessMessages();
    below->Paints = 0;
    FPanel->Invalidate();
    Application->ProcessMessages();
    EXPECT_EQ(below->Paints > 0, c.belowPainted);
  }
  // What shows is the image's alone.
  image->SetTransparent(false);
  FForm->Update();
  auto shot = Filled(100, 100, clBlack);
  shot->Canvas()->CopyRect(Rect(0, 0, 100, 100), FForm->Canvas(), Rect(0, 0, 100, 100));
  EXPECT_TRUE(PixelsOtherThan(*shot, clBlue).IsEmpty());
}

TEST_F(PanelRegion, EachKindOfChildAddsWhatItShows) {
  // Graphic children: one pixel, one cut by the panel's top-left corner, one reaching the
  // right edge, one hidden.
  Add(new TSolidBlock(FForm.get(), clRed), FPanel, Bounds(5, 70, 1, 1));
  Add(new TSolidBlock(FForm.get(), clRed), FPanel, Bounds(-10, -10, 30, 30));
  Add(new TSolidBlock(FForm.get(), clRed), FPanel, Bounds(90, 40, 20, 10));
  Add(new TSolidBlock(FForm.get(), clRed), FPanel, Bounds(40, 40, 10, 10))->Hide();
  // Windowed children: one with a region of its own, one without.
  auto* shaped = Add(new TSolidControl(FForm.get(), clLime), FPanel, Bounds(50, 60, 20, 20));
  ASSERT_TRUE(SetWindowRgn(shaped->Handle(), std::make_unique<TRegion>(Disc(20)), true));
  Add(new TSolidControl(FForm.get(), clLime), FPanel, Bounds(20, 80, 10, 10));
  Rebuild();
  TRegion disc = Disc(20);
  disc.Offset(50, 60);
  TRegion expected = RegionOf({Rect(5, 70, 6, 71), Rect(0, 0, 20, 20), Rect(90, 40, 100, 50), Rect(20, 80, 30, 90)});
  expected.Union(disc);
  EXPECT_TRUE(WindowRegion(FPanel) == expected);

  // Without ChildGraphicsTrans, graphic children count with their whole rectangle.
  Add(new TSolidBlock(FForm.get(), clFuchsia), FPanel, Bounds(30, 5, 10, 10));
  FPanel->SetChildGraphicsTrans(false);
  Application->ProcessMessages();
  expected.Union(RegionOf({Rect(-10, -10, 20, 20), Rect(90, 40, 110, 50), Rect(30, 5, 40, 15)}));
  EXPECT_TRUE(WindowRegion(FPanel) == expected);
}

// A rebuild paints and scans the children in bands of rows; the region must be the one that
// painting them whole gives, whatever the layout and however the band edges cut it.
TEST_F(PanelRegion, PaintedRegionIsTheWholePaintsForEveryLayout) {
  auto mask = std::make_unique<TPicture>();
  mask->LoadFromFile(PIPSNIP_SOURCE_DIR "/editions/heart/mask.bmp");
  // A diagonal line: each row paints somewhere else.
  auto diagonal = Filled(70, 70, clFuchsia);
  for (int i = 0; i < 70; ++i) diagonal->Canvas()->SetPixel(i, i, clNavy);
  // Drawn transparent, and smaller than the child that shows it: a band leaves pixels of the
  // child's rectangle unpainted, which must read as unpainted, not as the band before.
  diagonal->SetTransparentColor(clFuchsia);
  diagonal->SetTransparent(true);
  struct Child {
    TRect Bounds;
    bool Stretch;
    TGraphic* Graphic;
  };
  struct Layout {
    const char* Name;
    int Width, Height;
    std::vector<Child> Children;
  };
  const std::vector<Layout> layouts = {
      {"stretched 4-bit mask", 120, 150, {{Bounds(0, 0, 120, 150), true, mask->Graphic()}}},
      {"mask shrunk, across band edges", 100, 100, {{Bounds(7, 20, 61, 47), true, mask->Graphic()}}},
      {"partly outside", 100, 90, {{Bounds(-20, 10, 90, 100), false, diagonal.get()}}},
      {"overlapping children", 90, 97,
       {{Bounds(0, 25, 90, 15), true, mask->Graphic()}, {Bounds(10, 0, 70, 70), false, diagonal.get()}}},
      {"one row", 100, 1, {{Bounds(0, 0, 100, 1), true, mask->Graphic()}}},
      {"odd height", 41, 67, {{Bounds(3, 3, 38, 63), true, mask->Graphic()}}},
  };
  for (const Layout& layout : layouts) {
    FPanel->SetBounds(0, 0, layout.Width, layout.Height);
    std::vector<std::unique_ptr<TImage>> images;
    auto whole = Filled(layout.Width, layout.Height, FPanel->TransparentColor());
    for (const Child& c : layout.Children) {
      images.push_back(std::make_unique<TImage>(nullptr));
      images.back()->SetStretch(c.Stretch);
      images.back()->SetTransparent(c.Graphic->Transparent());
      images.back()->Picture()->Assign(c.Graphic);
      Add(images.back().get(), FPanel, c.Bounds);
      if (c.Stretch) {
        whole->Canvas()->StretchDraw(c.Bounds, c.Graphic);
      } else {
        whole->Canvas()->Draw(c.Bounds.Left, c.Bounds.Top, c.Graphic);
      }
    }
    Rebuild();
    const TRegion expected = PixelsOtherThan(*whole, ColorToRGB(FPanel->TransparentColor()));
    ASSERT_FALSE(expected.IsEmpty()) << layout.Name;
    EXPECT_TRUE(WindowRegion(FPanel) == expected) << layout.Name;
    for (auto& image : images) image->SetParent(nullptr);
    Application->ProcessMessages();
  }
}

// Runs the rebuild that a child's insertion or removal asks for at once, as it runs when the
// change comes in the middle of other region work.
class TAtOncePanel : public TPanelProbe {
 public:
  using TPanelProbe::TPanelProbe;

 protected:
  void Dispatch(TMessage& m) override {
    if (m.Msg != CM_CONTROLCHANGE) return TPanelProbe::Dispatch(m);
    FRgnUpdateNow = true;
    TPanelProbe::Dispatch(m);
    FRgnUpdateNow = false;
  }
};

TEST_F(PanelRegion, ARemovedChildLeavesTheRegion) {
  auto* atOnce = Add(new TAtOncePanel(FForm.get()), FForm.get(), Bounds(0, 100, 100, 100));
  atOnce->SetAutoSize(false);
  atOnce->SetChildGraphicsTrans(true);
  Application->ProcessMessages();
  struct Case {
    const char* name;
    TPanelProbe* panel;
    bool windowed, freed;
  };
  const Case cases[] = {
      {"graphic child taken away", FPanel, false, false},
      {"windowed child taken away", FPanel, true, false},
      {"graphic child freed", FPanel, false, true},
      {"windowed child freed", FPanel, true, true},
      // The child is still listed while the rebuild runs: it is left out all the same.
      {"graphic child taken away, rebuilt at once", atOnce, false, false},
      {"windowed child freed, rebuilt at once", atOnce, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPanelProbe& panel = *c.panel;
    Add(new TSolidBlock(FForm.get(), clRed), &panel, Bounds(10, 10, 20, 20));
    TControl* child = c.windowed ? static_cast<TControl*>(new TSolidControl(FForm.get(), clLime))
                                 : new TSolidBlock(FForm.get(), clBlue);
    Add(child, &panel, Bounds(50, 50, 10, 10));
    Application->ProcessMessages();
    const TRegion kept = RegionOf({Rect(10, 10, 30, 30)});
    ASSERT_TRUE(WindowRegion(&panel) == RegionOf({Rect(10, 10, 30, 30), Rect(50, 50, 60, 60)}));
    const int rebuilds = panel.Rebuilds;
    if (c.freed)
      delete child;
    else
      child->SetParent(nullptr);
    const bool atOnce = &panel != FPanel;
    EXPECT_EQ(panel.Rebuilds, rebuilds + (atOnce ? 1 : 0));
    EXPECT_EQ(WindowRegion(&panel) == kept, atOnce);
    Application->ProcessMessages();
    EXPECT_TRUE(WindowRegion(&panel) == kept);
    EXPECT_EQ(panel.Rebuilds, rebuilds + 1);
    if (!c.freed) delete child;
    while (panel.ControlCount() > 0) delete panel.Controls(0);
    Application->ProcessMessages();
  }
}

TEST_F(PanelRegion, ShapedChildTellsItsShapedParent) {
  auto* button = Add(new TClearButton(FForm.get()), FPanel, Bounds(10, 10, 40, 30));
  button->SetCaption("Go");
  Application->ProcessMessages();
  TRegion own = WindowRegion(button);
  ASSERT_FALSE(own.IsEmpty());
  own.Offset(button->Left(), button->Top());
  EXPECT_TRUE(WindowRegion(FPanel) == own);
}

TEST_F(PanelRegion, AShapedChildShownAgainAfterItsParentWasRebuiltIsInTheParentsRegion) {
  auto* button = Add(new TClearButton(FForm.get()), FPanel, Bounds(10, 10, 40, 30));
  button->SetCaption("Go");
  Application->ProcessMessages();
  TRegion own = WindowRegion(button);
  own.Offset(button->Left(), button->Top());
  ASSERT_TRUE(WindowRegion(FPanel) == own);
  button->Hide();
  Rebuild();
  ASSERT_TRUE(WindowRegion(FPanel) == Replacement);
  // Nothing of the button's own region has changed, but the panel must take it in again.
  button->Show();
  Application->ProcessMessages();
  EXPECT_TRUE(WindowRegion(FPanel) == own);
}

TEST_F(PanelRegion, FormTransShapesTheFormBelowItsCaptionBar) {
  auto* block = Add(new TSolidBlock(FForm.get(), clRed), FPanel, Bounds(10, 20, 30, 5));
  (void)block;
  FPanel->SetLeft(20);
  FPanel->SetTop(30);
  FPanel->SetFormTrans(true);
  Application->ProcessMessages();
  TRegion expected = WindowRegion(FPanel);
  ASSERT_TRUE(expected == RegionOf({Rect(10, 20, 40, 25)}));
  const int frame = TCustomForm::BorderWidthOf(bsToolWindow);
  expected.Offset(frame + 20, frame + TCustomForm::CaptionHeightOf(bsToolWindow) + 30);
  EXPECT_TRUE(WindowRegion(FForm.get()) == expected);
  // Nested one level deeper, the form's region still lands where the panel shows.
  auto* outer = Add(new TClearPanel(FForm.get()), FForm.get(), Bounds(0, 0, 150, 150));
  outer->SetAutoSize(false);
  outer->SetLeft(7);
  FPanel->SetParent(outer);
  FPanel->UpdateRgn();
  Application->ProcessMessages();
  expected.Offset(7, 0);
  EXPECT_TRUE(WindowRegion(FForm.get()) == expected);
  // Switched off, the form loses its region; the panel keeps its own.
  FPanel->SetFormTrans(false);
  EXPECT_TRUE(WindowRegion(FForm.get()).IsEmpty());
  EXPECT_FALSE(WindowRegion(FPanel).IsEmpty());
}

}  // namespace
