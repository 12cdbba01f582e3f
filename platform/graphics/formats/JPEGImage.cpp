#include "platform/graphics/formats/JPEGImage.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blit.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/formats/ColorConversion.h"
#include "platform/graphics/formats/JpegDecoder.h"
#include "platform/graphics/PictureSource.h"
#include "platform/graphics/formats/JpegEncoder.h"

namespace {

// The columns (or rows) [first, last) of a picture of `size` pixels that target positions
// [from, to) show when the picture covers [origin, origin + extent). Scaled, one pixel is
// added on each side so that any rounding of the nearest-pixel mapping stays inside.
std::pair<int, int> SourceSpan(int from, int to, int origin, int extent, int size) {
  if (extent == size) return {from - origin, to - origin};
  std::int64_t first = static_cast<std::int64_t>(from - origin) * size / extent - 1;
  std::int64_t last = (static_cast<std::int64_t>(to - origin) * size + extent - 1) / extent + 1;
  return {static_cast<int>(std::max<std::int64_t>(first, 0)), static_cast<int>(std::min<std::int64_t>(last, size))};
}

}  // namespace

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

int TJPEGImage::Width() const {
  if (HasData()) return FOrientation.UprightSize(FDataWidth, FDataHeight).cx;
  return FBitmap ? FBitmap->Width() : 0;
}

int TJPEGImage::Height() const {
  if (HasData()) return FOrientation.UprightSize(FDataWidth, FDataHeight).cy;
  return FBitmap ? FBitmap->Height() : 0;
}

bool TJPEGImage::Empty() const { return Width() <= 0 || Height() <= 0; }

void TJPEGImage::SetCompressionQuality(int value) { FCompressionQuality = std::clamp(value, 1, 100); }

void TJPEGImage::Clear() {
  FData.clear();
  FSource.reset();
  FDataWidth = FDataHeight = 0;
  FOrientation = {};
  FConversion.reset();
  FBitmap.reset();
  FDecoded.reset();
}

void TJPEGImage::Assign(const TPersistent* source) {
  if (source == this) return;
  if (source == nullptr) {
    Clear();
    Changed();
  } else if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(source)) {
    Clear();
    FData = jpeg->FData;
    FSource = jpeg->FSource;
    FDataWidth = jpeg->FDataWidth;
    FDataHeight = jpeg->FDataHeight;
    FOrientation = jpeg->FOrientation;
    FConversion = jpeg->FConversion;
    if (jpeg->FBitmap) {
      FBitmap = std::make_unique<TBitmap>();
      FBitmap->Assign(jpeg->FBitmap.get());
    }
    FCompressionQuality = jpeg->FCompressionQuality;
    FGrayscale = jpeg->FGrayscale;
    FProgressiveEncoding = jpeg->FProgressiveEncoding;
    Changed();
  } else if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(bitmap);
    Clear();
    FBitmap = std::move(copy);
    Changed();
  } else {
    TGraphic::Assign(source);
  }
}

void TJPEGImage::ReadHeader() {
  auto header = FSource ? pipsnip::detail::ReadJpegHeader(*FSource)
                        : pipsnip::detail::ReadJpegHeader(FData.data(), FData.size());
  FDataWidth = header.Width;
  FDataHeight = header.Height;
  FOrientation = header.Orientation;
  FConversion = TColorConversion::ToSrgb(header.IccProfile.data(), header.IccProfile.size(), header.Pixels);
}

void TJPEGImage::LoadFromStream(TStream& stream) {
  TJPEGImage loaded;
  loaded.FSource = TPictureSource::FromStream(stream);
  loaded.ReadHeader();
  Clear();
  FSource = std::move(loaded.FSource);
  FDataWidth = loaded.FDataWidth;
  FDataHeight = loaded.FDataHeight;
  FOrientation = loaded.FOrientation;
  FConversion = std::move(loaded.FConversion);
  Changed();
}

