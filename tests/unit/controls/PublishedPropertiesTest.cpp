// Form data of the program's controls: each class publishes exactly its list, in its order,
// with its streaming defaults; a definition that sets every one of them reads and writes back
// identically; and the order decides what a button loads.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "controls/ClearButton.h"
#include "controls/ClearCtrlClasses.h"
#include "controls/ClearPanel.h"
#include "controls/ShineSpdBtnClasses.h"
#include "controls/ShineSpeedButton.h"
#include "platform/streaming/ClassRegistry.h"
#include "platform/streaming/FormText.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"
#include "platform/ui/Action.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "tests/unit/controls/ShineFixture.h"

namespace {

// Registers the classes of both control families so that Find, the form reader and the fixture's
// own Register call can look them up by name; each test calls it before anything else.
void RegisterAll() {
  RegisterClearCtrlClasses();
  RegisterShineSpdBtnClasses(ClassRegistry());
}

// "Name=default" for each published property in order: the default as a number, "always"
// for a property without one, "-" for objects, pictures, events and references.
std::vector<std::string> Published(const char* className) {
  // Find gives null for an unregistered name; the EXPECT_NE records that, and the early return
  // then yields an empty list, so the comparison fails with a readable difference instead of
  // dereferencing null.
  const TClassInfo* info = ClassRegistry().Find(className);
  EXPECT_NE(info, nullptr) << className;
  std::vector<std::string> out;
  if (info == nullptr) return out;
  for (const TPropInfo* p : info->Properties()) {
    std::string d = "-";
    // Kinds ordered up to pkColor keep their default in OrdDefault; an empty optional means there
    // is no default. For example, TClearButton's Width gives "Width=260" and its Left gives
    // "Left=always".
    if (p->Kind <= pkColor) d = p->OrdDefault ? std::to_string(*p->OrdDefault) : "always";
    // String defaults are quoted so that an empty default reads Hint="" and cannot be confused
    // with "always" or a number. Every other kind keeps "-".
    if (p->Kind == pkString) d = p->StrDefault ? '"' + *p->StrDefault + '"' : "always";
    out.push_back(p->Name + "=" + d);
  }
  return out;
}

// Takes the first list by value and appends the second, so each class's expected list is built as
// shared head + own part + shared tail without changing the shared lists.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each EXPECT_EQ compares the whole list. An added, dropped or reordered property, or a changed
// default, therefore fails. Order matters because reading applies properties in this order, as the
// Down/Enabled test below shows.
TEST(PublishedProperties, EachClassPublishesItsListInOrderWithItsDefaults) {
  RegisterAll();
  // The properties that both Clear classes publish first, in this order.
  const std::vector<std::string> clearBase{
      "Tag=0",         "Left=always", "Top=always", "Hint=\"\"",  "HelpType=1",  "HelpKeyword=\"\"", "HelpContext=0",
      "ParentColor=0", "ParentFont=0", "Visible=1", "Width=260", "Height=48", "Cursor=0"};
  // The properties that both Clear classes publish last, after their own.
  const std::vector<std::string> clearCommon{
      "Enabled=1",      "Font=-",        "DragMode=0",    "DragCursor=-12", "DragKind=0",      "PopupMenu=-",
      "ShowHint=0",     "ParentShowHint=1", "OnClick=-",  "OnDblClick=-",   "OnMouseDown=-",   "OnMouseMove=-",
      "OnMouseUp=-",    "OnStartDrag=-", "OnEndDrag=-",   "OnStartDock=-",  "OnEndDock=-",     "OnContextPopup=-"};
  // The panel's own part ends in Align where the button's ends in Anchors. Each of the two is
  // unknown to the other class, which the next test checks.
  EXPECT_EQ(Published("TClearPanel"),
            Join(Join(clearBase, {"AutoSize=1", "Caption=\"\"", "CaptionLeft=-1", "CaptionTop=-1",
                                  "ChildGraphicsTrans=always", "FormTrans=always", "HotTrack=1", "HotLightDepth=128",
                                  "ParentDrag=always", "Picture=-", "Stretch=0", "TransparentColor=16711935",
                                  "OnMouseEnter=-", "OnMouseLeave=-", "Align=0"}),
                 clearCommon));
  // Colour defaults come from the platform's colour constants through std::to_string, so the
  // expectation follows their values instead of repeating them.
  EXPECT_EQ(Published("TClearButton"),
            Join(Join(clearBase, {"AutoSize=1", "BorderStyle=1", "Caption=\"\"", "CaptionLeft=-1", "CaptionTop=-1",
                                  "Color=" + std::to_string(clBtnFace), "HotTrack=1", "HotLightDepth=128",
                                  "LightColor=" + std::to_string(clBtnHighlight), "Picture=-",
                                  "ShadowColor=" + std::to_string(clBtnShadow), "Stretch=0", "Style=always",
                                  "TransparentColor=16711935", "OnMouseEnter=-", "OnMouseLeave=-", "Anchors=3"}),
                 clearCommon));
  // The shine button shares neither Clear list; its order differs throughout. Width, Height, Left
  // and Top have no default, so they are always written.
  EXPECT_EQ(Published("TShineSpeedButton"),
            (std::vector<std::string>{
                "GroupIndex=0", "Down=0", "ClickDownHook=0", "AccelCharDown=0", "FrameType=1", "Transparent=0",
                "ActiveFrame=1", "UpFrame=1", "DownFrame=1", "ActiveImage=5", "DisabledImage=0",
                "DisabledHighlight=" + std::to_string(clBtnHighlight), "DisabledShadow=" + std::to_string(clBtnShadow),
                "Colors=-", "PressedColors=-", "ShineColor=65535", "Font=-", "FontHighlight=536870911",
                "FontShadow=536870911", "ActiveFont=-", "AllowAllUp=0", "Layout=0", "Margin=-1", "Spacing=4",
                "Glyph=-", "OnMouseEnter=-", "OnMouseLeave=-", "Action=-", "Align=0", "Anchors=3", "BiDiMode=0",
                "Caption=\"\"", "Constraints=-", "Cursor=0", "Enabled=1", "Height=always", "Hint=\"\"", "Left=always",
                "ParentBiDiMode=1", "ParentShowHint=1", "ShowHint=0", "Tag=0", "Top=always", "Visible=1",
                "Width=always", "OnClick=-", "OnDblClick=-", "OnMouseDown=-", "OnMouseMove=-", "OnMouseUp=-"}));
  // The class of the Colors and PressedColors sub-objects; its Color has no default and so is
  // always written.
  EXPECT_EQ(Published("TShineBtnColors"),
            (std::vector<std::string>{"Highlight=" + std::to_string(clBtnHighlight),
                                      "Shadow=" + std::to_string(clBtnShadow),
                                      "DarkShadow=" + std::to_string(clWindowFrame),
                                      "GradColor=" + std::to_string(clBlue), "GradVertical=0", "Gradation=0",
                                      "Color=always"}));
}

// Each definition names a property that a related class publishes but this class does not. Reading
// must throw EReadError rather than skip the line.
TEST(PublishedProperties, WhatTheListsLeaveOutIsUnknownInFormData) {
  RegisterAll();
  for (const char* text : {
           "object B: TShineSpeedButton\n  Color = clRed\nend\n",
           "object B: TShineSpeedButton\n  ParentFont = False\nend\n",
           "object B: TShineSpeedButton\n  DragMode = dmAutomatic\nend\n",
           "object B: TShineSpeedButton\n  OnResize = X\nend\n",
           "object P: TClearPanel\n  Anchors = []\nend\n",
           "object P: TClearPanel\n  Color = clRed\nend\n",
           "object B: TClearButton\n  Align = alTop\nend\n",
       }) {
    // Labels a failure with the definition that was wrongly accepted.
    SCOPED_TRACE(text);
    EXPECT_THROW(CreateComponentFromText(text), EReadError);
  }
}

// A form with a handler of every event type the controls publish.
class TEveryPropertyForm : public TForm {
 public:
  using TForm::TForm;
  // The bodies are empty because only the signatures matter: one per event type in the lists, so
  // every On... property can be bound here and written by name.
  void Notify(TObject*) {}
  void Mouse(TObject*, TMouseButton, TShiftState, int, int) {}
  void MouseMove(TObject*, TShiftState, int, int) {}
  void StartDrag(TObject*, TObject*&) {}
  void EndDrag(TObject*, TObject*, int, int) {}
  void ContextPopup(TObject*, TPoint, bool&) {}
};

// Builds a form on which every published property of the three control classes differs from its
// default on at least one control, so the writer must emit all of them.
class EveryProperty : public UiTest {
 protected:
  // Registering the form with named handlers lets the writer store a bound event as its handler
  // name and the reader bind that name back.
  EveryProperty() {
    RegisterAll();
    using F = TEveryPropertyForm;
    ClassRegistry()
        .Register<F, TForm>("TEveryPropertyForm")
        .Handler("Notify", &F::Notify)
        .Handler("Mouse", &F::Mouse)
        .Handler("MouseMove", &F::MouseMove)
        .Handler("StartDrag", &F::StartDrag)
        .Handler("EndDrag", &F::EndDrag)
        .Handler("ContextPopup", &F::ContextPopup);
  }

