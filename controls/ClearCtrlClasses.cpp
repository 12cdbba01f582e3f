/*
 * Registers TClearControl and its two concrete classes, TClearPanel and TClearButton, with the
 * class registry so form data can name them and stream their properties. The base is registered
 * first, under TCustomControl, with its own declaration order. Each concrete class is then
 * registered under the base and filled by Publish, whose Panel flag picks out the properties only
 * one of the two has. Every property pairs a getter lambda and a setter lambda with a streaming
 * default or a storage rule.
 */
#include "controls/ClearCtrlClasses.h"

#include "controls/ClearButton.h"
#include "controls/ClearPanel.h"
#include "platform/streaming/ClassRegistry.h"

namespace {

// The names under which BorderStyle values are written in form data.
const TEnumInfo kBorderStyleInfo{"TBorderStyle", {"bsNone", "bsSingle"}};
// The names under which Style values are written in form data.
const TEnumInfo kTransBtnStyleInfo{"TTransBtnStyle", {"sbsPushBtn", "sbsFloatBtn", "sbsImage"}};

using C = TClearControl;

// Builds a getter and setter pair for an event field reached by pointer to member, because the
// events are plain fields with no accessors.
template <class T>
std::pair<std::function<const TNotifyEvent&(const T&)>, std::function<void(T&, const TNotifyEvent&)>> NotifyField(
    TNotifyEvent T::*field) {
  // Both lambdas copy the member pointer, so the pair stays usable after this function returns.
  return {[field](const T& o) -> const TNotifyEvent& { return o.*field; },
          [field](T& o, const TNotifyEvent& e) { o.*field = e; }};
}

// The properties both concrete classes publish, or only one of them (Panel: true for the
// panel's, false for the button's), in one declaration order: the unit's own, then the
// platform's that they publish as they are.
template <class T>
void Publish(TClassBuilder<T>& b, bool Panel) {
  b.Boolean("AutoSize", [](const T& o) { return o.AutoSize(); }, [](T& o, bool v) { o.SetAutoSize(v); }, true);
  // Only the button publishes BorderStyle, with bsSingle as its streaming default.
  if (!Panel)
    b.Enumeration("BorderStyle", kBorderStyleInfo, [](const T& o) { return o.BorderStyle(); },
                  [](T& o, TBorderStyle v) { o.SetBorderStyle(v); }, bsSingle);
  b.Republish("Caption");
  // A default of -1 stores nothing for a caption that MakeBaseImage centres; any other value is
  // written out.
  b.Integer("CaptionLeft", [](const T& o) { return o.CaptionLeft(); }, [](T& o, int v) { o.SetCaptionLeft(v); }, -1);
  b.Integer("CaptionTop", [](const T& o) { return o.CaptionTop(); }, [](T& o, int v) { o.SetCaptionTop(v); }, -1);
  // For the panel's three boolean options, AlwaysStored is passed in place of a default value.
  if (Panel)
    b.Boolean("ChildGraphicsTrans", [](const T& o) { return o.ChildGraphicsTrans(); },
              [](T& o, bool v) { o.SetChildGraphicsTrans(v); }, AlwaysStored);
  // For the button, Color is written only while ParentColor is false, so a button that follows its
  // parent's colour stores none.
  if (!Panel)
    b.Color("Color", [](const T& o) { return o.Color(); }, [](T& o, TColor v) { o.SetColor(v); }, clBtnFace)
        .StoredWhen([](const T& o) { return !o.ParentColor(); });
  if (Panel)
    b.Boolean("FormTrans", [](const T& o) { return o.FormTrans(); }, [](T& o, bool v) { o.SetFormTrans(v); },
              AlwaysStored);
  b.Boolean("HotTrack", [](const T& o) { return o.HotTrack(); }, [](T& o, bool v) { o.SetHotTrack(v); }, true);
  // The setter takes std::uint8_t, and Range(0, 255) keeps stored values within that type. For
  // example, 300 lies outside the range and would not fit.
  b.Integer("HotLightDepth", [](const T& o) { return o.HotLightDepth(); },
            [](T& o, std::uint8_t v) { o.SetHotLightDepth(v); }, 128)
      .Range(0, 255);
  if (!Panel)
    b.Color("LightColor", [](const T& o) { return o.LightColor(); }, [](T& o, TColor v) { o.SetLightColor(v); },
            clBtnHighlight);
  if (Panel)
    b.Boolean("ParentDrag", [](const T& o) { return o.ParentDrag(); }, [](T& o, bool v) { o.SetParentDrag(v); },
              AlwaysStored);
  b.Object("Picture", [](T& o) { return o.Picture(); });
  if (!Panel)
    b.Color("ShadowColor", [](const T& o) { return o.ShadowColor(); }, [](T& o, TColor v) { o.SetShadowColor(v); },
            clBtnShadow);
  b.Boolean("Stretch", [](const T& o) { return o.Stretch(); }, [](T& o, bool v) { o.SetStretch(v); }, false);
  // Style passes std::nullopt where the other properties pass a default value.
  if (!Panel)
    b.Enumeration("Style", kTransBtnStyleInfo, [](const T& o) { return o.Style(); },
                  [](T& o, TTransBtnStyle v) { o.SetStyle(v); }, std::nullopt);
  b.Color("TransparentColor", [](const T& o) { return o.TransparentColor(); },
          [](T& o, TColor v) { o.SetTransColor(v); }, clFuchsia);
  auto enter = NotifyField<T>(&T::OnMouseEnter);
  auto leave = NotifyField<T>(&T::OnMouseLeave);
  // The template keyword is needed because b's type depends on T.
  b.template Event<TNotifyEvent>("OnMouseEnter", enter.first, enter.second);
  b.template Event<TNotifyEvent>("OnMouseLeave", leave.first, leave.second);
  // The panel republishes Align, while the button republishes Anchors.
  b.Republish(Panel ? "Align" : "Anchors");
  b.Republish({"Enabled", "Font", "DragMode", "DragCursor", "DragKind", "PopupMenu", "ShowHint", "ParentShowHint",
               "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag", "OnEndDrag",
               "OnStartDock", "OnEndDock", "OnContextPopup"});
}

}  // namespace

