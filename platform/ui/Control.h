#pragma once
// TControl: the base of everything that shows on screen. Bounds are in the parent's client
// coordinates. Property changes that others care about are announced as CM_* messages;
// mouse messages turn into the virtual MouseDown, MouseMove, MouseUp, Click and DblClick.
#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "platform/base/Types.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Component.h"
#include "platform/ui/HelpType.h"
#include "platform/ui/InputEvents.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Set.h"
#include "platform/ui/SizeConstraints.h"

class TAction;
class TFont;
class TPopupMenu;
class TWinControl;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

enum TControlStyleItem {
  csAcceptsControls,
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
  csDisplayDragImage,
  csReflector,
  csActionClient,
  csMenuEvents,
};
using TControlStyle = TSet<TControlStyleItem>;

enum TControlStateItem { csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating, csPaintCopy };
using TControlState = TSet<TControlStateItem>;

enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

// A drag begins: the handler may hand out an object that travels with it.
using TStartDragEvent = TEvent<TObject*, TObject*&>;
// A drag ends over Target (null: over nothing that is a control), at X, Y in Target's client
// coordinates (the screen's without a target).
using TEndDragEvent = TEvent<TObject*, TObject*, int, int>;
// The context click at a client point; a handler that sets Handled keeps the popup menu away.
using TContextPopupEvent = TEvent<TObject*, TPoint, bool&>;

using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crDrag = -12;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }

  // The client area in client coordinates; the whole control unless a frame takes a part.
  virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  void SetClientWidth(int Value);
  void SetClientHeight(int Value);
  // The screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value) { FAnchors = Value; }

  const std::string& Caption() const { return FText; }
  void SetCaption(const std::string& Value) { SetText(Value); }
  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* Value);
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState Value) { FControlState = Value; }

  // Expires when the control is deleted. Code that calls out to an event handler, which may
  // delete the control, checks it before using the control again.
  std::weak_ptr<const int> LifeToken() const { return FLife; }

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor Value) { FDragCursor = Value; }
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind Value) { FDragKind = Value; }
  // Starts a drag of this control (dmAutomatic starts one on the left press): OnStartDrag, or
  // OnStartDock for dkDock; the pointer shows DragCursor until the button is released, which
  // ends the drag with OnEndDrag or OnEndDock.
  void BeginDrag(bool Immediate);
  bool Dragging() const;
  // The end of a drag this control began; Target is the control under the pointer.
  virtual void DoEndDrag(TObject* Target, int X, int Y);

  // The action the control follows (Caption, Enabled, Hint, Visible) and runs when clicked
  // without an OnClick of its own; null: none.
  TAction* Action() const { return FAction; }
  void SetAction(TAction* Value);
  // Shown on the context click unless OnContextPopup handles it.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);

  // Reading order and alignment. A control with ParentBiDiMode follows its parent's mode.
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode Value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value);
  // Text that is left-aligned is drawn right-aligned (and the other way round).
  bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
  bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }

  // Limits on the control's size, honoured by SetBounds and by the parent's alignment.
  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  void SetConstraints(const TSizeConstraints* Value) { FConstraints->Assign(Value); }

  // Help: a keyword or a context number, handed to the application's OnHelp by ShowHelp.
  THelpType HelpType() const { return FHelpType; }
  void SetHelpType(THelpType Value) { FHelpType = Value; }
  const std::string& HelpKeyword() const { return FHelpKeyword; }
  void SetHelpKeyword(const std::string& Value) { FHelpKeyword = Value; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value) { FHelpContext = Value; }
  // Asks the application for the help of this control, or of the nearest parent that has
  // some (by HelpType: a keyword, or a context other than 0); false when none answered.
  bool ShowHelp();

  // Marks the control for painting by the loop; painting never happens in here.
  virtual void Invalidate();
  // Paints what is marked, now.
  virtual void Update();
  void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();

  // Sends a message to the control at once and returns its result.
  LRESULT Perform(std::uint32_t Msg, WPARAM WParam, LPARAM LParam);
  // Maps message numbers to handlers; what it does not know goes to DefaultHandler.
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);

  // Whether the control, or for a windowless one its parent, is on screen.
  virtual bool Showing() const;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnResize;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;
  TStartDragEvent OnStartDock;
  TEndDragEvent OnEndDock;
  TContextPopupEvent OnContextPopup;

 protected:
  // Every message passes here before Dispatch: mouse capture and double-click handling.
  virtual void WndProc(TMessage& Message);

  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void Click();
  virtual void DblClick();
  virtual void Resize();

  // Message handlers with a default behaviour.
  virtual void CMEnabledChanged(TMessage& Message);
  virtual void CMColorChanged(TMessage& Message);
  virtual void CMFontChanged(TMessage& Message);
  virtual void CMTextChanged(TMessage& Message);
  virtual void CMVisibleChanged(TMessage& Message);
  virtual void CMMouseEnter(TMessage& Message);
  virtual void CMMouseLeave(TMessage& Message);
  virtual void CMBiDiModeChanged(TMessage& Message);
  // The context click, at a screen point in LParam: OnContextPopup, then the PopupMenu, else
  // the parent's turn.
  virtual void WMContextMenu(TMessage& Message);
  virtual void DoStartDrag(TObject*& DragObject);
  // Applies the constraints to a size that SetBounds is about to take.
  void ConstrainSize(int& AWidth, int& AHeight) const;

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Asks the parent to lay its aligned children out again.
  void RequestAlign();
  // Marks the control's rectangle on its parent for painting (windowless controls).
  void InvalidateControl();

  // Bounds as the alignment sets them, without asking for another alignment.
  void SetAlignedBounds(const TRect& r);

  // Only TWinControl's InsertControl and RemoveControl set the parent link.
  friend class TWinControl;
  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  std::string FText;
  TColor FColor = clWindow;
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TControlState FControlState;
  TCursor FCursor = crDefault;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TDragMode FDragMode = dmManual;
  TCursor FDragCursor = crDrag;
  TDragKind FDragKind = dkDrag;
  TAction* FAction = nullptr;
  TPopupMenu* FPopupMenu = nullptr;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  std::unique_ptr<TSizeConstraints> FConstraints;
  THelpType FHelpType = htContext;
  std::string FHelpKeyword;
  int FHelpContext = 0;

 private:
  void FontChanged(TObject* Sender);
  void ConstraintsChanged(TObject* Sender);
  void MouseButtonDown(TMessage& Message, TMouseButton Button, TShiftState Extra);
  void MouseButtonUp(TMessage& Message, TMouseButton Button);
  bool FAligning = false;
  std::shared_ptr<const int> FLife = std::make_shared<const int>(0);
};

// The shift state of a mouse message's key bits.
TShiftState KeysToShiftState(WPARAM Keys);
WPARAM ShiftStateToKeys(TShiftState Shift);
