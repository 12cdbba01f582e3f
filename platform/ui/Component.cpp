/*
 * Keeps the ownership tree and the cross-owner links between components. Each owner lists what it
 * owns in FComponents, and each owned component points back through FOwner. FFreeNotifies holds
 * links recorded on both sides, so whichever end is destroyed first reaches the other through
 * Notification(opRemove). Teardown runs in a fixed order: mark as destroying, break the links,
 * delete owned components newest first, then leave the owner. Sibling names are compared without
 * regard to ASCII case.
 */
#include "platform/ui/Component.h"

#include <algorithm>

#include "platform/ui/Filer.h"

namespace {
// A letter or underscore comes first, then letters, digits or underscores: "Button1" passes, while
// "1Button" and names with non-ASCII bytes fail.
bool IsIdentifier(const std::string& s) {
  if (s.empty()) return false;
  auto alpha = [](unsigned char c) { return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!alpha(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(), [&](char c) {
    return alpha(static_cast<unsigned char>(c)) || (c >= '0' && c <= '9');
  });
}

// Removes only the first match and does nothing when the item is absent.
void Erase(std::vector<TComponent*>& list, TComponent* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
}  // namespace

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  // Whoever asked to hear of our end learns of it, and we stop listening to others.
  while (!FFreeNotifies.empty()) {
    // Popped and erased from the other side before notifying, so a RemoveFreeNotification in the
    // other's handler finds nothing left and the loop still shrinks.
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    Erase(other->FFreeNotifies, this);
    other->Notification(this, opRemove);
  }
  DestroyComponents();
  // When the owner is deleting us, its Remove has already cleared FOwner, so the owner is not told
  // twice.
  if (FOwner != nullptr) FOwner->RemoveComponent(this);
}

void TComponent::Destroying() {
  // Derived destructors call this again, and the flag makes repeats stop here.
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  // What we own goes with us: it need not keep itself up to date meanwhile.
  for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::SetDesigning(bool Value) {
  FComponentState.Set(csDesigning, Value);
  for (TComponent* c : FComponents) c->SetDesigning(Value);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (AComponent == nullptr) return;
  // The check runs before leaving the old owner, so on a clash the component stays where it was; a
  // nameless component never clashes.
  if (!AComponent->FName.empty() && FindComponent(AComponent->FName) != nullptr)
    throw EComponentError("A component named " + AComponent->FName + " already exists");
  if (AComponent->FOwner != nullptr) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  // A component owned elsewhere is ignored.
  if (AComponent == nullptr || AComponent->FOwner != this) return;
  // The news goes out while the component is still listed; Notification skips the component itself
  // when passing it on.
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
  Erase(FComponents, AComponent);
  AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    // Taken out first, so that its destructor does not tell us about itself again.
    Remove(c);
    // Removed before deletion, so the destructor finds FOwner null and does not call back into
    // this owner.
    delete c;
  }
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  // An empty name never matches, so nameless siblings never collide.
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents) {
    // Only A–Z are folded, so "button1" finds "Button1" while other bytes must match exactly.
    if (c->FName.size() == AName.size() &&
        std::equal(c->FName.begin(), c->FName.end(), AName.begin(), [](char a, char b) {
          auto lower = [](char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch; };
          return lower(a) == lower(b);
        }))
      return c;
  }
  return nullptr;
}

void TComponent::SetName(const std::string& NewName) {
  if (NewName == FName) return;
  if (!NewName.empty() && !IsIdentifier(NewName))
    throw EComponentError("'" + NewName + "' is not a valid component name");
  if (FOwner != nullptr) {
    TComponent* same = FOwner->FindComponent(NewName);
    // A case-only rename such as "button1" to "Button1" finds this component itself and is
    // allowed.
    if (same != nullptr && same != this)
      throw EComponentError("A component named " + NewName + " already exists");
  }
  FName = NewName;
}

void TComponent::FreeNotification(TComponent* AComponent) {
  // Null and self are ignored, as are repeats; the link is stored on both sides.
  if (AComponent == nullptr || AComponent == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(AComponent);
    AComponent->FFreeNotifies.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr) return;
  Erase(FFreeNotifies, AComponent);
  Erase(AComponent->FFreeNotifies, this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove) RemoveFreeNotification(AComponent);
  // Walks a copy because a child's handler may add or remove owned components.
  for (TComponent* c : std::vector<TComponent*>(FComponents))
    if (c != AComponent) c->Notification(AComponent, Operation);
}

// Clearing csLoading lets TControl::SetBounds fire Resize again.
void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::ReadState(TReader& Reader) { Reader.ReadData(this); }
