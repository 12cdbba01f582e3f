// The base of the shaped controls: defaults, the size limit, what moving and resizing
// rebuild, the update counter, repeated reading and writers given their current value.
#include "ClearFixture.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Filer.h"

namespace {

TEST(ClearControlDefaults, NewControlsStartAsDocumented) {
  TClearControl base(nullptr);
  EXPECT_EQ(base.Width(), 260);
  EXPECT_EQ(base.Height(), 48);
  EXPECT_EQ(base.TransparentColor(), 0xFF00FFu);
  EXPECT_EQ(base.CaptionLeft(), -1);
  EXPECT_EQ(base.CaptionTop(), -1);
  EXPECT_EQ(base.HotLightDepth(), 128);
  EXPECT_TRUE(base.AutoSize());
  EXPECT_TRUE(base.HotTrack());
  EXPECT_EQ(base.BorderStyle(), bsSingle);
  EXPECT_TRUE(base.Options().Empty());
  EXPECT_EQ(base.Style(), sbsPushBtn);
  EXPECT_EQ(base.Color(), clBtnFace);
  EXPECT_FALSE(base.ParentColor());
  EXPECT_TRUE(base.ParentFont());
  EXPECT_EQ(base.LightColor(), clBtnHighlight);
  EXPECT_EQ(base.ShadowColor(), clBtnShadow);
  // The button's faces are limited to 320 by 320; the panel's limit of 0 by 0 sets no limit, as
  // the next test shows.
  EXPECT_EQ(base.MaxSize(), (TPoint{320, 320}));
  EXPECT_FALSE(base.FormTrans() || base.ChildGraphicsTrans() || base.ParentDrag() || base.Stretch());

  TClearPanel panel(nullptr);
  EXPECT_EQ(panel.Style(), sbsImage);
  EXPECT_EQ(panel.Options(), TTransImgOptions{sioHotTrackImage});
  EXPECT_EQ(panel.BorderStyle(), bsNone);
  EXPECT_EQ(panel.MaxSize(), (TPoint{0, 0}));
  EXPECT_TRUE(panel.ControlStyle().Contains(csAcceptsControls));
  EXPECT_TRUE(panel.ParentFont());

  TClearButton button(nullptr);
  EXPECT_EQ(button.Style(), sbsPushBtn);
  EXPECT_EQ(button.Options(),
            (TTransImgOptions{sioDisableImage, sioHotTrackImage, sioTransAtDesigning, sioBorderAndShadow}));
  EXPECT_EQ(button.BorderStyle(), bsSingle);
  EXPECT_FALSE(button.ControlStyle().Contains(csAcceptsControls));
  EXPECT_FALSE(button.ParentFont());
  EXPECT_EQ(button.Font()->Size(), 20);
  EXPECT_EQ(button.Font()->Color(), clGreen);
  EXPECT_EQ(button.Font()->Style(), TFontStyles{fsBold});
  EXPECT_EQ(button.UpdateCount(), 0);
}

// 500 by 400 is cut to 320 on each axis for the button; the panel, with no limit, keeps the size
// it was given.
TEST(ClearControlDefaults, SetBoundsKeepsToTheSizeLimit) {
  TClearButton button(nullptr);
  TClearPanel panel(nullptr);
  button.SetBounds(0, 0, 500, 400);
  panel.SetBounds(0, 0, 500, 400);
  EXPECT_EQ(button.Width(), 320);
  EXPECT_EQ(button.Height(), 320);
  EXPECT_EQ(panel.Width(), 500);
  EXPECT_EQ(panel.Height(), 400);
}

class ClearControlWork : public ClearTest {
 protected:
  void SetUp() override {
    NewForm(300, 200);
    FButton = Add(new TButtonProbe(FForm.get()), FForm.get(), Bounds(10, 10, 80, 40));
    FButton->SetCaption("OK");
    FButton->SetAutoSize(false);
    // Sets the 80 by 40 bounds again now that auto size is off, so the tests start from exactly
    // that size.
    FButton->SetBounds(10, 10, 80, 40);
    Application->ProcessMessages();
    Mark();
  }
  // Remembers the faces and the rebuild count, with nothing left to paint.
  void Mark() {
    // Handles queued messages first, so paints and rebuilds left over from earlier steps fall
    // before the baseline and do not show up in RebuildsSince.
    Application->ProcessMessages();
    FFace = FButton->NormalImage();
    FRebuilds = FButton->Rebuilds;
  }
  // Compares the face by identity, so it notices a build only when the build puts a different
  // bitmap in place of the remembered one.
  bool FaceBuilt() const { return FButton->NormalImage() != FFace; }
  int RebuildsSince() const { return FButton->Rebuilds - FRebuilds; }
  // True while the window manager still has work queued, such as a paint asked for by an
  // invalidation.
  bool Invalidated() const { return Application->WindowManager().HasPendingWork(); }

