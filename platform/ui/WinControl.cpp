/*
 * Implements the windowed control: its child lists, its backend window through the application's
 * window manager, visibility, child alignment, hit-testing, painting, and classic handle functions
 * over the manager. Windowed children live in FWinControls and windowless ones in FControls;
 * Controls(i) counts the windowless ones first. A window is made on demand, parent before child,
 * and a parent's creation makes its children's windows. FShowing flows from parent to child in
 * UpdateShowing and reaches the manager on CM_SHOWINGCHANGED. Painting erases, runs PaintWindow,
 * then paints the windowless children through an offset, clipped copy of the context.
 */
#include "platform/ui/WinControl.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/WindowManager.h"

namespace {
// Null while no Application exists; each use below checks it.
TWindowManager* Manager() { return Application != nullptr ? &Application->WindowManager() : nullptr; }
}  // namespace

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  Destroying();
  // Owned components go first, newest first; children owned elsewhere go with their parent.
  DestroyComponents();
  // Windowed children go first, the last one added first. Each is unlinked before delete, so its
  // destructor finds no parent to leave again.
  while (!FWinControls.empty() || !FControls.empty()) {
    TControl* child = !FWinControls.empty() ? static_cast<TControl*>(FWinControls.back()) : FControls.back();
    RemoveControl(child);
    delete child;
  }
  // Leaves its own parent, which also destroys its window there.
  if (FParent != nullptr) FParent->RemoveControl(this);
  DestroyHandle();
}

TControl* TWinControl::Controls(int Index) const {
  // Example: with 2 windowless and 3 windowed children, index 3 is FWinControls[1]. A negative
  // Index wraps to a huge size_t, so at() throws std::out_of_range.
  auto i = static_cast<std::size_t>(Index);
  if (i < FControls.size()) return FControls[i];
  return FWinControls.at(i - FControls.size());
}

bool TWinControl::ContainsControl(const TControl* AControl) const {
  // Walks up the parent chain from AControl, so a control counts as containing itself.
  for (const TControl* c = AControl; c != nullptr; c = c->Parent())
    if (c == this) return true;
  return false;
}

void TWinControl::AddChild(TControl* AControl) {
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    FWinControls.push_back(w);
    // A new windowed child that already has a window is raised to the top of the manager's order,
    // as it is now last in FWinControls.
    if (w->HandleAllocated() && Manager() != nullptr) Manager()->BringToFront(w->FHandle);
  } else {
    FControls.push_back(AControl);
  }
}

void TWinControl::RemoveChild(TControl* AControl) {
  if (auto* w = dynamic_cast<TWinControl*>(AControl))
    FWinControls.erase(std::remove(FWinControls.begin(), FWinControls.end(), w), FWinControls.end());
  else
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
}

void TWinControl::InsertControl(TControl* AControl) {
  // Null, or already a child here: nothing happens and no notice is sent again.
  if (AControl == nullptr || AControl->FParent == this) return;
  // Rejects cycles: inserting this control itself or one of its ancestors would loop the parent
  // chain.
  if (auto* w = dynamic_cast<TWinControl*>(AControl); w != nullptr && w->ContainsControl(this))
    throw EInvalidOperation("A control cannot contain its own parent");
  if (AControl->FParent != nullptr) AControl->FParent->RemoveControl(AControl);
  AddChild(AControl);
  AControl->FParent = this;
  // While the child is being read (csReading), the parent-property notices are not sent.
  if (!AControl->ComponentState().Contains(csReading)) {
    AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
  }
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    // A windowed child gets its window at once only if this control already has one; otherwise it
    // comes with this control's CreateHandle.
    if (HandleAllocated()) w->HandleNeeded();
    w->UpdateShowing();
  } else {
    AControl->InvalidateControl();
  }
  // Only an aligned child changes the layout.
  if (AControl->Align() != alNone) Realign();
  // Listeners hear of the insert last, with the child fully linked.
  const TMessage inserted = ControlChangeMessage(AControl, true);
  Perform(inserted.Msg, inserted.WParam, inserted.LParam);
}

void TWinControl::RemoveControl(TControl* AControl) {
  if (AControl == nullptr || AControl->FParent != this) return;
  // The removal is announced first, while the control is still a child here.
  const TMessage removed = ControlChangeMessage(AControl, false);
  Perform(removed.Msg, removed.WParam, removed.LParam);
  if (AControl->FParent != this) return;  // a handler moved it elsewhere
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    // A windowed child loses its window and its showing flag; reinserting it makes them again
    // through HandleNeeded and UpdateShowing.
    w->DestroyHandle();
    w->FShowing = false;
  } else if (!ComponentState().Contains(csDestroying)) {
    // A parent on its way out is not painted again.
    AControl->InvalidateControl();
  }
  RemoveChild(AControl);
  AControl->FParent = nullptr;
  if (AControl->Align() != alNone) Realign();
}