  // Sets the properties all three control classes publish. The value n gives Tag and HelpContext a
  // different value on each control, so a mix-up between controls shows in the compared text.
  template <class C>
  void SetCommon(C& c, int n) {
    using F = TEveryPropertyForm;
    F& f = *FForm;
    c.SetTag(n);
    c.SetHint("hint");
    c.SetHelpType(htKeyword);
    c.SetHelpKeyword("topic");
    c.SetHelpContext(n);
    c.SetCursor(crHandPoint);
    c.SetShowHint(true);
    c.SetParentShowHint(false);
    // The string passed to Bind is the handler name that gets written, and it must match a name
    // registered with Handler in the constructor, or reading it back would have nothing to bind.
    c.OnClick = TNotifyEvent::Bind(&f, &F::Notify, "Notify");
    c.OnDblClick = TNotifyEvent::Bind(&f, &F::Notify, "Notify");
    c.OnMouseDown = TMouseEvent::Bind(&f, &F::Mouse, "Mouse");
    c.OnMouseUp = TMouseEvent::Bind(&f, &F::Mouse, "Mouse");
    c.OnMouseMove = TMouseMoveEvent::Bind(&f, &F::MouseMove, "MouseMove");
  }

  // Sets the properties both Clear classes publish beyond the common ones.
  template <class C>
  void SetClear(C& c, int n) {
    using F = TEveryPropertyForm;
    F& f = *FForm;
    SetCommon(c, n);
    c.SetAutoSize(false);
    c.SetCaption("&Clear");
    c.SetCaptionLeft(2);
    c.SetCaptionTop(3);
    c.SetHotTrack(false);
    c.SetHotLightDepth(40);
    c.SetStretch(true);
    // A non-empty picture, so that the Picture property is written.
    auto picture = GlyphOf({{clRed, clLime}, {clBlue, clRed}});
    c.Picture()->SetBitmap(picture.get());
    c.SetTransColor(clLime);
    c.OnMouseEnter = TNotifyEvent::Bind(&f, &F::Notify, "Notify");
    c.OnMouseLeave = TNotifyEvent::Bind(&f, &F::Notify, "Notify");
    c.SetDragMode(dmAutomatic);
    c.SetDragCursor(crCross);
    c.SetDragKind(dkDock);
    // A reference property: the menu is written by its name, Menu1, and must be resolved to the
    // copy's own menu when read.
    c.SetPopupMenu(FMenu);
    c.OnStartDrag = TStartDragEvent::Bind(&f, &F::StartDrag, "StartDrag");
    c.OnStartDock = TStartDragEvent::Bind(&f, &F::StartDrag, "StartDrag");
    c.OnEndDrag = TEndDragEvent::Bind(&f, &F::EndDrag, "EndDrag");
    c.OnEndDock = TEndDragEvent::Bind(&f, &F::EndDrag, "EndDrag");
    c.OnContextPopup = TContextPopupEvent::Bind(&f, &F::ContextPopup, "ContextPopup");
    c.SetVisible(false);
  }

