#pragma once
// TIcon: a picture read from an icon file (.ico), its first image, with the mask that marks
// where it is transparent. It keeps the file's bytes, so saving writes the file it was loaded
// from.
#include <cstdint>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Graphic.h"

class TIcon : public TGraphic {
 public:
  TIcon() { FTransparent = true; }

  int Width() const override { return FImage.Width(); }
  int Height() const override { return FImage.Height(); }

  // The colours (pf32bit; what transparent pixels hold is unspecified).
  const TBitmap& Image() const { return FImage; }
  // pf1bit, black and white: index 1 marks a transparent pixel.
  const TBitmap& Mask() const { return FMask; }
  bool IsTransparentAt(int x, int y) const { return FMask.GetIndex(x, y) != 0; }

  // Copies another icon; a null source empties this one.
  void Assign(const TPersistent* source) override;
  // Malformed files raise EInvalidGraphic and leave the icon as it was.
  void LoadFromStream(TStream& stream) override;
  void LoadFromMemory(const std::uint8_t* data, std::size_t size);
  void SaveToStream(TStream& stream) override;

 protected:
  // Nearest-pixel scaling; transparent pixels leave the canvas alone.
  void Draw(TCanvas& canvas, const TRect& dest) override;

 private:
  std::vector<std::uint8_t> FData;
  TBitmap FImage;
  TBitmap FMask;
};
