/*
 * Tests the button's state apart from painting and layout: its defaults, which setters and notices
 * ask for a repaint, change notices and copying in TShineBtnColors, colour-to-pixel conversion,
 * and writing to and reading from component text. The repaint tests zero the probe's Invalidations
 * counter, make one change and then read the counter. ShineFormData registers the button's classes
 * first, so the reader can create a TShineSpeedButton by its class name.
 */
#include <functional>
#include <string>

#include "controls/ShineSpdBtnClasses.h"
#include "platform/base/Exceptions.h"
#include "platform/streaming/ClassRegistry.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"
#include "platform/ui/Timer.h"
#include "tests/unit/controls/ShineFixture.h"

namespace {

TEST_F(ShineTest, NewButtonDefaults) {
  TProbeShine& b = *FButton;
  EXPECT_EQ(b.Width(), 25);
  EXPECT_EQ(b.Height(), 25);
  EXPECT_EQ(b.Caption(), "");
  EXPECT_TRUE(b.Glyph()->Empty());
  EXPECT_EQ(b.Glyph()->TransparentColor(), clOlive);
  EXPECT_EQ(b.DrawState(), sdUp);
  // The draw-state enumeration must fit in a single byte.
  EXPECT_EQ(sizeof(TShineDrawState), 1u);
  EXPECT_EQ(b.ControlStyle(), (TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks}));
  EXPECT_FALSE(b.ActiveButtonTimer()->Enabled());
  EXPECT_EQ(b.ActiveButtonTimer()->Interval(), 200u);
  EXPECT_EQ(b.ActiveButtonTimer()->Owner(), &b);

  // The two colour sets differ only in Color, clBtnFace up and clBtnHighlight pressed; the loop
  // checks that every other value is the same in both.
  EXPECT_EQ(b.Colors()->Color(), clBtnFace);
  EXPECT_EQ(b.PressedColors()->Color(), clBtnHighlight);
  for (TShineBtnColors* set : {b.Colors(), b.PressedColors()}) {
    EXPECT_EQ(set->Highlight(), clBtnHighlight);
    EXPECT_EQ(set->Shadow(), clBtnShadow);
    EXPECT_EQ(set->DarkShadow(), clWindowFrame);
    EXPECT_EQ(set->GradColor(), clBlue);
    EXPECT_FALSE(set->GradVertical());
    EXPECT_FALSE(set->Gradation());
  }
  EXPECT_EQ(b.Font()->Color(), clBtnText);
  EXPECT_EQ(b.ActiveFont()->Color(), clHighlight);
  EXPECT_EQ(b.FontHighlight(), clNone);
  EXPECT_EQ(b.FontShadow(), clNone);
  EXPECT_EQ(b.ShineColor(), clYellow);
  EXPECT_EQ(b.FrameType(), ftNormalFrame);
  EXPECT_EQ(b.ActiveImage(), aiFrameLight);
  EXPECT_EQ(b.DisabledImage(), diDefault);
  EXPECT_EQ(b.Layout(), blGlyphLeft);
  EXPECT_EQ(b.Margin(), -1);
  EXPECT_EQ(b.Spacing(), 4);
  EXPECT_TRUE(b.ActiveFrame() && b.UpFrame() && b.DownFrame());
  EXPECT_FALSE(b.Down() || b.AllowAllUp() || b.ClickDownHook() || b.AccelCharDown() || b.Transparent());
  EXPECT_EQ(b.GroupIndex(), 0);
}

