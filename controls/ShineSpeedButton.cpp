// Construction, destruction and the property setters of the shine button.
#include "controls/ShineSpeedButton.h"

#include "platform/ui/Timer.h"

TShineSpeedButton::TShineSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  // csOpaque says the control's Paint covers its whole client area; SetTransparent clears it when
  // the face is not drawn.
  FControlStyle = {csCaptureMouse, csOpaque, csDoubleClicks};

  // The face colours are set before the handlers are attached, so construction repaints nothing.
  const TNotifyEvent changed = TNotifyEvent::Bind(this, &TShineSpeedButton::FontsAndColorsOnChange);
  // Each colour set and font gets the same FontsAndColorsOnChange handler, so any later change to
  // them repaints. The two sets start with different faces, clBtnFace and clBtnHighlight.
  FColors = std::make_unique<TShineBtnColors>();
  FColors->SetColor(clBtnFace);
  FColors->OnChange = changed;
  FPressedColors = std::make_unique<TShineBtnColors>();
  FPressedColors->SetColor(clBtnHighlight);
  FPressedColors->OnChange = changed;
  FFont = std::make_unique<TFont>();
  FFont->SetColor(clBtnText);
  FFont->OnChange = changed;
  FActiveFont = std::make_unique<TFont>();
  FActiveFont->SetColor(clHighlight);
  FActiveFont->OnChange = changed;
  FGlyph = std::make_unique<TBitmap>();
  FGlyph->OnChange = TNotifyEvent::Bind(this, &TShineSpeedButton::GlyphOnChange);
  // CreateStateGlyph sets its own copy's transparent colour from the bottom-left pixel instead.
  FGlyph->SetTransparentColor(clOlive);

  // The default size is 25 by 25 at the current position.
  SetBounds(FLeft, FTop, 25, 25);
  SetCaption("");

  // The timer is a component owned by the button; it starts disabled with a 200 ms interval and
  // calls ActiveButtonTimerOnTimer.
  FActiveButtonTimer = new TTimer(this);
  FActiveButtonTimer->SetInterval(200);
  FActiveButtonTimer->SetEnabled(false);
  FActiveButtonTimer->SetOnTimer(TNotifyEvent::Bind(this, &TShineSpeedButton::ActiveButtonTimerOnTimer));
}

TShineSpeedButton::~TShineSpeedButton() {
  // The timer is freed first, as the header notes.
  delete FActiveButtonTimer;
  FActiveButtonTimer = nullptr;
  // Their change handlers point back at this button.
  FGlyph->OnChange = TNotifyEvent();
  FGlyph.reset();
  FColors.reset();
  FPressedColors.reset();
  FFont.reset();
  FActiveFont.reset();
}

void TShineSpeedButton::Loaded() { TGraphicControl::Loaded(); }

template <class V>
void TShineSpeedButton::Change(V& Field, V Value) {
  // The equality guard skips the repaint when nothing changes; V must support == and assignment.
  if (Field == Value) return;
  Field = Value;
  Invalidate();
}

void TShineSpeedButton::SetFrameType(TFrameType Value) { Change(FFrameType, Value); }
void TShineSpeedButton::SetClickDownHook(bool Value) { Change(FClickDownHook, Value); }
void TShineSpeedButton::SetAccelCharDown(bool Value) { Change(FAccelCharDown, Value); }
void TShineSpeedButton::SetLayout(TButtonLayout Value) { Change(FLayout, Value); }
void TShineSpeedButton::SetMargin(int Value) { Change(FMargin, Value); }
void TShineSpeedButton::SetSpacing(int Value) { Change(FSpacing, Value); }
void TShineSpeedButton::SetActiveFrame(bool Value) { Change(FActiveFrame, Value); }
void TShineSpeedButton::SetUpFrame(bool Value) { Change(FUpFrame, Value); }
void TShineSpeedButton::SetDownFrame(bool Value) { Change(FDownFrame, Value); }
void TShineSpeedButton::SetActiveImage(TActiveImageType Value) { Change(FActiveImage, Value); }
void TShineSpeedButton::SetDisabledImage(TDisabledImageType Value) { Change(FDisabledImage, Value); }
void TShineSpeedButton::SetDisabledShadow(TColor Value) { Change(FDisabledShadow, Value); }
void TShineSpeedButton::SetDisabledHighlight(TColor Value) { Change(FDisabledHighlight, Value); }
void TShineSpeedButton::SetShineColor(TColor Value) { Change(FShineColor, Value); }

void TShineSpeedButton::SetFontHighlight(TColor Value) {
  // Unlike the setters above, this one repaints even when the value is unchanged.
  FFontHighlight = Value;
  Invalidate();
}

void TShineSpeedButton::SetFontShadow(TColor Value) {
  FFontShadow = Value;
  Invalidate();
}

void TShineSpeedButton::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  // The control is opaque only while it draws its own face.
  FControlStyle.Set(csOpaque, !Value);
  Invalidate();
}

// The sets' OnChange repaints.
void TShineSpeedButton::SetColors(const TShineBtnColors* Value) { FColors->Assign(Value); }
void TShineSpeedButton::SetPressedColors(const TShineBtnColors* Value) { FPressedColors->Assign(Value); }

void TShineSpeedButton::SetFont(const TFont* Value) {
  // A null font is ignored and the current font is kept.
  if (Value == nullptr) return;
  FFont->Assign(Value);
  Invalidate();
}

void TShineSpeedButton::SetActiveFont(const TFont* Value) {
  if (Value == nullptr) return;
  FActiveFont->Assign(Value);
  Invalidate();
}

void TShineSpeedButton::SetGlyph(const TBitmap* Value) {
  // The handler is detached so Assign does not fire GlyphOnChange partway through. It is then
  // reattached and called once to convert to a 32-bit DIB.
  FGlyph->OnChange = TNotifyEvent();
  if (Value != nullptr) {
    FGlyph->Assign(Value);
    FGlyph->OnChange = TNotifyEvent::Bind(this, &TShineSpeedButton::GlyphOnChange);
    GlyphOnChange(FGlyph.get());
  } else {
    // With null, the image is freed and sized 0 by 0, so CreateStateGlyph returns null and nothing
    // is drawn.
    FGlyph->FreeImage();
    FGlyph->SetSize(0, 0);
    FGlyph->OnChange = TNotifyEvent::Bind(this, &TShineSpeedButton::GlyphOnChange);
  }
  Invalidate();
}

void TShineSpeedButton::SetAllowAllUp(bool Value) {
  if (Value == FAllowAllUp) return;
  FAllowAllUp = Value;
  // Changing AllowAllUp reruns the group update with the current index.
  GroupUpdateStatus(FGroupIndex);
}

void TShineSpeedButton::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  // The new index is handed to GroupUpdateStatus rather than stored here.
  GroupUpdateStatus(Value);
}

void TShineSpeedButton::FontsAndColorsOnChange(TObject*) { Invalidate(); }

void TShineSpeedButton::GlyphOnChange(TObject*) {
  // The state glyph effects read whole scan lines of 32-bit pixels.
  FGlyph->SetHandleType(bmDIB);
  FGlyph->SetPixelFormat(pf32bit);
  Invalidate();
}
