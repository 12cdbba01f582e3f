// The main window's own definition, read with the program's own registration: every property
// it sets has its value, handlers are bound by name, and writing it reads back identically.
#include <gtest/gtest.h>

#include <sstream>

#include "app/MainWindow1.h"
#include "controls/ClearPanel.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Timer.h"

namespace {

// Each test gets a headless backend with a 1024 by 768 screen; log is declared before scope, so it
// is built first and destroyed last, outliving the backend it is handed to.
class MainWindowDefinition : public ::testing::Test {
 protected:
  std::ostringstream log;
  TApplicationScope scope{std::make_unique<THeadlessBackend>(TSize{1024, 768}, log)};
};

// A failed ASSERT_NE here returns only from this helper, not from the calling test; the control's
// name in the message tells which bounds differ.
void ExpectBounds(const TControl* c, int left, int top, int width, int height) {
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->BoundsRect(), Bounds(left, top, width, height)) << c->Name();
}

// Checks the form and each component against the values its definition sets, so a lost or misread
// property shows up by name.
TEST_F(MainWindowDefinition, EveryListedPropertyHasItsValue) {
  TMainForm1 form(nullptr);

  EXPECT_EQ(form.Name(), "MainForm1");
  EXPECT_EQ(form.ClientWidth(), 600);
  EXPECT_EQ(form.ClientHeight(), 600);
  EXPECT_EQ(form.BorderStyle(), bsToolWindow);
  EXPECT_EQ(form.FormStyle(), fsStayOnTop);
  EXPECT_EQ(form.Color(), clWhite);
  EXPECT_EQ(form.Caption(), "ルビナでカット！");
  EXPECT_FALSE(form.HorzScrollBar()->Visible());
  EXPECT_FALSE(form.VertScrollBar()->Visible());
  EXPECT_EQ(form.Font()->Charset(), SHIFTJIS_CHARSET);
  EXPECT_EQ(form.Font()->Color(), clWindowText);
  EXPECT_EQ(form.Font()->Height(), -12);
  EXPECT_EQ(form.Font()->Name(), "ＭＳ Ｐゴシック");
  EXPECT_TRUE(form.Font()->Style().Empty());
  EXPECT_FALSE(form.OldCreateOrder());
  EXPECT_EQ(form.OnCreate.HandlerName(), "FormCreate");
  EXPECT_EQ(form.PixelsPerInch(), 96);
  EXPECT_EQ(form.TextHeight(), 12);
  EXPECT_FALSE(form.Visible());

  // ClearPanel1 fills the 600 by 600 client area and is the parent of both images and the button.
  TClearPanel* panel = form.ClearPanel1;
  ExpectBounds(panel, 0, 0, 600, 600);
  EXPECT_EQ(panel->Parent(), &form);
  EXPECT_EQ(panel->Align(), alClient);
  EXPECT_TRUE(panel->ParentFont());
  EXPECT_FALSE(panel->AutoSize());
  EXPECT_EQ(panel->CaptionLeft(), 0);
  EXPECT_EQ(panel->CaptionTop(), 0);
  EXPECT_TRUE(panel->ChildGraphicsTrans());
  EXPECT_FALSE(panel->FormTrans());
  EXPECT_FALSE(panel->HotTrack());
  EXPECT_EQ(panel->HotLightDepth(), 0);
  EXPECT_FALSE(panel->ParentDrag());
  EXPECT_FALSE(panel->ShowHint());
  EXPECT_FALSE(panel->ParentShowHint());

  // The stored bitmap is checked by two pixels, the corner (0,0) fuchsia and the centre (300,300)
  // black, so its pixel data was read and not only its size.
  ExpectBounds(form.Image3, 0, 0, 600, 600);
  EXPECT_EQ(form.Image3->Parent(), panel);
  EXPECT_EQ(form.Image3->Align(), alClient);
  EXPECT_TRUE(form.Image3->Stretch());
  auto* mask = dynamic_cast<TBitmap*>(form.Image3->Picture()->Graphic());
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->Width(), 600);
  EXPECT_EQ(mask->GetPixel(0, 0), clFuchsia);
  EXPECT_EQ(mask->GetPixel(300, 300), clBlack);

  ExpectBounds(form.Image2, 0, 0, 600, 600);
  EXPECT_EQ(form.Image2->Parent(), panel);
  EXPECT_EQ(form.Image2->Align(), alClient);

  // The button starts hidden, with no anchors, and its click handler is bound by the name
  // Button1Click.
  ExpectBounds(form.Button1, 264, 290, 74, 20);
  EXPECT_EQ(form.Button1->Parent(), panel);
  EXPECT_TRUE(form.Button1->Anchors().Empty());
  EXPECT_EQ(form.Button1->Caption(), "保存");
  EXPECT_EQ(form.Button1->TabOrder(), 0);
  EXPECT_FALSE(form.Button1->Visible());
  EXPECT_EQ(form.Button1->OnClick.HandlerName(), "Button1Click");

  // Panel1 belongs directly to the form, starts hidden, and is placed at left 512, partly beyond
  // the 600-wide client area.
  ExpectBounds(form.Panel1, 512, 0, 600, 600);
  EXPECT_EQ(form.Panel1->Parent(), &form);
  EXPECT_EQ(form.Panel1->Color(), clWhite);
  EXPECT_EQ(form.Panel1->TabOrder(), 1);
  EXPECT_FALSE(form.Panel1->Visible());

  ExpectBounds(form.Image1, 0, 0, 600, 600);
  EXPECT_EQ(form.Image1->Parent(), form.Panel1);
  EXPECT_TRUE(form.Image1->AutoSize());
  EXPECT_TRUE(form.Image1->Stretch());

  // The timer is enabled from creation and fires every 20 milliseconds through the handler named
  // Timer1Timer.
  ASSERT_NE(form.Timer1, nullptr);
  EXPECT_EQ(form.Timer1->Interval(), 20u);
  EXPECT_TRUE(form.Timer1->Enabled());
  EXPECT_EQ(form.Timer1->OnTimer().HandlerName(), "Timer1Timer");

  // Creation order is the definition's order; every component belongs to the form.
  std::vector<std::string> names;
  // Components are indexed from 0 to ComponentCount minus one, in the order they were created.
  for (int i = 0; i < form.ComponentCount(); ++i) names.push_back(form.Components(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"ClearPanel1", "Image3", "Image2", "Button1", "Panel1", "Image1",
                                              "Timer1"}));
}

// Round trip: a form's written text, read into another form, writes back to the same text.
TEST_F(MainWindowDefinition, WriteThenReadIsTheIdentity) {
  TMainForm1 first(nullptr);
  const std::string text = WriteComponentToText(&first);
  // A second window reads the first one's text over its own definition.
  TMainForm1 second(nullptr);
  // Emptying the second form first means every component it ends up with comes from the text
  // alone.
  second.DestroyComponents();
  ReadComponentFromText(&second, text);
  // Equal texts show every written property survived; the pixel check below confirms the bitmap's
  // contents did too.
  EXPECT_EQ(WriteComponentToText(&second), text);
  auto* mask = dynamic_cast<TBitmap*>(second.Image3->Picture()->Graphic());
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->GetPixel(300, 300), clBlack);
}

}  // namespace
