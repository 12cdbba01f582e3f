/*
 * Keeps a picture as its undecoded source plus the header facts (stored size, orientation, colour
 * conversion) and decodes on demand, for the format subclasses' ReadHeader and DecodeArea to fill
 * in. LoadFromStream, Assign and SetSource set the source; Draw then either decodes straight into
 * the target bitmap through DrawDecodingInto, or goes through Decode. Decode fills FDecoded with
 * the visible part of the upright picture and records it in FDecodedArea. Later draws showing a
 * part inside FDecodedArea, at the same pixel format, reuse FDecoded. Every change of source
 * resets FDecoded.
 */
#include "platform/graphics/formats/SourceImage.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blit.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/formats/ColorConversion.h"
#include "platform/graphics/PictureSource.h"

namespace {

// The columns (or rows) [first, last) of a picture of `size` pixels that target positions
// [from, to) show when the picture covers [origin, origin + extent). Scaled, one pixel is
// added on each side so that any rounding of the nearest-pixel mapping stays inside.
std::pair<int, int> SourceSpan(int from, int to, int origin, int extent, int size) {
  // Unscaled spans are a plain shift and clamp: origin 10, positions [0, 50), size 100 give
  // columns [0, 40). Scaled, from 0 to 50 over extent 200 of size 100 gives first -1, clamped to
  // 0, and last (5000 + 199) / 200 + 1 = 26, so [0, 26).
  if (extent == size) return {std::max(from - origin, 0), std::min(to - origin, size)};
  std::int64_t first = static_cast<std::int64_t>(from - origin) * size / extent - 1;
  std::int64_t last = (static_cast<std::int64_t>(to - origin) * size + extent - 1) / extent + 1;
  return {static_cast<int>(std::max<std::int64_t>(first, 0)),
          static_cast<int>(std::min<std::int64_t>(last, size))};
}

}  // namespace

// FDecoding is const: what a format's decoder can do is fixed at construction.
TSourceImage::TSourceImage(TSourceDecoding decoding) : FDecoding(decoding) {}
TSourceImage::~TSourceImage() = default;

// FWidth and FHeight are as stored; the orientation gives the size the picture is drawn at.
int TSourceImage::Width() const { return FOrientation.UprightSize(FWidth, FHeight).cx; }
int TSourceImage::Height() const { return FOrientation.UprightSize(FWidth, FHeight).cy; }

// FDecoded goes with the source, so no pixels of an earlier picture can be drawn.
void TSourceImage::Clear() {
  FSource.reset();
  FWidth = FHeight = 0;
  FOrientation = {};
  FConversion.reset();
  FDecoded.reset();
}

// The cache is dropped because its pixels belong to whatever source came before.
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

// Source and conversion are shared pointers held jointly with `image`; the decoded cache is not
// taken, so each image decodes for its own draws.
void TSourceImage::ShareSource(const TSourceImage& image) {
  FSource = image.FSource;
  FWidth = image.FWidth;
  FHeight = image.FHeight;
  FOrientation = image.FOrientation;
  FConversion = image.FConversion;
  FDecoded.reset();
}

