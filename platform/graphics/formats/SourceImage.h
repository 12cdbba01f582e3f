#pragma once
// TSourceImage: the base of the picture formats kept as their source and decoded when drawn
// (PNG, WebP, HEIF, GIF, TIFF). Loading reads the header only; a draw decodes only the part
// of the picture it can show, as far as the format's library allows, and keeps it for
// repaints of the same part. The picture is drawn upright by its orientation, its colours
// converted from its embedded ICC profile to sRGB; transparent parts are laid on white, as
// the window shows them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/formats/Orientation.h"

class TBitmap;
class TColorConversion;
class TPictureSource;

// What a format's header tells.
struct TSourceHeader {
  int Width = 0;  // as stored
  int Height = 0;
  TOrientation Orientation;
  std::vector<std::uint8_t> IccProfile;  // empty: sRGB
  bool Gray = false;  // grey levels, decoded as equal blue, green and red; a grey profile applies
};

class TSourceImage : public TGraphic {
 public:
  TSourceImage();
  ~TSourceImage() override;

  // The upright size.
  int Width() const override;
  int Height() const override;

  // From a graphic of the same class: shares its source. Null empties the image.
  void Assign(const TPersistent* source) override;
  // Takes the rest of the stream as the source and reads its header; raises (leaving the
  // image as it was) when the header cannot be read.
  void LoadFromStream(TStream& stream) override;
  // Writes the source as it was loaded.
  void SaveToStream(TStream& stream) override;

 protected:
  // The picture's header; raises EInvalidGraphic when it cannot be read.
  virtual TSourceHeader ReadHeader(const TPictureSource& source) = 0;
  // Decodes `area` (inside the picture as stored) into `pixels`, a 24-bit bitmap of the
  // area's size: row 0 is the area's top row, colours as the file holds them. Damaged data
  // in what is decoded raise EInvalidGraphic.
  virtual void DecodeArea(const TPictureSource& source, const TRect& area, TBitmap& pixels) = 0;
  void Draw(TCanvas& canvas, const TRect& dest) override;

 private:
  void Clear();

  std::shared_ptr<const TPictureSource> FSource;
  int FWidth = 0;  // as stored
  int FHeight = 0;
  TOrientation FOrientation;
  std::shared_ptr<const TColorConversion> FConversion;
  std::unique_ptr<TBitmap> FDecoded;
  TRect FDecodedArea;  // upright
};

namespace pipsnip::detail {

// Lays count pixels of blue, green, red, alpha on white: three bytes each into bgr.
void BlendOntoWhite(const std::uint8_t* bgra, std::uint8_t* bgr, int count);

// Raises EInvalidGraphic for damaged data: "<format> イメージが不正です (<what>)".
[[noreturn]] void RaiseDamaged(const char* format, const std::string& what);

}  // namespace pipsnip::detail
