#pragma once
// TCanvas: pen, brush and drawing operations over a device context. Coordinates are the
// context's logical ones; everything is clipped to the context's clip and its target.
//
// Exact rules: rectangles exclude their right and bottom edges; LineTo does not paint its
// end point; Rectangle outlines with the pen and fills the inside with the brush unless the
// brush is clear; StretchDraw and CopyRect take the nearest source pixel, never blending.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/base/Types.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"

class TGraphic;

using TCopyMode = std::uint32_t;
inline constexpr TCopyMode cmSrcCopy = SRCCOPY;
inline constexpr TCopyMode cmSrcPaint = SRCPAINT;
inline constexpr TCopyMode cmSrcAnd = SRCAND;
inline constexpr TCopyMode cmSrcInvert = SRCINVERT;
inline constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
inline constexpr TCopyMode cmPatCopy = PATCOPY;
inline constexpr TCopyMode cmBlackness = BLACKNESS;
inline constexpr TCopyMode cmWhiteness = WHITENESS;

class TCanvas : public TPersistent {
 public:
  TCanvas();
  ~TCanvas() override;

  TPen* Pen() { return &FPen; }
  TBrush* Brush() { return &FBrush; }
  void SetPen(const TPen* pen) { FPen.Assign(pen); }
  void SetBrush(const TBrush* brush) { FBrush.Assign(brush); }
  TFont* Font() { return &FFont; }
  void SetFont(const TFont* font) { FFont.Assign(font); }

  // The device context; made on first use by CreateHandle. The brush colour is handed to
  // it each time, for raster operations.
  HDC Handle();
  // Draws through another context from now on (not owned); null returns to the own one.
  void SetHandle(HDC dc);
  bool HandleAllocated() const { return FHandle != nullptr; }

  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode mode) { FCopyMode = mode; }
  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(TPoint p) { FPenPos = p; }

  void FillRect(const TRect& rect);
  void MoveTo(int x, int y) { FPenPos = {x, y}; }
  void LineTo(int x, int y);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  // CLR_INVALID outside the target.
  TColor Pixel(int x, int y);
  void SetPixel(int x, int y, TColor color);

  // At natural size with the top-left corner at (x, y); nothing for a null or empty graphic.
  void Draw(int x, int y, TGraphic* graphic);
  void StretchDraw(const TRect& rect, TGraphic* graphic);
  // Copies source's rectangle of another canvas into dest with CopyMode.
  void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
  // The clip box in logical coordinates.
  TRect ClipRect();

  // One line of text with its cell's top-left corner at (x, y), in the font colour, on the
  // brush colour unless the brush is clear; '&' and line breaks are not interpreted. The
  // pen moves to the end of the text.
  void TextOut(int x, int y, std::string_view text);
  TSize TextExtent(std::string_view text);
  int TextWidth(std::string_view text) { return TextExtent(text).cx; }
  int TextHeight(std::string_view text) { return TextExtent(text).cy; }

  // A counter: Lock and Unlock nest; TryLock takes the lock only when nobody holds it.
  void Lock() { ++FLockCount; }
  bool TryLock();
  void Unlock();
  int LockCount() const { return FLockCount; }

  TNotifyEvent OnChanging;
  TNotifyEvent OnChange;

 protected:
  // Gives the canvas a context when it has none: the default one has no target, so that
  // drawing does nothing. Subclasses aim their own context at what they draw on.
  virtual void CreateHandle();
  TDeviceContext& OwnContext() { return FOwnContext; }
  void Changing() { OnChanging(this); }
  void Changed() { OnChange(this); }

 private:

  // Hands the font and the background mode to the context, and the font colour as the text
  // colour when it changed since it was last handed over, so that a SetTextColor made on
  // the handle holds until then (Canvas.cpp).
  void SelectTextState();

  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  HDC FTextDC = nullptr;
  TColor FSelectedTextColor = clNone;
  TDeviceContext FOwnContext;
  HDC FHandle = nullptr;
  TCopyMode FCopyMode = cmSrcCopy;
  TPoint FPenPos;
  int FLockCount = 0;
};
