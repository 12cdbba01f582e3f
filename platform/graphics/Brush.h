#pragma once
// The brush a canvas fills with.
#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/graphics/Color.h"

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TPersistent {
 public:
  TColor Color() const { return FColor; }
  // Choosing a colour makes a clear brush solid again.
  void SetColor(TColor value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value);

  void Assign(const TPersistent* source) override;

  TNotifyEvent OnChange;

 private:
  void Changed() { OnChange(this); }

  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};
