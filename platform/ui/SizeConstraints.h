#pragma once
// The smallest and largest size a control accepts. 0 means no limit on that side. SetBounds
// and the parent's alignment both pass through the control's constraints, so a control never
// takes a size outside them.
#include "platform/base/Event.h"
#include "platform/base/Object.h"

class TSizeConstraints : public TPersistent {
 public:
  int MinWidth() const { return FMinWidth; }
  int MinHeight() const { return FMinHeight; }
  int MaxWidth() const { return FMaxWidth; }
  int MaxHeight() const { return FMaxHeight; }
  // A negative value counts as 0. A maximum below the minimum gives way to the minimum.
  void SetMinWidth(int Value) { Change(FMinWidth, Value); }
  void SetMinHeight(int Value) { Change(FMinHeight, Value); }
  void SetMaxWidth(int Value) { Change(FMaxWidth, Value); }
  void SetMaxHeight(int Value) { Change(FMaxHeight, Value); }

  // The width and height brought inside the limits.
  int ConstrainWidth(int Width) const { return Constrain(Width, FMinWidth, FMaxWidth); }
  int ConstrainHeight(int Height) const { return Constrain(Height, FMinHeight, FMaxHeight); }

  void Assign(const TPersistent* Source) override;

  // Called with the constraints as Sender after a change (the control applies them at once).
  TNotifyEvent OnChange;

 private:
  static int Constrain(int value, int min, int max) {
    if (max > 0 && value > max) value = max;
    if (min > 0 && value < min) value = min;
    return value;
  }
  void Change(int& field, int value);

  int FMinWidth = 0;
  int FMinHeight = 0;
  int FMaxWidth = 0;
  int FMaxHeight = 0;
};
