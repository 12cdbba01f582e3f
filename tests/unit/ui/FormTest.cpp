/*
 * Tests cover TForm's frame geometry for tool windows, synchronous realignment of client-aligned
 * children, and painting into the canvas and the backing store. They also cover the close button
 * with OnCloseQuery, routing of clicks between client and frame, and deferred freeing after
 * caFree. ToolWindow builds the shared test form. Screen turns a point measured from the outer
 * frame's corner into screen coordinates, while ClientToScreen measures from the client origin.
 */
#include <memory>

#include "UiFixture.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"

namespace {

// Counts size notifications.
template <class Base>
class TSizeCounting : public Base {
 public:
  using Base::Base;
  // Tests reset this after Show, so only later size changes are counted.
  int Resizes = 0;

 protected:
  // Counts first, then forwards, so the base class's own resize handling still runs.
  void Resize() override {
    ++Resizes;
    Base::Resize();
  }
};

class FormTest : public UiTest {
 protected:
  // A white tool window with a 600x600 client area at (100, 50), not yet shown.
  std::unique_ptr<TForm> ToolWindow() {
    // The owner is null, so only the returned unique_ptr frees the form.
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsToolWindow);
    form->SetColor(clWhite);
    form->SetLeft(100);
    form->SetTop(50);
    form->SetClientWidth(600);
    form->SetClientHeight(600);
    return form;
  }
  // Adds the outer frame's Left and Top. With the form at (100, 50), {100, 8} maps to (200, 58),
  // which is in the caption bar.
  TPoint Screen(TForm& form, TPoint windowPoint) {
    return {form.Left() + windowPoint.X, form.Top() + windowPoint.Y};
  }
};

TEST_F(FormTest, ToolWindowFrameIsThreePixelsAroundWithACaptionBar) {
  auto form = ToolWindow();
  // 606 is 3 + 600 + 3. 623 is a 20-pixel top (70 - 50, border plus caption bar), then the 600
  // client rows, then a 3-pixel bottom border. This puts the client origin at (103, 70).
  EXPECT_EQ(form->Width(), 606);
  EXPECT_EQ(form->Height(), 623);
  EXPECT_EQ(form->ClientWidth(), 600);
  EXPECT_EQ(form->ClientHeight(), 600);
  EXPECT_EQ(form->ClientOrigin(), (TPoint{103, 70}));

  // Another border keeps the client area; the frame changes around it.
  form->SetBorderStyle(bsNone);
  // Without a frame the outer size equals the client size, and the client origin equals Left and
  // Top.
  EXPECT_EQ(form->Width(), 600);
  EXPECT_EQ(form->ClientHeight(), 600);
  EXPECT_EQ(form->ClientOrigin(), (TPoint{100, 50}));

  // Left and Top move the outer frame at once.
  form->SetBorderStyle(bsToolWindow);
  form->Show();
  form->SetLeft(-640);
  form->SetTop(84);
  // The form handle is mapped to the backend's window id to read the bounds the desktop actually
  // holds. A negative Left is kept as it is.
  const THeadlessWindow* native = Desktop().Window(Application->WindowManager().NativeId(form->Handle()));
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->Bounds, Bounds(-640, 84, 606, 623));
  // -640 + 3 and 84 + 20, the same frame offsets as before.
  EXPECT_EQ(form->ClientOrigin(), (TPoint{-637, 104}));
}

TEST_F(FormTest, ClientSizeChangeRealignsClientChildrenBeforeReturning) {
  auto form = ToolWindow();
  // Owned by the form, so it is freed with it. The parent, which decides layout, is set
  // separately.
  auto* panel = new TSizeCounting<TPanel>(form.get());
  panel->SetBounds(0, 0, 600, 600);
  panel->SetAlign(alClient);
  panel->SetParent(form.get());
  auto* image = new TSizeCounting<TImage>(form.get());
  image->SetBounds(0, 0, 600, 600);
  image->SetAlign(alClient);
  image->SetParent(panel);
  form->Show();
  // Reset after Show, so creating and showing the form do not count.
  panel->Resizes = image->Resizes = 0;

  // 480 client rows plus the 23 frame rows give 503.
  form->SetClientHeight(480);
  EXPECT_EQ(form->Height(), 503);
  EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 600, 480));
  EXPECT_EQ(image->BoundsRect(), Rect(0, 0, 600, 480));
  // Exactly one Resize each, already counted on return. Realignment is done synchronously, inside
  // SetClientHeight, and only once.
  EXPECT_EQ(panel->Resizes, 1);
  EXPECT_EQ(image->Resizes, 1);
  form->SetClientWidth(480);
  EXPECT_EQ(image->BoundsRect(), Rect(0, 0, 480, 480));
  EXPECT_EQ(panel->Resizes, 2);
}

