/*
 * Keeps the two-way links between an action, the controls using it and its action list. Each
 * setter stores a changed value and pushes it to every registered client; an unchanged value does
 * nothing. The list's FActions vector is changed only through SetActionList, so the action's
 * pointer and the list's entry stay in step. Destroying either side unlinks the other first.
 */
#include "platform/ui/Action.h"

#include <algorithm>

#include "platform/ui/Control.h"

TAction::TAction(TComponent* AOwner) : TComponent(AOwner) {}

TAction::~TAction() {
  Destroying();
  // Copies: unlinking a client takes it out of the list.
  for (TControl* client : std::vector<TControl*>(FClients)) client->SetAction(nullptr);
  // Leaving the list removes this action's entry so the list holds no pointer to it.
  SetActionList(nullptr);
}

template <class F>
void TAction::ForClients(F&& fn) {
  // The loop iterates over a copy, so a client callback that unlinks itself or another client does
  // not disturb it.
  for (TControl* client : std::vector<TControl*>(FClients)) fn(*client);
}

void TAction::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  ForClients([&](TControl& c) { c.SetCaption(Value); });
}

void TAction::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  ForClients([&](TControl& c) { c.SetEnabled(Value); });
}

void TAction::SetHint(const std::string& Value) {
  if (Value == FHint) return;
  FHint = Value;
  ForClients([&](TControl& c) { c.SetHint(Value); });
}

void TAction::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  ForClients([&](TControl& c) { c.SetVisible(Value); });
}

void TAction::SetActionList(TActionList* Value) {
  if (Value == FActionList) return;
  if (FActionList != nullptr) {
    auto& list = FActionList->FActions;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  FActionList = Value;
  if (Value != nullptr) Value->FActions.push_back(this);
}

bool TAction::Execute() {
  if (!FEnabled || !OnExecute) return false;
  OnExecute(this);
  return true;
}

void TAction::RegisterClient(TControl* Client) {
  // A duplicate registration is ignored, so each client is updated once per change.
  if (std::find(FClients.begin(), FClients.end(), Client) == FClients.end()) FClients.push_back(Client);
}

void TAction::UnRegisterClient(TControl* Client) {
  FClients.erase(std::remove(FClients.begin(), FClients.end(), Client), FClients.end());
}

TActionList::~TActionList() {
  Destroying();
  // The loop iterates over a copy because SetActionList erases each action from FActions.
  for (TAction* action : std::vector<TAction*>(FActions)) action->SetActionList(nullptr);
}
