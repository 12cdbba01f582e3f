/*
 * Implements a top-level form that draws its own frame and caption bar. The border style fixes the
 * frame and caption sizes, and the client rectangle, its offset and the close button are derived
 * from them. Mouse messages pass through FrameMouse first, which keeps presses outside the client
 * area and turns a press and release on the close button into Close. Close consults OnCloseQuery
 * and OnClose, then ends the application for the main form, hides the form, or posts CM_RELEASE,
 * whose handler deletes the form. OnCreate runs once, after construction or after loading
 * depending on FOldCreateOrder.
 */
#include "platform/ui/Form.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/text/DrawText.h"
#include "platform/ui/Application.h"
#include "platform/ui/Frame3D.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/WindowManager.h"

TCustomForm::TCustomForm(TComponent* AOwner)
    : TCustomControl(AOwner),
      FHorzScrollBar(std::make_unique<TControlScrollBar>()),
      FVertScrollBar(std::make_unique<TControlScrollBar>()) {
  // A form starts hidden, with its own colour and font rather than its parent's; 320 by 240 is the
  // outer size, so the client area is smaller.
  FVisible = false;
  FColor = clBtnFace;
  FParentColor = false;
  FParentFont = false;
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FWidth = 320;
  FHeight = 240;
}

TCustomForm::~TCustomForm() = default;

// Frame thickness by style: 4 for the sizeable styles, 0 without a border, 3 for the rest.
int TCustomForm::BorderWidthOf(TFormBorderStyle Style) {
  switch (Style) {
    case bsNone: return 0;
    case bsSizeable:
    case bsSizeToolWin: return 4;
    default: return 3;
  }
}

int TCustomForm::CaptionHeightOf(TFormBorderStyle Style) {
  switch (Style) {
    case bsNone: return 0;
    case bsToolWindow:
    case bsSizeToolWin: return 17;
    default: return 19;
  }
}

// Outer size minus both borders and the caption, never below 0. Example: bsSizeable at 320 by 240
// gives 312 by 213, as 240 - 8 - 19 = 213.
TRect TCustomForm::ClientRect() const {
  const int b = BorderWidthOf(FBorderStyle);
  const int c = CaptionHeightOf(FBorderStyle);
  return Rect(0, 0, std::max(0, FWidth - 2 * b), std::max(0, FHeight - 2 * b - c));
}

TPoint TCustomForm::ClientOffset() const {
  const int b = BorderWidthOf(FBorderStyle);
  return {b, b + CaptionHeightOf(FBorderStyle)};
}

// Frame coordinates: a square of caption height minus 4, placed 2 pixels inside the right and top
// borders. Example: border 3, caption 19, width 320 gives size 15, right 315 and the rectangle
// (300, 5) to (315, 20).
TRect TCustomForm::CloseButtonRect() const {
  const int c = CaptionHeightOf(FBorderStyle);
  if (c == 0) return {};
  const int b = BorderWidthOf(FBorderStyle);
  const int size = c - 4;
  const int right = FWidth - b - 2;
  return Rect(right - size, b + 2, right, b + 2 + size);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (Value == FBorderStyle) return;
  // The client size is read under the old style, so the outer size grows or shrinks around an
  // unchanged client area.
  const int cw = ClientWidth();
  const int ch = ClientHeight();
  FBorderStyle = Value;
  const int b = BorderWidthOf(Value);
  SetBounds(FLeft, FTop, cw + 2 * b, ch + 2 * b + CaptionHeightOf(Value));
  Invalidate();
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) { OnClose(this, Action); }

// An OnCloseQuery refusal or caNone stops here; for the main form, any other action terminates the
// application.
void TCustomForm::Close() {
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application != nullptr && Application->MainForm() == this)
    Application->Terminate();
  else if (action == caFree)
    Release();
  else
    Hide();
}

// Deletion is posted rather than done here, so that the caller, possibly a handler on this form,
// returns before the form is gone.
void TCustomForm::Release() { PostMessage(Handle(), CM_RELEASE, 0, 0); }

// FCreated in DoCreate limits OnCreate to one run, whichever of these two paths reaches it.
void TCustomForm::AfterConstruction() {
  if (!FOldCreateOrder) DoCreate();
}

void TCustomForm::Loaded() {
  TCustomControl::Loaded();
  if (FOldCreateOrder) DoCreate();
}

void TCustomForm::DoCreate() {
  if (FCreated) return;
  FCreated = true;
  if (!OnCreate) return;
  try {
    OnCreate(this);
  } catch (...) {
    // Without an application to report to, the exception goes on to whoever creates the form.
    if (Application == nullptr) throw;
    // Reported, and creation goes on as if the handler had returned.
    Application->HandleException(this);
  }
}

void TCustomForm::Paint() { OnPaint(this); }

void TCustomForm::WndProc(TMessage& Message) {
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && FrameMouse(Message)) return;
  TCustomControl::WndProc(Message);
}

