#pragma once
// TSourceImage: the base of the picture formats kept as their source and decoded when drawn
// (JPEG, PNG, WebP, HEIF, GIF, TIFF). Loading reads the header only; a draw decodes only the part
// of the picture it can show, as far as the format's library allows, and keeps it for
// repaints of the same part. A draw at natural size onto a bitmap's own canvas (no clip, no
// origin: nothing that repaints) is decoded straight into the bitmap where the format can,
// keeping nothing. The picture is drawn upright by its orientation, its colours
// converted from its embedded ICC profile to sRGB; transparent parts are laid on white, as
// the window shows them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/formats/ColorConversion.h"
#include "platform/graphics/formats/Orientation.h"

class TDeviceContext;
class TPictureSource;

// What a format's header tells.
struct TSourceHeader {
  int Width = 0;  // as stored
  int Height = 0;
  TOrientation Orientation;
  std::vector<std::uint8_t> IccProfile;  // empty: sRGB
  // What the decoded pixels are, for the profile to describe: GrayAsBgr for grey levels decoded
  // as equal blue, green and red.
  TColorSource Pixels = TColorSource::Bgr;
};

// What a format's decoder does beyond the plain DecodeArea below.
struct TSourceDecoding {
  // The decoder applies Conversion() itself (its library converts before the pixels are BGR).
  bool Converts = false;
  // For a 32-bit target the decoder fills 32-bit rows (fourth byte 0), which draw faster;
  // only for a decoder that converts.
  bool FourByteRows = false;
};

class TSourceImage : public TGraphic {
 public:
  explicit TSourceImage(TSourceDecoding decoding = {});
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
  // From the header (EXIF); upright when there is no picture.
  TOrientation Orientation() const { return FOrientation; }
  // Decodes now what a draw into dest on a target of that pixel format, clipped to clip,
  // would decode, so that such a draw only copies. Reads nothing but this image and its file,
  // so another thread may call it while no other uses the image. Raises as that draw would.
  void DecodeFor(const TRect& dest, const TRect& clip, TPixelFormat target);

 protected:
  // The picture's header; raises EInvalidGraphic when it cannot be read.
  virtual TSourceHeader ReadHeader(const TPictureSource& source) = 0;
  // Decodes `area` (inside the picture as stored) into `pixels`, a bitmap of the area's size,
  // 24-bit (or 32-bit, see TSourceDecoding): row 0 is the area's top row, colours as the file
  // holds them. Damaged data in what is decoded raise EInvalidGraphic.
  virtual void DecodeArea(const TPictureSource& source, const TRect& area, TBitmap& pixels) = 0;
  // As DecodeArea, straight into `target`, whose format is the one DecodeArea would be given:
  // the area's top-left pixel lands on `at`, the area lies inside target. Returns false,
  // leaving target alone, for a format that decodes only into a bitmap of its own (the
  // default). When damaged data raise, the rows decoded before them stay in target.
  virtual bool DecodeAreaInto(const TPictureSource& source, const TRect& area, TBitmap& target, TPoint at);
  void Draw(TCanvas& canvas, const TRect& dest) override;

  // Empties the image without notifying; formats that hold more extend it.
  virtual void Clear();
  // Takes `source` as the picture that `header` describes, without notifying.
  void SetSource(std::shared_ptr<const TPictureSource> source, const TSourceHeader& header);
  // Shares the picture of `image` (of the same class), without notifying.
  void ShareSource(const TSourceImage& image);
  bool HasSource() const { return FSource != nullptr; }
  const TPictureSource* Source() const { return FSource.get(); }
  // Null for sRGB.
  const TColorConversion* Conversion() const { return FConversion.get(); }

 private:
  void Adopt(std::shared_ptr<const TPictureSource> source, const TSourceHeader& header,
             std::shared_ptr<const TColorConversion> conversion);
  // Makes FDecoded hold what a draw into dest showing `visible` on a target of that format
  // draws from; false when that is nothing.
  bool Decode(const TRect& dest, const TRect& visible, TPixelFormat target);
  // What the decoder's rows are for a target of that format.
  TPixelFormat DecodedFormat(TPixelFormat target) const;
  // Draws by decoding straight into dc's target, for a one-off draw that needs no pass after
  // the decode; false when the draw is one for the cache.
  bool DrawDecodingInto(TDeviceContext& dc, const TRect& dest, std::uint32_t mode);

  const TSourceDecoding FDecoding;
  std::shared_ptr<const TPictureSource> FSource;
  int FWidth = 0;  // as stored
  int FHeight = 0;
  TOrientation FOrientation;
  // Shared by copies (Assign), since a conversion never changes.
  std::shared_ptr<const TColorConversion> FConversion;
  // The part of the upright picture decoded by the last draw, kept for repaints of the same part.
  std::unique_ptr<TBitmap> FDecoded;
  TRect FDecodedArea;
};

namespace pipsnip::detail {

// Lays count pixels of blue, green, red, alpha on white: three bytes each into bgr.
void BlendOntoWhite(const std::uint8_t* bgra, std::uint8_t* bgr, int count);

// Raises EInvalidGraphic for damaged data: "<format> イメージが不正です (<what>)".
[[noreturn]] void RaiseDamaged(const char* format, const std::string& what);

}  // namespace pipsnip::detail
