// Paths of the shine button that only odd input reaches: group messages from no button, a
// paint while disabled in the middle of a press, and a click handler that throws while the
// pressed look is up.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/SpeedButton.h"
#include "tests/unit/controls/ShineFixture.h"

namespace {

// Two 25 x 25 buttons of group 1 on a borderless form at the screen's corner.
class ShineEdges : public UiTest {
 protected:
  void SetUp() override {
    FForm = std::make_unique<TForm>(nullptr);
    FForm->SetBorderStyle(bsNone);
    FForm->SetBounds(0, 0, 100, 40);
    for (int i = 0; i < 2; ++i) {
      auto* b = new TProbeShine(FForm.get());
      b->SetBounds(i * 30, 0, 25, 25);
      b->SetParent(FForm.get());
      b->SetGroupIndex(1);
      Buttons.push_back(b);
    }
    FForm->Show();
    Application->ProcessMessages();
  }
  void Press(TPoint at) {
    Desktop().InjectPointerMove(at);
    Desktop().InjectPointerDown(at, pbLeft);
    Application->ProcessMessages();
  }
  void Release(TPoint at) {
    Desktop().InjectPointerUp(at, pbLeft);
    Application->ProcessMessages();
  }

  std::unique_ptr<TForm> FForm;
  std::vector<TProbeShine*> Buttons;
};

TEST_F(ShineEdges, GroupMessagesWithoutASpeedButtonSenderAreIgnored) {
  TProbeShine& a = *Buttons[0];
  auto* other = new TSpeedButton(FForm.get());
  other->SetGroupIndex(1);
  other->SetAllowAllUp(true);
  other->SetDown(true);
  struct Case {
    const char* name;
    TMessage message;
    bool staysDown;
  };
  const Case cases[] = {
      {"null sender", ButtonPressedMessage(1, nullptr), true},
      // A shine button is no speed button: only a stand-in speaks for it.
      {"a shine button as sender", {CM_BUTTONPRESSED, 1, reinterpret_cast<LPARAM>(static_cast<TObject*>(Buttons[1])), 0},
       true},
      {"another group", ButtonPressedMessage(2, other), true},
      {"a Down button of the group", ButtonPressedMessage(1, other), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a.SetDown(true);
    ASSERT_TRUE(a.Down());
    a.Perform(c.message.Msg, c.message.WParam, c.message.LParam);
    EXPECT_EQ(a.Down(), c.staysDown);
    EXPECT_EQ(a.AllowAllUp(), !c.staysDown);
    a.SetAllowAllUp(false);
  }
}

TEST_F(ShineEdges, APaintWhileDisabledEndsAPress) {
  TProbeShine& a = *Buttons[0];
  Press({12, 12});
  ASSERT_TRUE(a.Pressing());
  a.SetEnabled(false);
  EXPECT_TRUE(a.Pressing());
  a.PaintAlone();
  EXPECT_FALSE(a.Pressing());
  EXPECT_EQ(a.DrawState(), sdDisabled);
}

TEST_F(ShineEdges, AThrowingClickHandlerStillTakesThePressedLookDown) {
  TProbeShine& a = *Buttons[1];
  a.SetGroupIndex(0);
  a.SetClickDownHook(true);
  std::vector<TShineDrawState> seen;
  a.OnClick = TNotifyEvent([&](TObject*) {
    seen.push_back(a.DrawState());
    throw std::runtime_error("handler failed");
  });
  Press({42, 12});
  Release({42, 12});
  EXPECT_EQ(seen, std::vector<TShineDrawState>{sdActiveDown});
  EXPECT_NE(a.DrawState(), sdActiveDown);
  EXPECT_FALSE(a.Pressing());
  // The loop reported the failure and went on.
  EXPECT_NE(FLog.str().find("handler failed"), std::string::npos) << FLog.str();
}

}  // namespace
