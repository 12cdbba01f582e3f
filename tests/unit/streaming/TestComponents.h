#pragma once
// Small components for the form-data tests: every property kind, a parent link, a form with
// handlers and fields, and a log of ReadState and Loaded calls.
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/formats/Picture.h"
#include "platform/streaming/ClassRegistry.h"
#include "platform/ui/Component.h"
#include "platform/ui/Set.h"

enum TTestAlign { taNone, taTop, taClient };
enum TTestAnchor { tkLeft, tkTop, tkRight, tkBottom };
using TTestAnchors = TSet<TTestAnchor>;

using TTestMouseEvent = TEvent<TObject*, int, int>;

class TTestFont : public TPersistent {
 public:
  std::string Name = "Tahoma";
  int Height = -11;
  int Charset = 1;
  TColor Color = clWindowText;
};

class TTestControl : public TComponent {
 public:
  explicit TTestControl(TComponent* owner) : TComponent(owner) {}

  TTestControl* Parent = nullptr;
  int Left = 0;
  int Depth = 128;
  bool Visible = true;
  bool Always = false;
  TTestAlign Align = taNone;
  TTestAnchors Anchors{tkLeft, tkTop};
  TColor Color = clBtnFace;
  std::string Caption;
  bool ParentFont = true;
  TTestFont Font;
  std::string PictureClass;  // empty: no picture
  std::string PictureBytes;
  TNotifyEvent OnClick;
  TTestMouseEvent OnMouseMove;
  TTestControl* Buddy = nullptr;
  bool LoadingWhenLeftSet = false;
  int ReadStates = 0;

  static std::vector<std::string>* Log;  // where ReadState and Loaded are recorded

  void SetLeft(int v) {
    Left = v;
    LoadingWhenLeftSet = ComponentState().Contains(csLoading);
  }
  void ReadState(TReader& reader) override {
    ++ReadStates;
    if (Log) Log->push_back("ReadState " + Name());
    TComponent::ReadState(reader);
  }
  void Loaded() override {
    TComponent::Loaded();
    if (Log) Log->push_back("Loaded " + Name());
  }
};

// A control whose Loaded fails, for the clean-up after a failed read.
class TFailingControl : public TTestControl {
 public:
  using TTestControl::TTestControl;
  void Loaded() override { throw EInvalidOperation("cannot load"); }
};

// No factory: only derived classes can be created.
class TAbstractThing : public TComponent {
 public:
  using TComponent::TComponent;
  virtual void Pure() = 0;
};

class TTestForm : public TTestControl {
 public:
  explicit TTestForm(TComponent* owner) : TTestControl(owner) {}

  TTestControl* Panel1 = nullptr;
  TTestControl* Button1 = nullptr;
  TTestForm* WrongField = nullptr;
  std::vector<std::string> Calls;

  void FormCreate(TObject*) { Calls.push_back("FormCreate"); }
  void Button1Click(TObject* sender) {
    Calls.push_back("Button1Click " + static_cast<TComponent*>(sender)->Name());
  }
  void PanelMouseMove(TObject*, int x, int y) {
    Calls.push_back("PanelMouseMove " + std::to_string(x) + "," + std::to_string(y));
  }
};

// A component with the toolkit's own font and picture.
class TTestImage : public TComponent {
 public:
  using TComponent::TComponent;
  TFont Font;
  TPicture Picture;
};

// Registers the test classes (once; later calls add nothing).
void RegisterTestComponents();
