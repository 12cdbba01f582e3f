// Form data of the shaped controls: what a new panel and a new button write, and reading it
// back.
#include "ClearFixture.h"
#include "controls/ClearCtrlClasses.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"

namespace {

// The property lines of the text, without the object lines.
std::vector<std::string> PropertyLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line.erase(0, line.find_first_not_of(' '));
    if (line.rfind("object ", 0) != 0 && line != "end") lines.push_back(line);
  }
  return lines;
}

TEST(ClearStreaming, NewControlsWriteTheAlwaysStoredAndNonDefaultProperties) {
  RegisterClearCtrlClasses();
  TClearPanel panel(nullptr);
  panel.SetName("ClearPanel1");
  EXPECT_EQ(PropertyLines(WriteComponentToText(&panel)),
            (std::vector<std::string>{"Left = 0", "Top = 0", "ParentFont = True", "ChildGraphicsTrans = False",
                                      "FormTrans = False", "ParentDrag = False"}));
  TClearButton button(nullptr);
  button.SetName("ClearButton1");
  const std::string text = WriteComponentToText(&button);
  std::vector<std::string> lines = PropertyLines(text);
  // The font is written whole, as every font is.
  std::erase_if(lines, [](const std::string& l) { return l.rfind("Font.", 0) == 0; });
  EXPECT_EQ(lines, (std::vector<std::string>{"Left = 0", "Top = 0", "Style = sbsPushBtn"}));
  EXPECT_NE(text.find("Font.Style = [fsBold]"), std::string::npos) << text;

  // Reading it back gives the same button.
  std::unique_ptr<TComponent> read = CreateComponentFromText(text);
  auto* copy = dynamic_cast<TClearButton*>(read.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Style(), sbsPushBtn);
  EXPECT_EQ(copy->Font()->Size(), 20);
  EXPECT_FALSE(copy->ParentFont());
  EXPECT_EQ(WriteComponentToText(copy), text);
}

class ClearStreamingOnAForm : public UiTest {
 protected:
  void SetUp() override { RegisterClearCtrlClasses(); }
};

TEST(ClearStreaming, APanelWithItsOwnFontKeepsItThroughWriteAndRead) {
  RegisterClearCtrlClasses();
  TClearPanel panel(nullptr);
  panel.SetName("ClearPanel1");
  panel.SetParentFont(false);
  std::unique_ptr<TComponent> read = CreateComponentFromText(WriteComponentToText(&panel));
  auto* copy = dynamic_cast<TClearPanel*>(read.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->ParentFont());
}

// Built in code with AutoSize on, in any order of caption and placing: the control has the
// size that reading its form data gives it.
TEST_F(ClearStreamingOnAForm, CodeBuiltAutoSizeControlsReadBackAtTheirSize) {
  struct Case {
    const char* name;
    bool panel, captioned, placedFirst;
  } const cases[] = {
      {"button captioned, then placed", false, true, false},
      {"button placed, then captioned", false, true, true},
      {"button placed uncaptioned", false, false, false},
      {"panel captioned, then placed", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TForm form(nullptr);
    form.SetName("Form1");
    TClearControl* built = c.panel ? static_cast<TClearControl*>(new TClearPanel(&form)) : new TClearButton(&form);
    built->SetBounds(10, 10, 120, 80);
    if (c.placedFirst) built->SetParent(&form);
    if (c.captioned) built->SetCaption("Push");
    built->SetParent(&form);
    built->SetName("Shaped1");
    TForm read(nullptr);
    ReadComponentFromText(&read, WriteComponentToText(&form));
    auto* copy = dynamic_cast<TClearControl*>(read.FindComponent("Shaped1"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Width(), built->Width());
    EXPECT_EQ(copy->Height(), built->Height());
    EXPECT_NE(built->Width(), 120);
  }
}

}  // namespace
