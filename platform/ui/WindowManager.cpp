/*
 * Keeps one record per window id, linked parent to children, and gives each top-level window a
 * backing bitmap and a native window. Changes to bounds, visibility, z-order or region paint
 * nothing at once. They add the window's clip from before and after the change to its top-level
 * window's damage. PaintPending or Update later takes that damage and walks the tree downward.
 * Each window gets WM_NCPAINT and WM_PAINT with contexts on the store, clipped to its own visible
 * part, and the painted area is then presented to the backend. Handlers may destroy windows, so
 * each walk looks windows up again by id after every call it makes into a control.
 */
#include "platform/ui/WindowManager.h"

#include <algorithm>

#include "platform/graphics/Icon.h"
#include "platform/ui/ControlCanvas.h"
#include "platform/ui/WinControl.h"

// Owned by FWindows; Parent and Children are plain links into that table, so a record must be
// unlinked before its map entry is erased.
struct TWindowManager::TWindow {
  HWND Handle = 0;
  TWinControl* Control = nullptr;
  TWindow* Parent = nullptr;
  std::vector<TWindow*> Children;  // bottom to top
  TRect Bounds;
  bool Visible = false;
  std::unique_ptr<TRegion> Rgn;  // window coordinates
  // Shape's last answer and the place and size it was made for: painting asks for the shapes
  // of a window and its siblings many times between two changes. A new region drops it.
  struct TShapeMemo {
    TRect Bounds;  // store coordinates
    TRegion Shape;
    bool Valid = false;
  };
  // Mutable so the const Shape can fill it in.
  mutable TShapeMemo ShapeMemo;
  // Points at PaintWindow's stack context only while WM_PAINT runs; Painting marks that span so a
  // nested paint of the same window is deferred instead.
  TDeviceContext* PaintDC = nullptr;
  bool Painting = false;
  // Top-level windows only.
  std::unique_ptr<TBitmap> Store;
  // The store takes the window's size when it is next used, not at every size change: a
  // window may be resized several times before it is painted. Keep is the part that every
  // size since the store's last use held, which is what resizing it each time would keep.
  bool StoreStale = false;
  // Example: a 200x100 store, resized to 150x120 and then to 300x300, gives Keep 150x100, the
  // smallest width and height seen since the store's last use.
  TSize Keep;
  TNativeWindowId Native = 0;
  TRegion Damage;       // store coordinates
  TRegion PresentArea;  // painted or drawn on since the last present
};

namespace {
TPoint Add(TPoint a, TPoint b) { return {a.X + b.X, a.Y + b.Y}; }

// Removes every copy of value; does nothing when value is absent.
template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}
}  // namespace

// The backend is asked whether the screen is the desktop only here, once.
TWindowManager::TWindowManager(TBackend& backend) : FBackend(backend), FScreenKnown(backend.ScreenIsTheDesktop()) {}

// The loops run over copies because FreeContext and Destroy change the vectors they come from. The
// second loop frees even locked canvases' contexts.
TWindowManager::~TWindowManager() {
  DropCanvasContexts();
  for (TControlCanvas* c : std::vector<TControlCanvas*>(FCanvases)) c->FreeContext();
  for (TWindow* top : std::vector<TWindow*>(FTopLevels)) Destroy(top->Handle);
}

// Ids start at 1, so 0 is never found.
TWindowManager::TWindow* TWindowManager::Find(HWND hwnd) const {
  auto it = FWindows.find(hwnd);
  return it == FWindows.end() ? nullptr : it->second.get();
}

TWindowManager::TWindow* TWindowManager::Top(TWindow* w) const {
  while (w->Parent != nullptr) w = w->Parent;
  return w;
}

TWinControl* TWindowManager::Control(HWND hwnd) const {
  TWindow* w = Find(hwnd);
  return w ? w->Control : nullptr;
}

