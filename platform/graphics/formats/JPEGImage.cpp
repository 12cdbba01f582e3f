/*
 * Holds a JPEG picture either as compressed bytes, kept as the TSourceImage source, or as a plain
 * bitmap in FBitmap. Width, Height and Draw use the source whenever there is one and fall back to
 * the bitmap otherwise. CompressPixels encodes a bitmap, installs the bytes as the source and sets
 * FCompressed, which is what Data and SaveToStream rely on. Decoding writes rows straight into a
 * target bitmap, either a whole area or at an offset inside a larger one.
 */
#include "platform/graphics/formats/JPEGImage.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blit.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/PictureSource.h"
#include "platform/graphics/formats/JpegDecoder.h"
#include "platform/graphics/formats/JpegEncoder.h"

// libjpeg converts CMYK and grey pictures before their pixels are BGR, so it applies the profile.
TJPEGImage::TJPEGImage() : TSourceImage({.Converts = true, .FourByteRows = true}) {}
TJPEGImage::~TJPEGImage() = default;

// 0 when the image has neither a source nor a bitmap.
int TJPEGImage::Width() const {
  if (HasSource()) return TSourceImage::Width();
  return FBitmap ? FBitmap->Width() : 0;
}

int TJPEGImage::Height() const {
  if (HasSource()) return TSourceImage::Height();
  return FBitmap ? FBitmap->Height() : 0;
}

// Out-of-range values are pinned rather than refused: 0 becomes 1, and 150 becomes 100.
void TJPEGImage::SetCompressionQuality(int value) { FCompressionQuality = std::clamp(value, 1, 100); }

const std::vector<std::uint8_t>& TJPEGImage::Data() const {
  // A static empty vector, so the returned reference stays valid when there are no compressed
  // bytes.
  static const std::vector<std::uint8_t> none;
  return FCompressed ? Source()->HeldBytes() : none;
}

void TJPEGImage::Clear() {
  TSourceImage::Clear();
  FBitmap.reset();
  FCompressed = false;
}

// Self-assignment returns at once, because Clear would otherwise drop the data before it is
// copied.
void TJPEGImage::Assign(const TPersistent* source) {
  if (source == this) return;
  if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(source)) {
    Clear();
    ShareSource(*jpeg);
    FCompressed = jpeg->FCompressed;
    // The bitmap is copied into a new TBitmap, so later changes to either image do not reach the
    // other.
    if (jpeg->FBitmap) {
      FBitmap = std::make_unique<TBitmap>();
      FBitmap->Assign(jpeg->FBitmap.get());
    }
    FCompressionQuality = jpeg->FCompressionQuality;
    FGrayscale = jpeg->FGrayscale;
    FProgressiveEncoding = jpeg->FProgressiveEncoding;
    Changed();
  } else if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
    // The copy is made before Clear, because Clear frees FBitmap, which may be the very bitmap
    // passed in.
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(bitmap);
    Clear();
    FBitmap = std::move(copy);
    Changed();
  } else {
    TSourceImage::Assign(source);
  }
}

TSourceHeader TJPEGImage::ReadHeader(const TPictureSource& source) {
  const auto jpeg = pipsnip::detail::ReadJpegHeader(source);
  TSourceHeader header;
  header.Width = jpeg.Width;
  header.Height = jpeg.Height;
  header.Orientation = jpeg.Orientation;
  header.IccProfile = jpeg.IccProfile;
  header.Pixels = jpeg.Pixels;
  return header;
}

// Does nothing once a source exists, so repeated calls do not re-encode. FBitmap is kept, but from
// then on the source is what gets measured and drawn.
void TJPEGImage::Compress() {
  if (HasSource() || !FBitmap || FBitmap->Empty()) return;
  CompressPixels(*FBitmap);
}

void TJPEGImage::Compress(const TBitmap& bitmap) {
  // Clears first, so an empty bitmap leaves the image empty and still signals Changed.
  Clear();
  if (!bitmap.Empty()) CompressPixels(bitmap);
  Changed();
}