  // The form owns every component, so reading the text into another form re-creates them all under
  // the same names.
  void Build() {
    TEveryPropertyForm& f = *FForm;
    f.SetName("Form1");
    // The menu, item, action list and action are not controls; they exist only as targets for
    // PopupMenu and Action.
    FMenu = new TPopupMenu(&f);
    FMenu->SetName("Menu1");
    auto* item = new TMenuItem(&f);
    item->SetName("Item1");
    item->SetCaption("&Open");
    FMenu->Add(item);
    auto* list = new TActionList(&f);
    list->SetName("Actions1");
    FAction = new TAction(&f);
    FAction->SetName("Action1");
    FAction->SetActionList(list);
    FAction->SetCaption("Act");
    FAction->SetHint("does it");

    auto* panel = new TClearPanel(&f);
    panel->SetName("Panel1");
    // The panel is parented to the form and the button to the panel, so the text nests one object
    // inside another.
    panel->SetParent(&f);
    SetClear(*panel, 1);
    panel->SetBounds(5, 6, 200, 100);
    panel->SetParentColor(true);
    panel->Font()->SetName("DejaVu Sans");
    // These three properties have no default, so they are written whatever their value.
    panel->SetChildGraphicsTrans(true);
    panel->SetFormTrans(true);
    panel->SetParentDrag(true);
    panel->SetAlign(alBottom);
    panel->SetEnabled(false);

    auto* button = new TClearButton(&f);
    button->SetName("ClearButton1");
    button->SetParent(panel);
    SetClear(*button, 2);
    button->SetBounds(7, 8, 90, 30);
    // The button keeps ParentColor off so its Color is written. The plain button below is the one
    // that writes ParentColor for TClearButton.
    button->SetParentFont(true);
    button->SetBorderStyle(bsNone);
    button->SetColor(clAqua);
    button->SetLightColor(clWhite);
    button->SetShadowColor(clGray);
    button->SetStyle(sbsFloatBtn);
    button->SetAnchors({akRight});
    // Color is stored only while ParentColor is off.
    auto* plain = new TClearButton(&f);
    plain->SetName("ClearButton2");
    plain->SetParent(panel);
    // This button exists to write ParentColor, AutoSize and Enabled for TClearButton, because the
    // first button must leave ParentColor off.
    plain->SetParentColor(true);
    plain->SetAutoSize(false);
    plain->SetEnabled(false);

    // Down and a later Enabled = False cannot both load (the second clears the first), so
    // the two are set on different buttons.
    auto* shine = new TShineSpeedButton(&f);
    shine->SetName("Shine1");
    shine->SetParent(&f);
    SetShine(*shine, 3);
    // Down needs a group; SetDown does nothing with GroupIndex 0. The group is therefore set
    // first.
    shine->SetGroupIndex(4);
    shine->SetAllowAllUp(true);
    shine->SetDown(true);
    // The action supplies Caption and Hint, which are checked on the copy after reading.
    shine->SetAction(FAction);
    auto* other = new TShineSpeedButton(&f);
    other->SetName("Shine2");
    other->SetParent(&f);
    SetShine(*other, 4);
    // Enabled, Visible and Caption are changed on the second button, so the first keeps Down and
    // takes its caption from the action.
    other->SetEnabled(false);
    other->SetVisible(false);
    other->SetCaption("&Other");
  }

