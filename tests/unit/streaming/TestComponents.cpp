/*
 * Describes the test classes to the class registry. Each property is declared with a getter, a
 * setter and a default, and a modifier such as Range, Idents or StoredWhen applies to the property
 * declared just before it. The reader uses these descriptions to check and assign values. The
 * writer uses them to decide what to write, following this order of declaration.
 */
#include "tests/unit/streaming/TestComponents.h"

// Stays null, so ReadState and Loaded record nothing, unless a fixture points it at a vector.
std::vector<std::string>* TTestControl::Log = nullptr;

namespace {
// The names follow the order of the enum's values, so taClient is the third name and value 2.
const TEnumInfo kAlignInfo{"TTestAlign", {"taNone", "taTop", "taClient"}};
const TEnumInfo kAnchorInfo{"TTestAnchor", {"tkLeft", "tkTop", "tkRight", "tkBottom"}};
// Names for charset numbers: reading SHIFTJIS_CHARSET gives 128 and writing 128 gives the name
// back, while a number with no name, such as 77, stays a number.
const TIdentMap kCharsets{{{"DEFAULT_CHARSET", 1}, {"SHIFTJIS_CHARSET", 128}}};
}  // namespace

void RegisterTestComponents() {
  TClassRegistry& r = ClassRegistry();
  // Later calls find the classes already registered and return, so every fixture's SetUp can call
  // this.
  if (r.Find("TTestControl") != nullptr) return;
  using C = TTestControl;
  // Charset's default of 1 is written as DEFAULT_CHARSET; Height and Name are AlwaysStored, so
  // they are written even at their defaults.
  r.Register<TTestFont>("TTestFont")
      .Integer("Charset", [](const TTestFont& f) { return f.Charset; }, [](TTestFont& f, int v) { f.Charset = v; }, 1)
      .Range(0, 255)
      .Idents(kCharsets)
      .Color("Color", [](const TTestFont& f) { return f.Color; }, [](TTestFont& f, TColor v) { f.Color = v; },
             clWindowText)
      .Integer("Height", [](const TTestFont& f) { return f.Height; }, [](TTestFont& f, int v) { f.Height = v; },
               AlwaysStored)
      .String("Name", [](const TTestFont& f) { return f.Name; },
              [](TTestFont& f, const std::string& v) { f.Name = v; }, AlwaysStored);
  // The registered default for ParentFont is false while a new control starts with true, so a
  // fresh control writes ParentFont = True. Always is AlwaysStored, so it is written every time.
  r.Register<C, TComponent>("TTestControl")
      .Parent([](C& c) { return c.Parent; }, [](C& c, TComponent& p) {
        // Only a TTestControl can be a parent; any other component raises an error that names the
        // child.
        auto* parent = dynamic_cast<C*>(&p);
        if (parent == nullptr) throw EInvalidOperation(c.Name() + " needs a control as its parent");
        c.Parent = parent;
      })
      .Integer("Left", [](const C& c) { return c.Left; }, [](C& c, int v) { c.SetLeft(v); }, 0)
      .Integer("Depth", [](const C& c) { return c.Depth; }, [](C& c, int v) { c.Depth = v; }, 128)
      .Range(0, 255)
      .Boolean("Visible", [](const C& c) { return c.Visible; }, [](C& c, bool v) { c.Visible = v; }, true)
      .Boolean("Always", [](const C& c) { return c.Always; }, [](C& c, bool v) { c.Always = v; }, AlwaysStored)
      .Enumeration("Align", kAlignInfo, [](const C& c) { return c.Align; }, [](C& c, TTestAlign v) { c.Align = v; },
                   taNone)
      .Set("Anchors", kAnchorInfo, [](const C& c) { return c.Anchors; }, [](C& c, TTestAnchors v) { c.Anchors = v; },
           TTestAnchors{tkLeft, tkTop})
      .Color("Color", [](const C& c) { return c.Color; }, [](C& c, TColor v) { c.Color = v; }, clBtnFace)
      .String("Caption", [](const C& c) { return c.Caption; }, [](C& c, const std::string& v) { c.Caption = v; }, "")
      .Boolean("ParentFont", [](const C& c) { return c.ParentFont; }, [](C& c, bool v) { c.ParentFont = v; }, false)
      .Initial(true)
      .Object("Font", [](C& c) { return &c.Font; })
      .StoredWhen([](const C& c) { return !c.ParentFont; })
      .Binary("Picture", [](const C& c) -> std::optional<TBinaryData> {
        // An empty class name means no picture, and then nothing is written for Picture.
        if (c.PictureClass.empty()) return std::nullopt;
        return TBinaryData{c.PictureClass, c.PictureBytes};
      }, [](C& c, const TBinaryView& d) {
        // Only TBitmap data is taken; any other class raises an error before anything is assigned.
        if (d.ClassName != "TBitmap") throw EInvalidGraphic("unknown graphic class " + std::string(d.ClassName));
        c.PictureClass = d.ClassName;
        c.PictureBytes = d.Bytes;
      })
      .Event<TNotifyEvent>("OnClick", [](const C& c) { return c.OnClick; }, [](C& c, const TNotifyEvent& e) { c.OnClick = e; })
      .Event<TTestMouseEvent>("OnMouseMove", [](const C& c) { return c.OnMouseMove; },
                              [](C& c, const TTestMouseEvent& e) { c.OnMouseMove = e; })
      .Component<C>("Buddy", [](const C& c) { return c.Buddy; }, [](C& c, C* v) { c.Buddy = v; });
  r.Register<TTestImage, TComponent>("TTestImage")
      .Object("Font", [](TTestImage& i) { return &i.Font; })
      .Object("Picture", [](TTestImage& i) { return &i.Picture; });
  // Adds no properties of its own and takes those of TTestControl.
  r.Register<TFailingControl, TTestControl>("TFailingControl");
  r.Register<TAbstractThing, TComponent>("TAbstractThing");
  // Handlers name the methods an event property may be bound to, and fields receive the children
  // of the same name. WrongField is of type TTestForm*, so a TTestControl named WrongField does
  // not fit it.
  r.Register<TTestForm, TTestControl>("TTestForm")
      .Handler("FormCreate", &TTestForm::FormCreate)
      .Handler("Button1Click", &TTestForm::Button1Click)
      .Handler("PanelMouseMove", &TTestForm::PanelMouseMove)
      .Field("Panel1", &TTestForm::Panel1)
      .Field("Button1", &TTestForm::Button1)
      .Field("WrongField", &TTestForm::WrongField);
}