// Sharing needs the same class, since only that class's DecodeArea reads the source; any other
// graphic goes to TGraphic::Assign.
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
  // Clear is virtual, so a format's own state is emptied too before the new source is taken.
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
  // Both spans are in upright picture pixels, since Width() and Height() are upright.
  auto [left, right] = SourceSpan(visible.Left, visible.Right, dest.Left, dest.Width(), width);
  auto [top, bottom] = SourceSpan(visible.Top, visible.Bottom, dest.Top, dest.Height(), height);
  const TRect area = Rect(left, top, right, bottom);
  if (area.IsEmpty()) return false;
  const TPixelFormat format = DecodedFormat(target);
  // The cache is reused only when it has the wanted pixel format and its area contains the whole
  // needed area; otherwise the needed area alone is decoded afresh.
  if (!FDecoded || FDecoded->PixelFormat() != format || IntersectRect(FDecodedArea, area) != area) {
    FDecoded.reset();
    // The stored part that holds the area is decoded, converted to sRGB, then turned upright.
    const TRect stored = FOrientation.StoredRect(area, FWidth, FHeight);
    auto pixels = std::make_unique<TBitmap>(stored.Width(), stored.Height(), format);
    DecodeArea(*FSource, stored, *pixels);
    // Decoders that convert in their library have already done this; here each row is converted in
    // place.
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

// 32-bit rows only when the decoder offers them and the target is 32-bit; every other case gets
// 24-bit rows.
TPixelFormat TSourceImage::DecodedFormat(TPixelFormat target) const {
  return FDecoding.FourByteRows && target == pf32bit ? pf32bit : pf24bit;
}

bool TSourceImage::DecodeAreaInto(const TPictureSource&, const TRect&, TBitmap&, TPoint) { return false; }

bool TSourceImage::DrawDecodingInto(TDeviceContext& dc, const TRect& dest, std::uint32_t mode) {
  TBitmap& target = *dc.Target();
  // A context with a clip or an origin is a window's paint, which repaints from the cache.
  if (dc.Clip() || dc.Origin() != TPoint{} || mode != SRCCOPY) return false;
  // Natural size only: the decoded rows are laid down unscaled.
  if (dest.Width() != Width() || dest.Height() != Height()) return false;
  // Turning and converting are passes over a bitmap of the decoder's own.
  if (!FOrientation.IsUpright() || (FConversion && !FDecoding.Converts)) return false;
  const TPixelFormat format = DecodedFormat(target.PixelFormat());
  if (target.PixelFormat() != format) return false;
  // The target's pixel format must equal the decoded format, as DecodeAreaInto requires.
  const TRect visible = IntersectRect(dest, Rect(0, 0, target.Width(), target.Height()));
  if (visible.IsEmpty()) return false;
  // At natural size dest maps one to one onto the picture: dest.Left -30 with visible starting at
  // 0 gives picture column 30.
  const TRect area = OffsetRect(visible, -dest.Left, -dest.Top);
  // A cache that already covers the area makes the draw a plain copy through Draw's other path.
  if (FDecoded && FDecoded->PixelFormat() == format && IntersectRect(FDecodedArea, area) == area) return false;
  // What the cache held is of no use to this draw, which would have replaced it.
  FDecoded.reset();
  // A false return here sends Draw on to Decode, which fills the cache after all.
  return DecodeAreaInto(*FSource, area, target, visible.TopLeft());
}

// Uses the same visible part Draw computes, so a later Draw with this dest and clip finds the area
// already cached and only copies.
void TSourceImage::DecodeFor(const TRect& dest, const TRect& clip, TPixelFormat target) {
  Decode(dest, IntersectRect(dest, clip), target);
}

void TSourceImage::Draw(TCanvas& canvas, const TRect& dest) {
  HDC dc = canvas.Handle();
  if (!FSource || dest.IsEmpty() || dc->Target() == nullptr) return;
  if (DrawDecodingInto(*dc, dest, canvas.CopyMode())) return;
  if (!Decode(dest, IntersectRect(dest, canvas.ClipRect()), dc->Target()->PixelFormat())) return;
  // The whole picture is the source, placed so that the decoded part lies at its own place.
  const int width = Width(), height = Height();
  // With FDecodedArea.Left 40 and width 100 the source rect runs from -40 to 60, so FDecoded's
  // column 0 lands where picture column 40 belongs within dest.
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
      // Rounded blend toward white: value 100 at alpha 128 gives (12800 + 32385 + 127) / 255 =
      // 177; alpha 255 keeps the value and alpha 0 gives 255.
      bgr[c] = static_cast<std::uint8_t>((bgra[c] * alpha + 255U * (255U - alpha) + 127U) / 255U);
    }
  }
}

// Throws every time; callers rely on it never returning.
void RaiseDamaged(const char* format, const std::string& what) {
  throw EInvalidGraphic::Damaged(format, what);
}

}  // namespace pipsnip::detail