// A non-zero parent that is unknown makes no record and returns 0. Ids come from a counter and are
// never reused. A child goes on top of its siblings and damages its new clip. A top-level window
// starts with a stale store and damage over its whole shape. Its visibility is then set through
// SetVisible, which also raises it and tells the backend.
HWND TWindowManager::Create(TWinControl* control, HWND parent, const TRect& bounds, bool visible) {
  TWindow* p = nullptr;
  if (parent != 0 && (p = Find(parent)) == nullptr) return 0;
  auto owned = std::make_unique<TWindow>();
  TWindow* w = owned.get();
  w->Handle = FNextHandle++;
  w->Control = control;
  w->Bounds = bounds;
  w->Parent = p;
  FWindows.emplace(w->Handle, std::move(owned));
  if (p != nullptr) {
    p->Children.push_back(w);
    // Visibility is set before DamageGeometry so the new clip is computed with it.
    w->Visible = visible;
    DamageGeometry(w, TRegion());
  } else {
    w->Store = std::make_unique<TBitmap>();
    w->StoreStale = true;
    w->Native = FBackend.CreateNativeWindow(bounds, control->Caption());
    if (FIcon != nullptr && !FIcon->Empty()) FBackend.SetNativeWindowIcon(w->Native, *FIcon);
    FTopLevels.push_back(w);
    w->Damage = Shape(w);
    SetVisible(w->Handle, visible);
  }
  return w->Handle;
}

// Children go first, over a copy of the list, so each child's DestroyRecord still finds its parent
// linked.
void TWindowManager::Destroy(HWND hwnd) {
  TWindow* w = Find(hwnd);
  if (w == nullptr) return;
  for (TWindow* child : std::vector<TWindow*>(w->Children)) Destroy(child->Handle);
  DestroyRecord(w);
}

void TWindowManager::DestroyRecord(TWindow* w) {
  DropCanvasContexts();
  if (w->Parent != nullptr) {
    // The clip is taken before unlinking, since Clip needs the window's place among its siblings.
    TRegion before = Clip(w);
    TWindow* top = Top(w);
    EraseValue(w->Parent->Children, w);
    Damage(top, before);
  } else {
    // Contexts still open on the store must not write into freed pixels.
    for (auto& dc : FOpenContexts)
      if (dc->Target() == w->Store.get()) dc->SetTarget(nullptr);
    FBackend.DestroyNativeWindow(w->Native);
    EraseValue(FTopLevels, w);
  }
  // This frees the record; w must not be used after it.
  FWindows.erase(w->Handle);
}

void TWindowManager::SetBounds(HWND hwnd, const TRect& bounds) {
  TWindow* w = Find(hwnd);
  if (w == nullptr || w->Bounds == bounds) return;
  DropCanvasContexts();
  // Only a change of size touches the store; a pure move of a top-level window changes no store
  // coordinates, so it adds no damage.
  if (w->Parent == nullptr) {
    const bool resized = bounds.Width() != w->Bounds.Width() || bounds.Height() != w->Bounds.Height();
    w->Bounds = bounds;
    if (resized) {
      // A store that is not stale yet starts Keep from its own size. A stale one keeps the minimum
      // gathered over the earlier resizes.
      if (!w->StoreStale) w->Keep = {w->Store->Width(), w->Store->Height()};
      w->StoreStale = true;
      // Negative sizes count as 0. From the example on Keep, 200x100 then 150x120 gives
      // min(200,150) x min(100,120) = 150x100.
      w->Keep = {std::min(w->Keep.cx, std::max(bounds.Width(), 0)), std::min(w->Keep.cy, std::max(bounds.Height(), 0))};
      Damage(w, Shape(w));
    }
    FBackend.SetNativeWindowBounds(w->Native, bounds);
    return;
  }
  // For a child, both the old and the new clip are damaged, which covers what it exposed and what
  // it now covers, its children included.
  TRegion before = Clip(w);
  w->Bounds = bounds;
  DamageGeometry(w, before);
}

void TWindowManager::SetVisible(HWND hwnd, bool visible) {
  TWindow* w = Find(hwnd);
  if (w == nullptr) return;
  if (w->Parent == nullptr) {
    // Showing a hidden top-level window raises it and damages all of it. Hiding one keeps its
    // damage and only tells the backend.
    if (w->Visible == visible && visible) return;
    w->Visible = visible;
    if (visible) {
      EraseValue(FTopLevels, w);
      FTopLevels.push_back(w);
      Damage(w, Shape(w));
    }
    FBackend.SetNativeWindowVisible(w->Native, visible);
    return;
  }
  if (w->Visible == visible) return;
  TRegion before = Clip(w);
  w->Visible = visible;
  DamageGeometry(w, before);
}

void TWindowManager::SetTitle(HWND hwnd, const std::string& title) {
  TWindow* w = Find(hwnd);
  if (w != nullptr && w->Parent == nullptr) FBackend.SetNativeWindowTitle(w->Native, title);
}

void TWindowManager::SetEntering(HWND hwnd, bool entering) {
  TWindow* w = Find(hwnd);
  if (w != nullptr && w->Parent == nullptr) FBackend.SetNativeWindowEntering(w->Native, entering);
}

