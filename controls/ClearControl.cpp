// TClearControl: construction, the update counter, streaming hooks, bounds, property writers,
// the message table and the auto size. The face build is in ClearFace.cpp, the region in
// ClearRegion.cpp, painting and the pointer in ClearPointer.cpp.
#include "controls/ClearControl.h"

#include <algorithm>

#include "controls/ScopedFlag.h"
#include "platform/graphics/text/DrawText.h"

// The picture is owned here, and its changes are routed to PictureChanged. The four face bitmaps
// start empty.
TClearControl::TClearControl(TComponent* AOwner) : TCustomControl(AOwner) {
  FPicture = std::make_unique<TPicture>();
  FPicture->OnChange = TNotifyEvent::Bind(this, &TClearControl::PictureChanged);
  FNormalImage = std::make_unique<TBitmap>();
  FPressedImage = std::make_unique<TBitmap>();
  FHotImage = std::make_unique<TBitmap>();
  FDisabledImage = std::make_unique<TBitmap>();
  // The fields start at their initial values (see the class); these go through the writers.
  SetParentColor(false);
  SetColor(clBtnFace);
  // Width and Height pass through SetBounds, which caps them at FMaxSize (320 by 320 at first), so
  // 260 by 48 stands.
  SetWidth(260);
  SetHeight(48);
}

TClearControl::~TClearControl() = default;

void TClearControl::BeginUpdate() { ++FUpdateCount; }

void TClearControl::EndUpdate() {
  // Clamped at 0, so an unmatched EndUpdate still builds without going negative. After two
  // BeginUpdates, only the second EndUpdate builds.
  FUpdateCount = std::max(FUpdateCount - 1, 0);
  if (FUpdateCount == 0) Rebuild();
}

void TClearControl::Rebuild() {
  MakeBtnImageAndRgn();
  Invalidate();
}

void TClearControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const int oldLeft = Left(), oldTop = Top();
  // A limit of 0 or less leaves that direction free; with the initial 320 limit, a width of 400
  // becomes 320.
  if (FMaxSize.X > 0 && AWidth > FMaxSize.X) AWidth = FMaxSize.X;
  if (FMaxSize.Y > 0 && AHeight > FMaxSize.Y) AHeight = FMaxSize.Y;
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Only a change of position is answered here, with a repaint.
  if (Left() != oldLeft || Top() != oldTop) Invalidate();
}

void TClearControl::SetParent(TWinControl* AParent) {
  TCustomControl::SetParent(AParent);
  // Caption, font or picture set before the control was placed: take that size now, as
  // reading the control's form data would at Loaded.
  if (FAutoSizePending) AutoSizeArrange();
}

void TClearControl::Resize() {
  Rebuild();
  TCustomControl::Resize();
}

void TClearControl::Loaded() {
  TCustomControl::Loaded();
  // AutoSizeArrange returns early while loading, so the size is taken here, before the face build
  // at that final size.
  AutoSizeArrange();
  Rebuild();
}

void TClearControl::ReadState(TReader& Reader) {
  // A descendant form reads the control again: keep what the ancestor's data gave it.
  if (!FCaptionCleared) {
    FCaptionCleared = true;
    SetCaption("");
  }
  TCustomControl::ReadState(Reader);
}

void TClearControl::SetTransColor(TColor Value) {
  if (Value == FTransparentColor) return;
  FTransparentColor = Value;
  // Only a bitmap picture carries the transparent colour itself; any other graphic just gets faces
  // rebuilt against the new key.
  if (auto* bitmap = dynamic_cast<TBitmap*>(FPicture->Graphic())) bitmap->SetTransparentColor(Value);
  Rebuild();
}

void TClearControl::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  // Border width enters the auto size allowance, so the size is recomputed before the faces are
  // built.
  AutoSizeArrange();
  Rebuild();
}

void TClearControl::SetCaptionLeft(int Value) {
  if (Value == FCaptionLeft) return;
  FCaptionLeft = Value;
  Rebuild();
}

void TClearControl::SetCaptionTop(int Value) {
  if (Value == FCaptionTop) return;
  FCaptionTop = Value;
  Rebuild();
}

void TClearControl::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  // Only the auto size follows; turning it off keeps the current size.
  AutoSizeArrange();
}

void TClearControl::SetStyle(TTransBtnStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Rebuild();
}

void TClearControl::SetHotTrack(bool Value) {
  if (Value == FHotTrack) return;
  FHotTrack = Value;
  // Hot tracking changes only what is painted, so a repaint suffices, without a face build.
  Invalidate();
}

void TClearControl::SetLightColor(TColor Value) {
  if (Value == FLightColor) return;
  FLightColor = Value;
  Rebuild();
}

void TClearControl::SetShadowColor(TColor Value) {
  if (Value == FShadowColor) return;
  FShadowColor = Value;
  Rebuild();
}

void TClearControl::SetStretch(bool Value) {
  if (Value == FStretch) return;
  FStretch = Value;
  Rebuild();
}

