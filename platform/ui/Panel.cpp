/*
 * Draws the panel in layers: the outer bevel, a border band in the panel's own colour, the inner
 * bevel, then the solid face and the caption. All three layers work on the same rectangle r, which
 * the face fill and the caption then use. The caption is drawn single-line and vertically centred,
 * on its left, right or centre as Alignment says, with sides swapped for right-to-left. Each
 * property setter stores only a changed value and then invalidates.
 */
#include "platform/ui/Panel.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/text/DrawText.h"
#include "platform/ui/Frame3D.h"

namespace {
// The bevel's two colours: light above and left for raised, below and right for lowered.
void Bevel(TCanvas* canvas, TRect& r, TBevelCut cut, int width) {
  // bvNone draws nothing; bvSpace draws a band in clBtnFace on both sides, so it only takes up
  // room.
  if (cut == bvNone) return;
  const TColor light = cut == bvSpace ? clBtnFace : clBtnHighlight;
  const TColor dark = cut == bvSpace ? clBtnFace : clBtnShadow;
  // Lowered swaps the pair, putting the dark edge above and to the left.
  if (cut == bvLowered)
    Frame3D(canvas, r, dark, light, width);
  else
    Frame3D(canvas, r, light, dark, width);
}
}  // namespace

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks,
                   csReplicatable};
  FColor = clBtnFace;
  FParentColor = false;
  FWidth = 185;
  FHeight = 41;
}

void TPanel::SetBevelOuter(TBevelCut Value) { SetAndRepaint(FBevelOuter, Value); }
void TPanel::SetBevelInner(TBevelCut Value) { SetAndRepaint(FBevelInner, Value); }
// The bevel width is at least 1 and the border width at least 0; for example, SetBevelWidth(0)
// stores 1.
void TPanel::SetBevelWidth(int Value) { SetAndRepaint(FBevelWidth, std::max(Value, 1)); }
void TPanel::SetBorderWidth(int Value) { SetAndRepaint(FBorderWidth, std::max(Value, 0)); }
void TPanel::SetAlignment(TAlignment Value) { SetAndRepaint(FAlignment, Value); }

void TPanel::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Invalidate();
}

void TPanel::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  Bevel(canvas, r, FBevelOuter, FBevelWidth);
  Frame3D(canvas, r, FColor, FColor, FBorderWidth);
  Bevel(canvas, r, FBevelInner, FBevelWidth);
  canvas->Brush()->SetColor(FColor);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(r);
  // With no caption the panel is only its frame and face.
  if (Caption().empty()) return;
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  // Indexed by TAlignment: taLeftJustify 0, taRightJustify 1, taCenter 2. This order must match
  // the enum in Panel.h.
  static constexpr unsigned kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  // Right-to-left alignment mirrors the caption's side.
  TAlignment alignment = FAlignment;
  if (UseRightToLeftAlignment() && alignment != taCenter)
    alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  DrawText(canvas->Handle(), Caption(), r, DT_SINGLELINE | DT_VCENTER | kAlign[alignment]);
}