// Null is sent to the backend as an empty icon, whereas Create skips a null or empty icon
// altogether.
void TWindowManager::SetIcon(const TIcon* icon) {
  FIcon = icon;
  const TIcon none;
  for (TWindow* top : FTopLevels) FBackend.SetNativeWindowIcon(top->Native, icon != nullptr ? *icon : none);
}

void TWindowManager::BringToFront(HWND hwnd) {
  TWindow* w = Find(hwnd);
  if (w == nullptr) return;
  // Top-level windows each have their own store, so reordering them damages nothing here.
  if (w->Parent == nullptr) {
    EraseValue(FTopLevels, w);
    FTopLevels.push_back(w);
    return;
  }
  TRegion before = Clip(w);
  EraseValue(w->Parent->Children, w);
  w->Parent->Children.push_back(w);
  DamageGeometry(w, before);
}

void TWindowManager::SetRegion(HWND hwnd, std::unique_ptr<TRegion> region) {
  TWindow* w = Find(hwnd);
  if (w == nullptr) return;
  TRegion before = Clip(w);
  w->Rgn = std::move(region);
  // The memo is dropped before DamageGeometry, which computes the new clip through Shape.
  w->ShapeMemo.Valid = false;
  if (w->Parent == nullptr) FBackend.SetNativeWindowShape(w->Native, w->Rgn.get());
  DamageGeometry(w, before);
}

const TRegion* TWindowManager::Region(HWND hwnd) const {
  TWindow* w = Find(hwnd);
  return w ? w->Rgn.get() : nullptr;
}

// Resizes in two steps: first down to Keep when the store is larger than Keep in either direction,
// then to the window's size. In the Keep example, the store shrinks to 150x100 before growing to
// 300x300.
TBitmap* TWindowManager::StoreOf(TWindow* top) const {
  if (top->StoreStale) {
    top->StoreStale = false;
    const int width = std::max(top->Bounds.Width(), 0), height = std::max(top->Bounds.Height(), 0);
    if (top->Keep.cx < top->Store->Width() || top->Keep.cy < top->Store->Height())
      top->Store->SetSize(top->Keep.cx, top->Keep.cy);
    top->Store->SetSize(width, height);
  }
  return top->Store.get();
}

// Recursive. Example: a child at (10,5) in a top-level window whose ClientOffset is (4,24) has its
// corner at (14,29) in store coordinates.
TPoint TWindowManager::StoreOrigin(const TWindow* w) const {
  if (w->Parent == nullptr) return {0, 0};
  TRect client = ClientInStore(w->Parent);
  return Add(client.TopLeft(), w->Bounds.TopLeft());
}

TRect TWindowManager::ClientInStore(const TWindow* w) const {
  TPoint o = Add(StoreOrigin(w), w->Control->ClientOffset());
  TRect c = w->Control->ClientRect();
  return Bounds(o.X, o.Y, c.Width(), c.Height());
}

// The memo is keyed on the box in store coordinates, so moving the window or an ancestor
// recomputes it.
TRegion TWindowManager::Shape(const TWindow* w) const {
  TPoint o = StoreOrigin(w);
  const TRect box = Bounds(o.X, o.Y, w->Bounds.Width(), w->Bounds.Height());
  if (!w->Rgn) return TRegion(box);
  auto& memo = w->ShapeMemo;
  if (!memo.Valid || memo.Bounds != box) {
    TRegion cut = *w->Rgn;
    cut.Offset(o.X, o.Y);
    cut.Intersect(box);
    memo = {box, std::move(cut), true};
  }
  return memo.Shape;
}

// Recurses up to the top-level window, whose clip is its shape. w must be in its parent's
// Children.
TRegion TWindowManager::Clip(const TWindow* w) const {
  if (w->Parent == nullptr) return Shape(w);
  const auto& siblings = w->Parent->Children;
  auto index = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), w) - siblings.begin());
  return ChildClip(w->Parent, Clip(w->Parent), index);
}

TRegion TWindowManager::ChildClip(const TWindow* parent, const TRegion& parentClip, std::size_t index) const {
  const TWindow* c = parent->Children[index];
  // A hidden window yields an empty clip, and so do all its descendants, since each one is cut by
  // its parent's clip.
  if (!c->Visible) return TRegion();
  TRegion r = Shape(c);
  r.Intersect(ClientInStore(parent));
  r.Intersect(parentClip);
  // Visible siblings later in the list lie above; the loop stops once nothing is left.
  for (std::size_t j = index + 1; j < parent->Children.size() && !r.IsEmpty(); ++j)
    if (parent->Children[j]->Visible) r.Subtract(Shape(parent->Children[j]));
  return r;
}

