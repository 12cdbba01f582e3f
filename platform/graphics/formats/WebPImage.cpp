#include "platform/graphics/formats/WebPImage.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/formats/DecodeBudget.h"
#include "platform/graphics/formats/ExifOrientation.h"
#include "platform/graphics/PictureSource.h"

using pipsnip::detail::BlendOntoWhite;
using pipsnip::detail::CheckBudget;
using pipsnip::detail::DecodeWorkBudget;
using pipsnip::detail::DecoderMemoryBudget;
using pipsnip::detail::RaiseDamaged;

namespace {

constexpr TResourceString STooLarge{N_("WebP イメージが大きすぎます")};

// The bytes of the RIFF container, read into memory (a file may carry more after it). A lossy
// picture of the largest size WebP allows takes a few tens of megabytes; larger files are
// refused rather than read.
std::unique_ptr<TPictureSource::TView> RiffView(const TPictureSource& source) {
  constexpr std::size_t kLargestFile = std::size_t{256} << 20;
  std::uint8_t head[8];
  if (source.ReadAt(0, head, sizeof head) < sizeof head) RaiseDamaged("WebP", "not enough data");
  const std::size_t riff = std::size_t{head[4]} | std::size_t{head[5]} << 8 | std::size_t{head[6]} << 16 |
                           std::size_t{head[7]} << 24;
  const std::size_t length = riff + 8 + (riff & 1);
  if (length > kLargestFile) throw EInvalidGraphic(STooLarge);
  return source.View(length);
}

const char* StatusText(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY: return "out of memory";
    case VP8_STATUS_INVALID_PARAM: return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR: return "bitstream error";
    case VP8_STATUS_UNSUPPORTED_FEATURE: return "unsupported feature";
    case VP8_STATUS_NOT_ENOUGH_DATA: return "not enough data";
    default: return "decoding failed";
  }
}

WebPBitstreamFeatures Features(const std::uint8_t* data, std::size_t size) {
  WebPBitstreamFeatures features{};
  const VP8StatusCode status = WebPGetFeatures(data, size, &features);
  if (status != VP8_STATUS_OK) RaiseDamaged("WebP", StatusText(status));
  return features;
}

struct DeleteDemuxer {
  void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};

// The first frame of an animation: its bitstream and where it lies on the canvas.
struct FirstFrame {
  const std::uint8_t* Data = nullptr;
  std::size_t Size = 0;
  TRect Place;
};

FirstFrame FirstFrameOf(WebPDemuxer* demux) {
  WebPIterator frame;
  if (!WebPDemuxGetFrame(demux, 1, &frame)) RaiseDamaged("WebP", "no frame");
  FirstFrame first{frame.fragment.bytes, frame.fragment.size,
                   Rect(frame.x_offset, frame.y_offset, frame.x_offset + frame.width, frame.y_offset + frame.height)};
  WebPDemuxReleaseIterator(&frame);
  return first;
}

// Decodes `area` (inside the picture of a still bitstream) into pixels from (x, y) on.
void DecodeStill(const std::uint8_t* data, std::size_t size, std::size_t fileSize, const TRect& area, TBitmap& pixels,
                 int x, int y) {
  const WebPBitstreamFeatures features = Features(data, size);
  if (area.Right > features.width || area.Bottom > features.height) RaiseDamaged("WebP", "size changed");
  // The lossless decoder keeps the whole picture as 4-byte pixels for its back references;
  // the lossy one decodes the rows down to the area's.
  const auto stated = static_cast<std::uint64_t>(features.width);
  if (features.format == 2) {
    CheckBudget(stated * static_cast<std::uint64_t>(features.height) * 4, DecoderMemoryBudget(fileSize), "WebP",
                stated, static_cast<std::uint64_t>(features.height));
  }
  CheckBudget(stated * static_cast<std::uint64_t>(area.Bottom) * 4, DecodeWorkBudget(fileSize), "WebP", stated,
              static_cast<std::uint64_t>(features.height));
  // The decoder crops from even columns and rows only, and smooths the colours of the crop's
  // edges differently: two more pixels on each side keep the area's pixels those of a whole
  // decode.
  const int left = std::max(area.Left - 2, 0) & ~1;
  const int top = std::max(area.Top - 2, 0) & ~1;
  const int width = std::min(area.Right + 2, features.width) - left;
  const int height = std::min(area.Bottom + 2, features.height) - top;
  const int bytes = features.has_alpha ? 4 : 3;
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytes);
  std::vector<std::uint8_t> buffer(stride * static_cast<std::size_t>(height));

  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) RaiseDamaged("WebP", "library version");
  config.options.use_cropping = 1;
  config.options.crop_left = left;
  config.options.crop_top = top;
  config.options.crop_width = width;
  config.options.crop_height = height;
  config.output.colorspace = features.has_alpha ? MODE_BGRA : MODE_BGR;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = buffer.data();
  config.output.u.RGBA.stride = static_cast<int>(stride);
  config.output.u.RGBA.size = buffer.size();
  const VP8StatusCode status = WebPDecode(data, size, &config);
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) RaiseDamaged("WebP", StatusText(status));

  const std::size_t skip = static_cast<std::size_t>(area.Left - left) * static_cast<std::size_t>(bytes);
  for (int row = 0; row < area.Height(); ++row) {
    const std::uint8_t* in = buffer.data() + static_cast<std::size_t>(row + area.Top - top) * stride + skip;
    std::uint8_t* out = pixels.ScanLine(y + row) + static_cast<std::size_t>(x) * 3;
    if (features.has_alpha) {
      BlendOntoWhite(in, out, area.Width());
    } else {
      std::memcpy(out, in, static_cast<std::size_t>(area.Width()) * 3);
    }
  }
}

}  // namespace

