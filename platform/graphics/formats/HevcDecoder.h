#pragma once
// The HEVC decoder libheif uses for HEIC pictures: libde265 driven through its public calls, so
// that a stream libde265 reports as damaged fails to decode instead of coming out garbled.
// libheif's own libde265 decoder drops libde265's errors and warnings.

namespace pipsnip::detail {

// Registers the decoder with libheif above its own, once per process. Raises EInvalidGraphic
// when libheif or libde265 cannot be loaded.
void UseCheckedHevcDecoder();

}  // namespace pipsnip::detail
