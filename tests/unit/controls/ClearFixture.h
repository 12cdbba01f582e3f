#pragma once
// Shaped controls on a headless desktop: probes that count region rebuilds, a tool-window form
// to put them on, and region and face helpers.
#include <memory>

#include "controls/ClearButton.h"
#include "controls/ClearPanel.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Form.h"
#include "tests/unit/ui/UiFixture.h"

// Counts region rebuilds: each one paints the children into its work bitmap, a band of rows
// at a time, with WM_PAINTs that carry a device context; the first band's origin is (0, 0).
template <class Base>
class TProbe : public Base {
 public:
  using Base::Base;
  int Rebuilds = 0;
  using Base::MouseUpViewUpdate;
  using Base::SetDesigning;

 protected:
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_PAINT && m.WParam != 0 && MessageDC(m)->Origin() == TPoint{0, 0}) ++Rebuilds;
    Base::Dispatch(m);
  }
};
using TPanelProbe = TProbe<TClearPanel>;
using TButtonProbe = TProbe<TClearButton>;

class ClearTest : public UiTest {
 protected:
  // A shown white tool-window form with the given client size, at (100, 100).
  TForm* NewForm(int clientWidth, int clientHeight, TFormBorderStyle style = bsToolWindow) {
    FForm = std::make_unique<TForm>(nullptr);
    FForm->SetBorderStyle(style);
    FForm->SetColor(clWhite);
    FForm->SetLeft(100);
    FForm->SetTop(100);
    FForm->SetClientWidth(clientWidth);
    FForm->SetClientHeight(clientHeight);
    FForm->Show();
    Application->ProcessMessages();
    return FForm.get();
  }
  template <class T>
  T* Add(T* control, TWinControl* parent, TRect bounds) {
    control->SetBoundsRect(bounds);
    control->SetParent(parent);
    return control;
  }

  std::unique_ptr<TForm> FForm;
};

// The window's own region; empty when it has none.
inline TRegion WindowRegion(TWinControl* control) {
  TRegion r;
  GetWindowRgn(control->Handle(), &r);
  return r;
}

// The region of a list of rectangles.
inline TRegion RegionOf(std::initializer_list<TRect> rects) {
  TRegion r;
  for (const TRect& rect : rects) r.Union(rect);
  return r;
}

// The set of pixels of a bitmap that differ from key, counted pixel by pixel.
inline TRegion PixelsOtherThan(const TBitmap& bitmap, TColor key) {
  TRegion r;
  TRegionBuilder b;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (bitmap.GetPixel(x, y) != key) b.AddRun(y, x, x + 1);
  return b.Finish();
}

// A 24-bit bitmap filled with one colour.
inline std::unique_ptr<TBitmap> Filled(int width, int height, TColor color) {
  auto b = std::make_unique<TBitmap>(width, height, pf24bit);
  b->Canvas()->Brush()->SetColor(color);
  b->Canvas()->FillRect(Rect(0, 0, width, height));
  return b;
}
