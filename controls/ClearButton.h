#pragma once
// TClearButton: a shaped push button with a bevel, hot, pressed and disabled faces, and a
// large bold green caption.
#include "controls/ClearControl.h"

class TClearButton : public TClearControl {
 public:
  explicit TClearButton(TComponent* AOwner);
};
