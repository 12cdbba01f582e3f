/*
 * Declares TPanel, a container control drawn with an outer and an inner bevel, a border band, a
 * colour and an aligned caption. Each property setter goes through SetAndRepaint.
 */
#pragma once
// TPanel: a windowed container with bevels, a colour and a caption centred in it.
#include "platform/ui/CustomControl.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TPanel : public TCustomControl {
 public:
  explicit TPanel(TComponent* AOwner);

  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

 protected:
  void Paint() override;
  void CMTextChanged(TMessage& Message) override;

 private:
  // Stores Value and invalidates only when it differs from Field, so setting the same value again
  // causes no repaint.
  void SetAndRepaint(auto& Field, auto Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }

  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TAlignment FAlignment = taCenter;
};
