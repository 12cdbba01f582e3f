// TClearControl's window region: asking for a rebuild, coalescing the deferred requests, and
// the rebuild itself from the face's base region and what the children paint.
#include "controls/ClearControl.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/PaintedRegion.h"
#include "controls/ScopedFlag.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/RegionFunctions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GraphicControl.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowManager.h"

using pipsnip::detail::TScopedFlag;

namespace {
// Stands in for an empty result: a window without any region would show everything.
const TRect EmptyReplacement = Rect(-3000, -3000, -2999, -2999);
}  // namespace

void TClearControl::UpdateRgn() {
  if (!HandleAllocated()) return;
  if (!FRgnUpdateNow) {
    PostMessage(WindowHandle(), CM_UPDATERGN, 0, 0);
    return;
  }
  if (auto* parent = dynamic_cast<TClearControl*>(Parent()); parent != nullptr && parent->FUpdateCount > 0) return;
  WinRgnSet(FMouseDown && FMouseOnFace);
}

void TClearControl::CMUpdateRgn(TMessage&) {
  // A later request is still queued: let it do the work, so a burst gives one rebuild.
  TMsg waiting;
  if (PeekMessage(waiting, WindowHandle(), CM_UPDATERGN, CM_UPDATERGN, PM_NOREMOVE)) return;
  if (RegionCurrent()) {
    // Our region stands, but a shaped parent may have been rebuilt without us meanwhile (we
    // were hidden): it still hears of us, as after a rebuild.
    TellShapedParent();
    return;
  }
  TScopedFlag now(FRgnUpdateNow);
  UpdateRgn();
}

std::optional<TClearControl::TRgnInputs> TClearControl::RgnInputs(bool Pressed) const {
  if (FFormTrans) return std::nullopt;
  TRgnInputs in;
  in.Width = Width();
  in.Height = Height();
  in.Key = FTransparentColor;
  in.ChildGraphicsTrans = FChildGraphicsTrans;
  in.Pressed = Pressed;
  in.FaceBuilds = FFaceBuilds;
  in.Children.reserve(static_cast<std::size_t>(ControlCount()));
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* child = Controls(i);
    if (child->Visible()) {
      if (dynamic_cast<const TWinControl*>(child) != nullptr) return std::nullopt;
      // What a scanned child paints can change without anything telling us.
      if (FChildGraphicsTrans && dynamic_cast<const TGraphicControl*>(child) != nullptr) return std::nullopt;
    }
    in.Children.push_back({child, child->Visible(), child->BoundsRect()});
  }
  return in;
}

bool TClearControl::RegionCurrent() const {
  // A rebuild that would not run to the end, or that invalidates, is not ours to drop.
  if (!FAppliedInputs || Designing() || Loading() || !Visible() || FUpdateCount > 0) return false;
  if (auto* parent = dynamic_cast<TClearControl*>(Parent()); parent != nullptr && parent->FUpdateCount > 0)
    return false;
  const TRegion* applied = Application != nullptr ? Application->WindowManager().Region(WindowHandle()) : nullptr;
  if (applied == nullptr || !(*applied == FAppliedRgn)) return false;
  const std::optional<TRgnInputs> now = RgnInputs(FMouseDown && FMouseOnFace);
  return now && *now == *FAppliedInputs;
}

const TRegion* TClearControl::PressedBase() const {
  return FOptions.Contains(sioBorderAndShadow) ? FPressedRgn.get() : FNormalRgn.get();
}

TWinControl* TClearControl::TopLevelParent() const {
  TWinControl* top = Parent();
  while (top != nullptr && top->Parent() != nullptr) top = top->Parent();
  return top;
}

void TClearControl::WinRgnSet(bool Pressed) {
  if (Designing() && !FOptions.Contains(sioTransAtDesigning)) {
    Invalidate();
    return;
  }
  if (Loading() || !Visible()) return;
  if (FUpdateCount > 0) {
    MessageBeep(0);
    return;
  }
  // Nobody sees the region of a window that is not shown: it is made when the window comes to
  // be shown (CMShowingChanged), from what is there then. A FormTrans control shapes its form
  // at once, as the form may take that shape before it shows.
  if (!Showing() && !FFormTrans) {
    FRgnWaiting = true;
    return;
  }
  FRgnWaiting = false;
  // Our own painting holds the canvas: skip, the old region stays.
  if (!Canvas()->TryLock()) return;
  struct TUnlock {
    TCanvas* Canvas;
    ~TUnlock() { Canvas->Unlock(); }
  } unlock{Canvas()};

  FAppliedInputs.reset();
  std::optional<TRgnInputs> inputs = RgnInputs(Pressed);
  const TRegion* base = Pressed ? PressedBase() : FNormalRgn.get();
  TRegion r = base != nullptr ? *base : TRegion();
  // The graphic children's rectangles: a scan reads what any of them painted, so where they
  // overlap the pixels are read once, for all of them.
  TRegion scan;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (child == FRemovingControl || !child->Visible()) continue;
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
      TRegion own;
      GetWindowRgn(windowed->Handle(), &own);
      if (own.Box().IsEmpty()) {
        own.SetRect(child->BoundsRect());
      } else {
        own.Offset(child->Left(), child->Top());
      }
      r.Union(own);
    } else if (FChildGraphicsTrans && dynamic_cast<TGraphicControl*>(child) != nullptr) {
      scan.Union(child->BoundsRect());
    } else {
      r.Union(child->BoundsRect());
    }
  }
  AddPaintedRgn(scan, r);
  if (r.Box().IsEmpty()) r.SetRect(EmptyReplacement);

  if (TWinControl* top = TopLevelParent(); FFormTrans && top != nullptr) {
    // The form's region is in its window's coordinates, frame and caption bar included:
    // move ours by where our client origin lies in that window.
    const TPoint s = ClientToScreen({0, 0});
    TRegion f = r;
    f.Offset(s.X - top->Left(), s.Y - top->Top());
    SetWindowRgn(Handle(), std::make_unique<TRegion>(std::move(r)), true);
    SetWindowRgn(top->Handle(), std::make_unique<TRegion>(std::move(f)), true);
    return;
  }
  FAppliedRgn = r;
  SetWindowRgn(Handle(), std::make_unique<TRegion>(std::move(r)), true);
  FAppliedInputs = std::move(inputs);
  TellShapedParent();
}

