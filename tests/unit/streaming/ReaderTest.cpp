/*
 * Reads form text with ReadComponentFromText or CreateComponentFromText into the test classes and
 * checks the result: property values, owners and parents, fields bound to children, references
 * resolved by name, and events bound to the form's methods. The fixture points the shared
 * TTestControl::Log at its own vector, so the order of the ReadState and Loaded calls can be
 * checked. Malformed text must raise an error naming the line and property. It must also leave the
 * root with no children and not loading.
 */
#include <gtest/gtest.h>

#include "platform/streaming/Reader.h"
#include "tests/unit/streaming/TestComponents.h"

namespace {

class FormReading : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestComponents();
    TTestControl::Log = &log;
  }
  // Log is static and outlives the fixture's vector, so it is reset before the vector is
  // destroyed.
  void TearDown() override { TTestControl::Log = nullptr; }

  std::vector<std::string> log;
};

// Button1 sits inside Panel1, Panel1's Buddy names Button1 before Button1 is read, and Timer's
// Buddy names the root itself.
const char* const kForm = R"(object Form1: TTestForm
  Left = 164
  Caption = "Main"
  OnClick = FormCreate
  ParentFont = False
  Font.Charset = SHIFTJIS_CHARSET
  Font.Height = -12
  Font.Name = "IPAPGothic"
  object Panel1: TTestControl
    Align = taClient
    Anchors = []
    Color = clWhite
    Depth = 0
    OnMouseMove = PanelMouseMove
    Buddy = Button1
    object Button1: TTestControl
      Left = 264
      Visible = False
      Color = $00123456
      Anchors = [tkLeft, tkBottom]
      OnClick = Button1Click
      Picture = binary TBitmap { QU1CRA== }
    end
  end
  object Timer: TTestControl
    Buddy = Form1
  end
end
)";

TEST_F(FormReading, ReadsPropertiesParentsFieldsAndHandlersIntoTheRoot) {
  TTestForm form(nullptr);
  ReadComponentFromText(&form, kForm);

  EXPECT_EQ(form.Name(), "Form1");
  EXPECT_EQ(form.Left, 164);
  EXPECT_EQ(form.Caption, "Main");
  EXPECT_FALSE(form.ParentFont);
  // SHIFTJIS_CHARSET is looked up in the charset names registered for TTestFont, which map it to
  // 128.
  EXPECT_EQ(form.Font.Charset, 128);
  EXPECT_EQ(form.Font.Height, -12);
  EXPECT_EQ(form.Font.Name, "IPAPGothic");
  // The root owns all three children, including Button1, whose parent is Panel1.
  ASSERT_EQ(form.ComponentCount(), 3);

  TTestControl* panel = form.Panel1;
  TTestControl* button = form.Button1;
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(panel->Owner(), &form);
  EXPECT_EQ(button->Owner(), &form);
  EXPECT_EQ(panel->Parent, &form);
  EXPECT_EQ(button->Parent, panel);
  EXPECT_EQ(panel->Align, taClient);
  EXPECT_TRUE(panel->Anchors.Empty());
  EXPECT_EQ(panel->Color, clWhite);
  EXPECT_EQ(panel->Depth, 0);
  EXPECT_EQ(panel->Buddy, button);  // a reference to a component read later
  EXPECT_EQ(button->Left, 264);
  EXPECT_FALSE(button->Visible);
  EXPECT_EQ(button->Color, 0x123456u);
  EXPECT_EQ(button->Anchors, (TTestAnchors{tkLeft, tkBottom}));
  EXPECT_EQ(button->PictureBytes, "AMBD");
  // Timer has no field on TTestForm, so it is reached through FindComponent.
  EXPECT_EQ(static_cast<TTestControl*>(form.FindComponent("Timer"))->Buddy, &form);

  // Each handler was bound by name to a method of the form, which records the call together with
  // its arguments.
  form.OnClick(&form);
  button->OnClick(button);
  panel->OnMouseMove(panel, 3, 4);
  EXPECT_EQ(form.Calls, (std::vector<std::string>{"FormCreate", "Button1Click Button1", "PanelMouseMove 3,4"}));
  EXPECT_EQ(button->OnClick.HandlerName(), "Button1Click");
}

TEST_F(FormReading, RunsReadStateWhileLoadingAndLoadedAfterAllInCreationOrder) {
  TTestForm form(nullptr);
  ReadComponentFromText(&form, kForm);
  // ReadState runs for each component as it is read, in text order, and Loaded runs for all of
  // them only after the whole tree has been read.
  EXPECT_EQ(log, (std::vector<std::string>{"ReadState Form1", "ReadState Panel1", "ReadState Button1",
                                           "ReadState Timer", "Loaded Form1", "Loaded Panel1", "Loaded Button1",
                                           "Loaded Timer"}));
  // SetLeft records csLoading, so these checks show the flag is set while properties are assigned;
  // the loop then shows that csLoading and csReading are cleared afterwards.
  EXPECT_TRUE(form.LoadingWhenLeftSet);
  EXPECT_TRUE(form.Button1->LoadingWhenLeftSet);
  for (TComponent* c : {static_cast<TComponent*>(&form), static_cast<TComponent*>(form.Button1)}) {
    EXPECT_FALSE(c->ComponentState().Contains(csLoading));
    EXPECT_FALSE(c->ComponentState().Contains(csReading));
  }
}