  void SetShine(TShineSpeedButton& b, int n) {
    using F = TEveryPropertyForm;
    F& f = *FForm;
    SetCommon(b, n);
    // With n = 3 the first button gets Left 30, and with n = 4 the second gets Left 40.
    b.SetBounds(10 * n, 20, 40, 30);
    b.SetClickDownHook(true);
    b.SetAccelCharDown(true);
    b.SetFrameType(ftEnclosedFrame);
    b.SetTransparent(true);
    b.SetActiveFrame(false);
    b.SetUpFrame(false);
    b.SetDownFrame(false);
    b.SetActiveImage(aiMaskLight);
    b.SetDisabledImage(diGrayscale);
    b.SetDisabledHighlight(clWhite);
    b.SetDisabledShadow(clBlack);
    // Both sub-objects get the same non-default values, so each TShineBtnColors property is
    // written under both the Colors. and PressedColors. prefixes.
    for (TShineBtnColors* set : {b.Colors(), b.PressedColors()}) {
      set->SetColor(clMaroon);
      set->SetHighlight(clYellow);
      set->SetShadow(clNavy);
      set->SetDarkShadow(clPurple);
      set->SetGradColor(clTeal);
      set->SetGradVertical(true);
      set->SetGradation(true);
    }
    b.SetShineColor(clFuchsia);
    // Font and ActiveFont are objects. Changing one member writes them as dotted names such as
    // Font.Size, which WrittenNames counts as Font.
    b.Font()->SetSize(14);
    b.SetFontHighlight(clWhite);
    b.SetFontShadow(clGray);
    b.ActiveFont()->SetStyle({fsBold});
    b.SetLayout(blGlyphTop);
    b.SetMargin(2);
    b.SetSpacing(6);
    auto glyph = GlyphOf({{clRed, clOlive}});
    b.SetGlyph(glyph.get());
    // The shine button takes its enter and leave handlers through setters with the mouse-move
    // signature, unlike the Clear classes' notify events.
    b.SetOnMouseEnter(TMouseMoveEvent::Bind(&f, &F::MouseMove, "MouseMove"));
    b.SetOnMouseLeave(TMouseMoveEvent::Bind(&f, &F::MouseMove, "MouseMove"));
    b.SetAlign(alTop);
    b.SetAnchors({akLeft, akBottom});
    b.SetBiDiMode(bdRightToLeft);
    b.SetParentBiDiMode(false);
    b.Constraints()->SetMinWidth(12);
    b.Constraints()->SetMinHeight(13);
    b.Constraints()->SetMaxWidth(900);
    b.Constraints()->SetMaxHeight(90);
  }