void TWinControl::Broadcast(TMessage& Message) {
  // Stops at the first control that sets a non-zero Result, so a taken message goes no further;
  // windowless children are asked before windowed ones.
  for (int i = 0; i < ControlCount(); ++i) {
    Controls(i)->WndProc(Message);
    if (Message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(std::uint32_t Msg) {
  TMessage m{Msg, 0, 0, 0};
  Broadcast(m);
}

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  // The parent's window is made first, so this one is created under it. The parent's CreateHandle
  // also makes its children's windows, which may include this one, hence the second check.
  if (FHandle != 0) return;
  if (FParent != nullptr) FParent->HandleNeeded();
  if (FHandle == 0) CreateHandle();
}

void TWinControl::CreateHandle() {
  TWindowManager* wm = Manager();
  if (wm == nullptr) throw EInvalidOperation("No application: a control cannot make its window");
  HWND parent = FParent != nullptr ? FParent->FHandle : 0;
  // Only a child window starts visible; a top-level one is made hidden and shown by UpdateShowing.
  // The children's list is then walked as a copy, because making their windows can run handlers
  // that change it.
  FHandle = wm->Create(this, parent, BoundsRect(), FParent != nullptr && FVisible);
  // Children's windows come with their parent's.
  for (TWinControl* child : std::vector<TWinControl*>(FWinControls)) child->HandleNeeded();
  // The first size notification, as when a window is made.
  Perform(WM_SIZE, 0, MakeLParam(ClientWidth(), ClientHeight()));
  // A top-level window shows as soon as it exists, if it is visible.
  if (FParent == nullptr) UpdateShowing();
}

void TWinControl::DestroyHandle() {
  if (FHandle == 0) return;
  // Children's windows go first, so none outlives its parent's. FHandle is cleared before the
  // manager destroys the window, so the control reads as windowless during that.
  for (TWinControl* child : FWinControls) child->DestroyHandle();
  HWND h = FHandle;
  FHandle = 0;
  if (Application != nullptr) {
    // Messages still queued for the old handle are dropped, so none is delivered after the window
    // is gone.
    Application->MessageQueue().RemoveFor(h);
    Application->WindowManager().Destroy(h);
  }
}

void TWinControl::UpdateShowing() {
  // Showing needs Visible, no destruction in progress, and a showing parent, or no parent at all.
  const bool show = Application != nullptr && FVisible && !ComponentState().Contains(csDestroying) &&
                    (FParent == nullptr || FParent->FShowing);
  if (show) {
    // Showing needs a window, so one is made first, which may also create the parents' windows.
    HandleNeeded();
    if (!FShowing) {
      // Children look at our flag, so it is set before they are updated.
      FShowing = true;
      for (TWinControl* child : std::vector<TWinControl*>(FWinControls)) child->UpdateShowing();
      Perform(CM_SHOWINGCHANGED, 0, 0);
    }
  } else if (FShowing) {
    // Hiding announces itself before its children, the reverse of showing.
    FShowing = false;
    Perform(CM_SHOWINGCHANGED, 0, 0);
    for (TWinControl* child : std::vector<TWinControl*>(FWinControls)) child->UpdateShowing();
  }
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The size is clamped by the constraints before the comparison, so a request that clamps to the
  // current bounds changes nothing.
  ConstrainSize(AWidth, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  const bool resized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // Without a window only the fields change; the first WM_SIZE comes later from CreateHandle.
  if (FHandle != 0 && Manager() != nullptr) {
    Manager()->SetBounds(FHandle, BoundsRect());
    // WM_SIZE follows a size change only, not a move; it realigns the children.
    if (resized) Perform(WM_SIZE, 0, MakeLParam(ClientWidth(), ClientHeight()));
  }
  RequestAlign();
}

TPoint TWinControl::ClientOrigin() const {
  // With a live window the manager's screen position is used. Otherwise the parents' origins and
  // Left/Top are summed. Example: parent origin (100, 50), Left 10, Top 20 and no client offset
  // give (110, 70).
  if (FHandle != 0 && Manager() != nullptr && Manager()->Exists(FHandle)) {
    TPoint o = Manager()->ScreenOrigin(FHandle);
    TPoint off = ClientOffset();
    return {o.X + off.X, o.Y + off.Y};
  }
  TPoint p = FParent != nullptr ? FParent->ClientOrigin() : TPoint{0, 0};
  TPoint off = ClientOffset();
  return {p.X + FLeft + off.X, p.Y + FTop + off.Y};
}

void TWinControl::Invalidate() {
  if (FHandle != 0 && Manager() != nullptr) Manager()->Invalidate(FHandle, nullptr);
}

void TWinControl::Update() {
  if (FHandle != 0 && Manager() != nullptr) Manager()->Update(FHandle);
}

void TWinControl::EnableAlign() {
  // Extra calls at level 0 are ignored, so the count never goes negative.
  if (FAlignLevel == 0) return;
  // A realign held back while alignment was disabled runs once, when the last nesting level ends.
  if (--FAlignLevel > 0 || !FAlignPending) return;
  FAlignPending = false;
  Realign();
}

void TWinControl::Realign() {
  // No layout while loading, since Loaded realigns afterwards, or while being destroyed.
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  if (FAlignLevel > 0) {
    FAlignPending = true;
    return;
  }
  TRect r = ClientRect();
  // Edges first, in the classic order, then the client filler.
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      if (c->Align() != a || !c->Visible()) continue;
      switch (a) {
        case alTop:
          // Each edge child keeps its height (or width) and takes the whole remaining span the
          // other way, and the free rect r shrinks by it. Example: client 0,0,200,100 with a
          // 20-high alTop child puts the child at 0,0,200,20 and leaves r at 0,20,200,100.
          c->SetAlignedBounds(Rect(r.Left, r.Top, r.Right, r.Top + c->Height()));
          r.Top += c->Height();
          break;
        case alBottom:
          c->SetAlignedBounds(Rect(r.Left, r.Bottom - c->Height(), r.Right, r.Bottom));
          r.Bottom -= c->Height();
          break;
        case alLeft:
          c->SetAlignedBounds(Rect(r.Left, r.Top, r.Left + c->Width(), r.Bottom));
          r.Left += c->Width();
          break;
        case alRight:
          c->SetAlignedBounds(Rect(r.Right - c->Width(), r.Top, r.Right, r.Bottom));
          r.Right -= c->Width();
          break;
        default:
          // The client child fills what is left; max keeps the rect from inverting when edge
          // children overflow. Several alClient children all get the same rect.
          c->SetAlignedBounds(Rect(r.Left, r.Top, std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)));
          break;
      }
    }
  }
}

