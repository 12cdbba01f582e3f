#pragma once
// TJPEGImage: a JPEG picture, kept as its source and decoded when drawn (TSourceImage): a draw
// decodes only the part of the picture it can show on its target, converted to sRGB by an
// embedded ICC profile and shown upright by its EXIF orientation. Assigning a bitmap keeps a
// copy of it, compressed when JPEG data are first needed (SaveToStream). Loading raises EJPEG
// (leaving the image as it was) when the header cannot be read.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/formats/SourceImage.h"

class TJPEGImage : public TSourceImage {
 public:
  TJPEGImage();
  ~TJPEGImage() override;

  // The upright size of the JPEG data, or else the bitmap's.
  int Width() const override;
  int Height() const override;

  // Settings for compressing the bitmap; JPEG data already held are written as they are.
  int CompressionQuality() const { return FCompressionQuality; }
  void SetCompressionQuality(int value);  // 1..100
  bool Grayscale() const { return FGrayscale; }
  void SetGrayscale(bool value) { FGrayscale = value; }
  bool ProgressiveEncoding() const { return FProgressiveEncoding; }
  void SetProgressiveEncoding(bool value) { FProgressiveEncoding = value; }

  // From a TJPEGImage: its data, bitmap and settings. From a TBitmap: a copy of it, any JPEG
  // data dropped. Null empties the image.
  void Assign(const TPersistent* source) override;
  // Compresses the bitmap first if there are no JPEG data; writes them (made data in one
  // write). An empty image writes nothing.
  void SaveToStream(TStream& stream) override;
  // Makes JPEG data from the bitmap now (nothing for a missing or empty bitmap).
  void Compress();
  // The data Assign(&bitmap) and Compress() make, without the copy of the bitmap.
  void Compress(const TBitmap& bitmap);
  // The data Compress made; empty for loaded data, which stay in their source (SaveToStream
  // copies them).
  const std::vector<std::uint8_t>& Data() const;

 protected:
  TSourceHeader ReadHeader(const TPictureSource& source) override;
  void DecodeArea(const TPictureSource& source, const TRect& area, TBitmap& pixels) override;
  bool DecodeAreaInto(const TPictureSource& source, const TRect& area, TBitmap& target, TPoint at) override;
  void Draw(TCanvas& canvas, const TRect& dest) override;
  void Clear() override;

 private:
  void CompressPixels(const TBitmap& bitmap);
  // Decodes area with its top-left pixel on `at` of target, in target's 24 or 32-bit rows.
  void DecodeRows(const TPictureSource& source, const TRect& area, TBitmap& target, TPoint at);

  // The bitmap assigned, drawn and compressed while there are no JPEG data.
  std::unique_ptr<TBitmap> FBitmap;
  // The source holds data Compress made (in memory), not loaded ones.
  bool FCompressed = false;
  int FCompressionQuality = 90;
  bool FGrayscale = false;
  bool FProgressiveEncoding = false;
};