  // The initializer runs before any constructor body, so FForm exists when Build dereferences it.
  // The unique_ptr owns the form, and the form owns everything Build creates.
  std::unique_ptr<TEveryPropertyForm> FForm = std::make_unique<TEveryPropertyForm>(nullptr);
  TPopupMenu* FMenu = nullptr;
  TAction* FAction = nullptr;
};

// The property names written for objects of the class, nested ones by their first part.
std::set<std::string> WrittenNames(const TFormNode& node, const std::string& className) {
  std::set<std::string> names;
  // Only nodes of the requested class add names, but the recursion visits every child, so controls
  // nested inside the panel are counted too.
  if (node.ClassName == className)
    for (const TFormProperty& p : node.Properties) names.insert(p.Name.substr(0, p.Name.find('.')));
  for (const TFormNode& child : node.Children) names.merge(WrittenNames(child, className));
  return names;
}

TEST_F(EveryProperty, ADefinitionSettingEveryPropertyReadsAndWritesBackIdentically) {
  Build();
  // The tree is used for the name check, and its text for the round trip.
  const TFormNode tree = WriteComponentTree(FForm.get());
  const std::string text = FormTreeToText(tree);
  // Every published property differs from its default somewhere, so the text sets them all.
  for (const char* cls : {"TClearPanel", "TClearButton", "TShineSpeedButton"}) {
    SCOPED_TRACE(cls);
    const std::set<std::string> written = WrittenNames(tree, cls);
    // Each registered property of the class must be written on at least one object of that class;
    // the message shows the whole text.
    for (const TPropInfo* p : ClassRegistry().Find(cls)->Properties())
      EXPECT_TRUE(written.count(p->Name)) << p->Name << " is not set:\n" << text;
  }
  // Sub-object properties are not separate nodes, so they are looked for in the text as
  // "PressedColors.<Name> = ".
  for (const TPropInfo* p : ClassRegistry().Find("TShineBtnColors")->Properties())
    EXPECT_NE(text.find("PressedColors." + p->Name + " = "), std::string::npos) << p->Name;

  TEveryPropertyForm copy(nullptr);
  // Reading into a fresh form and writing again must give exactly the same text, including event
  // names and references.
  ReadComponentFromText(&copy, text);
  EXPECT_EQ(WriteComponentToText(&copy), text);

  // What the names promise.
  auto* shine = dynamic_cast<TShineSpeedButton*>(copy.FindComponent("Shine1"));
  ASSERT_NE(shine, nullptr);
  // Shine1 keeps Down because it was never disabled; the disabling is on Shine2.
  EXPECT_TRUE(shine->Down());
  EXPECT_EQ(shine->Action(), copy.FindComponent("Action1"));
  EXPECT_EQ(shine->Caption(), "Act");
  EXPECT_EQ(shine->Hint(), "does it");
  EXPECT_EQ(shine->BiDiMode(), bdRightToLeft);
  EXPECT_EQ(shine->Constraints()->MaxHeight(), 90);
  auto* clear = dynamic_cast<TClearButton*>(copy.FindComponent("ClearButton1"));
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->PopupMenu(), copy.FindComponent("Menu1"));
  EXPECT_EQ(clear->DragCursor(), crCross);
  EXPECT_EQ(clear->DragKind(), dkDock);
  EXPECT_EQ(clear->HelpKeyword(), "topic");
  EXPECT_EQ(clear->Style(), sbsFloatBtn);
  auto* item = dynamic_cast<TMenuItem*>(copy.FindComponent("Item1"));
  ASSERT_NE(item, nullptr);
  // The item read back belongs to the same menu that the button's PopupMenu now points to.
  EXPECT_EQ(item->Menu(), clear->PopupMenu());
}

