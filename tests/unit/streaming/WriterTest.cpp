/*
 * Checks the text the writer produces. Values equal to their registered defaults are left out
 * unless always stored, properties follow declaration order, and children appear under their
 * parent control. The second test reads a text that uses every property kind, and checks that
 * writing it and reading it again both return it unchanged.
 */
#include <gtest/gtest.h>

#include "platform/streaming/FormParser.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"
#include "tests/unit/streaming/TestComponents.h"

namespace {

class FormWriting : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestComponents(); }
};

TEST_F(FormWriting, WritesOnlyWhatDiffersFromDefaultsInDeclarationOrderUnderEachParent) {
  TTestForm form(nullptr);
  form.SetName("Form1");
  auto* timer = new TTestControl(&form);  // no parent: listed under the root
  timer->SetName("Timer1");
  // Components are written in creation order under their parent, so Timer1 comes before Panel1
  // under the root.
  auto* panel = new TTestControl(&form);
  panel->SetName("Panel1");
  panel->Parent = &form;
  auto* button = new TTestControl(&form);
  button->SetName("Button1");
  button->Parent = panel;
  button->Caption = "Save";
  button->Color = 0x123456;
  button->Anchors = {};
  button->Visible = false;
  button->Buddy = panel;
  // The handler is bound together with its name, which is what the writer prints for OnClick.
  button->OnClick = TNotifyEvent::Bind(&form, &TTestForm::Button1Click, "Button1Click");
  panel->Align = taClient;
  panel->Color = clWhite;
  panel->ParentFont = false;
  panel->Font.Charset = 128;
  panel->Font.Name = "IPAPGothic";

  // Only Panel1 writes Font, since only it has ParentFont false. Font.Color equals its default and
  // is left out, Font.Height is always stored, and Charset 128 is written as SHIFTJIS_CHARSET.
  EXPECT_EQ(WriteComponentToText(&form),
            "object Form1: TTestForm\n"
            "  Always = False\n"
            "  ParentFont = True\n"
            "  object Timer1: TTestControl\n"
            "    Always = False\n"
            "    ParentFont = True\n"
            "  end\n"
            "  object Panel1: TTestControl\n"
            "    Always = False\n"
            "    Align = taClient\n"
            "    Color = clWhite\n"
            "    ParentFont = False\n"
            "    Font.Charset = SHIFTJIS_CHARSET\n"
            "    Font.Height = -11\n"
            "    Font.Name = \"IPAPGothic\"\n"
            "    object Button1: TTestControl\n"
            "      Visible = False\n"
            "      Always = False\n"
            "      Anchors = []\n"
            "      Color = $00123456\n"
            "      Caption = \"Save\"\n"
            "      ParentFont = True\n"
            "      OnClick = Button1Click\n"
            "      Buddy = Panel1\n"
            "    end\n"
            "  end\n"
            "end\n");
}

TEST_F(FormWriting, WriteThenReadIsTheIdentity) {
  // Depth 255 is the top of its range, and Charset 77 has no name, so it stays a number. Panel1's
  // Buddy names Button1 before Button1 is read. Button1 has a picture class with no bytes, which
  // is written as an empty block.
  const std::string text =
      "object Form1: TTestForm\n"
      "  Left = -5\n"
      "  Depth = 255\n"
      "  Always = True\n"
      "  Color = clBtnShadow\n"
      "  Caption = \"\\\"\xE4\xBF\x9D\xE5\xAD\x98\\\"\\n\\x01\\xFF\"\n"
      "  ParentFont = False\n"
      "  Font.Charset = 77\n"
      "  Font.Color = $1FFFFFFE\n"
      "  Font.Height = -12\n"
      "  Font.Name = \"\"\n"
      "  Picture = binary TBitmap {\n"
      "    AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4\n"
      "    OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3Bx\n"
      "    cnN0dXZ3eHl6e3x9fn8=\n"
      "  }\n"
      "  OnClick = FormCreate\n"
      "  Buddy = Form1\n"
      "  object Panel1: TTestControl\n"
      "    Always = False\n"
      "    Align = taTop\n"
      "    Anchors = [tkLeft, tkTop, tkRight, tkBottom]\n"
      "    ParentFont = True\n"
      "    OnMouseMove = PanelMouseMove\n"
      "    Buddy = Button1\n"
      "    object Button1: TTestControl\n"
      "      Always = False\n"
      "      ParentFont = True\n"
      "      Picture = binary TBitmap { }\n"
      "    end\n"
      "  end\n"
      "end\n";
  TTestForm first(nullptr);
  ReadComponentFromText(&first, text);
  std::string written = WriteComponentToText(&first);
  EXPECT_EQ(written, text);

  auto second = CreateComponentFromText(written);
  EXPECT_EQ(WriteComponentToText(second.get()), text);
  auto* form = static_cast<TTestForm*>(second.get());
  // The block wrapped across three lines reads back as one run of 128 bytes.
  EXPECT_EQ(form->PictureBytes.size(), 128u);
  EXPECT_EQ(form->Button1->Parent, form->Panel1);
}

}  // namespace
