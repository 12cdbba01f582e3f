#pragma once
// The reading side of form data as the component model sees it. The streaming layer
// implements it; TComponent::ReadState hands the component to ReadData.
#include "platform/ui/Component.h"

class TReader {
 public:
  virtual ~TReader() = default;
  // Reads the properties and children of Instance from the current position.
  virtual void ReadData(TComponent* Instance) = 0;

 protected:
  // The reader sets and clears csLoading and csReading on the components it creates.
  static void SetState(TComponent* Instance, TComponentStateItem item, bool on) {
    Instance->SetStateFlag(item, on);
  }
};
