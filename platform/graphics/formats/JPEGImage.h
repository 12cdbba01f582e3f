#pragma once
// TJPEGImage: a JPEG picture. Loading keeps the picture's source (an open file is read in
// place at each decode, never copied whole) and reads only the header; a draw decodes only
// the part of the picture it can show on its target. The picture is shown
// upright by its EXIF orientation (Width and Height are the upright size), and an embedded
// ICC profile converts its colours to sRGB; pictures without one are drawn as decoded.
// Assigning a bitmap keeps a copy of it, compressed when JPEG data are first needed
// (SaveToStream).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Types.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/formats/Orientation.h"

class TBitmap;
class TColorConversion;
class TPictureSource;

class TJPEGImage : public TGraphic {
 public:
  TJPEGImage();
  ~TJPEGImage() override;

  int Width() const override;
  int Height() const override;
  bool Empty() const override;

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
  // Reads the rest of the stream as JPEG data; raises EJPEG (leaving the image as it was)
  // when the header cannot be read.
  void LoadFromStream(TStream& stream) override;
  // Compresses the bitmap first if there are no JPEG data; writes them in one write. An
  // empty image writes nothing.
  void SaveToStream(TStream& stream) override;
  // Makes JPEG data from the bitmap now (nothing for a missing or empty bitmap).
  void Compress();
  // The data Compress made; empty for loaded data, which stay in their source (SaveToStream
  // copies them).
  const std::vector<std::uint8_t>& Data() const { return FData; }
  // From the loaded data's EXIF segment; upright for a bitmap.
  TOrientation Orientation() const { return FOrientation; }

 protected:
  void Draw(TCanvas& canvas, const TRect& dest) override;

 private:
  void Clear();
  bool HasData() const { return FSource != nullptr || !FData.empty(); }
  // Reads the header of the source: size, orientation and colour conversion.
  void ReadHeader();
  // `area` is in upright coordinates.
  const TBitmap& DecodedArea(const TRect& area, bool fourBytes);

  // Loaded data (shared with copies of this image), or the data Compress made.
  std::shared_ptr<const TPictureSource> FSource;
  std::vector<std::uint8_t> FData;
  // The stored size, before the orientation.
  int FDataWidth = 0;
  int FDataHeight = 0;
  TOrientation FOrientation;
  // Null for sRGB; shared by copies (Assign), since a conversion never changes.
  std::shared_ptr<const TColorConversion> FConversion;
  std::unique_ptr<TBitmap> FBitmap;
  // The part of the upright picture decoded by the last draw, kept for repaints of the same area.
  std::unique_ptr<TBitmap> FDecoded;
  TRect FDecodedArea;
  int FCompressionQuality = 90;
  bool FGrayscale = false;
  bool FProgressiveEncoding = false;
};