// Construction ends with the change handlers in place: a change made on any owned colour set,
// font or the glyph asks for one repaint.
TEST_F(ShineTest, OwnedPartsRepaintOnChangeFromConstructionOn) {
  TProbeShine& b = *FButton;
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"Colors", [&] { b.Colors()->SetGradation(true); }},
      {"PressedColors", [&] { b.PressedColors()->SetColor(clRed); }},
      {"Font", [&] { b.Font()->SetSize(30); }},
      {"ActiveFont", [&] { b.ActiveFont()->SetColor(clRed); }},
      {"Glyph", [&] { b.Glyph()->SetSize(2, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Zeroed for each case so the count covers one change only; an unhooked handler would give 0
    // and a doubly hooked one 2.
    b.Invalidations = 0;
    c.change();
    EXPECT_EQ(b.Invalidations, 1);
  }
}

TEST(ShineBtnColors, SettersTellOnChangeOnceAndOnlyOnChange) {
  struct Case {
    const char* name;
    std::function<void(TShineBtnColors&)> sameValue, newValue;
  };
  const Case cases[] = {
      {"Color", [](auto& s) { s.SetColor(clBtnFace); }, [](auto& s) { s.SetColor(clRed); }},
      {"Highlight", [](auto& s) { s.SetHighlight(clBtnHighlight); }, [](auto& s) { s.SetHighlight(clRed); }},
      {"Shadow", [](auto& s) { s.SetShadow(clBtnShadow); }, [](auto& s) { s.SetShadow(clRed); }},
      {"DarkShadow", [](auto& s) { s.SetDarkShadow(clWindowFrame); }, [](auto& s) { s.SetDarkShadow(clRed); }},
      {"GradColor", [](auto& s) { s.SetGradColor(clBlue); }, [](auto& s) { s.SetGradColor(clRed); }},
      {"GradVertical", [](auto& s) { s.SetGradVertical(false); }, [](auto& s) { s.SetGradVertical(true); }},
      {"Gradation", [](auto& s) { s.SetGradation(false); }, [](auto& s) { s.SetGradation(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShineBtnColors set;
    std::vector<TObject*> senders;
    set.OnChange = TNotifyEvent([&](TObject* s) { senders.push_back(s); });
    // A fresh set already holds these values, so setting them again must not notify.
    c.sameValue(set);
    EXPECT_TRUE(senders.empty());
    c.newValue(set);
    // Exactly one notice, with the set itself as the sender.
    EXPECT_EQ(senders, std::vector<TObject*>{&set});
  }
}

TEST(ShineBtnColors, AssignCopiesSevenValuesAndTellsTheTargetTwice) {
  TShineBtnColors source, target;
  source.SetColor(clRed);
  source.SetHighlight(clLime);
  source.SetShadow(clNavy);
  source.SetDarkShadow(clTeal);
  source.SetGradColor(clMaroon);
  source.SetGradVertical(true);
  source.SetGradation(true);
  int sourceCalls = 0, targetCalls = 0;
  source.OnChange = TNotifyEvent([&](TObject*) { ++sourceCalls; });
  target.OnChange = TNotifyEvent([&](TObject* s) {
    EXPECT_EQ(s, &target);
    ++targetCalls;
  });
  target.Assign(&source);
  // Two notices although seven values changed, so Assign does not report once per value; the
  // handler checks that the sender is the target each time.
  EXPECT_EQ(targetCalls, 2);
  EXPECT_EQ(sourceCalls, 0);
  EXPECT_EQ(target.Color(), clRed);
  EXPECT_EQ(target.Highlight(), clLime);
  EXPECT_EQ(target.Shadow(), clNavy);
  EXPECT_EQ(target.DarkShadow(), clTeal);
  EXPECT_EQ(target.GradColor(), clMaroon);
  EXPECT_TRUE(target.GradVertical());
  EXPECT_TRUE(target.Gradation());
  EXPECT_TRUE(static_cast<bool>(target.OnChange));
}

TEST(ShineBtnColors, OtherClassesOrNullEndInTheAssignError) {
  TShineBtnColors set;
  TFont font;
  int calls = 0;
  set.OnChange = TNotifyEvent([&](TObject*) { ++calls; });
  // A failed Assign changes nothing, as the last two checks show, and the reverse direction, a
  // TFont taking a colour set, fails the same way.
  EXPECT_THROW(set.Assign(&font), EConvertError);
  EXPECT_THROW(set.Assign(nullptr), EConvertError);
  EXPECT_THROW(font.Assign(&set), EConvertError);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(set.Color(), clBtnFace);
}

TEST(ShineColorToPixel, SwapsRedAndBlueAndResolvesSystemColours) {
  // TColor keeps red in its low byte while the pixel keeps it in its high byte, so clRed becomes
  // 0xFF0000 and RGB(1, 2, 3) becomes 0x010203.
  EXPECT_EQ(ColorToPixel(clRed), 0xFF0000u);
  EXPECT_EQ(ColorToPixel(clBlue), 0x0000FFu);
  EXPECT_EQ(ColorToPixel(RGB(1, 2, 3)), 0x010203u);
  // A system colour such as clBtnFace is first resolved with ColorToRGB and then swapped the same
  // way.
  const TColor face = ColorToRGB(clBtnFace);
  EXPECT_EQ(ColorToPixel(clBtnFace),
            static_cast<std::uint32_t>(GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face)));
}

TEST_F(ShineTest, SettersRepaintByTheirOwnRules) {
  TProbeShine& b = *FButton;
  struct Case {
    const char* name;
    std::function<void(TProbeShine&)> set;
    int repaints;
  };
  TShineBtnColors colors;
  TFont font;
  // Rules taken case by case. ShineColor and Margin repaint only on a real change. FontShadow and
  // FontHighlight repaint even when the value is unchanged. AllowAllUp and GroupIndex store the
  // value without repainting. A null Font or ActiveFont neither repaints nor fails.
  const Case cases[] = {
      {"ShineColor same", [](auto& b) { b.SetShineColor(clYellow); }, 0},
      {"ShineColor new", [](auto& b) { b.SetShineColor(clRed); }, 1},
      {"Margin same", [](auto& b) { b.SetMargin(-1); }, 0},
      {"FrameType new", [](auto& b) { b.SetFrameType(ftFlatFrame); }, 1},
      {"FontShadow same", [](auto& b) { b.SetFontShadow(clNone); }, 1},
      {"FontHighlight same", [](auto& b) { b.SetFontHighlight(clNone); }, 1},
      {"AllowAllUp new", [](auto& b) { b.SetAllowAllUp(true); }, 0},
      {"GroupIndex new", [](auto& b) { b.SetGroupIndex(3); }, 0},
      // The set's OnChange repaints, once from AssignTo and once after it.
      {"Colors", [&](auto& b) { b.SetColors(&colors); }, 2},
      {"Font", [&](auto& b) { b.SetFont(&font); }, 2},
      {"Font null", [](auto& b) { b.SetFont(nullptr); }, 0},
      {"ActiveFont null", [](auto& b) { b.SetActiveFont(nullptr); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.Invalidations = 0;
    c.set(b);
    EXPECT_EQ(b.Invalidations, c.repaints);
  }
  // Values set without a repaint are still kept.
  EXPECT_EQ(b.GroupIndex(), 3);
  EXPECT_TRUE(b.AllowAllUp());
}

// Font, text and system colour notices repaint once, and go no further.
TEST_F(ShineTest, NoticesOfFontTextAndSystemColoursRepaintOnce) {
  TProbeShine& b = *FButton;
  struct Case {
    const char* name;
    std::function<void()> notice;
  } const cases[] = {
      {"font", [&] { b.Perform(CM_FONTCHANGED, 0, 0); }},
      {"text", [&] { b.Perform(CM_TEXTCHANGED, 0, 0); }},
      {"caption set", [&] { b.SetCaption("New"); }},
      {"system colours", [&] { b.Perform(CM_SYSCOLORCHANGE, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.Invalidations = 0;
    // Three notices go straight through Perform; the caption one arrives through SetCaption, and
    // each must give exactly one repaint.
    c.notice();
    EXPECT_EQ(b.Invalidations, 1);
  }
}

TEST_F(ShineTest, TransparentTogglesOpaqueStyle) {
  // Setting Transparent removes csOpaque from ControlStyle, and clearing it puts csOpaque back.
  FButton->SetTransparent(true);
  EXPECT_FALSE(FButton->ControlStyle().Contains(csOpaque));
  FButton->SetTransparent(false);
  EXPECT_TRUE(FButton->ControlStyle().Contains(csOpaque));
}

TEST_F(ShineTest, GlyphIsKeptAt32BitsAndNullEmptiesIt) {
  // Both an 8-bit and a 24-bit source become a 32-bit DIB with the same pixels once assigned.
  for (TPixelFormat format : {pf8bit, pf24bit}) {
    auto loaded = GlyphOf({{clRed, clBlue}, {clWhite, clLime}});
    loaded->SetPixelFormat(format);
    FButton->SetGlyph(loaded.get());
    EXPECT_EQ(FButton->Glyph()->PixelFormat(), pf32bit);
    EXPECT_EQ(FButton->Glyph()->HandleType(), bmDIB);
    EXPECT_EQ(FButton->Glyph()->GetPixel(1, 0), clBlue);
    // Changes made on the glyph itself keep it so.
    FButton->Glyph()->SetPixelFormat(pf24bit);
    EXPECT_EQ(FButton->Glyph()->PixelFormat(), pf32bit);
  }
  // Assigning null empties the glyph; the Glyph accessor still returns an object.
  FButton->SetGlyph(nullptr);
  EXPECT_TRUE(FButton->Glyph()->Empty());
}

// A button on a plain windowed control that owns it, as a form owns its controls.
class ShineFormData : public UiTest {
 protected:
  void SetUp() override {
    // Registration lets CreateComponentFromText find TShineSpeedButton and its related classes by
    // name.
    RegisterShineSpdBtnClasses(ClassRegistry());
    FRoot.SetName("Root");
    // FRoot is both the owner passed to the constructor and the parent, so the button is written
    // as a child object inside Root.
    FButton = new TShineSpeedButton(&FRoot);
    FButton->SetName("Shine1");
    FButton->SetParent(&FRoot);
  }
  TCustomControl FRoot{nullptr};
  TShineSpeedButton* FButton = nullptr;
};

TEST_F(ShineFormData, NewButtonWritesItsStoredPropertiesExactly) {
  // The exact text fixes what a new button stores: only Color from each colour set, both fonts in
  // full, and the bounds. Margin, Spacing, Layout, the empty caption and the empty glyph are left
  // out.
  EXPECT_EQ(WriteComponentToText(&FRoot),
            "object Root: TCustomControl\n"
            "  Left = 0\n"
            "  Top = 0\n"
            "  Width = 0\n"
            "  Height = 0\n"
            "  object Shine1: TShineSpeedButton\n"
            "    Colors.Color = clBtnFace\n"
            "    PressedColors.Color = clBtnHighlight\n"
            "    Font.Charset = DEFAULT_CHARSET\n"
            "    Font.Color = clBtnText\n"
            "    Font.Height = -11\n"
            "    Font.Name = \"Tahoma\"\n"
            "    Font.Style = []\n"
            "    ActiveFont.Charset = DEFAULT_CHARSET\n"
            "    ActiveFont.Color = clHighlight\n"
            "    ActiveFont.Height = -11\n"
            "    ActiveFont.Name = \"Tahoma\"\n"
            "    ActiveFont.Style = []\n"
            "    Height = 25\n"
            "    Left = 0\n"
            "    Top = 0\n"
            "    Width = 25\n"
            "  end\n"
            "end\n");
}

TEST_F(ShineFormData, ChangedPropertiesRoundTrip) {
  TShineSpeedButton& b = *FButton;
  b.SetFrameType(ftEnclosedFrame);
  b.SetActiveImage(aiXorLight);
  b.SetDisabledImage(diMaskTrans);
  b.SetLayout(blGlyphBottom);
  b.SetMargin(3);
  b.SetFontShadow(clRed);
  // Only Gradation changes on the pressed set, so reading back its Color shows that an unchanged
  // value survives beside a changed one.
  b.PressedColors()->SetGradation(true);
  b.Colors()->SetColor(clAqua);
  b.SetCaption("&Go");
  auto glyph = GlyphOf({{clRed, clBlue, clWhite}, {clWhite, clLime, clWhite}});
  b.SetGlyph(glyph.get());

  const std::string text = WriteComponentToText(&FRoot);
  EXPECT_NE(text.find("    FrameType = ftEnclosedFrame\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    ActiveImage = aiXorLight\n"), std::string::npos) << text;
  // The glyph is stored as binary data tagged with its class name.
  EXPECT_NE(text.find("    Glyph = binary TBitmap {"), std::string::npos) << text;

  // The text is read into a new component tree, and the button is found again by its name.
  std::unique_ptr<TComponent> read = CreateComponentFromText(text);
  auto* copy = dynamic_cast<TShineSpeedButton*>(read->FindComponent("Shine1"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->FrameType(), ftEnclosedFrame);
  EXPECT_EQ(copy->ActiveImage(), aiXorLight);
  EXPECT_EQ(copy->DisabledImage(), diMaskTrans);
  EXPECT_EQ(copy->Layout(), blGlyphBottom);
  EXPECT_EQ(copy->Margin(), 3);
  EXPECT_EQ(copy->FontShadow(), clRed);
  EXPECT_TRUE(copy->PressedColors()->Gradation());
  EXPECT_EQ(copy->PressedColors()->Color(), clBtnHighlight);
  EXPECT_EQ(copy->Colors()->Color(), clAqua);
  EXPECT_EQ(copy->Caption(), "&Go");
  ASSERT_EQ(copy->Glyph()->Width(), 3);
  // A glyph read from text comes back at 32 bits, like one that was assigned.
  EXPECT_EQ(copy->Glyph()->PixelFormat(), pf32bit);
  EXPECT_EQ(copy->Glyph()->GetPixel(1, 1), clLime);
  // Writing the copy reproduces the text exactly, so nothing is lost or added on the round trip.
  EXPECT_EQ(WriteComponentToText(read.get()), text);
}

TEST_F(ShineFormData, GlyphOfAnotherClassIsRefused) {
  // A Glyph property that names an image class other than TBitmap makes the reader fail with
  // EReadError.
  EXPECT_THROW(CreateComponentFromText("object R: TComponent\n  object S: TShineSpeedButton\n"
                                       "    Glyph = binary TJPEGImage {\n    }\n  end\nend\n"),
               EReadError);
}

}  // namespace