void TJPEGImage::Compress() {
  if (HasData() || !FBitmap || FBitmap->Empty()) return;
  const TBitmap& bitmap = *FBitmap;
  const int width = bitmap.Width();
  // Rows go to the library as blue, green, red: 24 and 32-bit rows as they are, others converted.
  const bool direct = bitmap.PixelFormat() == pf24bit || bitmap.PixelFormat() == pf32bit;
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
  FData = pipsnip::detail::EncodeJpeg(
      width, bitmap.Height(), rowAt,
      {FCompressionQuality, FGrayscale, FProgressiveEncoding, bitmap.PixelFormat() == pf32bit});
  FDataWidth = width;
  FDataHeight = bitmap.Height();
}

void TJPEGImage::SaveToStream(TStream& stream) {
  Compress();
  if (FSource) {
    FSource->WriteTo(stream);
  } else if (!FData.empty()) {
    stream.WriteBuffer(FData.data(), FData.size());
  }
}

const TBitmap& TJPEGImage::DecodedArea(const TRect& area, bool fourBytes) {
  const TPixelFormat format = fourBytes ? pf32bit : pf24bit;
  if (FDecoded && FDecoded->PixelFormat() == format && IntersectRect(FDecodedArea, area) == area) {
    return *FDecoded;
  }
  FDecoded.reset();
  // The stored part that holds the area is decoded, then turned upright.
  const TRect stored = FOrientation.StoredRect(area, FDataWidth, FDataHeight);
  auto pixels = std::make_unique<TBitmap>(stored.Width(), stored.Height(), format);
  const int width = stored.Width();
  const pipsnip::detail::JpegRowSink sink = [&](int row, const std::uint8_t* bgr) {
    std::uint8_t* line = pixels->ScanLine(row);
    if (!fourBytes) {
      std::memcpy(line, bgr, static_cast<std::size_t>(width) * 3);
      return;
    }
    for (int x = 0; x < width; ++x, bgr += 3, line += 4) {
      line[0] = bgr[0], line[1] = bgr[1], line[2] = bgr[2], line[3] = 0;
    }
  };
  if (FSource) {
    pipsnip::detail::DecodeJpegArea(*FSource, stored, sink, FConversion.get());
  } else {
    pipsnip::detail::DecodeJpegArea(FData.data(), FData.size(), stored, sink, FConversion.get());
  }
  FDecoded = FOrientation.IsUpright() ? std::move(pixels) : FOrientation.TurnedUpright(*pixels);
  FDecodedArea = area;
  return *FDecoded;
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& dest) {
  HDC dc = canvas.Handle();
  if (!HasData()) {
    if (FBitmap && !FBitmap->Empty()) {
      pipsnip::detail::StretchBitmap(*dc, dest, *FBitmap, Rect(0, 0, FBitmap->Width(), FBitmap->Height()),
                                     canvas.CopyMode());
    }
    return;
  }
  if (dest.IsEmpty() || dc->Target() == nullptr) return;
  // Only what the target can show is decoded.
  const TRect visible = IntersectRect(dest, canvas.ClipRect());
  if (visible.IsEmpty()) return;
  const int width = Width(), height = Height();
  auto [left, right] = SourceSpan(visible.Left, visible.Right, dest.Left, dest.Width(), width);
  auto [top, bottom] = SourceSpan(visible.Top, visible.Bottom, dest.Top, dest.Height(), height);
  const TRect area = Rect(left, top, right, bottom);
  if (area.IsEmpty()) return;
  const TBitmap& pixels = DecodedArea(area, dc->Target()->PixelFormat() == pf32bit);
  // The whole picture is the source, placed so that the decoded part lies at its own place.
  pipsnip::detail::StretchBitmap(*dc, dest, pixels,
                                 Rect(-FDecodedArea.Left, -FDecodedArea.Top, width - FDecodedArea.Left,
                                      height - FDecodedArea.Top),
                                 canvas.CopyMode());
}