void TWinControl::Loaded() {
  TControl::Loaded();
  Realign();
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const {
  // Hidden controls never count; disabled ones count only with AllowDisabled.
  auto usable = [&](const TControl* c) { return c->Visible() && (AllowDisabled || c->Enabled()); };
  if (AllowWinControls) {
    // Windowed children are tried first, the last one added first. A child with a window is tested
    // by the manager against its shape, one without by its bounds.
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it) {
      TWinControl* w = *it;
      if (!usable(w)) continue;
      bool inside = w->FHandle != 0 && Manager() != nullptr ? Manager()->ShapeContains(w->FHandle, Pos)
                                                            : w->BoundsRect().Contains(Pos);
      if (inside) return w;
    }
  }
  // Then the windowless children, newest first, by plain bounds.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (usable(*it) && (*it)->BoundsRect().Contains(Pos)) return *it;
  return nullptr;
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  if (DC == nullptr) return;
  auto start = std::find(FControls.begin(), FControls.end(), First);
  // A First that is not among the windowless children means all of them are painted.
  if (start == FControls.end()) start = FControls.begin();
  // Painting walks a copy and rechecks membership for each control, so a control removed while
  // another paints is skipped.
  std::vector<TControl*> list(start, FControls.end());
  const TRegion clip = DC->EffectiveClip();
  for (TControl* c : list) {
    if (!c->Visible() || std::find(FControls.begin(), FControls.end(), c) == FControls.end()) continue;
    // Each child gets a copy of the context moved to its own top-left and clipped to the parent
    // clip intersected with its bounds; a fully clipped child is not painted.
    TDeviceContext child = *DC;
    TPoint o{DC->Origin().X + c->Left(), DC->Origin().Y + c->Top()};
    child.SetOrigin(o);
    TRegion area = clip;
    area.Intersect(Bounds(o.X, o.Y, c->Width(), c->Height()));
    if (area.IsEmpty()) continue;
    child.SetClip(std::move(area));
    c->Perform(WM_PAINT, DCParam(&child), 0);
  }
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintHandler(HDC DC) {
  // If PaintWindow sets FControlsPaintedOn to this DC, the windowless children count as painted
  // and are not painted a second time.
  FControlsPaintedOn = nullptr;
  PaintWindow(DC);
  const bool painted = DC != nullptr && FControlsPaintedOn == DC;
  // Reset so a stale value cannot match a later DC.
  FControlsPaintedOn = nullptr;
  if (!painted) PaintControls(DC, nullptr);
}

void TWinControl::WndProc(TMessage& Message) { TControl::WndProc(Message); }

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: WMPaint(Message); break;
    case WM_ERASEBKGND: WMEraseBkgnd(Message); break;
    case WM_NCPAINT: WMNCPaint(Message); break;
    case WM_SIZE: WMSize(Message); break;
    case CM_SHOWINGCHANGED: CMShowingChanged(Message); break;
    // Offered to the children until one takes it.
    case CM_DIALOGCHAR: Broadcast(Message); break;
    default: TControl::Dispatch(Message); break;
  }
}