bool TWebPImage::IsWebP(const std::uint8_t* data, std::size_t size) {
  return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0;
}

TSourceHeader TWebPImage::ReadHeader(const TPictureSource& source) {
  auto view = RiffView(source);
  const WebPBitstreamFeatures features = Features(view->Data(), view->Size());
  TSourceHeader header;
  header.Width = features.width;
  header.Height = features.height;
  // The EXIF and ICCP chunks of an extended file; only the chunk headers are walked.
  const WebPData data{view->Data(), view->Size()};
  if (features.has_animation) {
    // An animation without a whole first frame is refused here, before a draw makes room for
    // its canvas.
    std::unique_ptr<WebPDemuxer, DeleteDemuxer> demux(WebPDemux(&data));
    if (!demux) RaiseDamaged("WebP", "damaged container");
    FirstFrameOf(demux.get());
  }
  if (WebPDemuxer* demux = WebPDemuxPartial(&data, nullptr)) {
    WebPChunkIterator chunk;
    if (WebPDemuxGetChunk(demux, "EXIF", 1, &chunk)) {
      header.Orientation = ReadExifOrientation(chunk.chunk.bytes, chunk.chunk.size);
      WebPDemuxReleaseChunkIterator(&chunk);
    }
    if (WebPDemuxGetChunk(demux, "ICCP", 1, &chunk)) {
      header.IccProfile.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
      WebPDemuxReleaseChunkIterator(&chunk);
    }
    WebPDemuxDelete(demux);
  }
  return header;
}

void TWebPImage::DecodeArea(const TPictureSource& source, const TRect& area, TBitmap& pixels) {
  auto view = RiffView(source);
  const WebPBitstreamFeatures features = Features(view->Data(), view->Size());
  if (!features.has_animation) {
    DecodeStill(view->Data(), view->Size(), view->Size(), area, pixels, 0, 0);
    return;
  }
  // An animation shows its first frame, as other readers do; the canvas around it is
  // transparent, so white.
  if (area.Right > features.width || area.Bottom > features.height) RaiseDamaged("WebP", "size changed");
  const WebPData data{view->Data(), view->Size()};
  std::unique_ptr<WebPDemuxer, DeleteDemuxer> demux(WebPDemux(&data));
  if (!demux) RaiseDamaged("WebP", "damaged container");
  const FirstFrame frame = FirstFrameOf(demux.get());
  for (int y = 0; y < area.Height(); ++y) std::memset(pixels.ScanLine(y), 0xFF, static_cast<std::size_t>(area.Width()) * 3);
  const TRect shown = IntersectRect(area, frame.Place);
  if (shown.IsEmpty()) return;
  DecodeStill(frame.Data, frame.Size, view->Size(),
              Rect(shown.Left - frame.Place.Left, shown.Top - frame.Place.Top, shown.Right - frame.Place.Left,
                   shown.Bottom - frame.Place.Top),
              pixels, shown.Left - area.Left, shown.Top - area.Top);
}