TRegion TWindowManager::OwnVisible(const TWindow* w, const TRegion& clip) const {
  TRegion r = clip;
  TRect client = ClientInStore(w);
  // Children's shapes are cut to the client area first, so they never remove any of the frame.
  for (const TWindow* c : w->Children) {
    if (!c->Visible || r.IsEmpty()) continue;
    TRegion s = Shape(c);
    s.Intersect(client);
    r.Subtract(s);
  }
  return r;
}

void TWindowManager::Damage(TWindow* top, const TRegion& area) {
  if (!area.IsEmpty()) top->Damage.Union(area);
}

// Damages the union of the old and new clips, so both exposed and newly covered areas repaint.
void TWindowManager::DamageGeometry(TWindow* w, const TRegion& before) {
  TRegion area = Clip(w);
  area.Union(before);
  Damage(Top(w), area);
}

void TWindowManager::Invalidate(HWND hwnd, const TRect* clientRect) {
  TWindow* w = Find(hwnd);
  if (w == nullptr) return;
  TRegion area = OwnVisible(w, Clip(w));
  if (clientRect != nullptr) {
    TRect client = ClientInStore(w);
    // Example: with the client at (4,24) in the store, the client rectangle (0,0,10,10) becomes
    // (4,24,14,34), cut to the client area.
    area.Intersect(IntersectRect(OffsetRect(*clientRect, client.Left, client.Top), client));
  }
  Damage(Top(w), area);
}

void TWindowManager::PaintWindow(TWindow* w, const TRegion& area) {
  TWindow* top = Top(w);
  if (w->Painting) {
    // Asked again from inside its own paint: leave it for the next round.
    Damage(top, area);
    return;
  }
  const HWND hwnd = w->Handle;
  TRect client = ClientInStore(w);
  // The part outside the client area goes to WM_NCPAINT through a context at the window's corner;
  // the rest goes to WM_PAINT.
  TRegion frame = area;
  frame.Subtract(client);
  if (!frame.IsEmpty()) {
    TDeviceContext nc(StoreOf(top), StoreOrigin(w));
    nc.SetClip(frame);
    w->Control->Perform(WM_NCPAINT, DCParam(&nc), 0);
    // The handler may have destroyed the window; if so, there is nothing left to paint.
    if ((w = Find(hwnd)) == nullptr) return;
  }
  TRegion inside = area;
  inside.Intersect(client);
  if (inside.IsEmpty()) return;
  TDeviceContext dc(StoreOf(top), client.TopLeft());
  dc.SetClip(std::move(inside));
  w->PaintDC = &dc;
  w->Painting = true;
  try {
    w->Control->Perform(WM_PAINT, 0, 0);
  } catch (...) {
    if ((w = Find(hwnd)) != nullptr) {
      w->PaintDC = nullptr;
      w->Painting = false;
    }
    throw;
  }
  if ((w = Find(hwnd)) != nullptr) {
    w->PaintDC = nullptr;
    w->Painting = false;
  }
}

// Paints the window's own part first, then its children bottom to top. Their clips do not overlap,
// so the order does not decide what shows.
void TWindowManager::PaintTree(TWindow* w, const TRegion& clip, const TRegion& damage) {
  const HWND hwnd = w->Handle;
  TRegion own = OwnVisible(w, clip);
  own.Intersect(damage);
  if (!own.IsEmpty()) PaintWindow(w, own);
  // A paint handler may have changed the tree: go on by ids.
  if ((w = Find(hwnd)) == nullptr) return;
  // Children are snapshotted by id; in the loop, children that were destroyed or moved to another
  // parent are skipped, and each index is looked up afresh.
  std::vector<HWND> children;
  for (TWindow* c : w->Children) children.push_back(c->Handle);
  for (HWND ch : children) {
    TWindow* c = Find(ch);
    if (c == nullptr || c->Parent != w) continue;
    const auto& siblings = w->Children;
    auto index = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), c) - siblings.begin());
    TRegion cc = ChildClip(w, clip, index);
    // A cheap bounding-box test runs before the recursion.
    if (cc.IsEmpty() || IntersectRect(cc.Box(), damage.Box()).IsEmpty()) continue;
    PaintTree(c, cc, damage);
    if (Find(hwnd) == nullptr) return;
  }
}

