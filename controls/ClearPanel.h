#pragma once
// TClearPanel: a shaped container. No bevel, no size limit, and its auto size also covers
// every child.
#include "controls/ClearControl.h"

class TClearPanel : public TClearControl {
 public:
  explicit TClearPanel(TComponent* AOwner);

 protected:
  void DoAutoSizeArrange(int AWidth, int AHeight) override;
};
