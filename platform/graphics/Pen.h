#pragma once
// The pen a canvas draws lines and outlines with.
#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/graphics/Color.h"

enum TPenStyle { psSolid, psClear };
// pmCopy paints the pen colour, pmNot inverts the target, pmXor combines them bitwise.
enum TPenMode { pmCopy, pmNot, pmXor };

class TPen : public TPersistent {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  int Width() const { return FWidth; }
  // Widths below 1 count as 1.
  void SetWidth(int value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode value);

  void Assign(const TPersistent* source) override;

  TNotifyEvent OnChange;

 private:
  void Changed() { OnChange(this); }

  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
};
