#include "platform/graphics/formats/SourceImage.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blit.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/formats/ColorConversion.h"
#include "platform/graphics/PictureSource.h"

namespace {

// The columns (or rows) [first, last) of a picture of `size` pixels that target positions
// [from, to) show when the picture covers [origin, origin + extent). Scaled, one pixel is
// added on each side so that any rounding of the nearest-pixel mapping stays inside.
std::pair<int, int> SourceSpan(int from, int to, int origin, int extent, int size) {
  if (extent == size) return {std::max(from - origin, 0), std::min(to - origin, size)};
  std::int64_t first = static_cast<std::int64_t>(from - origin) * size / extent - 1;
  std::int64_t last = (static_cast<std::int64_t>(to - origin) * size + extent - 1) / extent + 1;
  return {static_cast<int>(std::max<std::int64_t>(first, 0)),
          static_cast<int>(std::min<std::int64_t>(last, size))};
}

}  // namespace

TSourceImage::TSourceImage(TSourceDecoding decoding) : FDecoding(decoding) {}
TSourceImage::~TSourceImage() = default;

int TSourceImage::Width() const { return FOrientation.UprightSize(FWidth, FHeight).cx; }
int TSourceImage::Height() const { return FOrientation.UprightSize(FWidth, FHeight).cy; }

void TSourceImage::Clear() {
  FSource.reset();
  FWidth = FHeight = 0;
  FOrientation = {};
  FConversion.reset();
  FDecoded.reset();
}

void TSourceImage::Adopt(std::shared_ptr<const TPictureSource> source, const TSourceHeader& header,
                         std::shared_ptr<const TColorConversion> conversion) {
  FSource = std::move(source);
  FWidth = header.Width;
  FHeight = header.Height;
  FOrientation = header.Orientation;
  FConversion = std::move(conversion);
  FDecoded.reset();
}

void TSourceImage::SetSource(std::shared_ptr<const TPictureSource> source, const TSourceHeader& header) {
  Adopt(std::move(source), header,
        TColorConversion::ToSrgb(header.IccProfile.data(), header.IccProfile.size(), header.Pixels));
}

void TSourceImage::ShareSource(const TSourceImage& image) {
  FSource = image.FSource;
  FWidth = image.FWidth;
  FHeight = image.FHeight;
  FOrientation = image.FOrientation;
  FConversion = image.FConversion;
  FDecoded.reset();
}

void TSourceImage::Assign(const TPersistent* source) {
  if (source == this) return;
  if (source == nullptr) {
    Clear();
    Changed();
  } else if (const auto* image = dynamic_cast<const TSourceImage*>(source);
             image != nullptr && image->ClassName() == ClassName()) {
    Clear();
    ShareSource(*image);
    Changed();
  } else {
    TGraphic::Assign(source);
  }
}

void TSourceImage::LoadFromStream(TStream& stream) {
  auto source = TPictureSource::FromStream(stream);
  const TSourceHeader header = ReadHeader(*source);
  if (header.Width <= 0 || header.Height <= 0) throw EInvalidGraphic();
  // Everything that can fail comes before the image changes.
  std::shared_ptr<const TColorConversion> conversion =
      TColorConversion::ToSrgb(header.IccProfile.data(), header.IccProfile.size(), header.Pixels);
  Clear();
  Adopt(std::move(source), header, std::move(conversion));
  Changed();
}

void TSourceImage::SaveToStream(TStream& stream) {
  if (FSource) FSource->WriteTo(stream);
}

bool TSourceImage::Decode(const TRect& dest, const TRect& visible, TPixelFormat target) {
  if (!FSource || dest.IsEmpty() || visible.IsEmpty()) return false;
  const int width = Width(), height = Height();
  auto [left, right] = SourceSpan(visible.Left, visible.Right, dest.Left, dest.Width(), width);
  auto [top, bottom] = SourceSpan(visible.Top, visible.Bottom, dest.Top, dest.Height(), height);
  const TRect area = Rect(left, top, right, bottom);
  if (area.IsEmpty()) return false;
  const TPixelFormat format = FDecoding.FourByteRows && target == pf32bit ? pf32bit : pf24bit;
  if (!FDecoded || FDecoded->PixelFormat() != format || IntersectRect(FDecodedArea, area) != area) {
    FDecoded.reset();
    // The stored part that holds the area is decoded, converted to sRGB, then turned upright.
    const TRect stored = FOrientation.StoredRect(area, FWidth, FHeight);
    auto pixels = std::make_unique<TBitmap>(stored.Width(), stored.Height(), format);
    DecodeArea(*FSource, stored, *pixels);
    if (FConversion && !FDecoding.Converts) {
      for (int y = 0; y < pixels->Height(); ++y) {
        FConversion->Convert(pixels->ScanLine(y), pixels->ScanLine(y), static_cast<std::size_t>(pixels->Width()));
      }
    }
    FDecoded = FOrientation.IsUpright() ? std::move(pixels) : FOrientation.TurnedUpright(*pixels);
    FDecodedArea = area;
  }
  return true;
}

void TSourceImage::DecodeFor(const TRect& dest, const TRect& clip, TPixelFormat target) {
  Decode(dest, IntersectRect(dest, clip), target);
}

void TSourceImage::Draw(TCanvas& canvas, const TRect& dest) {
  HDC dc = canvas.Handle();
  if (!FSource || dest.IsEmpty() || dc->Target() == nullptr) return;
  if (!Decode(dest, IntersectRect(dest, canvas.ClipRect()), dc->Target()->PixelFormat())) return;
  // The whole picture is the source, placed so that the decoded part lies at its own place.
  const int width = Width(), height = Height();
  pipsnip::detail::StretchBitmap(*dc, dest, *FDecoded,
                                 Rect(-FDecodedArea.Left, -FDecodedArea.Top, width - FDecodedArea.Left,
                                      height - FDecodedArea.Top),
                                 canvas.CopyMode());
}

namespace pipsnip::detail {

void BlendOntoWhite(const std::uint8_t* bgra, std::uint8_t* bgr, int count) {
  for (int i = 0; i < count; ++i, bgra += 4, bgr += 3) {
    const unsigned alpha = bgra[3];
    for (int c = 0; c < 3; ++c) {
      bgr[c] = static_cast<std::uint8_t>((bgra[c] * alpha + 255U * (255U - alpha) + 127U) / 255U);
    }
  }
}

void RaiseDamaged(const char* format, const std::string& what) {
  throw EInvalidGraphic::Damaged(format, what);
}

}  // namespace pipsnip::detail
