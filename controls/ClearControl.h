#pragma once
// TClearControl: a windowed control whose window is cut to what it shows. Its face images are
// drawn from Picture and Caption (optionally with a bevel) on TransparentColor; its window
// region is the union of the face's painted pixels and what its children paint, less every
// pixel of TransparentColor. Base of TClearPanel and TClearButton.
//
// Three pieces of work follow property changes: the face build (MakeBtnImageAndRgn, which
// ends by rebuilding the region at once), the region rebuild (UpdateRgn / WinRgnSet, at once
// or deferred through CM_UPDATERGN) and the auto size (AutoSizeArrange).
//
// A control too small for its border and bevel (Width or Height below 2 x border + 3) does
// not keep the faces of an earlier size: its faces are empty, it has no base regions, and
// its region is rebuilt from its children at the small size (a larger size's shape would cut
// them). A control sized to a picture of a few pixels thus shows no stale face.
//
// With AutoSize on, a control built in code whose caption, font or picture is set before it
// has a parent takes its automatic size when it gets one, as a control read from form data
// takes it at Loaded.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/formats/Picture.h"
#include "platform/graphics/Region.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Form.h"

enum TTransBtnStyle { sbsPushBtn, sbsFloatBtn, sbsImage };
enum TTransImgOption { sioDisableImage, sioHotTrackImage, sioTransAtDesigning, sioBorderAndShadow };
using TTransImgOptions = TSet<TTransImgOption>;
// Only bsNone and bsSingle; the value doubles as the border width in pixels.
using TBorderStyle = TFormBorderStyle;

// Asks a TClearControl to rebuild its region; posted with both parameters 0.
inline constexpr std::uint32_t CM_UPDATERGN = 48043;

class TClearControl : public TCustomControl {
 public:
  explicit TClearControl(TComponent* AOwner);
  ~TClearControl() override;

  // Hold back face builds; the last EndUpdate builds once (also without a BeginUpdate).
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetParent(TWinControl* AParent) override;
  void Loaded() override;
  void ReadState(TReader& Reader) override;

  // The face build: faces and base regions from Picture and Caption, then the region.
  void MakeBtnImageAndRgn();
  // Asks for a region rebuild: at once inside a face build or CM_UPDATERGN, else posted.
  void UpdateRgn();
  // Takes the size that Picture and Caption need, when AutoSize is on.
  void AutoSizeArrange();

