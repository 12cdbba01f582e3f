#pragma once
// TBitmap: a picture held in memory in the classic device-independent layout.
//
// Pixel contract: ScanLine(y) is row y counted from the top (row 0 is the top row). Rows
// are padded to a multiple of 4 bytes. pf1bit/pf4bit/pf8bit rows hold palette indexes, the
// leftmost pixel in the most significant bits; pf24bit rows hold blue, green, red; pf32bit
// rows hold blue, green, red, 0 (so a pixel read as a little-endian 32-bit word is
// $00RRGGBB). Colours come back as plain RGB TColors.
//
// A bitmap loaded from a BMP file or stream holds no pixels at first: a draw at its natural
// size reads only the part the target shows; anything else that needs the pixels (ScanLine,
// the pixel functions, the canvas, a scaled draw, a copy, a format or size change) reads the
// whole picture, once. A const reader (the const ScanLine, GetPixel, GetIndex, a copy made
// from it, saving) takes the pixels from the pending read's own store and leaves the bitmap
// as it is; the first change moves that store into the bitmap.
//
// pfDevice is the screen's format and stands for pf32bit: a new bitmap is pf32bit, and
// PixelFormat() never reports pfDevice. bmDIB and bmDDB share the same storage; HandleType
// is only remembered.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/PixelMemory.h"


enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };
enum TBitmapHandleType { bmDIB, bmDDB };
// tmAuto takes the transparent colour from the bottom-left pixel; tmFixed uses the colour
// set through SetTransparentColor.
enum TTransparentMode { tmAuto, tmFixed };

namespace pipsnip::detail {
class BmpFile;
}

class TBitmap : public TGraphic {
 public:
  // No bitmap may need more bytes of pixels than this.
  static constexpr std::size_t MaxPixelBytes = std::size_t{1} << 30;

  TBitmap();
  TBitmap(int width, int height, TPixelFormat format = pf32bit);
  // Every pixel fill (the nearest palette entry for indexed formats) rather than white: the
  // pixels are written once, not white first.
  TBitmap(int width, int height, TPixelFormat format, TColor fill);
  ~TBitmap() override;

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  bool Empty() const override { return FWidth <= 0 || FHeight <= 0; }
  // Keeps the pixels that stay inside; pixels a size change adds are white. Sizes below 0
  // count as 0; a size needing more than MaxPixelBytes raises EOutOfResources.
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, FHeight); }
  void SetHeight(int height) { SetSize(FWidth, height); }

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  // Converts the pixels; indexed formats map each colour to the nearest palette entry.
  void SetPixelFormat(TPixelFormat format);
  int BitsPerPixel() const;
  TBitmapHandleType HandleType() const { return FHandleType; }
  void SetHandleType(TBitmapHandleType type);
  // True for a 1-bit bitmap whose palette is black and white. Setting it converts to that
  // form (or, when cleared, from it to pf32bit).
  bool Monochrome() const;
  void SetMonochrome(bool value);

  // The colour table of a 1, 4 or 8-bit bitmap (2^bits entries, plain RGB); empty otherwise.
  const std::vector<TColor>& Palette() const { return FPalette; }
  // Replaces the colour table without touching the indexes; padded with black or cut to
  // 2^bits entries.
  void SetPalette(std::vector<TColor> palette);

  // Row y from the top; y outside 0..Height-1 raises EInvalidGraphic.
  std::uint8_t* ScanLine(int y) {
    // Inline: pixel loops ask for every row.
    if (FPending || static_cast<unsigned>(y) >= static_cast<unsigned>(FHeight)) [[unlikely]]
      return CheckedScanLine(y);
    return FBits.data() + static_cast<std::size_t>(y) * FStride;
  }
  const std::uint8_t* ScanLine(int y) const {
    if (FPending || static_cast<unsigned>(y) >= static_cast<unsigned>(FHeight)) [[unlikely]]
      return CheckedScanLine(y);
    return FBits.data() + static_cast<std::size_t>(y) * FStride;
  }
  std::size_t Stride() const { return FStride; }

  // The colour at (x, y); the caller keeps x and y inside the bitmap.
  TColor GetPixel(int x, int y) const {
    const std::uint8_t* p = Bits() + static_cast<std::size_t>(y) * FStride;
    switch (FPixelFormat) {
      case pf32bit: p += static_cast<std::size_t>(x) * 4; return RGB(p[2], p[1], p[0]);
      case pf24bit: p += static_cast<std::size_t>(x) * 3; return RGB(p[2], p[1], p[0]);
      default: return FPalette[GetIndex(x, y)];
    }
  }
  // Sets (x, y) to the colour (the nearest palette entry for indexed formats); the caller
  // keeps x and y inside the bitmap.
  void SetPixel(int x, int y, TColor color);
  // The stored value: the palette index, or $00RRGGBB for 24 and 32 bits.
  std::uint32_t GetIndex(int x, int y) const;
  void SetIndex(int x, int y, std::uint32_t value);
  // The stored value that shows color in this bitmap's format.
  std::uint32_t ColorToIndex(TColor color) const;

  TColor TransparentColor() const;
  void SetTransparentColor(TColor color);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode mode);

  // The canvas drawing on this bitmap, owned by it.
  TCanvas* Canvas();

  // Copies another bitmap (pixels, format, palette, transparency, handle type); a null
  // source empties this one; another graphic is drawn onto a white bitmap of its size.
  void Assign(const TPersistent* source) override;
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  void FreeImage() { SetSize(0, 0); }

  // Raises EInvalidGraphic unless the format is one of the concrete ones.
  static int BitsOf(TPixelFormat format);
  static std::size_t StrideOf(int width, int bits);

 protected:
  void Draw(TCanvas& canvas, const TRect& dest) override;

 private:
  friend class TBitmapCanvas;
  class TPendingRead;
  void Resize(int width, int height, TColor fill);
  std::uint8_t* CheckedScanLine(int y);
  const std::uint8_t* CheckedScanLine(int y) const;
  // The pixels for reading, wherever they are held now.
  const std::uint8_t* Bits() const {
    if (FPending) [[unlikely]]
      return PendingBits();
    return FBits.data();
  }
  const std::uint8_t* PendingBits() const;
  void Reformat(TPixelFormat format, std::vector<TColor> palette);
  // Moves the whole picture of a bitmap still reading its file into it; nothing for others.
  void Realize();
  std::uint32_t MaxIndexInUse() const;
  void CanvasChanged() { Changed(); }

  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FPixelFormat = pf32bit;
  TBitmapHandleType FHandleType = bmDIB;
  TTransparentMode FTransparentMode = tmAuto;
  TColor FTransparentColor = clDefault;
  std::size_t FStride = 0;
  pipsnip::detail::TPixelStore FBits;
  std::vector<TColor> FPalette;
  std::unique_ptr<TCanvas> FCanvas;
  // The file whose pixels are not in FBits yet.
  std::unique_ptr<TPendingRead> FPending;
};