void TWindowManager::PaintTop(TWindow* top, const TRegion& damage) {
  const HWND hwnd = top->Handle;
  // The damage is recorded for presenting before painting, so it gets presented even if no handler
  // draws there.
  top->PresentArea.Union(damage);
  PaintTree(top, Shape(top), damage);
  if ((top = Find(hwnd)) != nullptr) Present(top);
}

void TWindowManager::Present(TWindow* top) {
  if (top->PresentArea.IsEmpty()) return;
  // Only the bounding box of the area is sent. The area is cleared even for a hidden window.
  TRect dirty = top->PresentArea.Box();
  top->PresentArea.Clear();
  if (top->Visible) FBackend.PresentNativeWindow(top->Native, *StoreOf(top), dirty);
}

// Takes only the damage inside the window's clip, wherever it lies on the screen, and removes it
// from the top-level window's damage. It paints from w down, not from the top.
void TWindowManager::Update(HWND hwnd) {
  TWindow* w = Find(hwnd);
  if (w == nullptr) return;
  TWindow* top = Top(w);
  TRegion clip = Clip(w);
  TRegion area = top->Damage;
  area.Intersect(clip);
  if (area.IsEmpty()) return;
  top->Damage.Subtract(area);
  const HWND topHandle = top->Handle;
  top->PresentArea.Union(area);
  PaintTree(w, clip, area);
  if ((top = Find(topHandle)) != nullptr) Present(top);
}

bool TWindowManager::InView(HWND hwnd) const {
  TWindow* w = Find(hwnd);
  if (w == nullptr) return false;
  const TWindow* top = Top(w);
  return top->Visible && !ViewOf(top).IsEmpty();
}

// Example: a 200x100 window at screen (-50,0) on a 1920x1080 screen gives Rect(50,0,1970,1080) cut
// to (0,0,200,100), which is (50,0,200,100). When that meets the client area, the whole window
// counts.
TRect TWindowManager::ViewOf(const TWindow* top) const {
  const TRect all = Rect(0, 0, top->Bounds.Width(), top->Bounds.Height());
  if (!FScreenKnown) return all;
  const TSize screen = FBackend.ScreenSize();
  const TRect view = IntersectRect(all, Rect(-top->Bounds.Left, -top->Bounds.Top, screen.cx - top->Bounds.Left,
                                             screen.cy - top->Bounds.Top));
  // Once any of the client area shows, all of it: a window coming in usually comes in whole,
  // and one paint costs less than a strip at each step.
  return IntersectRect(view, ClientInStore(top)).IsEmpty() ? view : all;
}

// Goes topmost first and does one window's paint or present per call, returning true so the loop
// asks again. Damage outside the view stays where it is.
bool TWindowManager::PaintPending() {
  for (auto it = FTopLevels.rbegin(); it != FTopLevels.rend(); ++it) {
    TWindow* top = *it;
    if (!top->Visible) continue;
    // Only what is in view: the rest waits until it comes into view, and may well change
    // before that.
    const TRect view = ViewOf(top);
    if (view.IsEmpty()) continue;
    TRegion damage = top->Damage;
    damage.Intersect(view);
    if (!damage.IsEmpty()) {
      top->Damage.Subtract(damage);
      PaintTop(top, damage);
      return true;
    }
    if (!top->PresentArea.IsEmpty()) {
      Present(top);
      return true;
    }
  }
  return false;
}

// Uses the same test as PaintPending, but paints nothing.
bool TWindowManager::HasPendingWork() const {
  return std::any_of(FTopLevels.begin(), FTopLevels.end(), [this](const TWindow* t) {
    if (!t->Visible) return false;
    const TRect view = ViewOf(t);
    if (view.IsEmpty()) return false;
    TRegion damage = t->Damage;
    damage.Intersect(view);
    return !damage.IsEmpty() || !t->PresentArea.IsEmpty();
  });
}

bool TWindowManager::PrepareControlContext(TControl* control, TDeviceContext& dc) {
  auto* win = dynamic_cast<TWinControl*>(control);
  TWindow* w = nullptr;
  TRect area;
  // For a windowed control, the origin is set after SetTarget, at the client area's corner.
  if (win != nullptr) {
    if ((w = Find(win->WindowHandle())) == nullptr) return false;
    area = ClientInStore(w);
  } else {
    TWinControl* parent = control->Parent();
    if (parent == nullptr || (w = Find(parent->WindowHandle())) == nullptr) return false;
    // For a windowless control, its rectangle is moved into store coordinates and cut to the
    // parent's client area, with the origin at its own corner.
    TRect client = ClientInStore(w);
    area = IntersectRect(OffsetRect(control->BoundsRect(), client.Left, client.Top), client);
    dc.SetOrigin({client.Left + control->Left(), client.Top + control->Top()});
  }
  TWindow* top = Top(w);
  // The clip leaves out the window's visible children, and the drawn area is marked for
  // presenting, since no paint round records it.
  TRegion clip = OwnVisible(w, Clip(w));
  clip.Intersect(area);
  dc.SetTarget(StoreOf(top));
  if (win != nullptr) dc.SetOrigin(area.TopLeft());
  top->PresentArea.Union(clip);
  dc.SetClip(std::move(clip));
  return true;
}

