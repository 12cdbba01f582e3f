/*
 * Draws a bevel ring by ring, each ring as four one-pixel fills, and shrinks Rect by one pixel on
 * every side per ring. It stops after Width rings or as soon as Rect is empty.
 */
#include "platform/ui/Frame3D.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/CanvasStateSaver.h"

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
  const TCanvasStateSaver saved(*Canvas);
  TBrush* brush = Canvas->Brush();
  brush->SetStyle(bsSolid);
  for (int i = 0; i < Width && !Rect.IsEmpty(); ++i) {
    const TRect r = Rect;
    // The bottom-left and top-right corners belong to the bottom and right edges.
    brush->SetColor(TopColor);
    Canvas->FillRect(::Rect(r.Left, r.Top, r.Right - 1, r.Top + 1));
    Canvas->FillRect(::Rect(r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1));
    brush->SetColor(BottomColor);
    Canvas->FillRect(::Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
    Canvas->FillRect(::Rect(r.Left, r.Bottom - 1, r.Right - 1, r.Bottom));
    // A 4×4 rect with Width 3 draws two rings: the first leaves 2×2 and the second leaves an empty
    // rect, so the loop ends early.
    Rect = ::Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  }
}
