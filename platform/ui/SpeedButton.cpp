/*
 * Implements the speed button's group latching, pointer tracking and painting. A left press sets
 * FDragging and shows bsDown. Moves while dragging set the look by whether the pointer is inside.
 * A release inside toggles Down in a group, or springs back outside one, and then calls Click. A
 * button going down broadcasts CM_BUTTONPRESSED through its parent, and each peer of the same
 * group raises itself and copies the sender's AllowAllUp. Handlers that run inherited code keep a
 * LifeToken and stop if the button was freed meanwhile.
 */
#include "platform/ui/SpeedButton.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/text/DrawText.h"
#include "platform/ui/Frame3D.h"
#include "platform/ui/WinControl.h"

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
  // Clicks come from MouseUp, so that a group button can latch before OnClick.
  FControlStyle = {csCaptureMouse, csDoubleClicks};
  FGlyph->OnChange = TNotifyEvent::Bind(this, &TSpeedButton::GlyphChanged);
  FWidth = 23;
  FHeight = 22;
}

// Unbinds the glyph's OnChange before the bitmap member is destroyed after this body, so no change
// notice from it reaches the half-destroyed button.
TSpeedButton::~TSpeedButton() { FGlyph->OnChange = TNotifyEvent(); }

void TSpeedButton::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  FGroupIndex = Value;
  UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value) {
  // Outside a group Down is forced to false, so SetDown(true) there changes nothing.
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown) return;
  // A Down button in a group without AllowAllUp cannot be raised directly; only a peer's
  // CM_BUTTONPRESSED clears FDown.
  if (FDown && !FAllowAllUp) return;
  FDown = Value;
  FState = Value ? bsExclusive : bsUp;
  Invalidate();
  // Only going down is announced; the group's peers then raise themselves.
  if (Value) UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  if (Value == FAllowAllUp) return;
  FAllowAllUp = Value;
  UpdateExclusive();
}

void TSpeedButton::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  Invalidate();
}

void TSpeedButton::SetSpacing(int Value) {
  if (Value == FSpacing) return;
  FSpacing = Value;
  Invalidate();
}

void TSpeedButton::GlyphChanged(TObject*) {
  // The bottom-left pixel's colour is the glyph's background.
  FGlyph->SetTransparentMode(tmAuto);
  FGlyph->SetTransparent(true);
  Invalidate();
}

void TSpeedButton::UpdateExclusive() {
  // With no group, or no parent to broadcast through, there is no one to tell.
  if (FGroupIndex == 0 || Parent() == nullptr) return;
  TMessage m = ButtonPressedMessage(FGroupIndex, this);
  Parent()->Broadcast(m);
}

void TSpeedButton::CMButtonPressed(TMessage& Message) {
  // WParam carries the group index, so buttons of other groups ignore the message.
  if (Message.WParam != static_cast<WPARAM>(FGroupIndex)) return;
  TSpeedButton* sender = ButtonPressedSender(Message);
  if (sender == nullptr || sender == this) return;
  // A peer is raised only when the sender is Down. Either way each peer takes the sender's
  // AllowAllUp, which is how SetAllowAllUp spreads through the group.
  if (sender->Down() && FDown) {
    FDown = false;
    FState = bsUp;
    Invalidate();
  }
  FAllowAllUp = sender->AllowAllUp();
}

void TSpeedButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_BUTTONPRESSED: CMButtonPressed(Message); break;
    case WM_LBUTTONDBLCLK: {
      const auto life = LifeToken();
      TGraphicControl::Dispatch(Message);
      // The double click reaches DblClick only while the button is Down, and only if the inherited
      // handling did not free it.
      if (!life.expired() && FDown) DblClick();
      break;
    }
    default: TGraphicControl::Dispatch(Message); break;
  }
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const auto life = LifeToken();
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (life.expired()) return;  // freed by its OnMouseDown
  // Other buttons and a disabled button get no pressed look and start no tracking.
  if (Button != mbLeft || !Enabled()) return;
  // A Down button keeps its bsExclusive look while pressed.
  if (!FDown) {
    FState = bsDown;
    Invalidate();
  }
  FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  const auto life = LifeToken();
  TGraphicControl::MouseMove(Shift, X, Y);
  if (life.expired() || !FDragging) return;
  const bool inside = ClientRect().Contains({X, Y});
  // A Down button stays bsExclusive. Otherwise the look is bsDown inside and bsUp outside, so
  // dragging off a pressed button shows it raised.
  const TButtonState wanted = FDown ? bsExclusive : inside ? bsDown : bsUp;
  if (wanted != FState) {
    FState = wanted;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const auto life = LifeToken();
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (life.expired() || !FDragging) return;
  FDragging = false;
  const bool inside = ClientRect().Contains({X, Y});
  // Without a group the button springs back, and FMouseInControl is cleared, which also drops a
  // flat button's hover frame.
  if (FGroupIndex == 0) {
    FState = bsUp;
    FMouseInControl = false;
    Invalidate();
  } else if (inside) {
    // A release inside a group button toggles Down, subject to SetDown's rules; for example, a
    // Down button without AllowAllUp stays Down.
    SetDown(!FDown);
  } else {
    // A release outside returns to the look of the current Down state, with no toggle.
    FState = FDown ? bsExclusive : bsUp;
    Invalidate();
  }
  // Click runs only for a release inside the client rect.
  if (inside) Click();
}

void TSpeedButton::CMMouseEnter(TMessage& Message) {
  const auto life = LifeToken();
  TGraphicControl::CMMouseEnter(Message);
  if (life.expired()) return;
  FMouseInControl = true;
  // Only flat buttons change their look on hover, so only they repaint here.
  if (FFlat && Enabled()) Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage& Message) {
  const auto life = LifeToken();
  TGraphicControl::CMMouseLeave(Message);
  if (life.expired()) return;
  FMouseInControl = false;
  if (FFlat && Enabled()) Invalidate();
}

void TSpeedButton::CMTextChanged(TMessage& Message) {
  TGraphicControl::CMTextChanged(Message);
  Invalidate();
}

void TSpeedButton::Paint() {
  TCanvas* canvas = TGraphicControl::Canvas();
  // bsExclusive, the Down look, draws like bsDown but with a cl3DLight face.
  const bool pushed = FState == bsDown || FState == bsExclusive;
  TRect r = ClientRect();
  // A flat button gets a frame only while it is pushed, or hovered and enabled; a non-flat button
  // always has one.
  if (!FFlat || pushed || (FMouseInControl && Enabled())) {
    if (pushed)
      Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
    else
      Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
  }
  // A flat button that is not pushed is left unfilled.
  if (!FFlat || pushed) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FState == bsExclusive ? cl3DLight : clBtnFace);
    canvas->FillRect(r);
  }

  // The glyph, then the caption after it, centred together; one pixel down-right when pushed.
  canvas->SetFont(Font());
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  TRect text = Rect(0, 0, 0, 0);
  // DT_CALCRECT only measures the caption into text, starting from an empty rect; nothing is
  // drawn.
  if (!Caption().empty()) DrawText(canvas->Handle(), Caption(), text, DT_CALCRECT | DT_SINGLELINE);
  const int gw = FGlyph->Empty() ? 0 : FGlyph->Width();
  const int gh = FGlyph->Empty() ? 0 : FGlyph->Height();
  // The spacing applies only when there are both a glyph and a caption.
  const int gap = gw > 0 && text.Width() > 0 ? FSpacing : 0;
  const int shift = pushed ? 1 : 0;
  // Glyph, gap and caption are centred as one block. Example: width 23, a 16-wide glyph and no
  // caption give x = (23 - 16) / 2 = 3, or 4 when pushed.
  int x = (FWidth - (gw + gap + text.Width())) / 2 + shift;
  if (gw > 0) canvas->Draw(x, (FHeight - gh) / 2 + shift, FGlyph.get());
  x += gw + gap;
  if (text.Width() > 0) {
    // The caption rect spans the full height, so DT_VCENTER centres it vertically.
    TRect place = Rect(x, shift, x + text.Width(), FHeight + shift);
    canvas->Brush()->SetStyle(bsClear);
    DrawText(canvas->Handle(), Caption(), place, DT_VCENTER | DT_SINGLELINE);
  }
}
