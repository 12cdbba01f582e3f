/*
 * Tests check message boxes from MessageDlg and ShowMessage as the headless desktop records them:
 * caption, text, icon, button labels, default button, and the result when no answer is queued.
 * Each check reads the newest recorded request through LastBox. TScopedLanguage switches the
 * language inside a loop iteration. The last test checks that MessageBeep and ShellExecute reach
 * the desktop.
 */
#include "UiFixture.h"
#include "platform/ui/Dialogs.h"
#include "tests/unit/ScopedLanguage.h"

namespace {

class DialogsTest : public UiTest {
 protected:
  // ShowMessage captions its box with this title, which the ShowMessage test checks.
  void SetUp() override { Application->SetTitle("ピップスニップ×４"); }
  // The desktop appends each request it is shown, so the back element is the box from the most
  // recent call.
  const TMessageBoxRequest& LastBox() { return Desktop().MessageBoxesShown().back(); }
};

TEST_F(DialogsTest, ConfirmationAsksYesOrNoAndEscAnswersNo) {
  // No answer is queued, so the box resolves as Esc would, which for Yes/No gives mrNo.
  EXPECT_EQ(MessageDlg("インフォメーションを参照しますか？", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
  const TMessageBoxRequest& box = LastBox();
  EXPECT_EQ(box.Caption, "確認");
  EXPECT_EQ(box.Text, "インフォメーションを参照しますか？");
  EXPECT_EQ(box.Icon, mbiQuestion);
  ASSERT_EQ(box.Buttons.size(), 2u);
  EXPECT_EQ(box.Buttons[0].Text, "はい(&Y)");
  EXPECT_EQ(box.Buttons[1].Text, "いいえ(&N)");
  EXPECT_EQ(box.DefaultButton, 0);

  // The queued answer picks button index 0, Yes. The call returns that button's result, which the
  // test expects to be 6.
  Desktop().QueueMessageBoxAnswer(0);
  EXPECT_EQ(MessageDlg("?", mtConfirmation, {mbYes, mbNo}, 0), 6);
}

// Esc takes Cancel if it is asked for, otherwise No, otherwise the button that ends the set. For
// example {mbAbort, mbRetry, mbIgnore} gives mrIgnore, and {mbOK, mbHelp} gives mrOk. The default
// is OK, Yes or Abort when present.
TEST_F(DialogsTest, EscAndDefaultFollowTheButtonsAsked) {
  const struct {
    TMsgDlgButtons buttons;
    TModalResult esc;
    const char* defaultText;
  } cases[] = {
      {{mbOK}, mrOk, "OK"},
      {{mbOK, mbCancel}, mrCancel, "OK"},
      {{mbYes, mbNo, mbCancel}, mrCancel, "はい(&Y)"},
      {{mbYes, mbNo, mbOK}, mrNo, "はい(&Y)"},
      {{mbAbort, mbRetry, mbIgnore}, mrIgnore, "中止(&A)"},
      {{mbOK, mbHelp}, mrOk, "OK"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageDlg("text", mtWarning, c.buttons, 0), c.esc);
    const TMessageBoxRequest& box = LastBox();
    // The index is cast before at(), so a negative DefaultButton becomes huge and throws instead
    // of reading out of range.
    EXPECT_EQ(box.Buttons.at(static_cast<std::size_t>(box.DefaultButton)).Text, c.defaultText);
  }
  // An empty button set gives mrNone.
  EXPECT_EQ(MessageDlg("nothing to press", mtError, {}, 0), mrNone);
}

TEST_F(DialogsTest, CaptionsAndButtonsAreInTheUsersLanguage) {
  const struct {
    const char* Locale;
    const char* Caption;
    const char* Yes;
    const char* No;
    const char* Ok;
  } cases[] = {
      {"en_US.UTF-8", "Confirm", "&Yes", "&No", "OK"},
      {"ja_JP.UTF-8", "確認", "はい(&Y)", "いいえ(&N)", "OK"},
      {"C.UTF-8", "確認", "はい(&Y)", "いいえ(&N)", "OK"},
  };
  // The C.UTF-8 case expects the Japanese texts, not the English ones.
  for (const auto& c : cases) {
    // Declared in the loop body, so each iteration gets its own scoped language object.
    TScopedLanguage language(c.Locale);
    EXPECT_EQ(MessageDlg("?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
    const TMessageBoxRequest& box = LastBox();
    EXPECT_EQ(box.Caption, c.Caption);
    ASSERT_EQ(box.Buttons.size(), 2u);
    EXPECT_EQ(box.Buttons[0].Text, c.Yes);
    EXPECT_EQ(box.Buttons[1].Text, c.No);
    // ShowMessage's single OK label is checked under the same language.
    ShowMessage("!");
    EXPECT_EQ(LastBox().Buttons.at(0).Text, c.Ok);
  }
  TScopedLanguage english("en_US.UTF-8");
  const char* captions[] = {"Warning", "Error", "Information"};
  for (TMsgDlgType type : {mtWarning, mtError, mtInformation}) {
    MessageDlg("!", type, {mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbCancel}, 0);
    // Indexing captions by the enum value relies on mtWarning, mtError and mtInformation being 0,
    // 1 and 2, in that order.
    EXPECT_EQ(LastBox().Caption, captions[type]);
  }
  std::vector<std::string> buttons;
  for (const TMessageBoxButton& b : LastBox().Buttons) buttons.push_back(b.Text);
  // Cancel comes first although it was asked for last. The other buttons keep the order they were
  // asked in.
  EXPECT_EQ(buttons,
            (std::vector<std::string>{"Cancel", "&Abort", "&Retry", "&Ignore", "&All", "N&o to All", "Yes to &All"}));
}

TEST_F(DialogsTest, ShowMessageIsCaptionedWithTheTitleWithoutIcon) {
  ShowMessage("600 x 600 で保存しました。");
  const TMessageBoxRequest& box = LastBox();
  EXPECT_EQ(box.Caption, "ピップスニップ×４");
  EXPECT_EQ(box.Icon, mbiNone);
  ASSERT_EQ(box.Buttons.size(), 1u);
  EXPECT_EQ(box.Buttons[0].Text, "OK");
}

TEST_F(DialogsTest, BeepAndAddressGoToTheDesktop) {
  EXPECT_TRUE(MessageBeep(MB_OK));
  EXPECT_EQ(Desktop().BeepCount(), 1);

  const std::string address = "http://example.com/info.php?pf=w&sn=a b;rm -rf";
  // The verb is matched without regard to case. A result above 32 means success, as with the
  // Windows call.
  EXPECT_GT(ShellExecute(0, "OPEN", address, "", "", SW_SHOW), 32);
  // Only "open" without parameters is handled. Other verbs, or extra parameters, give
  // SE_ERR_NOASSOC and open nothing.
  EXPECT_EQ(ShellExecute(0, "print", address, "", "", SW_SHOW), SE_ERR_NOASSOC);
  EXPECT_EQ(ShellExecute(0, "open", address, "--new-window", "", SW_SHOW), SE_ERR_NOASSOC);
  // The address goes over whole, as one argument.
  EXPECT_EQ(Desktop().OpenedAddresses(), std::vector<std::string>{address});
}

}  // namespace
