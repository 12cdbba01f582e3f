#pragma once
// The windows behind TWinControl: ids, rectangles, visibility, window regions, z-order, the
// backing store of each top-level window, damage and painting. Owned by the application.
//
// Coordinates: a window's rectangle is in its parent's client coordinates (a top-level
// window's on the screen). Composition works in "store" coordinates, the pixels of the
// top-level window's backing store. A window paints clipped to its visible region: its
// rectangle cut by its region, inside the parent's client area and the parent's own clip,
// less the visible siblings above it and its own visible children.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Region.h"
#include "platform/ui/Messages.h"

class TIcon;
class TWinControl;
class TControl;
class TControlCanvas;

class TWindowManager {
 public:
  explicit TWindowManager(TBackend& backend);
  ~TWindowManager();
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;

  HWND Create(TWinControl* control, HWND parent, const TRect& bounds, bool visible);
  // Destroys the window and its child windows.
  void Destroy(HWND hwnd);
  bool Exists(HWND hwnd) const { return FWindows.count(hwnd) != 0; }
  TWinControl* Control(HWND hwnd) const;

  void SetBounds(HWND hwnd, const TRect& bounds);
  void SetVisible(HWND hwnd, bool visible);
  void SetTitle(HWND hwnd, const std::string& title);
  // Whether the top-level window is moving in on its own (see TBackend::SetNativeWindowEntering).
  void SetEntering(HWND hwnd, bool entering);
  // The icon of every top-level window, now and when made; null or empty: none. The icon
  // stays the caller's and must outlive the windows; call again when it changes.
  void SetIcon(const TIcon* icon);
  // Moves the window to the top of its siblings.
  void BringToFront(HWND hwnd);
  void SetRegion(HWND hwnd, std::unique_ptr<TRegion> region);
  const TRegion* Region(HWND hwnd) const;

  // Damage: a client rectangle of the window (all of it when null), less its children.
  void Invalidate(HWND hwnd, const TRect* clientRect);
  // Paints the damage inside the window and its descendants now.
  void Update(HWND hwnd);
  // The loop's paint step: paints or presents one top-level window that needs it. As on a
  // display server, what lies off the screen is painted when it comes into view (all of a
  // window once its client area begins to); on a
  // backend whose screens the toolkit cannot know (monitors beside the primary one, a
  // compositor that places windows itself) all of every window counts as in view. Update
  // paints what is pending wherever it is.
  bool PaintPending();
  bool HasPendingWork() const;
  // Whether any of the window's top-level window is shown and in view in that sense.
  bool InView(HWND hwnd) const;

  // Aims dc at what a control shows: a windowed control's client area, or a windowless
  // one's rectangle on its parent. False when there is no window to draw on.
  bool PrepareControlContext(TControl* control, TDeviceContext& dc);
  HDC GetDC(HWND hwnd);
  bool ReleaseDC(HWND hwnd, HDC dc);
  // The context a WM_PAINT handler paints with while the loop paints the window.
  HDC PaintContext(HWND hwnd) const;
  // Control canvases holding a context of ours drop it when windows move.
  void TrackCanvas(TControlCanvas* canvas);
  void UntrackCanvas(TControlCanvas* canvas);

  // Screen position of the window's top-left corner.
  TPoint ScreenOrigin(HWND hwnd) const;
  HWND TopLevelOf(HWND hwnd) const;
  // The topmost shown top-level window whose shape holds the screen point.
  HWND TopLevelAt(TPoint screen) const;
  HWND FindNative(TNativeWindowId id) const;
  // Whether the window's shape (rectangle cut by its region) holds a point of its parent's
  // client area.
  bool ShapeContains(HWND hwnd, TPoint parentPoint) const;
  const TBitmap* BackingStore(HWND topLevel) const;
  TNativeWindowId NativeId(HWND topLevel) const;

 private:
  struct TWindow;
  TWindow* Find(HWND hwnd) const;
  TWindow* Top(TWindow* w) const;
  TBitmap* StoreOf(TWindow* top) const;              // the store, at the window's size
  TPoint StoreOrigin(const TWindow* w) const;        // window corner in store coordinates
  TRect ClientInStore(const TWindow* w) const;       // client area in store coordinates
  TRegion Shape(const TWindow* w) const;             // rectangle cut by region, store coords
  TRegion Clip(const TWindow* w) const;              // where the window and its children show
  TRegion ChildClip(const TWindow* parent, const TRegion& parentClip, std::size_t index) const;
  TRegion OwnVisible(const TWindow* w, const TRegion& clip) const;  // less the children
  void Damage(TWindow* top, const TRegion& area);
  void DamageGeometry(TWindow* w, const TRegion& before);
  void PaintTree(TWindow* w, const TRegion& clip, const TRegion& damage);
  void PaintWindow(TWindow* w, const TRegion& area);
  void PaintTop(TWindow* top, const TRegion& damage);
  void Present(TWindow* top);
  void DropCanvasContexts();
  void DestroyRecord(TWindow* w);
  // The part of a top-level window to paint now, in store coordinates: what is in view,
  // and all of it once any of its client area is.
  TRect ViewOf(const TWindow* top) const;

  TBackend& FBackend;
  std::unordered_map<HWND, std::unique_ptr<TWindow>> FWindows;
  std::vector<TWindow*> FTopLevels;  // bottom to top
  std::vector<std::unique_ptr<TDeviceContext>> FOpenContexts;
  std::vector<TControlCanvas*> FCanvases;
  HWND FNextHandle = 1;
  const TIcon* FIcon = nullptr;
  // Whether what lies off the screen is out of view (see TBackend::ScreenIsTheDesktop).
  bool FScreenKnown = false;
};
