#pragma once
// The canvas size that a derived HEIF picture (a grid of tiles, an overlay) declares in its own
// item data. libheif allocates that canvas before decoding a tile and checks it only against
// its per-side limit, not against the picture's stated size: read it first to refuse bombs.
#include <cstddef>
#include <cstdint>
#include <optional>

class TPictureSource;

namespace pipsnip::detail {

struct THeifCanvas {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
};

// The canvas of item `item` when it is a grid or an overlay; nothing for any other item or when
// the item's type cannot be found. A grid or an overlay whose data cannot be read raises
// EInvalidGraphic.
std::optional<THeifCanvas> HeifDerivedCanvas(const TPictureSource& source, std::uint32_t item);

}  // namespace pipsnip::detail