// Down is read before Enabled in the listed order, and disabling a button clears Down.
TEST_F(EveryProperty, ALaterEnabledFalseClearsDownThatWasReadBeforeIt) {
  FForm->SetName("Form1");
  auto* b = new TShineSpeedButton(FForm.get());
  b->SetName("Shine1");
  b->SetParent(FForm.get());
  // Enabled is turned off before Down is set, so the written text holds both Down = True and
  // Enabled = False.
  b->SetEnabled(false);
  b->SetGroupIndex(1);
  b->SetDown(true);  // held Down while disabled
  const std::string text = WriteComponentToText(FForm.get());
  // The writer emits properties in the listed order, so the positions in the text show the order
  // in which reading will apply them.
  const auto group = text.find("GroupIndex = 1"), down = text.find("Down = True"), enabled = text.find("Enabled = False");
  // Only Enabled is asserted to be present. If GroupIndex or Down were missing, find would give
  // npos, the largest value, and the EXPECT_LT checks would fail.
  ASSERT_NE(enabled, std::string::npos) << text;
  EXPECT_LT(group, down);
  EXPECT_LT(down, enabled);

  struct Case {
    const char* name;
    std::string text;
    bool down;
  };
  // The same three settings in two orders. In the listed order Down is read and then cleared by
  // Enabled = False; with Enabled first, Down is read last and stays.
  const Case cases[] = {
      {"listed order", text, false},
      {"Enabled first", "object Form1: TEveryPropertyForm\n  object Shine1: TShineSpeedButton\n"
                        "    Enabled = False\n    GroupIndex = 1\n    Down = True\n  end\nend\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEveryPropertyForm read(nullptr);
    ReadComponentFromText(&read, c.text);
    auto* copy = dynamic_cast<TShineSpeedButton*>(read.FindComponent("Shine1"));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->Enabled());
    EXPECT_EQ(copy->Down(), c.down);
  }
}

}  // namespace