// The context is owned by FOpenContexts until ReleaseDC. An unknown window, or one that cannot be
// prepared, returns null and keeps nothing.
HDC TWindowManager::GetDC(HWND hwnd) {
  TWindow* w = Find(hwnd);
  if (w == nullptr) return nullptr;
  auto dc = std::make_unique<TDeviceContext>();
  if (!PrepareControlContext(w->Control, *dc)) return nullptr;
  FOpenContexts.push_back(std::move(dc));
  return FOpenContexts.back().get();
}

// The window argument is not used; only contexts handed out by GetDC are found.
bool TWindowManager::ReleaseDC(HWND, HDC dc) {
  auto it = std::find_if(FOpenContexts.begin(), FOpenContexts.end(),
                         [dc](const std::unique_ptr<TDeviceContext>& p) { return p.get() == dc; });
  if (it == FOpenContexts.end()) return false;
  FOpenContexts.erase(it);
  return true;
}

// Null outside a WM_PAINT delivered by PaintWindow.
HDC TWindowManager::PaintContext(HWND hwnd) const {
  TWindow* w = Find(hwnd);
  return w ? w->PaintDC : nullptr;
}

// A canvas is listed once at most.
void TWindowManager::TrackCanvas(TControlCanvas* canvas) {
  if (std::find(FCanvases.begin(), FCanvases.end(), canvas) == FCanvases.end()) FCanvases.push_back(canvas);
}

void TWindowManager::UntrackCanvas(TControlCanvas* canvas) { EraseValue(FCanvases, canvas); }

// Locked canvases keep their contexts. The loop runs over a copy so that changes to FCanvases do
// not disturb it.
void TWindowManager::DropCanvasContexts() {
  for (TControlCanvas* c : std::vector<TControlCanvas*>(FCanvases))
    if (c->LockCount() == 0) c->FreeContext();
}

// Adds the top-level window's screen position to the window's corner in the store, without
// ClientOffset. An unknown id gives {0,0}.
TPoint TWindowManager::ScreenOrigin(HWND hwnd) const {
  TWindow* w = Find(hwnd);
  if (w == nullptr) return {};
  return Add(Top(w)->Bounds.TopLeft(), StoreOrigin(w));
}

HWND TWindowManager::TopLevelOf(HWND hwnd) const {
  TWindow* w = Find(hwnd);
  return w ? Top(w)->Handle : 0;
}

// Top-level bounds are screen coordinates, so the screen point serves as the parent point for
// ShapeContains.
HWND TWindowManager::TopLevelAt(TPoint screen) const {
  for (auto it = FTopLevels.rbegin(); it != FTopLevels.rend(); ++it)
    if ((*it)->Visible && ShapeContains((*it)->Handle, screen)) return (*it)->Handle;
  return 0;
}

HWND TWindowManager::FindNative(TNativeWindowId id) const {
  for (TWindow* t : FTopLevels)
    if (t->Native == id) return t->Handle;
  return 0;
}

bool TWindowManager::ShapeContains(HWND hwnd, TPoint parentPoint) const {
  TWindow* w = Find(hwnd);
  if (w == nullptr || !w->Bounds.Contains(parentPoint)) return false;
  // The region is held in window coordinates, so the point is moved by the window's top-left
  // corner first.
  return !w->Rgn || w->Rgn->Contains(parentPoint.X - w->Bounds.Left, parentPoint.Y - w->Bounds.Top);
}

// Asking for the store applies any pending resize first.
const TBitmap* TWindowManager::BackingStore(HWND topLevel) const {
  TWindow* w = Find(topLevel);
  return w != nullptr && w->Parent == nullptr ? StoreOf(w) : nullptr;
}

TNativeWindowId TWindowManager::NativeId(HWND topLevel) const {
  TWindow* w = Find(topLevel);
  return w ? w->Native : 0;
}
