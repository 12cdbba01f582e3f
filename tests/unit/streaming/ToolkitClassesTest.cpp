/*
 * Streams the toolkit's own form, windowed control, graphic control and timer classes under a
 * headless backend. The fixture registers a form subclass whose fields and handlers the definition
 * names. One test reads the definition and checks the resulting properties, parents and handlers.
 * Another writes the form back and expects the definition unchanged, and a third checks that a
 * graphic control cannot hold another control.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/Font.h"
#include "platform/streaming/FormParser.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"
#include "platform/ui/Application.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Form.h"
#include "platform/ui/GraphicControl.h"
#include "platform/ui/Timer.h"

namespace {

// The fields receive Box1, Block1 and Timer1 by name, and the counters show which handler ran.
class TStreamTestForm : public TForm {
 public:
  using TForm::TForm;
  TCustomControl* Box1 = nullptr;
  TGraphicControl* Block1 = nullptr;
  TTimer* Timer1 = nullptr;
  int Creates = 0;
  int Ticks = 0;
  void FormCreate(TObject*) { ++Creates; }
  void Timer1Timer(TObject*) { ++Ticks; }
};

// The text is in the exact form the writer produces, since FormWritesBackAsItWasRead compares it
// whole; the escaped bytes in Caption and Font.Name must pass through reading and writing
// unchanged.
const char* const kDefinition =
    "object MainForm1: TStreamTestForm\n"
    "  Left = 164\n"
    "  Top = 9\n"
    "  Caption = \"\xE3\x83\xAB\xE3\x83\x93\xE3\x83\x8A\xE3\x81\xA7\xE3\x82\xAB\xE3\x83\x83\xE3\x83\x88\xEF\xBC\x81\"\n"
    "  Color = clWhite\n"
    "  Font.Charset = SHIFTJIS_CHARSET\n"
    "  Font.Color = clWindowText\n"
    "  Font.Height = -12\n"
    "  Font.Name = \"\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF\"\n"
    "  Font.Style = []\n"
    "  BorderStyle = bsToolWindow\n"
    "  ClientWidth = 600\n"
    "  ClientHeight = 600\n"
    "  FormStyle = fsStayOnTop\n"
    "  HorzScrollBar.Visible = False\n"
    "  VertScrollBar.Visible = False\n"
    "  OldCreateOrder = False\n"
    "  OnCreate = FormCreate\n"
    "  PixelsPerInch = 96\n"
    "  TextHeight = 12\n"
    "  object Box1: TCustomControl\n"
    "    Left = 512\n"
    "    Top = 0\n"
    "    Width = 600\n"
    "    Height = 600\n"
    "    Color = clWhite\n"
    "    ParentColor = False\n"
    "    Visible = False\n"
    "    object Block1: TGraphicControl\n"
    "      Left = 0\n"
    "      Top = 0\n"
    "      Width = 600\n"
    "      Height = 600\n"
    "      Align = alClient\n"
    "    end\n"
    "  end\n"
    "  object Timer1: TTimer\n"
    "    Interval = 20\n"
    "    OnTimer = Timer1Timer\n"
    "  end\n"
    "end\n";

class ToolkitClasses : public ::testing::Test {
 protected:
  // Registers the form subclass with its fields and handlers before each test reads text that
  // names them.
  ToolkitClasses() : scope(std::make_unique<THeadlessBackend>(TSize{1024, 768}, log)) {
    ClassRegistry()
        .Register<TStreamTestForm, TForm>("TStreamTestForm")
        .Field("Box1", &TStreamTestForm::Box1)
        .Field("Block1", &TStreamTestForm::Block1)
        .Field("Timer1", &TStreamTestForm::Timer1)
        .Handler("FormCreate", &TStreamTestForm::FormCreate)
        .Handler("Timer1Timer", &TStreamTestForm::Timer1Timer);
  }

  // Declared before scope, so the stream given to the backend is constructed first and destroyed
  // last.
  std::ostringstream log;
  TApplicationScope scope{std::make_unique<THeadlessBackend>(TSize{1024, 768}, log)};
};

TEST_F(ToolkitClasses, FormDefinitionReadsIntoTheFormAndItsControls) {
  TStreamTestForm form(nullptr);
  ReadComponentFromText(&form, kDefinition);

  EXPECT_EQ(form.Name(), "MainForm1");
  EXPECT_EQ(form.Left(), 164);
  EXPECT_EQ(form.Top(), 9);
  EXPECT_EQ(form.BorderStyle(), bsToolWindow);
  EXPECT_EQ(form.ClientWidth(), 600);
  EXPECT_EQ(form.ClientHeight(), 600);
  EXPECT_EQ(form.Width(), 606);  // the tool window's frame around the client area
  EXPECT_EQ(form.FormStyle(), fsStayOnTop);
  EXPECT_EQ(form.Color(), clWhite);
  EXPECT_EQ(form.Font()->Charset(), SHIFTJIS_CHARSET);
  EXPECT_EQ(form.Font()->Height(), -12);
  EXPECT_TRUE(form.Font()->Style().Empty());
  EXPECT_FALSE(form.HorzScrollBar()->Visible());
  EXPECT_FALSE(form.VertScrollBar()->Visible());
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.OnCreate.HandlerName(), "FormCreate");

  ASSERT_NE(form.Box1, nullptr);
  ASSERT_NE(form.Block1, nullptr);
  EXPECT_EQ(form.Box1->Parent(), &form);
  // Block1 is owned by the form even though its parent is Box1.
  EXPECT_EQ(form.Block1->Parent(), form.Box1);
  EXPECT_EQ(form.Block1->Owner(), &form);
  EXPECT_FALSE(form.Box1->Visible());
  EXPECT_EQ(form.Block1->Align(), alClient);

  ASSERT_NE(form.Timer1, nullptr);
  // Enabled does not appear in the text, so this is the timer's own initial value.
  EXPECT_TRUE(form.Timer1->Enabled());
  EXPECT_EQ(form.Timer1->Interval(), 20u);
  // Calling the event runs the form's Timer1Timer, which was bound by the name given in OnTimer.
  form.Timer1->OnTimer()(form.Timer1);
  EXPECT_EQ(form.Ticks, 1);
}

TEST_F(ToolkitClasses, FormWritesBackAsItWasRead) {
  TStreamTestForm form(nullptr);
  ReadComponentFromText(&form, kDefinition);
  EXPECT_EQ(WriteComponentToText(&form), kDefinition);
}

TEST_F(ToolkitClasses, OnlyWindowedControlsHoldControls) {
  TStreamTestForm form(nullptr);
  try {
    ReadComponentFromText(&form,
                          "object F: TStreamTestForm\n"
                          "  object Block1: TGraphicControl\n"
                          "    object Inner: TGraphicControl\n"
                          "    end\n"
                          "  end\n"
                          "end\n");
    ADD_FAILURE();
  } catch (const EReadError& e) {
    // The error is reported at the line where Inner is declared, and names Block1 as the control
    // that cannot hold it.
    EXPECT_NE(e.Message().find("line 3, property Inner: Block1 cannot hold controls"), std::string::npos)
        << e.Message();
  }
  // The failed read leaves no children and leaves Block1's field unset.
  EXPECT_EQ(form.ComponentCount(), 0);
  EXPECT_EQ(form.Block1, nullptr);
}

}  // namespace
