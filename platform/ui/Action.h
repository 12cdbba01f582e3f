#pragma once
// Actions: one command shared by several controls. A control linked to an action (its Action
// property) takes the action's Caption, Enabled, Hint and Visible, follows their later
// changes, and runs the action's OnExecute when clicked without an OnClick of its own.
// An action list groups actions, as the form data lists them under it.
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/ui/Component.h"

class TControl;
class TActionList;

class TAction : public TComponent {
 public:
  explicit TAction(TComponent* AOwner);
  ~TAction() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  TActionList* ActionList() const { return FActionList; }
  void SetActionList(TActionList* Value);

  // Runs OnExecute with the action as Sender; false when the action is disabled or has none.
  virtual bool Execute();

  TNotifyEvent OnExecute;

  // The controls linked to the action, in linking order.
  const std::vector<TControl*>& Clients() const { return FClients; }

 private:
  friend class TControl;
  void RegisterClient(TControl* Client);
  void UnRegisterClient(TControl* Client);
  template <class F>
  void ForClients(F&& fn);

  std::string FCaption;
  bool FEnabled = true;
  std::string FHint;
  bool FVisible = true;
  TActionList* FActionList = nullptr;
  std::vector<TControl*> FClients;
};

class TActionList : public TComponent {
 public:
  explicit TActionList(TComponent* AOwner) : TComponent(AOwner) {}
  ~TActionList() override;

  int ActionCount() const { return static_cast<int>(FActions.size()); }
  TAction* Actions(int Index) const { return FActions.at(static_cast<std::size_t>(Index)); }

 private:
  friend class TAction;
  std::vector<TAction*> FActions;
};