void TWinControl::WMPaint(TMessage& Message) {
  // A DC in WParam is supplied by the caller and is painted onto without erasing.
  if (Message.WParam != 0) {
    PaintHandler(MessageDC(Message));
    return;
  }
  // From the loop: the window manager holds the context, clipped to the damage.
  HDC dc = FHandle != 0 && Manager() != nullptr ? Manager()->PaintContext(FHandle) : nullptr;
  // No window or no paint context: nothing to paint.
  if (dc == nullptr) return;
  // The background is erased first, so PaintWindow draws over FColor.
  Perform(WM_ERASEBKGND, DCParam(dc), 0);
  PaintHandler(dc);
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
  TCanvas canvas;
  canvas.SetHandle(MessageDC(Message));
  canvas.Brush()->SetColor(ColorToRGB(FColor));
  canvas.FillRect(ClientRect());
  // Result 1 marks the background as erased.
  Message.Result = 1;
}

void TWinControl::WMNCPaint(TMessage&) {}

void TWinControl::WMSize(TMessage&) {
  // A resize lays out the children again; Resize is held back while loading.
  Realign();
  if (!ComponentState().Contains(csLoading)) Resize();
}

void TWinControl::CMShowingChanged(TMessage&) {
  // Pushes the showing flag to the backend window.
  if (FHandle != 0 && Manager() != nullptr) Manager()->SetVisible(FHandle, FShowing);
}

void TWinControl::CMVisibleChanged(TMessage& Message) {
  TControl::CMVisibleChanged(Message);
  UpdateShowing();
}

void TWinControl::CMEnabledChanged(TMessage& Message) { TControl::CMEnabledChanged(Message); }

void TWinControl::CMColorChanged(TMessage& Message) {
  TControl::CMColorChanged(Message);
  // Children are told after this control's own handling, so they see the new value.
  NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& Message) {
  TControl::CMFontChanged(Message);
  NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMBiDiModeChanged(TMessage& Message) {
  TControl::CMBiDiModeChanged(Message);
  NotifyControls(CM_PARENTBIDIMODECHANGED);
}

// Fails when there is no manager or the window is gone; the last argument is ignored.
bool SetWindowRgn(HWND hwnd, std::unique_ptr<TRegion> rgn, bool) {
  TWindowManager* wm = Manager();
  if (wm == nullptr || !wm->Exists(hwnd)) return false;
  wm->SetRegion(hwnd, std::move(rgn));
  return true;
}

int GetWindowRgn(HWND hwnd, HRGN rgn) {
  TWindowManager* wm = Manager();
  const TRegion* own = wm != nullptr ? wm->Region(hwnd) : nullptr;
  // Returns RGN_ERROR when the window has no region of its own or rgn is null; otherwise rgn gets
  // a copy and its kind is returned.
  if (own == nullptr || rgn == nullptr) return RGN_ERROR;
  *rgn = *own;
  return RegionKind(*rgn);
}

HDC GetDC(HWND hwnd) { return Manager() != nullptr ? Manager()->GetDC(hwnd) : nullptr; }

int ReleaseDC(HWND hwnd, HDC dc) { return Manager() != nullptr && Manager()->ReleaseDC(hwnd, dc) ? 1 : 0; }

// The erase flag is ignored.
bool InvalidateRect(HWND hwnd, const TRect* rect, bool) {
  TWindowManager* wm = Manager();
  if (wm == nullptr || !wm->Exists(hwnd)) return false;
  wm->Invalidate(hwnd, rect);
  return true;
}

bool UpdateWindow(HWND hwnd) {
  TWindowManager* wm = Manager();
  if (wm == nullptr || !wm->Exists(hwnd)) return false;
  wm->Update(hwnd);
  return true;
}

bool IsWindow(HWND hwnd) { return Manager() != nullptr && Manager()->Exists(hwnd); }

// Maps a handle back to its control through the window manager; null without an application.
TWinControl* FindControl(HWND hwnd) { return Manager() != nullptr ? Manager()->Control(hwnd) : nullptr; }