void RegisterClearCtrlClasses() {
  TClassRegistry& registry = ClassRegistry();
  // The base publishes the component's and control's common properties, then its own
  // republished ones, some with other defaults; the rest comes with the concrete classes.
  registry.Register<C, TCustomControl>("TClearControl")
      .OwnOrder()
      .Republish({"Tag", "Left", "Top", "Hint", "HelpType", "HelpKeyword", "HelpContext"})
      .Boolean("ParentColor", [](const C& c) { return c.ParentColor(); }, [](C& c, bool v) { c.SetParentColor(v); },
               false)
      .Boolean("ParentFont", [](const C& c) { return c.ParentFont(); }, [](C& c, bool v) { c.SetParentFont(v); }, false)
      .Republish("Visible")
      .Integer("Width", [](const C& c) { return c.Width(); }, [](C& c, int v) { c.SetWidth(v); }, 260)
      .Integer("Height", [](const C& c) { return c.Height(); }, [](C& c, int v) { c.SetHeight(v); }, 48)
      .Republish("Cursor");
  // The panel is registered with the base as its parent class, and its ParentFont entry uses the
  // panel's own accessors.
  auto panel = registry.Register<TClearPanel, C>("TClearPanel");
  // A new panel follows its parent's font although the streaming default is False, so a panel
  // that does not must still say so.
  panel
      .Boolean("ParentFont", [](const TClearPanel& c) { return c.ParentFont(); },
               [](TClearPanel& c, bool v) { c.SetParentFont(v); }, false)
      .Initial(true);
  // The panel's Publish call runs after its ParentFont override.
  Publish(panel, true);
  auto button = registry.Register<TClearButton, C>("TClearButton");
  // The button gets the same shared properties as the panel, plus those marked !Panel.
  Publish(button, false);
}