  TButtonProbe* FButton = nullptr;
  const TBitmap* FFace = nullptr;
  int FRebuilds = 0;
};

// A move with the same size, 80 by 40, leaves the faces and region alone; widening to 90 builds
// the faces and region once, at once, and the handled messages add no second rebuild.
TEST_F(ClearControlWork, MovingInvalidatesOnlyAndResizingRebuildsFacesAndRegion) {
  FButton->SetBounds(20, 15, 80, 40);
  EXPECT_FALSE(FaceBuilt());
  EXPECT_EQ(RebuildsSince(), 0);
  EXPECT_TRUE(Invalidated());
  Mark();
  FButton->SetBounds(20, 15, 90, 40);
  EXPECT_TRUE(FaceBuilt());
  EXPECT_EQ(RebuildsSince(), 1);  // at once, before any message is handled
  EXPECT_EQ(FButton->NormalImage()->Width(), 90);
  Application->ProcessMessages();
  EXPECT_EQ(RebuildsSince(), 1);
}

// The counter goes 0 to 2 and back: the first EndUpdate brings it to 1 and builds nothing, and
// only the second, reaching 0, builds once.
TEST_F(ClearControlWork, OnlyTheLastEndUpdateBuilds) {
  FButton->BeginUpdate();
  FButton->BeginUpdate();
  FButton->SetCaptionLeft(3);
  FButton->EndUpdate();
  EXPECT_FALSE(FaceBuilt());
  FButton->EndUpdate();
  EXPECT_TRUE(FaceBuilt());
  EXPECT_EQ(RebuildsSince(), 1);
  // Without a matching BeginUpdate the counter stays at 0 and the faces are built.
  Mark();
  // An unmatched EndUpdate keeps the counter at 0 rather than taking it below, and builds the
  // faces as any last EndUpdate would.
  FButton->EndUpdate();
  EXPECT_EQ(FButton->UpdateCount(), 0);
  EXPECT_TRUE(FaceBuilt());
}

TEST_F(ClearControlWork, WritersGivenTheCurrentValueDoNothing) {
  TClearButton* b = FButton;
  std::vector<std::pair<const char*, std::function<void()>>> writers = {
      {"TransparentColor", [b] { b->SetTransColor(b->TransparentColor()); }},
      {"BorderStyle", [b] { b->SetBorderStyle(b->BorderStyle()); }},
      {"CaptionLeft", [b] { b->SetCaptionLeft(b->CaptionLeft()); }},
      {"CaptionTop", [b] { b->SetCaptionTop(b->CaptionTop()); }},
      {"AutoSize", [b] { b->SetAutoSize(b->AutoSize()); }},
      {"Style", [b] { b->SetStyle(b->Style()); }},
      {"HotTrack", [b] { b->SetHotTrack(b->HotTrack()); }},
      {"LightColor", [b] { b->SetLightColor(b->LightColor()); }},
      {"ShadowColor", [b] { b->SetShadowColor(b->ShadowColor()); }},
      {"Stretch", [b] { b->SetStretch(b->Stretch()); }},
      {"Options", [b] { b->SetOptions(b->Options()); }},
      {"FormTrans", [b] { b->SetFormTrans(b->FormTrans()); }},
      {"ChildGraphicsTrans", [b] { b->SetChildGraphicsTrans(b->ChildGraphicsTrans()); }},
      {"HotLightDepth", [b] { b->SetHotLightDepth(b->HotLightDepth()); }},
  };
  for (const auto& [name, write] : writers) {
    // The baseline is taken again for each writer, so one writer's work is never counted against
    // the next.
    Mark();
    write();
    EXPECT_FALSE(FaceBuilt()) << name;
    EXPECT_FALSE(Invalidated()) << name;
    Application->ProcessMessages();
    EXPECT_EQ(RebuildsSince(), 0) << name;
  }
  // A changed value does the work.
  Mark();
  // 64 differs from the current 128, so this write must build the faces.
  b->SetHotLightDepth(64);
  EXPECT_TRUE(FaceBuilt());
}

// Gives each control read the caption its form data holds (none: nothing is set).
class TCaptionReader : public TReader {
 public:
  // A null caption stands for form data that holds none, and then the reader sets nothing.
  const char* Caption = nullptr;
  void ReadData(TComponent* Instance) override {
    if (Caption != nullptr) static_cast<TControl*>(Instance)->SetCaption(Caption);
  }
};

TEST(ClearControlReading, OnlyTheFirstReadClearsTheCaption) {
  TClearButton button(nullptr);
  button.SetCaption("made");
  TCaptionReader reader;
  // The first read clears the caption set before it, "made", even though this reader sets nothing.
  button.ReadState(reader);
  EXPECT_EQ(button.Caption(), "");  // the constructor's caption is not kept
  reader.Caption = "ancestor";
  button.ReadState(reader);
  reader.Caption = nullptr;
  // With no caption in the data, this third read keeps "ancestor": the clearing is done on the
  // first read alone.
  button.ReadState(reader);  // the descendant's data says nothing of the caption
  EXPECT_EQ(button.Caption(), "ancestor");
}

}  // namespace
