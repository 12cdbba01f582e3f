/*
 * Keeps each item's FMenu back-link in step with its menu's FItems list when an item is added or
 * removed and when either side is destroyed. Popup takes a snapshot of the visible items and runs
 * a modal loop until the backend answers. It then checks that answer against the snapshot and the
 * current list before clicking.
 */
#include "platform/ui/Menus.h"

#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/ui/Application.h"

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  Destroying();
  // An item destroyed while it stands in a menu takes itself out of that menu's list.
  if (FMenu != nullptr) FMenu->Remove(this);
}

void TMenuItem::Click() {
  if (FEnabled) OnClick(this);
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}

TPopupMenu::~TPopupMenu() {
  Destroying();
  for (TMenuItem* item : FItems) item->FMenu = nullptr;
}

void TPopupMenu::Add(TMenuItem* Item) {
  // Adding an item to the menu it is already in does nothing, so it is not listed twice.
  if (Item == nullptr || Item->FMenu == this) return;
  if (Item->FMenu != nullptr) Item->FMenu->Remove(Item);
  FItems.push_back(Item);
  Item->FMenu = this;
}

void TPopupMenu::Remove(TMenuItem* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  Item->FMenu = nullptr;
}

TMenuItem* TPopupMenu::Popup(int X, int Y) {
  if (Application == nullptr) throw EInvalidOperation("a popup menu needs the application object");
  OnPopup(this);
  TPopupMenuRequest request;
  request.ScreenPos = {X, Y};
  std::vector<TMenuItem*> shown;
  for (TMenuItem* item : FItems) {
    if (!item->Visible()) continue;
    request.Entries.push_back({item->Caption(), item->Enabled(), item->Checked()});
    shown.push_back(item);
  }
  if (shown.empty()) return nullptr;

  TBackend& backend = Application->Backend();
  const TPopupMenuId id = backend.BeginPopupMenu(request);
  std::optional<int> answer;
  try {
    Application->ModalLoop([&] {
      answer = backend.PopupMenuResult(id);
      return answer.has_value();
    });
  } catch (...) {
    // The backend popup is ended on both paths, so an exception from the loop does not leave the
    // menu open.
    backend.EndPopupMenu(id);
    throw;
  }
  backend.EndPopupMenu(id);
  // The answer names an entry of the request; items may have gone while the menu was open.
  if (!answer || *answer < 0 || *answer >= static_cast<int>(shown.size())) return nullptr;
  TMenuItem* chosen = shown[static_cast<std::size_t>(*answer)];
  // An item that was removed from the menu while it was open is not clicked.
  if (std::find(FItems.begin(), FItems.end(), chosen) == FItems.end()) return nullptr;
  if (chosen->Caption() == "-" || !chosen->Enabled()) return nullptr;
  chosen->Click();
  return chosen;
}
