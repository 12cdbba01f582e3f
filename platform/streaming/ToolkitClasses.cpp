// Registers the toolkit's classes with the published properties that window definitions use.
#include <cstdint>

#include "platform/base/Stream.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/formats/Picture.h"
#include "platform/streaming/ClassRegistry.h"
#include "platform/ui/Action.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Form.h"
#include "platform/ui/GraphicControl.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputEvents.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WinControl.h"

namespace pipsnip::detail {
namespace {

// The reader turns a member name into bit 1 << its index here, while StyleBits and StylesOf shift
// by the TFontStyle value itself, so this order must follow the enumerators' values: [fsBold,
// fsUnderline] reads as 1 | 4 = 5.
const TEnumInfo kFontStyleInfo{"TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
// An enumeration property stores the index of its name here, and the setter receives that index as
// the enumerator, so the order must match TFontPitch's values.
const TEnumInfo kFontPitchInfo{"TFontPitch", {"fpDefault", "fpVariable", "fpFixed"}};
// Charset names that the text may use in place of numbers. A charset without a name here can still
// be read as a plain number, because the reader takes an fvInteger for any integer property, and
// Range(0, 255) checks either form.
const TIdentMap kCharsetIdents{{
    {"ANSI_CHARSET", ANSI_CHARSET},
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"SYMBOL_CHARSET", SYMBOL_CHARSET},
    {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
    {"HANGEUL_CHARSET", HANGEUL_CHARSET},
    {"JOHAB_CHARSET", 130},
    {"GB2312_CHARSET", GB2312_CHARSET},
    {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
    {"GREEK_CHARSET", 161},
    {"TURKISH_CHARSET", 162},
    {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178},
    {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},
    {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", OEM_CHARSET},
}};

// alClient is index 5, so Align = alClient reaches SetAlign as 5, and alNone, the streaming
// default, is 0.
const TEnumInfo kAlignInfo{"TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}};
// The text [akLeft, akTop] reads as bits 1 | 2 = 3, the members of Anchors' streaming default.
const TEnumInfo kAnchorInfo{"TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"}};
const TEnumInfo kDragModeInfo{"TDragMode", {"dmManual", "dmAutomatic"}};
const TEnumInfo kDragKindInfo{"TDragKind", {"dkDrag", "dkDock"}};
// BiDiMode is read through this table, but TControl unpublishes it, and only a class that
// publishes it again uses it.
const TEnumInfo kBiDiModeInfo{
    "TBiDiMode", {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"}};
const TEnumInfo kHelpTypeInfo{"THelpType", {"htKeyword", "htContext"}};
// bsSizeable, index 2, is the form's streaming default.
const TEnumInfo kFormBorderStyleInfo{
    "TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
// One table serves both bevels, so BevelInner and BevelOuter take the same four names.
const TEnumInfo kBevelCutInfo{"TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}};
const TEnumInfo kAlignmentInfo{"TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"}};
// The fs names here and in kFontStyleInfo do not clash, because each property resolves names only
// in its own table.
const TEnumInfo kFormStyleInfo{"TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}};

// Packs the font styles into set bits by enumerator value, so bold and italic give bits 0 and 1,
// that is 3, when fsBold counts from 0 as the table does.
std::uint64_t StyleBits(TFontStyles styles) {
  std::uint64_t bits = 0;
  for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if (styles.Contains(s)) bits |= std::uint64_t{1} << s;
  return bits;
}

// Unpacks a set's bits into font styles, ignoring any bit above the four members: 5 gives bold and
// underline.
TFontStyles StylesOf(std::uint64_t bits) {
  TFontStyles styles;
  for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if ((bits >> s & 1) != 0) styles << s;
  return styles;
}

// Registers TFont and TPicture, which the text reaches through object properties such as
// Font.Height and Picture.Data.
void RegisterGraphics(TClassRegistry& registry) {
  // Charset, colour, height, name and style have no default: a font is written whole.
  registry.Register<TFont>("TFont")
      .Integer("Charset", [](const TFont& f) { return f.Charset(); },
               [](TFont& f, int v) { f.SetCharset(static_cast<TFontCharset>(v)); }, AlwaysStored)
      .Range(0, 255)
      .Idents(kCharsetIdents)
      .Color("Color", [](const TFont& f) { return f.Color(); }, [](TFont& f, TColor v) { f.SetColor(v); }, AlwaysStored)
      .Integer("Height", [](const TFont& f) { return f.Height(); }, [](TFont& f, int v) { f.SetHeight(v); },
               AlwaysStored)
      .String("Name", [](const TFont& f) { return f.Name(); }, [](TFont& f, const std::string& v) { f.SetName(v); },
              AlwaysStored)
      .Enumeration("Pitch", kFontPitchInfo, [](const TFont& f) { return f.Pitch(); },
                   [](TFont& f, TFontPitch v) { f.SetPitch(v); }, fpDefault)
      .Set("Style", kFontStyleInfo, [](const TFont& f) { return StyleBits(f.Style()); },
           [](TFont& f, std::uint64_t v) { f.SetStyle(StylesOf(v)); }, AlwaysStored);

  // Picture.Data: the graphic's class and its own stream, through TPicture's form-data format.
  registry.Register<TPicture>("TPicture")
      .Binary("Data",
              [](const TPicture& p) -> std::optional<TBinaryData> {
                // Without a graphic the getter returns nothing, so the Data property holds nothing
                // and is not stored.
                TGraphic* graphic = p.Graphic();
                if (graphic == nullptr) return std::nullopt;
                // The graphic writes itself into a memory stream; its class name goes with the
                // bytes so that reading can pick the class again.
                TMemoryStream stream;
                graphic->SaveToStream(stream);
                const auto& bytes = stream.Bytes();
                return TBinaryData{graphic->ClassName(), std::string(bytes.begin(), bytes.end())};
              },
              [](TPicture& p, const TBinaryView& data) {
                // A class name longer than 255 bytes is rejected with EReadError before any stream
                // is built.
                if (data.ClassName.size() > 255) throw EReadError("graphic class name too long");
                // The stream gets the bytes' life along with the view, so it carries whether the
                // bytes outlast this call, as compiled-in bytes do, or are lent for the call only.
                TByteViewStream stream(data.Bytes.data(), data.Bytes.size(), data.Life);
                p.ReadGraphic(std::string(data.ClassName), stream);
              });
}

// Registers the size constraints object and the components that are not controls; menu items and
// actions get Parent setters that attach them to the component they stand under in the text.
void RegisterComponents(TClassRegistry& registry) {
  using S = TSizeConstraints;
  // Each constraint defaults to 0 and is limited to 0..INT32_MAX, so a negative value in the text
  // fails as out of range.
  registry.Register<S>("TSizeConstraints")
      .Integer("MaxHeight", [](const S& s) { return s.MaxHeight(); }, [](S& s, int v) { s.SetMaxHeight(v); }, 0)
      .Range(0, INT32_MAX)
      .Integer("MaxWidth", [](const S& s) { return s.MaxWidth(); }, [](S& s, int v) { s.SetMaxWidth(v); }, 0)
      .Range(0, INT32_MAX)
      .Integer("MinHeight", [](const S& s) { return s.MinHeight(); }, [](S& s, int v) { s.SetMinHeight(v); }, 0)
      .Range(0, INT32_MAX)
      .Integer("MinWidth", [](const S& s) { return s.MinWidth(); }, [](S& s, int v) { s.SetMinWidth(v); }, 0)
      .Range(0, INT32_MAX);

  // A popup menu adds only its OnPopup event to what TComponent publishes.
  registry.Register<TPopupMenu, TComponent>("TPopupMenu").EventField("OnPopup", &TPopupMenu::OnPopup);
  using M = TMenuItem;
  // Items stand under their menu in the text.
  registry.Register<M, TComponent>("TMenuItem")
      .Parent([](M& m) -> TComponent* { return m.Menu(); },
              [](M& m, TComponent& parent) {
                // ReadChild calls this with the component of the enclosing node, so an item nested
                // under anything but a TPopupMenu, another item included, throws here.
                auto* menu = dynamic_cast<TPopupMenu*>(&parent);
                if (menu == nullptr) throw EInvalidOperation(parent.Name() + " cannot hold menu items");
                menu->Add(&m);
              })
      .String("Caption", [](const M& m) { return m.Caption(); }, [](M& m, const std::string& v) { m.SetCaption(v); },
              "")
      .Boolean("Checked", [](const M& m) { return m.Checked(); }, [](M& m, bool v) { m.SetChecked(v); }, false)
      .Boolean("Enabled", [](const M& m) { return m.Enabled(); }, [](M& m, bool v) { m.SetEnabled(v); }, true)
      .Boolean("Visible", [](const M& m) { return m.Visible(); }, [](M& m, bool v) { m.SetVisible(v); }, true)
      .EventField("OnClick", &M::OnClick);

  // An action list publishes nothing of its own; its actions stand under it and find it through
  // the Parent setter below.
  registry.Register<TActionList, TComponent>("TActionList");
  using A = TAction;
  // Actions stand under their list in the text.
  registry.Register<A, TComponent>("TAction")
      .Parent([](A& a) -> TComponent* { return a.ActionList(); },
              [](A& a, TComponent& parent) {
                // Only a TActionList may hold an action; any other enclosing component makes the
                // read fail at the action's line.
                auto* list = dynamic_cast<TActionList*>(&parent);
                if (list == nullptr) throw EInvalidOperation(parent.Name() + " cannot hold actions");
                a.SetActionList(list);
              })
      .String("Caption", [](const A& a) { return a.Caption(); }, [](A& a, const std::string& v) { a.SetCaption(v); },
              "")
      .Boolean("Enabled", [](const A& a) { return a.Enabled(); }, [](A& a, bool v) { a.SetEnabled(v); }, true)
      .String("Hint", [](const A& a) { return a.Hint(); }, [](A& a, const std::string& v) { a.SetHint(v); }, "")
      .Boolean("Visible", [](const A& a) { return a.Visible(); }, [](A& a, bool v) { a.SetVisible(v); }, true)
      .EventField("OnExecute", &A::OnExecute);
}

// Registers the control classes, each naming its base class in Register, from TControl down to
// forms, images, panels, buttons and the timer.
void RegisterControls(TClassRegistry& registry) {
  using C = TControl;
  // Where a control stands in the text is its parent; only windowed controls hold others.
  registry.Register<C, TComponent>("TControl")
      .Parent([](C& c) -> TComponent* { return c.Parent(); },
              [](C& c, TComponent& parent) {
                // Only a windowed control can be a parent, so a control nested under a TImage or
                // another graphic control throws here.
                auto* window = dynamic_cast<TWinControl*>(&parent);
                if (window == nullptr) throw EInvalidOperation(parent.Name() + " cannot hold controls");
                c.SetParent(window);
              })
      .Integer("Left", [](const C& c) { return c.Left(); }, [](C& c, int v) { c.SetLeft(v); }, AlwaysStored)
      .Integer("Top", [](const C& c) { return c.Top(); }, [](C& c, int v) { c.SetTop(v); }, AlwaysStored)
      .Integer("Width", [](const C& c) { return c.Width(); }, [](C& c, int v) { c.SetWidth(v); }, AlwaysStored)
      .Integer("Height", [](const C& c) { return c.Height(); }, [](C& c, int v) { c.SetHeight(v); }, AlwaysStored)
      .Enumeration("Align", kAlignInfo, [](const C& c) { return c.Align(); }, [](C& c, TAlign v) { c.SetAlign(v); },
                   alNone)
      .Set("Anchors", kAnchorInfo, [](const C& c) { return c.Anchors(); }, [](C& c, TAnchors v) { c.SetAnchors(v); },
           TAnchors{akLeft, akTop})
      .String("Caption", [](const C& c) { return c.Caption(); },
              [](C& c, const std::string& v) { c.SetCaption(v); }, "")
      .Color("Color", [](const C& c) { return c.Color(); }, [](C& c, TColor v) { c.SetColor(v); }, clWindow)
      .StoredWhen([](const C& c) { return !c.ParentColor(); })
      .Integer("Cursor", [](const C& c) { return c.Cursor(); }, [](C& c, int v) { c.SetCursor(v); }, crDefault)
      .Enumeration("DragMode", kDragModeInfo, [](const C& c) { return c.DragMode(); },
                   [](C& c, TDragMode v) { c.SetDragMode(v); }, dmManual)
      .Boolean("Enabled", [](const C& c) { return c.Enabled(); }, [](C& c, bool v) { c.SetEnabled(v); }, true)
      .Object("Font", [](C& c) { return c.Font(); })
      .StoredWhen([](const C& c) { return !c.ParentFont(); })
      .String("Hint", [](const C& c) { return c.Hint(); }, [](C& c, const std::string& v) { c.SetHint(v); }, "")
      // After Color and Font, which clear them, so that a stored True wins.
      .Boolean("ParentColor", [](const C& c) { return c.ParentColor(); }, [](C& c, bool v) { c.SetParentColor(v); },
               true)
      .Boolean("ParentFont", [](const C& c) { return c.ParentFont(); }, [](C& c, bool v) { c.SetParentFont(v); }, true)
      .Boolean("ParentShowHint", [](const C& c) { return c.ParentShowHint(); },
               [](C& c, bool v) { c.SetParentShowHint(v); }, true)
      // A value taken from the parent is not stored: reading it would clear ParentShowHint.
      .Boolean("ShowHint", [](const C& c) { return c.ShowHint(); }, [](C& c, bool v) { c.SetShowHint(v); }, false)
      .StoredWhen([](const C& c) { return !c.ParentShowHint(); })
      .Boolean("Visible", [](const C& c) { return c.Visible(); }, [](C& c, bool v) { c.SetVisible(v); }, true)
      .EventField("OnClick", &C::OnClick)
      .EventField("OnDblClick", &C::OnDblClick)
      .EventField("OnMouseDown", &C::OnMouseDown)
      .EventField("OnMouseMove", &C::OnMouseMove)
      .EventField("OnMouseUp", &C::OnMouseUp)
      .EventField("OnResize", &C::OnResize)
      .Enumeration("HelpType", kHelpTypeInfo, [](const C& c) { return c.HelpType(); },
                   [](C& c, THelpType v) { c.SetHelpType(v); }, htContext)
      .String("HelpKeyword", [](const C& c) { return c.HelpKeyword(); },
              [](C& c, const std::string& v) { c.SetHelpKeyword(v); }, "")
      .Integer("HelpContext", [](const C& c) { return c.HelpContext(); }, [](C& c, int v) { c.SetHelpContext(v); }, 0)
      // Declared for the classes that publish them.
      .Component<TAction>("Action", [](const C& c) { return c.Action(); }, [](C& c, TAction* v) { c.SetAction(v); })
      .Enumeration("BiDiMode", kBiDiModeInfo, [](const C& c) { return c.BiDiMode(); },
                   [](C& c, TBiDiMode v) { c.SetBiDiMode(v); }, bdLeftToRight)
      .StoredWhen([](const C& c) { return !c.ParentBiDiMode(); })
      .Object("Constraints", [](C& c) { return c.Constraints(); })
      .Integer("DragCursor", [](const C& c) { return c.DragCursor(); }, [](C& c, int v) { c.SetDragCursor(v); },
               crDrag)
      .Enumeration("DragKind", kDragKindInfo, [](const C& c) { return c.DragKind(); },
                   [](C& c, TDragKind v) { c.SetDragKind(v); }, dkDrag)
      // After BiDiMode, which clears it, so that a stored True wins.
      .Boolean("ParentBiDiMode", [](const C& c) { return c.ParentBiDiMode(); },
               [](C& c, bool v) { c.SetParentBiDiMode(v); }, true)
      .Component<TPopupMenu>("PopupMenu", [](const C& c) { return c.PopupMenu(); },
                             [](C& c, TPopupMenu* v) { c.SetPopupMenu(v); })
      .EventField("OnContextPopup", &C::OnContextPopup)
      .EventField("OnEndDock", &C::OnEndDock)
      .EventField("OnEndDrag", &C::OnEndDrag)
      .EventField("OnStartDock", &C::OnStartDock)
      .EventField("OnStartDrag", &C::OnStartDrag)
      .Unpublish({"Action", "BiDiMode", "Constraints", "DragCursor", "DragKind", "ParentBiDiMode", "PopupMenu",
                  "OnContextPopup", "OnEndDock", "OnEndDrag", "OnStartDock", "OnStartDrag"});
  // A windowed control adds TabOrder, whose streaming default is -1.
  registry.Register<TWinControl, TControl>("TWinControl")
      .Integer("TabOrder", [](const TWinControl& c) { return c.TabOrder(); },
               [](TWinControl& c, int v) { c.SetTabOrder(v); }, -1);
  // Graphic and custom controls add no properties of their own.
  registry.Register<TGraphicControl, TControl>("TGraphicControl");
  registry.Register<TCustomControl, TWinControl>("TCustomControl");

  // A scroll bar is reached only as a form's HorzScrollBar or VertScrollBar object, and only its
  // Visible is published.
  registry.Register<TControlScrollBar>("TControlScrollBar")
      .Boolean("Visible", [](const TControlScrollBar& s) { return s.Visible(); },
               [](TControlScrollBar& s, bool v) { s.SetVisible(v); }, true);
  using F = TCustomForm;
  // With StoredWhen, this condition keeps a form's Width and Height from being stored; text that
  // sets them is still read.
  auto never = [](const F&) { return false; };
  // A form registers Width, Height, Color, ParentColor, ParentFont and Visible again under the
  // same names, with the form's own defaults: clBtnFace, ParentColor and ParentFont False, Visible
  // False.
  registry.Register<F, TCustomControl>("TCustomForm")
      // A form is sized by its client area; the frame follows from the border style.
      .Integer("Width", [](const F& f) { return f.Width(); }, [](F& f, int v) { f.SetWidth(v); }, AlwaysStored)
      .StoredWhen(never)
      .Integer("Height", [](const F& f) { return f.Height(); }, [](F& f, int v) { f.SetHeight(v); }, AlwaysStored)
      .StoredWhen(never)
      .Color("Color", [](const F& f) { return f.Color(); }, [](F& f, TColor v) { f.SetColor(v); }, clBtnFace)
      .Boolean("ParentColor", [](const F& f) { return f.ParentColor(); }, [](F& f, bool v) { f.SetParentColor(v); },
               false)
      .Boolean("ParentFont", [](const F& f) { return f.ParentFont(); }, [](F& f, bool v) { f.SetParentFont(v); }, false)
      .Boolean("Visible", [](const F& f) { return f.Visible(); }, [](F& f, bool v) { f.SetVisible(v); }, false)
      .Enumeration("BorderStyle", kFormBorderStyleInfo, [](const F& f) { return f.BorderStyle(); },
                   [](F& f, TFormBorderStyle v) { f.SetBorderStyle(v); }, bsSizeable)
      .Integer("ClientWidth", [](const F& f) { return f.ClientWidth(); }, [](F& f, int v) { f.SetClientWidth(v); },
               AlwaysStored)
      .Integer("ClientHeight", [](const F& f) { return f.ClientHeight(); },
               [](F& f, int v) { f.SetClientHeight(v); }, AlwaysStored)
      .Enumeration("FormStyle", kFormStyleInfo, [](const F& f) { return f.FormStyle(); },
                   [](F& f, TFormStyle v) { f.SetFormStyle(v); }, fsNormal)
      .Object("HorzScrollBar", [](F& f) { return f.HorzScrollBar(); })
      .Object("VertScrollBar", [](F& f) { return f.VertScrollBar(); })
      .Boolean("OldCreateOrder", [](const F& f) { return f.OldCreateOrder(); },
               [](F& f, bool v) { f.SetOldCreateOrder(v); }, AlwaysStored)
      .EventField("OnCreate", &F::OnCreate)
      .EventField("OnPaint", &F::OnPaint)
      .EventField("OnClose", &F::OnClose)
      .EventField("OnCloseQuery", &F::OnCloseQuery)
      .Integer("PixelsPerInch", [](const F& f) { return f.PixelsPerInch(); },
               [](F& f, int v) { f.SetPixelsPerInch(v); }, AlwaysStored)
      .Integer("TextHeight", [](const F& f) { return f.TextHeight(); }, [](F& f, int v) { f.SetTextHeight(v); },
               AlwaysStored);
  // TForm adds nothing, but it must be registered so that text declaring TForm finds its class.
  registry.Register<TForm, TCustomForm>("TForm");

  using I = TImage;
  // Picture is an object property, so an image's graphic is written as Picture.Data = binary
  // followed by the graphic's class.
  registry.Register<I, TGraphicControl>("TImage")
      .Boolean("AutoSize", [](const I& i) { return i.AutoSize(); }, [](I& i, bool v) { i.SetAutoSize(v); }, false)
      .Boolean("Center", [](const I& i) { return i.Center(); }, [](I& i, bool v) { i.SetCenter(v); }, false)
      .Object("Picture", [](I& i) { return i.Picture(); })
      .Boolean("Stretch", [](const I& i) { return i.Stretch(); }, [](I& i, bool v) { i.SetStretch(v); }, false)
      .Boolean("Transparent", [](const I& i) { return i.Transparent(); }, [](I& i, bool v) { i.SetTransparent(v); },
               false);
  using P = TPanel;
  // A panel's Color defaults to clBtnFace and is stored only while ParentColor is off; its outer
  // bevel defaults to raised.
  registry.Register<P, TCustomControl>("TPanel")
      .Color("Color", [](const P& p) { return p.Color(); }, [](P& p, TColor v) { p.SetColor(v); }, clBtnFace)
      .StoredWhen([](const P& p) { return !p.ParentColor(); })
      .Boolean("ParentColor", [](const P& p) { return p.ParentColor(); }, [](P& p, bool v) { p.SetParentColor(v); },
               false)
      .Enumeration("Alignment", kAlignmentInfo, [](const P& p) { return p.Alignment(); },
                   [](P& p, TAlignment v) { p.SetAlignment(v); }, taCenter)
      .Enumeration("BevelInner", kBevelCutInfo, [](const P& p) { return p.BevelInner(); },
                   [](P& p, TBevelCut v) { p.SetBevelInner(v); }, bvNone)
      .Enumeration("BevelOuter", kBevelCutInfo, [](const P& p) { return p.BevelOuter(); },
                   [](P& p, TBevelCut v) { p.SetBevelOuter(v); }, bvRaised)
      .Integer("BevelWidth", [](const P& p) { return p.BevelWidth(); }, [](P& p, int v) { p.SetBevelWidth(v); }, 1)
      .Integer("BorderWidth", [](const P& p) { return p.BorderWidth(); }, [](P& p, int v) { p.SetBorderWidth(v); },
               0);
  using B = TButton;
  // A button differs from TCustomControl only in Color's default and in ParentColor defaulting to
  // False.
  registry.Register<B, TCustomControl>("TButton")
      .Color("Color", [](const B& b) { return b.Color(); }, [](B& b, TColor v) { b.SetColor(v); }, clBtnFace)
      .StoredWhen([](const B& b) { return !b.ParentColor(); })
      .Boolean("ParentColor", [](const B& b) { return b.ParentColor(); }, [](B& b, bool v) { b.SetParentColor(v); },
               false);

  // Interval is limited to 0..INT32_MAX before the setter casts it to unsigned, so a negative
  // value never wraps; the timer's event uses a getter and setter instead of a field.
  registry.Register<TTimer, TComponent>("TTimer")
      .Boolean("Enabled", [](const TTimer& t) { return t.Enabled(); }, [](TTimer& t, bool v) { t.SetEnabled(v); }, true)
      .Integer("Interval", [](const TTimer& t) { return static_cast<std::int64_t>(t.Interval()); },
               [](TTimer& t, std::int64_t v) { t.SetInterval(static_cast<unsigned>(v)); }, 1000)
      .Range(0, INT32_MAX)
      .Event<TNotifyEvent>("OnTimer", [](const TTimer& t) -> const TNotifyEvent& { return t.OnTimer(); },
                           [](TTimer& t, const TNotifyEvent& e) { t.SetOnTimer(e); });
}

}  // namespace

// Fills the registry in a fixed order: TComponent, then the graphics, then the other components,
// then the controls. TAction and TPopupMenu are therefore registered before TControl names them as
// reference types.
void RegisterToolkitClasses(TClassRegistry& registry) {
  // Tag's setter takes an intptr_t, but the range limits a read tag to 32 bits.
  registry.Register<TComponent>("TComponent")
      .Integer("Tag", [](const TComponent& c) { return c.Tag(); }, [](TComponent& c, std::intptr_t v) { c.SetTag(v); }, 0)
      .Range(INT32_MIN, INT32_MAX);
  RegisterGraphics(registry);
  RegisterComponents(registry);
  RegisterControls(registry);
}

}  // namespace pipsnip::detail
