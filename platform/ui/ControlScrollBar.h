#pragma once
// A form's scroll bar settings. Forms never scroll here; only the visibility is kept, so
// that window definitions that set it read and write back unchanged.
#include "platform/base/Object.h"

class TControlScrollBar : public TPersistent {
 public:
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }

 private:
  bool FVisible = true;
};
