#include "platform/graphics/JpegDecoder.h"

#include <algorithm>
#include <vector>

#include "platform/graphics/JpegError.h"

namespace pipsnip::detail {
namespace {

// A decompress object over a memory buffer, destroyed on every path.
class Decompressor {
 public:
  Decompressor(const std::uint8_t* data, std::size_t size) {
    info_.err = InitJpegErrorManager(errors_);
    try {
      Call([&] {
        jpeg_create_decompress(&info_);
        info_.mem->max_memory_to_use = JpegMemoryLimit;
        jpeg_mem_src(&info_, data, static_cast<unsigned long>(size));
        jpeg_read_header(&info_, TRUE);
      });
    } catch (...) {
      jpeg_destroy_decompress(&info_);
      throw;
    }
  }
  ~Decompressor() { jpeg_destroy_decompress(&info_); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  template <class Step>
  void Call(Step&& step) {
    JpegCall(errors_, static_cast<Step&&>(step));
  }
  jpeg_decompress_struct& Info() { return info_; }

 private:
  JpegErrorManager errors_{};
  jpeg_decompress_struct info_{};
};

bool IsFourChannel(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

// CMYK to blue, green, red. Adobe's encoders store the inks inverted (255 = no ink), which is
// what the library hands back for files with an Adobe marker; other files store them plainly.
void CmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int count, bool inverted) {
  for (int i = 0; i < count; ++i, cmyk += 4, bgr += 3) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    bgr[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
    bgr[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    bgr[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
  }
}

}  // namespace

JpegHeader ReadJpegHeader(const std::uint8_t* data, std::size_t size) {
  Decompressor jpeg(data, size);
  const auto& info = jpeg.Info();
  return {static_cast<int>(info.image_width), static_cast<int>(info.image_height),
          info.num_components, info.progressive_mode != 0};
}

TRect DecodeJpegArea(const std::uint8_t* data, std::size_t size, const TRect& area,
                     const JpegRowSink& sink) {
  Decompressor jpeg(data, size);
  auto& info = jpeg.Info();
  const int width = static_cast<int>(info.image_width);
  const int height = static_cast<int>(info.image_height);
  const TRect clipped = IntersectRect(area, Rect(0, 0, width, height));
  if (clipped.IsEmpty()) return clipped;

  const bool fourChannel = IsFourChannel(info.jpeg_color_space);
  info.out_color_space = fourChannel ? JCS_CMYK : JCS_EXT_BGR;
  // Fancy upsampling stays on: it gives the same pixels as a full decode, and skipping rows
  // with it off returns wrong rows when the skip does not end on a row group.
  info.do_fancy_upsampling = TRUE;
  jpeg.Call([&] { jpeg_start_decompress(&info); });

  // A margin of one column on each side, and one row above: the library treats the edges of
  // a crop as the picture's edges when it upsamples the colour, so the margin's pixels are off
  // and are thrown away. The rows above go in one skip from row 0.
  const int left = std::max(clipped.Left - 1, 0);
  const int right = std::min(clipped.Right + 1, width);
  const int top = std::max(clipped.Top - 1, 0);
  JDIMENSION cropX = static_cast<JDIMENSION>(left);
  JDIMENSION cropWidth = static_cast<JDIMENSION>(right - left);
  if (cropWidth < info.output_width) jpeg.Call([&] { jpeg_crop_scanline(&info, &cropX, &cropWidth); });
  if (top > 0) jpeg.Call([&] { jpeg_skip_scanlines(&info, static_cast<JDIMENSION>(top)); });

  const int channels = info.output_components;
  const int skipColumns = clipped.Left - static_cast<int>(cropX);
  std::vector<std::uint8_t> line(static_cast<std::size_t>(cropWidth) * channels);
  std::vector<std::uint8_t> converted(fourChannel ? static_cast<std::size_t>(clipped.Width()) * 3 : 0);
  JSAMPROW rows[1] = {line.data()};
  const bool inverted = info.saw_Adobe_marker != 0;
  for (int y = top; y < clipped.Bottom; ++y) {
    jpeg.Call([&] { jpeg_read_scanlines(&info, rows, 1); });
    if (y < clipped.Top) continue;
    const std::uint8_t* first = line.data() + static_cast<std::size_t>(skipColumns) * channels;
    if (fourChannel) {
      CmykToBgr(first, converted.data(), clipped.Width(), inverted);
      first = converted.data();
    }
    sink(y - clipped.Top, first);
  }
  return clipped;
}

}  // namespace pipsnip::detail
