#pragma once
// TOrientation: how a picture's stored pixels lie relative to how it is meant to be seen,
// as the EXIF orientation tag gives it (values 1 to 8). "Stored" coordinates are those of
// the decoded pixels; "upright" coordinates those of the picture as a viewer shows it. The
// four values that turn the picture a quarter (5 to 8) swap width and height.
//
//   1 as stored              5 mirrored along the top-left to bottom-right diagonal
//   2 mirrored left-right    6 stored turned a quarter anticlockwise (shown turned clockwise)
//   3 turned half round      7 mirrored along the other diagonal
//   4 mirrored top-bottom    8 stored turned a quarter clockwise (shown turned anticlockwise)
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/base/Types.h"

class TBitmap;

class TOrientation {
 public:
  constexpr TOrientation() = default;  // upright as stored
  // The EXIF value; anything outside 1..8 means upright as stored.
  static TOrientation FromExif(int value);
  int ExifValue() const { return FValue; }
  bool IsUpright() const { return FValue == 1; }
  bool SwapsAxes() const { return FValue >= 5; }

  // The upright size of a picture stored width by height.
  TSize UprightSize(int storedWidth, int storedHeight) const;
  // The stored rectangle whose pixels make up `upright` (clipped to the picture).
  TRect StoredRect(const TRect& upright, int storedWidth, int storedHeight) const;
  // Where the stored rectangle `stored` lies upright (clipped to the picture).
  TRect UprightRect(const TRect& stored, int storedWidth, int storedHeight) const;

  // Turns a block of stored pixels (bytesPerPixel 1 to 4, rows top first) into `upright`,
  // which holds the block's upright size. A part of a picture turns the same way as the
  // whole: it lands at UprightRect of where it was stored.
  void TurnUpright(const std::uint8_t* stored, std::size_t storedStride, int storedWidth, int storedHeight,
                   int bytesPerPixel, std::uint8_t* upright, std::size_t uprightStride) const;
  // The same for an 8, 24 or 32-bit bitmap (palette kept); other formats raise EInvalidGraphic.
  std::unique_ptr<TBitmap> TurnedUpright(const TBitmap& stored) const;

  friend bool operator==(const TOrientation&, const TOrientation&) = default;

 private:
  explicit constexpr TOrientation(int value) : FValue(value) {}
  // The stored pixel shown at upright (x, y) of a picture stored width by height.
  TPoint StoredPoint(int x, int y, int storedWidth, int storedHeight) const;

  int FValue = 1;
};
