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

// The size item `item` is shown at: its stated size (ispe) cropped (clap) and turned (irot) in
// the order of its associations. libheif gives the stated size when it stands after the
// transformations. Nothing when the item states no size.
std::optional<THeifCanvas> HeifShownSize(const TPictureSource& source, std::uint32_t item);

// The sizes a file states for its pictures (ispe) against the sizes their coded streams carry
// (the HEVC sequence parameter set, the AV1 sequence header's largest frame), each the largest
// of the file's. A decoder allocates by the coded size whatever the file states.
struct THeifSizes {
  THeifCanvas Stated;
  THeifCanvas Coded;  // 0 x 0 when no stream's size could be read
};
THeifSizes HeifStatedAndCodedSizes(const TPictureSource& source);

}  // namespace pipsnip::detail
