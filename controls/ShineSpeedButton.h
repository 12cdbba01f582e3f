#pragma once
// TShineSpeedButton: a windowless push button with a solid or gradient face, one of three
// frame types, a caption with an optional shadow and highlight, and one glyph from which an
// image is made for each look (a shine effect while the pointer is over it, a dimmed or
// outlined rendering while disabled). With a GroupIndex it latches Down, and buttons of one
// group on a parent, toolkit speed buttons included, release each other.
//
// A right-to-left BiDiMode mirrors nothing of the layout: Layout and Margin name the same
// sides in every reading order, and the caption is centred in its box either way.
#include <cstdint>
#include <memory>

#include "controls/ShineBtnColors.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/ui/ButtonLayout.h"
#include "platform/ui/GraphicControl.h"
#include "platform/ui/InputEvents.h"

class TSpeedButton;
class TTimer;

enum TFrameType { ftFlatFrame, ftNormalFrame, ftEnclosedFrame };
enum TActiveImageType {
  aiNormal,
  aiXorLight,
  aiHalfLight,
  aiQuaterLight,
  aiAddLight,
  aiFrameLight,
  aiFrameLight2,
  aiMaskLight,
};
enum TDisabledImageType { diDefault, diGrayscale, diAlphaHalfTrans, diAlphaQuaterTrans, diMaskTrans };

// The current look. Values 0 and 1 are the down looks, 2 to 4 the up looks; drawing relies on
// that order.
enum TShineDrawState : std::uint8_t { sdActiveDown, sdDown, sdActiveUp, sdUp, sdDisabled };

class TShineSpeedButton : public TGraphicControl {
 public:
  explicit TShineSpeedButton(TComponent* AOwner);
  ~TShineSpeedButton() override;

  bool Down() const { return FDown; }
  void SetDown(bool Value);
  TFrameType FrameType() const { return FFrameType; }
  void SetFrameType(TFrameType Value);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  bool ClickDownHook() const { return FClickDownHook; }
  void SetClickDownHook(bool Value);
  bool AccelCharDown() const { return FAccelCharDown; }
  void SetAccelCharDown(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool ActiveFrame() const { return FActiveFrame; }
  void SetActiveFrame(bool Value);
  bool UpFrame() const { return FUpFrame; }
  void SetUpFrame(bool Value);
  bool DownFrame() const { return FDownFrame; }
  void SetDownFrame(bool Value);
  TActiveImageType ActiveImage() const { return FActiveImage; }
  void SetActiveImage(TActiveImageType Value);
  TDisabledImageType DisabledImage() const { return FDisabledImage; }
  void SetDisabledImage(TDisabledImageType Value);
  TColor DisabledShadow() const { return FDisabledShadow; }
  void SetDisabledShadow(TColor Value);
  TColor DisabledHighlight() const { return FDisabledHighlight; }
  void SetDisabledHighlight(TColor Value);
  TShineBtnColors* Colors() const { return FColors.get(); }
  void SetColors(const TShineBtnColors* Value);
  TShineBtnColors* PressedColors() const { return FPressedColors.get(); }
  void SetPressedColors(const TShineBtnColors* Value);
  TColor ShineColor() const { return FShineColor; }
  void SetShineColor(TColor Value);
  // The button's own caption font; it stands in for the control's font in every drawing.
  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* Value);
  TColor FontHighlight() const { return FFontHighlight; }
  void SetFontHighlight(TColor Value);
  TColor FontShadow() const { return FFontShadow; }
  void SetFontShadow(TColor Value);
  TFont* ActiveFont() const { return FActiveFont.get(); }
  void SetActiveFont(const TFont* Value);
  // Always held as a 32-bit DIB.
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(const TBitmap* Value);
  const TMouseMoveEvent& OnMouseEnter() const { return FOnMouseEnter; }
  void SetOnMouseEnter(TMouseMoveEvent Value) { FOnMouseEnter = std::move(Value); }
  const TMouseMoveEvent& OnMouseLeave() const { return FOnMouseLeave; }
  void SetOnMouseLeave(TMouseMoveEvent Value) { FOnMouseLeave = std::move(Value); }

  TShineDrawState DrawState() const { return FDrawState; }
  bool MouseOver() const { return FMouseOver; }
  bool Pressing() const { return FPressing; }
  TTimer* ActiveButtonTimer() const { return FActiveButtonTimer; }

  // Where the glyph's top-left pixel and the caption block go, measured with Canvas's font.
  void CalcDrawPosition(TCanvas* Canvas, TPoint& GlyphPos, TRect& TextRect) const;
  // The glyph as the current look shows it; null without a glyph. The caller owns it.
  std::unique_ptr<TBitmap> CreateStateGlyph() const;

  void UpdateTracking();
  void GroupUpdateStatus(int Value);

 protected:
  void Loaded() override;
  void Paint() override;
  void BackDraw(TCanvas* ACanvas);
  void ImageDraw(TCanvas* ACanvas);
  void FrameDraw(TCanvas* ACanvas);

  void Dispatch(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Click() override;
  virtual void MouseEnter(TShiftState Shift, int X, int Y);
  virtual void MouseLeave(TShiftState Shift, int X, int Y);

  void WMLButtonDblClick(TMessage& Message);
  void CMDialogChar(TMessage& Message);
  void CMEnabledChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMButtonPressed(TMessage& Message);
  void CMSysColorChange(TMessage& Message);

  void FontsAndColorsOnChange(TObject* Sender);
  void GlyphOnChange(TObject* Sender);
  void ActiveButtonTimerOnTimer(TObject* Sender);

 private:
  // Stores Value and repaints when it differs.
  template <class V>
  void Change(V& Field, V Value);
  // The client point under the pointer.
  TPoint PointerInClient() const;

  bool FDown = false;
  TFrameType FFrameType = ftNormalFrame;
  bool FAllowAllUp = false;
  bool FClickDownHook = false;
  bool FAccelCharDown = false;
  int FGroupIndex = 0;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  int FSpacing = 4;
  bool FTransparent = false;
  bool FActiveFrame = true;
  bool FUpFrame = true;
  bool FDownFrame = true;
  TActiveImageType FActiveImage = aiFrameLight;
  TDisabledImageType FDisabledImage = diDefault;
  TColor FDisabledShadow = clBtnShadow;
  TColor FDisabledHighlight = clBtnHighlight;
  std::unique_ptr<TShineBtnColors> FColors;
  std::unique_ptr<TShineBtnColors> FPressedColors;
  TColor FShineColor = clYellow;
  std::unique_ptr<TFont> FFont;
  TColor FFontHighlight = clNone;
  TColor FFontShadow = clNone;
  std::unique_ptr<TFont> FActiveFont;
  std::unique_ptr<TBitmap> FGlyph;
  TMouseMoveEvent FOnMouseEnter;
  TMouseMoveEvent FOnMouseLeave;
  bool FMouseOver = false;
  bool FPressing = false;
  TShineDrawState FDrawState = sdUp;
  TSpeedButton* FGroupProxy = nullptr;
  TTimer* FActiveButtonTimer = nullptr;  // owned as a component, freed first
};

// The shift state from the keyboard and buttons held now.
TShiftState CurrentShiftState();
