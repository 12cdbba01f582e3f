#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <initializer_list>

#include "platform/base/StringFunctions.h"
#include "platform/ui/Application.h"

namespace {

struct TButtonInfo {
  const char* Text;
  TModalResult Result;
};

// In TMsgDlgBtn order; mbHelp has no entry.
constexpr TButtonInfo kButtons[] = {
    {"はい(&Y)", mrYes},           {"いいえ(&N)", mrNo},        {"OK", mrOk},
    {"キャンセル", mrCancel},      {"中止(&A)", mrAbort},       {"再試行(&R)", mrRetry},
    {"無視(&I)", mrIgnore},        {"すべて(&A)", mrAll},       {"すべていいえ(&O)", mrNoToAll},
    {"すべてはい(&A)", mrYesToAll},
};

struct TTypeInfo {
  const char* Caption;  // null: the application's title
  TMessageBoxIcon Icon;
};

constexpr TTypeInfo kTypes[] = {
    {"警告", mbiWarning}, {"エラー", mbiError}, {"情報", mbiInformation}, {"確認", mbiQuestion}, {nullptr, mbiNone},
};

std::string Title() { return Application != nullptr ? Application->Title() : std::string(); }

// The index of the first of the wanted buttons that the box has; -1 when none.
int FirstPresent(const TMessageBoxSpec& spec, std::initializer_list<TModalResult> wanted) {
  for (TModalResult r : wanted)
    for (std::size_t i = 0; i < spec.Buttons.size(); ++i)
      if (spec.Buttons[i].Result == r) return static_cast<int>(i);
  return -1;
}

}  // namespace

void ShowMessage(const std::string& Msg) {
  if (Application == nullptr) return;
  TMessageBoxSpec spec;
  spec.Caption = Title();
  spec.Text = Msg;
  spec.Buttons = {{"OK", mrOk}};
  Application->MessageBox(spec);
}

TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
  if (Application == nullptr) return mrNone;
  const TTypeInfo& type = kTypes[DlgType];
  TMessageBoxSpec spec;
  spec.Caption = type.Caption != nullptr ? std::string(type.Caption) : Title();
  spec.Text = Msg;
  spec.Icon = type.Icon;
  for (int b = mbYes; b <= mbYesToAll; ++b)
    if (Buttons.Contains(static_cast<TMsgDlgBtn>(b))) spec.Buttons.push_back({kButtons[b].Text, kButtons[b].Result});
  if (spec.Buttons.empty()) return mrNone;
  spec.DefaultButton = std::max(FirstPresent(spec, {mrYes, mrOk}), 0);
  spec.EscapeButton = FirstPresent(spec, {mrCancel, mrNo, mrOk});
  return Application->MessageBox(spec);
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
  if (!(Operation.empty() || AnsiCompareText(Operation, "open") == 0) || !Parameters.empty()) return SE_ERR_NOASSOC;
  return OpenAddress(File) ? 42 : SE_ERR_NOASSOC;
}
