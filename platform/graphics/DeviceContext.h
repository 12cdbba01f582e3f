#pragma once
// Device contexts: where drawing lands. A TDeviceContext names a target bitmap, the origin
// of its logical coordinates inside that bitmap, a clip (in the bitmap's pixels; drawing
// also always stays inside the bitmap), the text and background colours and the colour of
// the selected brush, which raster operations use as their pattern.
#include <cstdint>
#include <optional>

#include "platform/base/Types.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Region.h"

class TBitmap;
class TFont;

// GetPixel's answer for a point outside the target.
inline constexpr TColor CLR_INVALID = 0xFFFFFFFF;

// Background modes: whether text cells are filled with the brush colour first.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Ternary raster operations: the high word's low byte is the truth table over
// pattern (bit 2), source (bit 1) and destination (bit 0).
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr std::uint32_t SRCPAINT = 0x00EE0086;
inline constexpr std::uint32_t SRCAND = 0x008800C6;
inline constexpr std::uint32_t SRCINVERT = 0x00660046;
inline constexpr std::uint32_t NOTSRCCOPY = 0x00330008;
inline constexpr std::uint32_t PATCOPY = 0x00F00021;
inline constexpr std::uint32_t BLACKNESS = 0x00000042;
inline constexpr std::uint32_t WHITENESS = 0x00FF0062;
// Destination where the source is black, brush where it is white.
inline constexpr std::uint32_t ROP_DSPDxax = 0x00E20746;

class TDeviceContext {
 public:
  TDeviceContext() = default;
  explicit TDeviceContext(TBitmap* target, TPoint origin = {}) : FTarget(target), FOrigin(origin) {}

  TBitmap* Target() const { return FTarget; }
  void SetTarget(TBitmap* target) { FTarget = target; }
  // Logical (0, 0) lands on this pixel of the target.
  TPoint Origin() const { return FOrigin; }
  void SetOrigin(TPoint origin) { FOrigin = origin; }

  // The clip in the target's pixels; without one, the whole target.
  const std::optional<TRegion>& Clip() const { return FClip; }
  void SetClip(TRegion clip) { FClip = std::move(clip); }
  void SetClip(const TRect& clip) { FClip = TRegion(clip); }
  void ClearClip() { FClip.reset(); }
  // Where drawing may land now, in target pixels: the clip cut to the target.
  TRegion EffectiveClip() const;
  // Whether a pixel of the target, in target coordinates, may be drawn: cheaper than EffectiveClip
  // for single pixels.
  bool Drawable(int x, int y) const;
  // The bounding box of the effective clip in logical coordinates.
  TRect ClipBox() const;

  TColor TextColor() const { return FTextColor; }
  TColor BkColor() const { return FBkColor; }
  TColor BrushColor() const { return FBrushColor; }
  void SetTextColor(TColor color) { FTextColor = color; }
  void SetBkColor(TColor color) { FBkColor = color; }
  void SetBrushColor(TColor color) { FBrushColor = color; }

  // The font text is drawn with (a canvas selects its own; not owned). Without one, text
  // uses a new TFont's face.
  const TFont* Font() const { return FFont; }
  void SetFont(const TFont* font) { FFont = font; }
  int BkMode() const { return FBkMode; }
  void SetBkMode(int mode) { FBkMode = mode; }

 private:
  TBitmap* FTarget = nullptr;
  TPoint FOrigin;
  std::optional<TRegion> FClip;
  TColor FTextColor = clBlack;
  TColor FBkColor = clWhite;
  TColor FBrushColor = clWhite;
  const TFont* FFont = nullptr;
  int FBkMode = OPAQUE;
};

using HDC = TDeviceContext*;

// Both return the previous colour; CLR_INVALID for a null context.
TColor SetTextColor(HDC dc, TColor color);
TColor SetBkColor(HDC dc, TColor color);
TColor GetPixel(HDC dc, int x, int y);
TColor SetPixel(HDC dc, int x, int y, TColor color);

// Copies a w x h block from src at (sx, sy) to dst at (x, y) through the raster operation;
// both positions are logical. Pixels whose source lies outside the source's target are left
// alone. A 1-bit black-and-white source maps black to dst's text colour and white to its
// background colour, as monochrome sources do. Returns false for null or targetless contexts.
bool BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, std::uint32_t rop);
// As BitBlt, scaling sw x sh to w x h by taking the nearest source pixel, never blending.
bool StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                std::uint32_t rop);
