#pragma once
// The component model: components owned by components, names, tags, state flags, removal
// notifications and the streaming hooks.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/Object.h"
#include "platform/ui/Set.h"

class TReader;

enum TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning, csUpdating };
using TComponentState = TSet<TComponentStateItem>;

enum TOperation { opInsert, opRemove };

class EComponentError : public Exception { using Exception::Exception; };

// A component is created with new and an owner; the owner deletes it with itself, the
// components it owns in reverse order of creation. Deleting a component directly takes it
// out of its owner first.
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // Deletes every owned component, newest first.
  void DestroyComponents();
  TComponent* FindComponent(const std::string& AName) const;

  const std::string& Name() const { return FName; }
  // Raises EComponentError for a name that is no identifier or that a sibling already has.
  virtual void SetName(const std::string& NewName);
  std::intptr_t Tag() const { return FTag; }
  void SetTag(std::intptr_t Value) { FTag = Value; }

  TComponentState ComponentState() const { return FComponentState; }

  // Asks for a Notification(this-or-other, opRemove) when AComponent is destroyed, for
  // links between components of different owners.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // The end of reading form data, once every component of the form has been read.
  virtual void Loaded();
  // Reads this component's properties; the default hands it to Reader.ReadData.
  virtual void ReadState(TReader& Reader);

 protected:
  // An owner hears of components inserted into and removed from it; the default passes
  // the news on to the components it owns. Removal also comes for free-notification links.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Marks the component, and the components it owns, as being destroyed; called by
  // destructors before they tear down.
  void Destroying();
  void SetDesigning(bool Value);

 private:
  friend class TReader;
  void SetStateFlag(TComponentStateItem item, bool on) { FComponentState.Set(item, on); }
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  std::string FName;
  std::intptr_t FTag = 0;
  TComponentState FComponentState;
};
