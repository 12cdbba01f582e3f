#pragma once
// The one pixel-copying routine behind BitBlt, StretchBlt, CopyRect, Draw and StretchDraw.
#include <cstdint>
#include <optional>

#include "platform/base/Types.h"
#include "platform/graphics/Color.h"

class TBitmap;
class TDeviceContext;

namespace pipsnip::detail {

// Copies srcRect of src (in src's pixels) onto dest (logical coordinates of dc), scaling by
// the nearest source pixel, through the raster operation with dc's brush colour as the
// pattern. Source pixels equal to key (when given) leave the target alone. Works when src
// is dc's own target.
void StretchBitmap(TDeviceContext& dc, const TRect& dest, const TBitmap& src, const TRect& srcRect,
                   std::uint32_t rop, std::optional<TColor> key = std::nullopt);

// Fills dest (logical) with one colour through the clip, or applies a pen mode to it.
enum class TFillMode { Copy, Invert, Xor };
void FillArea(TDeviceContext& dc, const TRect& dest, TColor color, TFillMode mode = TFillMode::Copy);

}  // namespace pipsnip::detail
