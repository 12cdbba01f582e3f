/*
 * TIcon keeps the file's bytes next to the decoded colour and mask bitmaps. LoadFromMemory decodes
 * into temporaries and replaces all three only after ReadIco succeeds. Draw scales by nearest
 * pixel and skips pixels whose mask index is nonzero.
 */
#include "platform/graphics/Icon.h"

#include "platform/base/Stream.h"
#include "platform/graphics/Blit.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/IcoCodec.h"

void TIcon::Assign(const TPersistent* source) {
  if (source == this) return;
  // A null source clears the bytes and both bitmaps.
  if (source == nullptr) {
    FData.clear();
    FImage.FreeImage();
    FMask.FreeImage();
    Changed();
    return;
  }
  if (const auto* other = dynamic_cast<const TIcon*>(source)) {
    FData = other->FData;
    FImage.Assign(&other->FImage);
    FMask.Assign(&other->FMask);
    Changed();
    return;
  }
  // Sources that are not icons go to the base class.
  TGraphic::Assign(source);
}

void TIcon::LoadFromStream(TStream& stream) {
  const std::vector<std::uint8_t> bytes = stream.ReadRest();
  LoadFromMemory(bytes.data(), bytes.size());
}

void TIcon::LoadFromMemory(const std::uint8_t* data, std::size_t size) {
  TBitmap image, mask;
  pipsnip::detail::ReadIco(data, size, image, mask);
  // The bytes are copied only after decoding succeeded, so a malformed file leaves the icon as it
  // was.
  FData.assign(data, data + size);
  FImage.Assign(&image);
  FMask.Assign(&mask);
  Changed();
}

void TIcon::SaveToStream(TStream& stream) { stream.WriteBuffer(FData.data(), FData.size()); }

void TIcon::Draw(TCanvas& canvas, const TRect& dest) {
  if (Empty() || dest.Width() <= 0 || dest.Height() <= 0) return;
  // Widened to 64 bits so that x * w cannot overflow.
  const std::int64_t w = Width(), h = Height(), dw = dest.Width(), dh = dest.Height();
  for (int y = 0; y < dh; ++y) {
    // Source row is floor(y*h/dh); with h=16 and dh=32, row 5 maps to 2.
    const int sy = static_cast<int>(y * h / dh);
    for (int x = 0; x < dw; ++x) {
      const int sx = static_cast<int>(x * w / dw);
      if (!IsTransparentAt(sx, sy))
        pipsnip::detail::FillArea(*canvas.Handle(), Rect(dest.Left + x, dest.Top + y, dest.Left + x + 1, dest.Top + y + 1),
                                  FImage.GetPixel(sx, sy));
    }
  }
}
