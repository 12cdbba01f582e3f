#pragma once
// Popup menus: a TPopupMenu holds TMenuItems in order; Popup shows them through the backend
// as a real menu at a screen point, runs the loop until the user chooses or dismisses it, and
// then runs the chosen item's OnClick. A control shows its PopupMenu on the context click.
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/ui/Component.h"

class TPopupMenu;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  // "-" makes the item a separator line.
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; }

  // The menu the item stands in (null while it stands in none).
  TPopupMenu* Menu() const { return FMenu; }

  // Runs OnClick with the item as Sender.
  virtual void Click();

  TNotifyEvent OnClick;

 private:
  friend class TPopupMenu;
  std::string FCaption;
  bool FEnabled = true;
  bool FVisible = true;
  bool FChecked = false;
  TPopupMenu* FMenu = nullptr;
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int Index) const { return FItems.at(static_cast<std::size_t>(Index)); }
  // Appends the item (taking it out of any other menu); the item's owner still owns it.
  void Add(TMenuItem* Item);
  void Remove(TMenuItem* Item);

  // The control whose context click shows the menu, while it is shown.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value) { FPopupComponent = Value; }

  // Shows the visible items at the screen point and waits for the answer; runs the chosen
  // item's OnClick. Returns the chosen item, or null when the menu was dismissed.
  virtual TMenuItem* Popup(int X, int Y);

  // Runs before the menu is shown, with the menu as Sender.
  TNotifyEvent OnPopup;

 private:
  std::vector<TMenuItem*> FItems;
  TComponent* FPopupComponent = nullptr;
};
