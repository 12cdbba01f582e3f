#pragma once
// A fresh application on a headless 1024x768 desktop per test, and small controls that
// paint a solid colour and log the messages a test asks about.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Region.h"
#include "platform/ui/Application.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/GraphicControl.h"
#include "platform/ui/WinControl.h"
#include "platform/ui/WindowManager.h"

class UiTest : public ::testing::Test {
 protected:
  UiTest() : FScope(std::make_unique<THeadlessBackend>(TSize{1024, 768}, FLog)) {}

  THeadlessBackend& Desktop() { return static_cast<THeadlessBackend&>(Application->Backend()); }

  std::ostringstream FLog;  // what the headless desktop prints
  TApplicationScope FScope;
};

// The messages the logging controls record, as "<name> <what>".
inline std::vector<std::string>& MessageLog() {
  static std::vector<std::string> log;
  return log;
}

// Records pointer notifications and button messages of any control class.
template <class Base>
class TLogging : public Base {
 public:
  using Base::Base;
  void Dispatch(TMessage& m) override {
    const char* what = nullptr;
    switch (m.Msg) {
      case CM_MOUSEENTER: what = "enter"; break;
      case CM_MOUSELEAVE: what = "leave"; break;
      case WM_LBUTTONDOWN: what = "down"; break;
      case WM_LBUTTONUP: what = "up"; break;
      case WM_LBUTTONDBLCLK: what = "dblclk"; break;
      case WM_USER: what = "user"; break;
      default: break;
    }
    if (what != nullptr) MessageLog().push_back(this->Name() + " " + what);
    Base::Dispatch(m);
  }
};

// A control that paints itself in one colour, windowed or not.
template <class Base>
class TSolid : public TLogging<Base> {
 public:
  TSolid(TComponent* owner, TColor fill) : TLogging<Base>(owner), FFill(fill) {}

 protected:
  void Paint() override {
    this->Canvas()->Brush()->SetColor(FFill);
    this->Canvas()->FillRect(this->ClientRect());
  }

 private:
  TColor FFill;
};
using TSolidControl = TSolid<TCustomControl>;
using TSolidBlock = TSolid<TGraphicControl>;

// A disc of the given diameter with its bounding box at (0, 0).
inline TRegion Disc(int diameter) {
  TRegionBuilder b;
  const double r = diameter / 2.0;
  for (int y = 0; y < diameter; ++y) {
    int x0 = -1, x1 = -1;
    for (int x = 0; x < diameter; ++x) {
      double dx = x + 0.5 - r, dy = y + 0.5 - r;
      if (dx * dx + dy * dy <= r * r) {
        if (x0 < 0) x0 = x;
        x1 = x + 1;
      }
    }
    if (x0 >= 0) b.AddRun(y, x0, x1);
  }
  return b.Finish();
}

template <class T>
T* Place(T* control, TWinControl* parent, const std::string& name, TRect bounds) {
  control->SetName(name);
  control->SetBoundsRect(bounds);
  control->SetParent(parent);
  return control;
}