  TColor TransparentColor() const { return FTransparentColor; }
  void SetTransColor(TColor Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  int CaptionLeft() const { return FCaptionLeft; }
  void SetCaptionLeft(int Value);
  int CaptionTop() const { return FCaptionTop; }
  void SetCaptionTop(int Value);
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool Value);
  TTransBtnStyle Style() const { return FStyle; }
  void SetStyle(TTransBtnStyle Value);
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool Value);
  TColor LightColor() const { return FLightColor; }
  void SetLightColor(TColor Value);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  TTransImgOptions Options() const { return FOptions; }
  void SetOptions(TTransImgOptions Value);
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(const TPicture* Value);
  bool ParentDrag() const { return FParentDrag; }
  void SetParentDrag(bool Value) { FParentDrag = Value; }
  bool FormTrans() const { return FFormTrans; }
  void SetFormTrans(bool Value);
  bool ChildGraphicsTrans() const { return FChildGraphicsTrans; }
  void SetChildGraphicsTrans(bool Value);
  std::uint8_t HotLightDepth() const { return FHotLightDepth; }
  void SetHotLightDepth(std::uint8_t Value);
  // The largest size SetBounds accepts; 0 or less in a direction: no limit.
  TPoint MaxSize() const { return FMaxSize; }

  // The faces and base regions of the last face build (hot and disabled may be null). Not
  // const: a blank face is made when first asked for.
  const TBitmap* NormalImage() { return Face(fkNormal); }
  const TBitmap* HotImage() { return Face(fkHot); }
  const TBitmap* PressedImage() { return Face(fkPressed); }
  const TBitmap* DisabledImage() { return Face(fkDisabled); }
  const TRegion* NormalRgn() const { return FNormalRgn.get(); }
  const TRegion* PressedRgn() const { return FPressedRgn.get(); }

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  // Applies a computed auto size; a panel first grows it to cover its children.
  virtual void DoAutoSizeArrange(int AWidth, int AHeight);
  void PictureChanged(TObject* Sender);

  void Resize() override;
  void Paint() override;
  void PaintWindow(HDC DC) override;
  // Paints the graphic children over the face now.
  void PaintGraphicControls();
  // The same, given the child that covers the client area (null for none): only it is painted.
  void PaintGraphicControls(TControl* Cover);
  // Whether the pointer is over this control; unless AskOnly, draws the resting, hot or
  // disabled face for it.
  bool MouseUpViewUpdate(bool AskOnly);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Click() override;

  void Dispatch(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMShowingChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMControlChange(TMessage& Message);
  void CMUpdateRgn(TMessage& Message);

  // Computes the window region (from the pressed base region when Pressed) and applies it.
  void WinRgnSet(bool Pressed);

  TColor FTransparentColor = clFuchsia;
  std::unique_ptr<TBitmap> FNormalImage;
  std::unique_ptr<TBitmap> FHotImage;
  std::unique_ptr<TBitmap> FPressedImage;
  std::unique_ptr<TBitmap> FDisabledImage;
  std::unique_ptr<TRegion> FNormalRgn;
  std::unique_ptr<TRegion> FPressedRgn;
  TBorderStyle FBorderStyle = bsSingle;
  int FCaptionLeft = -1;
  int FCaptionTop = -1;
  bool FAutoSize = true;
  // An auto size was asked for while the control had no parent to measure on.
  bool FAutoSizePending = false;
  int FUpdateCount = 0;
  TTransBtnStyle FStyle = sbsPushBtn;
  bool FMouseDown = false;
  bool FMouseOnFace = false;
  TPoint FLastMousePos;
  bool FCaptionCleared = false;
  bool FHotTrack = true;
  TColor FLightColor = clBtnHighlight;
  TColor FShadowColor = clBtnShadow;
  bool FStretch = false;
  TTransImgOptions FOptions;
  TControl* FRemovingControl = nullptr;
  std::unique_ptr<TPicture> FPicture;
  bool FParentDrag = false;
  bool FFormTrans = false;
  bool FDraggingParent = false;
  TPoint FDragOrigin;
  bool FChildGraphicsTrans = false;
  TPoint FMaxSize{320, 320};
  bool FPaintingRgn = false;
  bool FRgnUpdateNow = false;
  // A rebuild was let go while the window was not shown; showing it rebuilds at once.
  bool FRgnWaiting = false;
  std::uint8_t FHotLightDepth = 128;

  enum TFaceKind { fkNormal, fkHot, fkPressed, fkDisabled };
  // The face of that kind as the last face build left it (null where that build made none).
  // Makes a blank face of that kind first (see FBlankFaces).
  const TBitmap* Face(TFaceKind Kind);

 private:
  // Without picture and caption, and with a TransparentColor that a pixel can hold, every
  // face is TransparentColor alone (a bevel only rings what is painted). Such faces are not
  // drawn until someone asks for their pixels: the face build only notes their kinds
  // (bit 1 << kind), size and colour, and painting fills with that colour, which is what
  // drawing the face would give.
  unsigned FBlankFaces = 0;
  TSize FBlankSize;
  TColor FBlankColor = clFuchsia;
  std::unique_ptr<TBitmap>& FaceSlot(TFaceKind Kind);
  // Goes up with every face build: the base regions may have changed.
  unsigned FFaceBuilds = 0;

  // What the last applied region was made of. A deferred request for which all of it is
  // still the same would make the same region again, and is let go.
  struct TRgnChild {
    const TControl* Control;
    bool Visible;
    TRect Bounds;
    bool operator==(const TRgnChild&) const = default;
  };
  struct TRgnInputs {
    int Width = 0, Height = 0;
    TColor Key = 0;
    bool ChildGraphicsTrans = false, Pressed = false;
    unsigned FaceBuilds = 0;
    std::vector<TRgnChild> Children;
    bool operator==(const TRgnInputs&) const = default;
  };
  // Null when the inputs cannot be told apart cheaply: a visible windowed child, whose own
  // region may change; a visible graphic child scanned for its pixels, whose painting may
  // change without an Invalidate; FormTrans, whose form may move.
  std::optional<TRgnInputs> RgnInputs(bool Pressed) const;
  std::optional<TRgnInputs> FAppliedInputs;
  TRegion FAppliedRgn;
  bool RegionCurrent() const;
  // Posts CM_UPDATERGN to a shaped parent, so that its region takes in ours.
  void TellShapedParent();
  // The blank face build: faces noted, base regions empty.
  void MakeBlankFaces();

  // The face build's steps (ClearFace.cpp).
  std::unique_ptr<TBitmap> MakeBaseImage();
  std::unique_ptr<TBitmap> MakeOutlineImage(const TBitmap& Base, TColor C);
  std::unique_ptr<TBitmap> RecolorImage(TBitmap& Source, TColor Key, TColor Fill);
  std::unique_ptr<TBitmap> ComposeFaceImage(bool Pressed, TBitmap& Base, TBitmap* Outline,
                                            TBitmap* Shadow, TBitmap* FaceColor);
  // The region rebuild's scan of the graphic children's area (ClearRegion.cpp): adds to R the
  // pixels of Area that the children paint in another colour than TransparentColor.
  void AddPaintedRgn(const TRegion& Area, TRegion& R);
  static constexpr int kRgnBandRows = 32;

  int BorderWidth() const { return FBorderStyle == bsSingle ? 1 : 0; }
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  bool Loading() const { return ComponentState().Contains(csLoading); }
  // The face and base region shown while pressed: without a bevel no pressed face is built,
  // so the resting ones stand in.
  TFaceKind PressedFace() const;
  const TRegion* PressedBase() const;
  // The form that FormTrans shapes: the last of the Parent chain; null without a parent.
  TWinControl* TopLevelParent() const;
  // Draws a face on the canvas at (0, 0).
  void DrawFace(TFaceKind Kind);
  // The face MouseUpViewUpdate draws, for the pointer over the control or not.
  void DrawRestingFace(bool Over);
  // A property writer's tail: face build, then Invalidate.
  void Rebuild();
};
