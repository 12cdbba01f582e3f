#include <memory>

#include "UiFixture.h"
#include "platform/ui/Form.h"
#include "platform/ui/SpeedButton.h"

namespace {

class SpeedButtonTest : public UiTest {
 protected:
  // Three 20x20 buttons side by side on a borderless form at the screen's corner; A and B in
  // group 1, C in group 2.
  void SetUp() override {
    FForm = std::make_unique<TForm>(nullptr);
    FForm->SetBorderStyle(bsNone);
    FForm->SetBounds(0, 0, 100, 40);
    A = Add(0, 1);
    B = Add(1, 1);
    C = Add(2, 2);
    FForm->Show();
  }
  TSpeedButton* Add(int index, int group) {
    auto* b = new TSpeedButton(FForm.get());
    b->SetBounds(index * 20, 0, 20, 20);
    b->SetGroupIndex(group);
    b->SetParent(FForm.get());
    b->OnClick = TNotifyEvent([this](TObject*) { ++Clicks; });
    return b;
  }
  void ClickAt(TPoint down, TPoint up) {
    Desktop().InjectPointerDown(down, pbLeft);
    Desktop().InjectPointerUp(up, pbLeft);
    Application->ProcessMessages();
  }
  void Click(TSpeedButton* b) {
    const TPoint p = FForm->ClientToScreen({b->Left() + 5, b->Top() + 5});
    ClickAt(p, p);
  }

  std::unique_ptr<TForm> FForm;
  TSpeedButton *A = nullptr, *B = nullptr, *C = nullptr;
  int Clicks = 0;
};

TEST_F(SpeedButtonTest, ButtonsOfOneGroupReleaseEachOther) {
  A->SetDown(true);
  C->SetDown(true);
  B->SetDown(true);
  EXPECT_FALSE(A->Down());
  EXPECT_TRUE(B->Down());
  EXPECT_TRUE(C->Down());  // another group
  A->SetDown(true);
  EXPECT_TRUE(A->Down());
  EXPECT_FALSE(B->Down());
  EXPECT_EQ(B->State(), bsUp);
}

TEST_F(SpeedButtonTest, ClicksLatchWithinTheGroup) {
  Click(A);
  EXPECT_TRUE(A->Down());
  Click(B);
  EXPECT_TRUE(B->Down());
  EXPECT_FALSE(A->Down());
  // Without AllowAllUp the down button stays down, and still clicks.
  Click(B);
  EXPECT_TRUE(B->Down());
  EXPECT_EQ(Clicks, 3);
  // Released outside: no click, no change.
  ClickAt(FForm->ClientToScreen({25, 5}), FForm->ClientToScreen({90, 30}));
  EXPECT_TRUE(B->Down());
  EXPECT_EQ(Clicks, 3);

  // AllowAllUp spreads through the group; then clicking the down button releases it.
  A->SetAllowAllUp(true);
  EXPECT_TRUE(B->AllowAllUp());
  Click(B);
  EXPECT_FALSE(A->Down());
  EXPECT_FALSE(B->Down());
}

TEST_F(SpeedButtonTest, WithoutAGroupAButtonNeverStaysDown) {
  A->SetGroupIndex(0);
  A->SetDown(true);
  EXPECT_FALSE(A->Down());
  Desktop().InjectPointerDown(FForm->ClientToScreen({5, 5}), pbLeft);
  Application->ProcessMessages();
  EXPECT_EQ(A->State(), bsDown);
  Desktop().InjectPointerUp(FForm->ClientToScreen({5, 5}), pbLeft);
  Application->ProcessMessages();
  EXPECT_EQ(A->State(), bsUp);
  EXPECT_FALSE(A->Down());
  EXPECT_EQ(Clicks, 1);
}

TEST_F(SpeedButtonTest, GroupMessageFromAStandInSpeaksForAnyControl) {
  A->SetDown(true);
  // What a control of another class does: a temporary button carries its state.
  auto* proxy = new TSpeedButton(FForm.get());
  FForm->InsertControl(proxy);
  proxy->SetGroupIndex(1);
  proxy->SetAllowAllUp(true);
  proxy->SetDown(true);
  TMessage m = ButtonPressedMessage(1, proxy);
  FForm->Broadcast(m);
  FForm->RemoveControl(proxy);
  delete proxy;
  EXPECT_FALSE(A->Down());
  EXPECT_TRUE(A->AllowAllUp());
  EXPECT_TRUE(B->AllowAllUp());

  // A message without a sender changes nothing.
  B->SetDown(true);
  TMessage empty{CM_BUTTONPRESSED, 1, 0, 0};
  FForm->Broadcast(empty);
  EXPECT_TRUE(B->Down());
}

}  // namespace