bool TCustomForm::FrameMouse(TMessage& Message) {
  // LParam holds client coordinates; adding ClientOffset gives frame coordinates, which
  // CloseButtonRect uses.
  const TPoint p{LParamX(Message.LParam), LParamY(Message.LParam)};
  const TPoint offset = ClientOffset();
  const bool onClose = CloseButtonRect().Contains({p.X + offset.X, p.Y + offset.Y});
  const bool inFrame = !ClientRect().Contains(p);
  TPointerRouter* pointer = Application != nullptr ? &Application->Pointer() : nullptr;
  // A frame press is under way only while this form holds the capture and the press began in the
  // frame.
  const bool framePress = pointer != nullptr && pointer->CaptureControl() == this && FFrameHeld;
  if (framePress) {
    // Everything until the release belongs to the frame.
    if (Message.Msg == WM_LBUTTONUP) {
      FFrameHeld = false;
      pointer->SetCaptureControl(nullptr);
      // Close runs only when both the press and the release were on the button; releasing
      // elsewhere does nothing.
      const bool close = FClosePressed && onClose;
      FClosePressed = false;
      if (close) Close();
    }
    return true;
  }
  // Clears a frame press left over when another control took the capture.
  FFrameHeld = false;
  if (!inFrame) return false;
  // A press inside the client area keeps its capture: its moves and release are the client's.
  if (pointer != nullptr && pointer->CaptureControl() == this) return false;
  // Other frame messages, such as moves and right clicks, are swallowed without taking the
  // capture.
  if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) {
    FClosePressed = onClose;
    FFrameHeld = true;
    if (pointer != nullptr) pointer->SetCaptureControl(this);
  }
  return true;
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CLOSE: Close(); break;
    case CM_RELEASE: delete this; break;  // nothing may touch the form after this
    default: TCustomControl::Dispatch(Message); break;
  }
}

void TCustomForm::SetEntering(bool Value) {
  if (HandleAllocated() && Application != nullptr) Application->WindowManager().SetEntering(WindowHandle(), Value);
}

void TCustomForm::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  if (HandleAllocated() && Application != nullptr) {
    Application->WindowManager().SetTitle(WindowHandle(), Caption());
    Invalidate();
  }
}

void TCustomForm::WMNCPaint(TMessage& Message) {
  // Without a device context in the message there is nothing to paint on.
  HDC dc = MessageDC(Message);
  if (dc == nullptr) return;
  TCanvas canvas;
  canvas.SetHandle(dc);
  PaintFrame(canvas);
}

void TCustomForm::PaintFrame(TCanvas& Canvas) {
  TRect r = Rect(0, 0, FWidth, FHeight);
  const int b = BorderWidthOf(FBorderStyle);
  if (b > 0) {
    // A dark outer bevel and a light inner bevel, one pixel each, then face colour for the
    // remaining b - 2 pixels of border.
    Frame3D(&Canvas, r, clBtnFace, cl3DDkShadow, 1);
    Frame3D(&Canvas, r, clBtnHighlight, clBtnShadow, 1);
    Frame3D(&Canvas, r, clBtnFace, clBtnFace, b - 2);
  }
  const int c = CaptionHeightOf(FBorderStyle);
  if (c == 0) return;
  const TRect bar = Rect(r.Left, r.Top, r.Right, r.Top + c);
  Canvas.Brush()->SetColor(clActiveCaption);
  Canvas.FillRect(bar);

  // face keeps the button's rectangle for placing the cross and the text, whatever Frame3D does to
  // button.
  TRect button = CloseButtonRect();
  const TRect face = button;
  Frame3D(&Canvas, button, clBtnHighlight, cl3DDkShadow, 1);
  Canvas.Brush()->SetColor(clBtnFace);
  Canvas.FillRect(button);
  // The cross: two diagonals, two pixels thick.
  Canvas.Pen()->SetColor(clBtnText);
  const int inset = 3;
  const int x0 = face.Left + inset, y0 = face.Top + inset;
  // Example: a 15-pixel button gives n = 8, so each stroke runs 8 pixels across and 8 down from
  // near (x0, y0).
  const int n = face.Width() - 2 * inset - 1;
  for (int dx = 0; dx < 2; ++dx) {
    Canvas.MoveTo(x0 + dx, y0);
    Canvas.LineTo(x0 + dx + n, y0 + n);
    Canvas.MoveTo(x0 + dx + n - 1, y0);
    Canvas.LineTo(x0 + dx - 1, y0 + n);
  }

  // The caption text runs from 2 pixels inside the bar to 2 pixels left of the close button.
  TRect text = Rect(bar.Left + 2, bar.Top, face.Left - 2, bar.Bottom);
  TFont* font = Canvas.Font();
  font->Assign(Font());
  font->SetColor(clCaptionText);
  // Caption 19 gives 13 and a bold font; the tool windows' 17 gives 11 and a regular one.
  font->SetHeight(-(c - 6));
  font->SetStyle(c >= 19 ? TFontStyles{fsBold} : TFontStyles{});
  // A clear brush lets the caption bar's colour show behind the text.
  Canvas.Brush()->SetStyle(bsClear);
  // The text lands inside its rectangle only: when none of it is to be painted, the font
  // need not even be looked up.
  if (!IntersectRect(text, Canvas.ClipRect()).IsEmpty())
    DrawText(Canvas.Handle(), Caption(), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
}
