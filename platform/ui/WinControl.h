#pragma once
// TWinControl: a control with a window of its own. The window is made when Handle is first
// used (the children's windows with it); a control without a parent is a top-level window.
// Controls lists the windowless children first, then the windowed ones in z-order.
#include <memory>
#include <vector>

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/RegionFunctions.h"
#include "platform/ui/Control.h"

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  HWND Handle();
  bool HandleAllocated() const { return FHandle != 0; }
  void HandleNeeded();
  // The window id without making a window (0 when there is none).
  HWND WindowHandle() const { return FHandle; }

  int ControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
  TControl* Controls(int Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(const TControl* AControl) const;
  // Sends the message to each child until one answers with a non-zero result.
  void Broadcast(TMessage& Message);
  void NotifyControls(std::uint32_t Msg);
  // Paints the visible windowless children from First (all when First is null or not one of
  // them) into DC, each at its position and clipped to its rectangle, in Controls order.
  void PaintControls(HDC DC, TControl* First);
  // Lays the aligned children out in the client area.
  void Realign();
  // Hold back the layout of the aligned children; the last EnableAlign lays them out once,
  // if anything asked for it meanwhile. Several size changes in a row then reach each child
  // as one.
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  bool AlignDisabled() const { return FAlignLevel > 0; }

  bool Showing() const override { return FShowing; }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  TPoint ClientOrigin() const override;
  void Invalidate() override;
  void Update() override;

  // The topmost child under a client point: windowed children (their window regions
  // respected) above windowless ones; null when there is none.
  TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = true) const;

  // The place among the parent's windowed controls in keyboard order; only kept, as
  // nothing moves the focus by keyboard here.
  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int Value) { FTabOrder = Value; }

  // Where the client area's top-left corner is inside the window (a frame's width).
  virtual TPoint ClientOffset() const { return {0, 0}; }

 protected:
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void Loaded() override;

  virtual void CreateHandle();
  void DestroyHandle();
  // Paints the window's own face; windowless children follow through PaintControls.
  virtual void PaintWindow(HDC DC);
  // WM_PAINT: the window's face, then the windowless children.
  void PaintHandler(HDC DC);
  // For a PaintWindow that paints all the windowless children itself, last, onto DC: the
  // paint handler then leaves them as they are instead of painting them over again.
  void ControlsPainted(HDC DC) { FControlsPaintedOn = DC; }
  // Shows or hides the window and its children's as Visible and the parent say.
  void UpdateShowing();

  void CMEnabledChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMBiDiModeChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  virtual void CMShowingChanged(TMessage& Message);
  virtual void WMPaint(TMessage& Message);
  virtual void WMEraseBkgnd(TMessage& Message);
  virtual void WMNCPaint(TMessage& Message);
  virtual void WMSize(TMessage& Message);

 private:
  friend class TControl;
  void AddChild(TControl* AControl);
  void RemoveChild(TControl* AControl);

  HWND FHandle = 0;
  bool FShowing = false;
  int FTabOrder = -1;
  HDC FControlsPaintedOn = nullptr;
  int FAlignLevel = 0;
  bool FAlignPending = false;
  std::vector<TControl*> FControls;        // windowless, in paint order
  std::vector<TWinControl*> FWinControls;  // windowed, bottom to top
};

// Window regions: the window takes rgn; when the call fails (false for an unknown window)
// the region is freed here. Null removes the region.
bool SetWindowRgn(HWND hwnd, std::unique_ptr<TRegion> rgn, bool redraw);
// Copies the window's region into rgn; RGN_ERROR, leaving rgn alone, when it has none.
int GetWindowRgn(HWND hwnd, HRGN rgn);
// A context on the backing store at the window's client origin, clipped to what the window
// shows; reading from it reads the screen's pixels. Give it back with ReleaseDC.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
// Marks a client rectangle (null: all) of the window for painting.
bool InvalidateRect(HWND hwnd, const TRect* rect, bool erase);
bool UpdateWindow(HWND hwnd);
bool IsWindow(HWND hwnd);
// The control that owns a window; null when the window is gone.
TWinControl* FindControl(HWND hwnd);