TEST_F(FormReading, CreatesTheRootFromItsClassAndNamesMatchInAnyCase) {
  // The root is created from the class named in the text; the class, property and value names are
  // spelled in other cases and must still match.
  auto root = CreateComponentFromText("object F: ttestform\n  align = TACLIENT\n  visible = false\nend\n");
  auto* form = dynamic_cast<TTestForm*>(root.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Align, taClient);
  EXPECT_FALSE(form->Visible);
}

TEST_F(FormReading, MalformedDefinitionsRaiseReadErrorsAndLeaveNothingBehind) {
  // Wraps a body in the root object's first and last lines, so an error in the body's first line
  // is reported as the text's second line.
  auto form = [](const std::string& body) { return "object Form1: TTestForm\n" + body + "end\n"; };
  struct {
    std::string text;
    const char* message;
  } cases[] = {
      {form("  Wobble = 1\n"), "line 2, property Form1.Wobble: unknown property Wobble of TTestForm"},
      {form("  Font.Size = 1\n"), "line 2, property Form1.Font.Size: unknown property Size of TTestFont"},
      {form("  Left.X = 1\n"), "line 2, property Form1.Left.X: Left has no properties of its own"},
      {form("  Font = 1\n"), "line 2, property Form1.Font: Font is an object"},
      {form("  Left = \"1\"\n"), "line 2, property Form1.Left: expected a number, found a string"},
      {form("  Left = 2147483648\n"), "line 2, property Form1.Left: value 2147483648 out of range"},
      {form("  Depth = 256\n"), "line 2, property Form1.Depth: value 256 out of range 0..255"},
      {form("  Visible = Yes\n"), "line 2, property Form1.Visible: expected True or False, found Yes"},
      {form("  Align = alClient\n"), "line 2, property Form1.Align: alClient is no value of TTestAlign"},
      {form("  Align = 2\n"), "line 2, property Form1.Align: expected a value of TTestAlign, found a number"},
      {form("  Anchors = [tkLeft, akTop]\n"), "line 2, property Form1.Anchors: akTop is no value of TTestAnchor"},
      {form("  Color = clMauve\n"), "line 2, property Form1.Color: unknown colour clMauve"},
      {form("  Color = -1\n"), "line 2, property Form1.Color: value -1 out of range"},
      {form("  Font.Charset = KLINGON_CHARSET\n"), "line 2, property Form1.Font.Charset: unknown name KLINGON_CHARSET"},
      {form("  Picture = binary TGif { }\n"), "line 2, property Form1.Picture: unknown graphic class TGif"},
      {form("  Picture = include TBitmap \"m.bmp\"\n"), "line 2, property Form1.Picture: include \"m.bmp\" is resolved only"},
      {form("  OnClick = FormDestroy\n"), "line 2, property Form1.OnClick: handler FormDestroy is not a published method of TTestForm"},
      {form("  OnClick = PanelMouseMove\n"), "line 2, property Form1.OnClick: handler PanelMouseMove does not fit the event OnClick"},
      {form("  Buddy = Nobody\n"), "line 2, property Form1.Buddy: no component named Nobody"},
      {form("  object Panel1: TTestControl\n  end\n  Buddy = Panel1\n  object X: TTestControl\n    Buddy = Form1\n"
            "    Left = x\n  end\n"),
       "line 7, property X.Left: expected a number, found a name"},
      {form("  object P: TNoSuchClass\n  end\n"), "line 2: unknown class TNoSuchClass"},
      {form("  object P: TAbstractThing\n  end\n"), "line 2: class TAbstractThing cannot be created"},
      {form("  object P: TTestControl\n  end\n  object P: TTestControl\n  end\n"), "line 4, property P: A component named P already exists"},
      {form("  object 1P: TTestControl\n  end\n"), "line 2: malformed number"},
      {form("  object WrongField: TTestControl\n  end\n"), "line 2, property WrongField: the form's field WrongField is not of class TTestControl"},
      {form("  object Panel1: TTestControl\n    object T: TFailingControl\n    end\n  end\n"), "cannot load"},
      {"object Form1: TFailingControl\nend\n", "line 1: the definition is for TFailingControl, not TTestForm"},
      {"object Form1: TNoSuchForm\nend\n", "line 1: unknown class TNoSuchForm"},
  };
  // Depth 256 is one past its registered range of 0..255, and 2147483648 is one past the largest
  // int. The case ending in X fails only after Panel1 and X were already read, so the clean-up
  // must undo them. A name starting with a digit is read as a number.
  for (const auto& c : cases) {
    TTestForm root(nullptr);
    try {
      ReadComponentFromText(&root, c.text);
      ADD_FAILURE() << "no error for:\n" << c.text;
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message() << "\nexpected: " << c.message;
    }
    // Whichever step failed, the root must end with no owned components, no bound field and
    // csLoading cleared.
    EXPECT_EQ(root.ComponentCount(), 0) << c.text;
    EXPECT_EQ(root.Panel1, nullptr) << c.text;
    EXPECT_FALSE(root.ComponentState().Contains(csLoading)) << c.text;
  }
}

}  // namespace
