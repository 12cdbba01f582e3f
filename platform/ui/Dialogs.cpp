/*
 * Builds message box requests from dialog types and button sets and hands them to the application,
 * which shows them and returns the answer; beeps and address opening go to the backend. Two tables
 * indexed by the enums give each button its text and result, and each dialog type its caption and
 * icon.
 */
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <initializer_list>

#include "platform/base/StringFunctions.h"
#include "platform/base/Translate.h"
#include "platform/ui/Application.h"

namespace {

// kButtons is indexed by TMsgDlgBtn, so its entries must keep that enum's order; mbHelp, the last
// value, lies past its end.
struct TButtonInfo {
  const char* Text;  // translated when shown
  TModalResult Result;
};

// In TMsgDlgBtn order; mbHelp has no entry.
constexpr TButtonInfo kButtons[] = {
    // TRANSLATORS: a message box's buttons; '&' marks the key that answers with the button.
    {N_("はい(&Y)"), mrYes},           {N_("いいえ(&N)"), mrNo},        {N_("OK"), mrOk},
    {N_("キャンセル"), mrCancel},      {N_("中止(&A)"), mrAbort},       {N_("再試行(&R)"), mrRetry},
    {N_("無視(&I)"), mrIgnore},        {N_("すべて(&A)"), mrAll},       {N_("すべていいえ(&O)"), mrNoToAll},
    {N_("すべてはい(&A)"), mrYesToAll},
};

struct TTypeInfo {
  const char* Caption;  // null: the application's title; else translated when shown
  TMessageBoxIcon Icon;
};

// Indexed by TMsgDlgType; the null caption of mtCustom makes MessageDlg use the application's
// title.
constexpr TTypeInfo kTypes[] = {
    // TRANSLATORS: the captions of message boxes by their kind.
    {N_("警告"), mbiWarning}, {N_("エラー"), mbiError}, {N_("情報"), mbiInformation}, {N_("確認"), mbiQuestion},
    {nullptr, mbiNone},
};

std::string Title() { return Application != nullptr ? Application->Title() : std::string(); }

// The index of the first of the wanted buttons that the box has; -1 when none.
int FirstPresent(const TMessageBoxRequest& request, std::initializer_list<TModalResult> wanted) {
  // The wanted results are tried in their given order, not the box's. Example: for a box of Yes,
  // No, Cancel and wanted {mrCancel, mrNo, mrOk}, Cancel is found first and the result is 2.
  for (TModalResult r : wanted)
    for (std::size_t i = 0; i < request.Buttons.size(); ++i)
      if (request.Buttons[i].Result == r) return static_cast<int>(i);
  return -1;
}

}  // namespace

void ShowMessage(const std::string& Msg) {
  if (Application == nullptr) return;
  TMessageBoxRequest request;
  request.Caption = Title();
  request.Text = Msg;
  // kButtons is indexed with mbOK here.
  request.Buttons = {{Translate(kButtons[mbOK].Text), mrOk}};
  Application->MessageBox(request);
}

TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
  if (Application == nullptr) return mrNone;
  const TTypeInfo& type = kTypes[DlgType];
  TMessageBoxRequest request;
  request.Caption = type.Caption != nullptr ? std::string(Translate(type.Caption)) : Title();
  request.Text = Msg;
  request.Icon = type.Icon;
  // Buttons are added in enum order whatever order the set was built in; mbHelp lies past
  // mbYesToAll and is never added.
  for (int b = mbYes; b <= mbYesToAll; ++b)
    if (Buttons.Contains(static_cast<TMsgDlgBtn>(b)))
      request.Buttons.push_back({Translate(kButtons[b].Text), kButtons[b].Result});
  if (request.Buttons.empty()) return mrNone;
  // With neither Yes nor OK, -1 becomes 0, the first button. Example: Abort, Retry, Ignore
  // defaults to Abort.
  request.DefaultButton = std::max(FirstPresent(request, {mrYes, mrOk}), 0);
  // Stays -1 when none of Cancel, No or OK is on the box.
  request.EscapeButton = FirstPresent(request, {mrCancel, mrNo, mrOk});
  return Application->MessageBox(request);
}

bool MessageBeep(unsigned) {
  if (Application == nullptr) return false;
  Application->Backend().Beep();
  return true;
}

bool OpenAddress(const std::string& Address) {
  return Application != nullptr && !Address.empty() && Application->Backend().OpenAddress(Address);
}

std::intptr_t ShellExecute(HWND, const std::string& Operation, const std::string& File, const std::string& Parameters,
                           const std::string&, int) {
  // Any verb other than open, or any parameters, is refused before the address is tried.
  if (!(Operation.empty() || AnsiCompareText(Operation, "open") == 0) || !Parameters.empty()) return SE_ERR_NOASSOC;
  // 42 is simply a value above 32, the success range the header promises.
  return OpenAddress(File) ? 42 : SE_ERR_NOASSOC;
}