TEST_F(FormTest, CanvasReadsWhatTheClientAreaShowsAndTheFrameIsDrawn) {
  auto form = ToolWindow();
  auto* panel = new TPanel(form.get());
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clRed);
  panel->SetBounds(10, 10, 20, 20);
  panel->SetParent(form.get());
  form->SetCaption("ハート");
  form->Show();
  // Lets pending painting run before the canvas is read.
  Application->ProcessMessages();

  // Canvas coordinates are client-relative, so (15, 15) falls inside the red panel at (10, 10) to
  // (30, 30).
  EXPECT_EQ(form->Canvas()->Pixel(15, 15), clRed);
  EXPECT_EQ(form->Canvas()->Pixel(5, 5), clWhite);
  EXPECT_EQ(form->Canvas()->Pixel(599, 599), clWhite);

  // A capture through CopyRect reads the same pixels.
  TBitmap shot(40, 40);
  shot.Canvas()->CopyRect(Rect(0, 0, 40, 40), form->Canvas(), Rect(0, 0, 40, 40));
  EXPECT_EQ(shot.GetPixel(15, 15), clRed);
  EXPECT_EQ(shot.GetPixel(35, 35), clWhite);

  // The frame lies around the client area in the backing store.
  const TBitmap* store = Application->WindowManager().BackingStore(form->Handle());
  ASSERT_NE(store, nullptr);
  // The backing store includes the frame, so client point (15, 15) sits at (3 + 15, 20 + 15).
  EXPECT_EQ(store->GetPixel(3 + 15, 20 + 15), clRed);
  // (300, 5) lies in the caption bar, (1, 300) in the left border's highlight, and (605, 300) on
  // the rightmost column's dark shadow.
  EXPECT_EQ(store->GetPixel(300, 5), ColorToRGB(clActiveCaption));
  EXPECT_EQ(store->GetPixel(1, 300), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(store->GetPixel(605, 300), ColorToRGB(cl3DDkShadow));
  const TRect close = form->CloseButtonRect();
  // 606 wide, less the 3-pixel border and a 2-pixel gap, puts the button's right edge at 601.
  EXPECT_EQ(close.Right, 606 - 3 - 2);
  EXPECT_EQ(store->GetPixel(close.Left + 1, close.Top + 1), ColorToRGB(clBtnFace));
}

TEST_F(FormTest, CloseButtonClosesAndOnCloseQueryCanRefuse) {
  TForm* main = nullptr;
  // A main form is created first, so closing the second form is not expected to end the
  // application.
  Application->CreateForm(&main);
  auto second = ToolWindow();
  second->Show();
  Application->ProcessMessages();
  const TRect close = second->CloseButtonRect();
  // 4 pixels inside the close button, in screen coordinates.
  const TPoint onClose = Screen(*second, {close.Left + 4, close.Top + 4});

  bool allow = false;
  int asked = 0;
  second->OnCloseQuery = TCloseQueryEvent([&](TObject*, bool& canClose) {
    ++asked;
    canClose = allow;
  });
  // A press on the caption bar, or one that leaves the button before the release, closes nothing.
  Desktop().InjectPointerDown(Screen(*second, {100, 8}), pbLeft);
  Desktop().InjectPointerUp(Screen(*second, {100, 8}), pbLeft);
  Desktop().InjectPointerDown(onClose, pbLeft);
  // The press starts on the close button but the release is on the caption bar, so nothing closes.
  Desktop().InjectPointerUp(Screen(*second, {100, 8}), pbLeft);
  Application->ProcessMessages();
  EXPECT_EQ(asked, 0);

  Desktop().InjectPointerDown(onClose, pbLeft);
  Desktop().InjectPointerUp(onClose, pbLeft);
  Application->ProcessMessages();
  EXPECT_EQ(asked, 1);
  // OnCloseQuery ran once and refused, so the form stays shown.
  EXPECT_TRUE(second->Visible());

  allow = true;
  Desktop().InjectPointerDown(onClose, pbLeft);
  Desktop().InjectPointerUp(onClose, pbLeft);
  Application->ProcessMessages();
  EXPECT_FALSE(second->Visible());
  // Closing a form that is not the main form leaves the application running.
  EXPECT_FALSE(Application->Terminated());
}

TEST_F(FormTest, ClientClicksReachControlsAndFrameClicksDoNot) {
  auto form = ToolWindow();
  int formClicks = 0, buttonClicks = 0;
  form->OnClick = TNotifyEvent([&](TObject*) { ++formClicks; });
  auto* button = new TButton(form.get());
  // Client point (270, 295) lies inside this 74x20 button at (264, 290).
  button->SetBounds(264, 290, 74, 20);
  button->SetParent(form.get());
  button->OnClick = TNotifyEvent([&](TObject*) { ++buttonClicks; });
  form->Show();
  Application->ProcessMessages();

  const TPoint onButton = form->ClientToScreen({270, 295});
  Desktop().InjectPointerDown(onButton, pbLeft);
  Application->ProcessMessages();
  // The button reports pressed between the press and the release.
  EXPECT_TRUE(button->Pressed());
  Desktop().InjectPointerUp(onButton, pbLeft);
  // Window x = 1 lies in the 3-pixel left border, so this click should reach neither the form nor
  // the button.
  Desktop().InjectPointerDown(Screen(*form, {1, 300}), pbLeft);  // on the border
  Desktop().InjectPointerUp(Screen(*form, {1, 300}), pbLeft);
  Desktop().InjectPointerDown(form->ClientToScreen({5, 5}), pbLeft);
  Desktop().InjectPointerUp(form->ClientToScreen({5, 5}), pbLeft);
  Application->ProcessMessages();
  EXPECT_FALSE(button->Pressed());
  EXPECT_EQ(buttonClicks, 1);
  // Only the click at client (5, 5) counts for the form.
  EXPECT_EQ(formClicks, 1);
}

TEST_F(FormTest, ReleasedFormIsDeletedAfterTheCurrentMessage) {
  TForm* main = nullptr;
  Application->CreateForm(&main);
  TForm* second = nullptr;
  Application->CreateForm(&second);
  // caFree asks for the form to be freed after closing.
  second->OnClose = TCloseEvent([](TObject*, TCloseAction& action) { action = caFree; });
  const int before = Application->ComponentCount();
  second->Close();
  // Freeing is deferred until messages are processed, so the form still exists right after Close
  // returns.
  EXPECT_EQ(Application->ComponentCount(), before);  // still there while the caller runs
  Application->ProcessMessages();
  EXPECT_EQ(Application->ComponentCount(), before - 1);
}

}  // namespace