void TClearControl::SetOptions(TTransImgOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  Rebuild();
}

void TClearControl::SetHotLightDepth(std::uint8_t Value) {
  if (Value == FHotLightDepth) return;
  FHotLightDepth = Value;
  Rebuild();
}

void TClearControl::SetPicture(const TPicture* Value) {
  // PictureChanged is called directly after the copy, then the control repaints.
  FPicture->Assign(Value);
  PictureChanged(this);
  Invalidate();
}

void TClearControl::PictureChanged(TObject*) {
  TGraphic* graphic = FPicture->Graphic();
  // An absent or empty picture resets the key to its initial clFuchsia and builds the faces.
  if (graphic == nullptr || graphic->Empty()) {
    FTransparentColor = clFuchsia;
    Rebuild();
    return;
  }
  // BeginUpdate defers the face build to finish's EndUpdate. Clearing OnChange keeps the bitmap's
  // format and transparency changes from re-entering PictureChanged.
  BeginUpdate();
  FPicture->OnChange = TNotifyEvent();
  auto finish = [this] {
    FPicture->OnChange = TNotifyEvent::Bind(this, &TClearControl::PictureChanged);
    EndUpdate();
  };
  try {
    AutoSizeArrange();
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic)) {
      bitmap->SetPixelFormat(pf24bit);
      bitmap->SetTransparent(true);
      // A bitmap whose transparent colour was never set reports its bottom-left pixel.
      FTransparentColor = ColorToRGB(bitmap->TransparentColor()) & 0xFFFFFF;
    }
  } catch (...) {
    // On failure, too, the handler is restored and the update count released before rethrowing.
    finish();
    throw;
  }
  finish();
}

void TClearControl::AutoSizeArrange() {
  // While loading, Loaded does this instead. With no parent to measure on, the request is noted as
  // pending, and SetParent completes it.
  if (!FAutoSize || Loading()) return;
  FAutoSizePending = Parent() == nullptr;
  if (FAutoSizePending) return;
  try {
    // With no caption the text counts as 16 by 8. Otherwise DT_CALCRECT shrinks the 1000 by 1000
    // box to the caption's extent in the control's font.
    TRect text = Rect(0, 0, 16, 8);
    if (!Caption().empty()) {
      text = Rect(0, 0, 1000, 1000);
      Canvas()->SetFont(Font());
      DrawText(Canvas()->Handle(), Caption(), text, DT_CALCRECT);
    }
    TGraphic* graphic = FPicture->Graphic();
    const bool picture = graphic != nullptr && !graphic->Empty();
    int width = std::max(picture ? graphic->Width() : text.Right, text.Right);
    int height = std::max(picture ? graphic->Height() : text.Bottom, text.Bottom);
    // For example, bsSingle gives 4·1+4 = 8, so a 100 by 40 picture asks for 108 by 48; bsNone
    // adds 4.
    const int allowance = 4 * BorderWidth() + 4;
    width += allowance;
    height += allowance;
    // SetBounds runs only on a real change, so an unchanged size triggers no resize and no
    // rebuild.
    if (width != Width() || height != Height()) DoAutoSizeArrange(width, height);
  } catch (const Exception& e) {
    // The message is extended with where it arose, and the exception is rethrown as a plain
    // Exception.
    throw Exception(e.Message() + " at AutoSizeArrange");
  }
}

void TClearControl::DoAutoSizeArrange(int AWidth, int AHeight) { SetBounds(Left(), Top(), AWidth, AHeight); }

void TClearControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    // These two messages are handled here, outside the inherited message table.
    case CM_CONTROLCHANGE: CMControlChange(Message); break;
    case CM_UPDATERGN: CMUpdateRgn(Message); break;
    default: TCustomControl::Dispatch(Message); break;
  }
}

void TClearControl::CMFontChanged(TMessage& Message) {
  TCustomControl::CMFontChanged(Message);
  // The caption's extent may change with the font, so the size is taken before the faces are built
  // at it.
  AutoSizeArrange();
  Rebuild();
}

void TClearControl::CMColorChanged(TMessage& Message) {
  TCustomControl::CMColorChanged(Message);
  Rebuild();
}

void TClearControl::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  // New caption text changes the measured extent, so the auto size comes before the face build.
  AutoSizeArrange();
  Rebuild();
}

void TClearControl::CMShowingChanged(TMessage& Message) {
  TCustomControl::CMShowingChanged(Message);
  if (!Visible()) return;
  // When hidden, or when no rebuild was let go, the request goes the usual way; a shown control
  // with a waiting region builds it now.
  if (!Showing() || !FRgnWaiting) return UpdateRgn();
  // A region held back while hidden is made at once: the window is not painted without it.
  pipsnip::detail::TScopedFlag now(FRgnUpdateNow);
  UpdateRgn();
}

void TClearControl::CMEnabledChanged(TMessage& Message) {
  TCustomControl::CMEnabledChanged(Message);
  // Being enabled or not decides whether the disabled face is drawn, so a repaint suffices.
  Invalidate();
}
