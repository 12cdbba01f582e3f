/*
 * Registers the colour-set class and the shine button with a class registry, giving each published
 * property a name, a getter, a setter and a default. Window definitions can then write and read
 * shine buttons. Enumerations are stored by the names in the TEnumInfo tables. The glyph is a
 * binary property holding a BMP stream tagged with its class name. RegisterShineSpdBtnClasses
 * registers the colour set before the button, whose Colors and PressedColors properties are of
 * that class.
 */
#include "controls/ShineSpdBtnClasses.h"

#include <string>

#include "controls/ShineSpeedButton.h"
#include "platform/base/Stream.h"
#include "platform/streaming/ClassRegistry.h"

namespace {

// The first three tables list names in the declaration order of their enums in ShineSpeedButton.h,
// so a name's position matches its value. A new enum value needs its name added at the same place.
const TEnumInfo kFrameTypeInfo{"TFrameType", {"ftFlatFrame", "ftNormalFrame", "ftEnclosedFrame"}};
const TEnumInfo kActiveImageInfo{"TActiveImageType",
                                 {"aiNormal", "aiXorLight", "aiHalfLight", "aiQuaterLight", "aiAddLight",
                                  "aiFrameLight", "aiFrameLight2", "aiMaskLight"}};
const TEnumInfo kDisabledImageInfo{"TDisabledImageType",
                                   {"diDefault", "diGrayscale", "diAlphaHalfTrans", "diAlphaQuaterTrans",
                                    "diMaskTrans"}};
const TEnumInfo kButtonLayoutInfo{"TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}};

// Each entry passes the property name, a getter lambda, a setter lambda and the default value.
void RegisterColors(TClassRegistry& registry) {
  using S = TShineBtnColors;
  registry.Register<S>("TShineBtnColors")
      .Color("Highlight", [](const S& s) { return s.Highlight(); }, [](S& s, TColor v) { s.SetHighlight(v); },
             clBtnHighlight)
      .Color("Shadow", [](const S& s) { return s.Shadow(); }, [](S& s, TColor v) { s.SetShadow(v); }, clBtnShadow)
      .Color("DarkShadow", [](const S& s) { return s.DarkShadow(); }, [](S& s, TColor v) { s.SetDarkShadow(v); },
             clWindowFrame)
      .Color("GradColor", [](const S& s) { return s.GradColor(); }, [](S& s, TColor v) { s.SetGradColor(v); }, clBlue)
      .Boolean("GradVertical", [](const S& s) { return s.GradVertical(); },
               [](S& s, bool v) { s.SetGradVertical(v); }, false)
      .Boolean("Gradation", [](const S& s) { return s.Gradation(); }, [](S& s, bool v) { s.SetGradation(v); }, false)
      // No default: the two sets of a button start with different faces.
      .Color("Color", [](const S& s) { return s.Color(); }, [](S& s, TColor v) { s.SetColor(v); }, AlwaysStored);
}

// The glyph as a BMP stream of class TBitmap; nothing while it is empty.
std::optional<TBinaryData> GlyphData(const TShineSpeedButton& b) {
  // An empty glyph yields no value, so no glyph data is produced for it.
  if (b.Glyph()->Empty()) return std::nullopt;
  TMemoryStream stream;
  b.Glyph()->SaveToStream(stream);
  // The std::string serves only as a byte container for the saved BMP.
  const auto& bytes = stream.Bytes();
  return TBinaryData{"TBitmap", std::string(bytes.begin(), bytes.end())};
}

void SetGlyphData(TShineSpeedButton& b, const TBinaryView& data) {
  // Any class name other than TBitmap throws EReadError before the button's glyph is touched.
  if (data.ClassName != "TBitmap") throw EReadError("a glyph must be a TBitmap, not " + std::string(data.ClassName));
  // The stream reads directly over the given bytes.
  TByteViewStream stream(data.Bytes.data(), data.Bytes.size(), data.Life);
  TBitmap glyph;
  glyph.LoadFromStream(stream);
  // SetGlyph reattaches GlyphOnChange, which turns the glyph into a 32-bit DIB and repaints.
  b.SetGlyph(&glyph);
}

// Every default given below equals the matching member initialiser in ShineSpeedButton.h, from
// GroupIndex 0 and FrameType ftNormalFrame to Margin -1 and Spacing 4, so change both together.
// The four Object entries take only a getter and hand out the button's own colour sets and fonts.
// Glyph goes through GlyphData and SetGlyphData. The OnMouseEnter and OnMouseLeave events are the
// button's own. Republish lists the inherited properties and events published unchanged; Font and
// ParentFont are absent from it.
void RegisterButton(TClassRegistry& registry) {
  using B = TShineSpeedButton;
  // Its own properties first, then the platform's that it publishes as they are; the order
  // matters in reading (a later Enabled = False clears a Down read before it).
  registry.Register<B, TGraphicControl>("TShineSpeedButton")
      .OwnOrder()
      .Integer("GroupIndex", [](const B& b) { return b.GroupIndex(); }, [](B& b, int v) { b.SetGroupIndex(v); }, 0)
      .Boolean("Down", [](const B& b) { return b.Down(); }, [](B& b, bool v) { b.SetDown(v); }, false)
      .Boolean("ClickDownHook", [](const B& b) { return b.ClickDownHook(); },
               [](B& b, bool v) { b.SetClickDownHook(v); }, false)
      .Boolean("AccelCharDown", [](const B& b) { return b.AccelCharDown(); },
               [](B& b, bool v) { b.SetAccelCharDown(v); }, false)
      .Enumeration("FrameType", kFrameTypeInfo, [](const B& b) { return b.FrameType(); },
                   [](B& b, TFrameType v) { b.SetFrameType(v); }, ftNormalFrame)
      .Boolean("Transparent", [](const B& b) { return b.Transparent(); }, [](B& b, bool v) { b.SetTransparent(v); },
               false)
      .Boolean("ActiveFrame", [](const B& b) { return b.ActiveFrame(); }, [](B& b, bool v) { b.SetActiveFrame(v); },
               true)
      .Boolean("UpFrame", [](const B& b) { return b.UpFrame(); }, [](B& b, bool v) { b.SetUpFrame(v); }, true)
      .Boolean("DownFrame", [](const B& b) { return b.DownFrame(); }, [](B& b, bool v) { b.SetDownFrame(v); }, true)
      .Enumeration("ActiveImage", kActiveImageInfo, [](const B& b) { return b.ActiveImage(); },
                   [](B& b, TActiveImageType v) { b.SetActiveImage(v); }, aiFrameLight)
      .Enumeration("DisabledImage", kDisabledImageInfo, [](const B& b) { return b.DisabledImage(); },
                   [](B& b, TDisabledImageType v) { b.SetDisabledImage(v); }, diDefault)
      .Color("DisabledHighlight", [](const B& b) { return b.DisabledHighlight(); },
             [](B& b, TColor v) { b.SetDisabledHighlight(v); }, clBtnHighlight)
      .Color("DisabledShadow", [](const B& b) { return b.DisabledShadow(); },
             [](B& b, TColor v) { b.SetDisabledShadow(v); }, clBtnShadow)
      .Object("Colors", [](B& b) { return b.Colors(); })
      .Object("PressedColors", [](B& b) { return b.PressedColors(); })
      .Color("ShineColor", [](const B& b) { return b.ShineColor(); }, [](B& b, TColor v) { b.SetShineColor(v); },
             clYellow)
      // The button's own font; the control's Font and ParentFont are not published.
      .Object("Font", [](B& b) { return b.Font(); })
      .Color("FontHighlight", [](const B& b) { return b.FontHighlight(); },
             [](B& b, TColor v) { b.SetFontHighlight(v); }, clNone)
      .Color("FontShadow", [](const B& b) { return b.FontShadow(); }, [](B& b, TColor v) { b.SetFontShadow(v); },
             clNone)
      .Object("ActiveFont", [](B& b) { return b.ActiveFont(); })
      .Boolean("AllowAllUp", [](const B& b) { return b.AllowAllUp(); }, [](B& b, bool v) { b.SetAllowAllUp(v); },
               false)
      .Enumeration("Layout", kButtonLayoutInfo, [](const B& b) { return b.Layout(); },
                   [](B& b, TButtonLayout v) { b.SetLayout(v); }, blGlyphLeft)
      .Integer("Margin", [](const B& b) { return b.Margin(); }, [](B& b, int v) { b.SetMargin(v); }, -1)
      .Integer("Spacing", [](const B& b) { return b.Spacing(); }, [](B& b, int v) { b.SetSpacing(v); }, 4)
      .Binary("Glyph", GlyphData, SetGlyphData)
      .Event<TMouseMoveEvent>("OnMouseEnter", [](const B& b) -> const TMouseMoveEvent& { return b.OnMouseEnter(); },
                              [](B& b, const TMouseMoveEvent& e) { b.SetOnMouseEnter(e); })
      .Event<TMouseMoveEvent>("OnMouseLeave", [](const B& b) -> const TMouseMoveEvent& { return b.OnMouseLeave(); },
                              [](B& b, const TMouseMoveEvent& e) { b.SetOnMouseLeave(e); })
      .Republish({"Action", "Align", "Anchors", "BiDiMode", "Caption", "Constraints", "Cursor", "Enabled", "Height",
                  "Hint", "Left", "ParentBiDiMode", "ParentShowHint", "ShowHint", "Tag", "Top", "Visible", "Width",
                  "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
}

}  // namespace

// TShineBtnColors comes first because the button's Colors and PressedColors properties are of that
// class.
void RegisterShineSpdBtnClasses(TClassRegistry& registry) {
  RegisterColors(registry);
  RegisterButton(registry);
}