void TJPEGImage::CompressPixels(const TBitmap& bitmap) {
  const int width = bitmap.Width();
  // Rows go to the library as blue, green, red: 24 and 32-bit rows as they are, others converted.
  const bool direct = bitmap.PixelFormat() == pf24bit || bitmap.PixelFormat() == pf32bit;
  // 24 and 32-bit rows are handed over in place and need no buffer. Any other format fills this
  // 3-byte-per-pixel row, which the next rowAt call overwrites.
  std::vector<std::uint8_t> row(direct ? 0 : static_cast<std::size_t>(width) * 3);
  auto rowAt = [&](int y) -> const std::uint8_t* {
    if (direct) return bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      TColor c = bitmap.GetPixel(x, y);
      row[x * 3] = static_cast<std::uint8_t>(GetBValue(c));
      row[x * 3 + 1] = static_cast<std::uint8_t>(GetGValue(c));
      row[x * 3 + 2] = static_cast<std::uint8_t>(GetRValue(c));
    }
    return row.data();
  };
  auto data = pipsnip::detail::EncodeJpeg(
      width, bitmap.Height(), rowAt,
      {FCompressionQuality, FGrayscale, FProgressiveEncoding, bitmap.PixelFormat() == pf32bit});
  // Made data are drawn as they are, upright and sRGB like the bitmap.
  TSourceHeader header;
  header.Width = width;
  header.Height = bitmap.Height();
  SetSource(TPictureSource::FromBytes(std::move(data)), header);
  FCompressed = true;
}

// A bitmap-only image is encoded first, so it is written as JPEG bytes. The base writer runs only
// when nothing could be compressed.
void TJPEGImage::SaveToStream(TStream& stream) {
  Compress();
  if (FCompressed) {
    const auto& data = Data();
    stream.WriteBuffer(data.data(), data.size());
  } else {
    TSourceImage::SaveToStream(stream);
  }
}

void TJPEGImage::DecodeArea(const TPictureSource& source, const TRect& area, TBitmap& pixels) {
  DecodeRows(source, area, pixels, {});
}

// Decodes straight into the caller's bitmap at `at`, so it reports success without an intermediate
// copy.
bool TJPEGImage::DecodeAreaInto(const TPictureSource& source, const TRect& area, TBitmap& target, TPoint at) {
  DecodeRows(source, area, target, at);
  return true;
}

void TJPEGImage::DecodeRows(const TPictureSource& source, const TRect& area, TBitmap& target, TPoint at) {
  // For example, a 32-bit target with an area 100 pixels wide and at.X 10 gives rowBytes 400 and
  // offset 40. The rows then come as Bgr0, one padding byte per pixel.
  const bool fourBytes = target.PixelFormat() == pf32bit;
  const std::size_t pixelBytes = fourBytes ? 4 : 3;
  const std::size_t rowBytes = static_cast<std::size_t>(area.Width()) * pixelBytes;
  const std::size_t offset = static_cast<std::size_t>(at.X) * pixelBytes;
  const pipsnip::detail::JpegRowSink sink = [&](int row, const std::uint8_t* bgr) {
    std::memcpy(target.ScanLine(at.Y + row) + offset, bgr, rowBytes);
  };
  const auto rows = fourBytes ? pipsnip::detail::TJpegRows::Bgr0 : pipsnip::detail::TJpegRows::Bgr;
  // Data in memory are read in place.
  if (const auto memory = source.Memory(); !memory.empty()) {
    pipsnip::detail::DecodeJpegArea(memory.data(), memory.size(), area, sink, Conversion(), rows);
  } else {
    pipsnip::detail::DecodeJpegArea(source, area, sink, Conversion(), rows);
  }
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& dest) {
  if (HasSource()) {
    TSourceImage::Draw(canvas, dest);
  } else if (FBitmap && !FBitmap->Empty()) {
    pipsnip::detail::StretchBitmap(*canvas.Handle(), dest, *FBitmap, Rect(0, 0, FBitmap->Width(), FBitmap->Height()),
                                   canvas.CopyMode());
  }
}