void TClearControl::TellShapedParent() {
  if (auto* parent = dynamic_cast<TClearControl*>(Parent()); parent != nullptr && parent->HandleAllocated())
    PostMessage(parent->WindowHandle(), CM_UPDATERGN, 0, 0);
}

void TClearControl::AddPaintedRgn(const TRegion& Area, TRegion& R) {
  // The children are painted and scanned a band of rows at a time through one small bitmap:
  // a whole-size one would be fresh memory at every rebuild. Stretching maps each target pixel
  // from the destination rectangle alone, so a band gets the rows the whole would have.
  const int width = Width(), height = Height();
  TBitmap work(width, std::clamp(height, 0, kRgnBandRows), pf24bit, FTransparentColor);
  std::vector<std::uint8_t> blank;
  if (work.Height() > 0 && width > 0) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    blank.assign(work.ScanLine(0), work.ScanLine(0) + rowBytes);
  }
  HDC dc = work.Canvas()->Handle();
  // Where no two rectangles of the area share a row, the bands' runs come top to bottom and
  // left to right: one region is built from them all and joined once, not once per band.
  const std::span<const TRect> areaRects = Area.Rects();
  bool inRowOrder = true;
  for (std::size_t i = 1; i < areaRects.size() && inRowOrder; ++i)
    inRowOrder = areaRects[i].Top >= areaRects[i - 1].Bottom;
  TRegionBuilder runs;
  int top = 0;
  do {
    const int rows = std::min(work.Height(), height - top);
    if (top > 0)
      for (int y = 0; y < rows; ++y) std::memcpy(work.ScanLine(y), blank.data(), blank.size());
    dc->SetOrigin({0, -top});
    dc->SetClip(Rect(0, 0, width, rows));
    {
      // The face stays out: PaintWindow paints nothing while this is set.
      TScopedFlag painting(FPaintingRgn);
      Perform(WM_PAINT, DCParam(dc), 0);
    }
    TRegion band = Area;
    band.Intersect(Rect(0, top, width, top + rows));
    band.Offset(0, -top);
    // The rectangles of a region do not overlap: each pixel is read once.
    for (const TRect& rect : band.Rects()) {
      if (inRowOrder) {
        pipsnip::detail::AddPaintedRuns(runs, work, rect, FTransparentColor, top);
        continue;
      }
      TRegion painted = pipsnip::detail::PaintedRegion(work, rect, FTransparentColor);
      painted.Offset(0, top);
      R.Union(painted);
    }
    top += rows;
  } while (top < height);
  if (inRowOrder) R.Union(runs.Finish());
}

void TClearControl::CMControlChange(TMessage& Message) {
  // On our way out, neither region nor pixels are wanted again.
  if (ComponentState().Contains(csDestroying)) return;
  TControl* child = ControlChangeControl(Message);
  if (ControlChangeInserting(Message)) {
    UpdateRgn();
  } else {
    // Only a rebuild that runs at once sees the child still listed.
    FRemovingControl = child;
    try {
      UpdateRgn();
    } catch (...) {
      FRemovingControl = nullptr;
      throw;
    }
    FRemovingControl = nullptr;
  }
  Invalidate();
}

void TClearControl::SetFormTrans(bool Value) {
  if (Value == FFormTrans) return;
  FFormTrans = Value;
  if (Value) {
    UpdateRgn();
  } else if (TWinControl* top = TopLevelParent(); top != nullptr && top->HandleAllocated()) {
    SetWindowRgn(top->WindowHandle(), nullptr, true);
  }
}

void TClearControl::SetChildGraphicsTrans(bool Value) {
  if (Value == FChildGraphicsTrans) return;
  FChildGraphicsTrans = Value;
  UpdateRgn();
  Invalidate();
}
