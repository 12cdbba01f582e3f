#pragma once
// Test pictures: a textured BGR image and JPEG files made from it with libjpeg directly, so
// that tests can choose sampling, progression and colour space; EXIF and ICC segments to put
// into them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <jerror.h>

namespace jpegtest {

// A picture with detail in every channel, so that colour upsampling shows at every pixel.
inline std::vector<std::uint8_t> TexturedBgr(int width, int height) {
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      auto* p = &bgr[(static_cast<std::size_t>(y) * width + x) * 3];
      p[0] = static_cast<std::uint8_t>(128 + 120 * std::sin(x * 0.37 + y * 0.11));
      p[1] = static_cast<std::uint8_t>((x * 7 + y * 3) & 0xFF);
      p[2] = static_cast<std::uint8_t>(((x ^ y) * 5) & 0xFF);
    }
  return bgr;
}

struct Layout {
  int h0 = 2, v0 = 2;       // the first component's sampling; the others are 1x1
  bool progressive = false;
  J_COLOR_SPACE space = JCS_YCbCr;  // written colour space
};

inline void ThrowOnError(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  cinfo->err->format_message(cinfo, text);
  throw std::runtime_error(text);  // test data only: the library is left to leak
}

// Encodes `pixels` (input_components bytes a pixel in `in` space) with the given layout.
inline std::vector<std::uint8_t> Encode(const std::vector<std::uint8_t>& pixels, int width,
                                        int height, const Layout& layout,
                                        J_COLOR_SPACE in = JCS_EXT_BGR, int components = 3) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  errors.error_exit = ThrowOnError;
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = in;
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, layout.space);
  jpeg_set_quality(&info, 85, TRUE);
  info.comp_info[0].h_samp_factor = layout.h0;
  info.comp_info[0].v_samp_factor = layout.v0;
  if (layout.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  for (int y = 0; y < height; ++y) {
    JSAMPROW row = const_cast<JSAMPROW>(&pixels[static_cast<std::size_t>(y) * width * components]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> data(out, out + size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return data;
}

// The whole picture as libjpeg decodes it with its default settings, blue, green, red.
inline std::vector<std::uint8_t> DecodeWhole(const std::vector<std::uint8_t>& jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  errors.error_exit = ThrowOnError;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), jpeg.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(info.output_width) * info.output_height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &pixels[static_cast<std::size_t>(info.output_scanline) * info.output_width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return pixels;
}

// The JPEG with the segments put right after SOI.
inline std::vector<std::uint8_t> WithSegments(const std::vector<std::uint8_t>& jpeg,
                                       const std::vector<std::pair<int, std::vector<std::uint8_t>>>& segments) {
  std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
  for (const auto& [marker, payload] : segments) {
    const std::size_t length = payload.size() + 2;
    out.insert(out.end(), {0xFF, static_cast<std::uint8_t>(marker), static_cast<std::uint8_t>(length >> 8),
                           static_cast<std::uint8_t>(length)});
    out.insert(out.end(), payload.begin(), payload.end());
  }
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

// An APP1 EXIF payload holding only the orientation, big-endian.
inline std::vector<std::uint8_t> ExifWithOrientation(int value) {
  return {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1,
          0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, static_cast<std::uint8_t>(value), 0, 0, 0, 0, 0, 0};
}

// The profile as APP2 segments of at most `chunk` bytes each.
inline std::vector<std::pair<int, std::vector<std::uint8_t>>> IccSegments(const std::vector<std::uint8_t>& profile,
                                                                   std::size_t chunk) {
  std::vector<std::pair<int, std::vector<std::uint8_t>>> segments;
  const std::size_t count = (profile.size() + chunk - 1) / chunk;
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<std::uint8_t> payload{'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0,
                                      static_cast<std::uint8_t>(i + 1), static_cast<std::uint8_t>(count)};
    const auto from = profile.begin() + static_cast<std::ptrdiff_t>(i * chunk);
    payload.insert(payload.end(), from, from + static_cast<std::ptrdiff_t>(std::min(chunk, profile.size() - i * chunk)));
    segments.emplace_back(0xE2, payload);
  }
  return segments;
}

// An empty folder of the running test's own (tests run in parallel).
inline std::string FreshTestFolder(const std::string& prefix) {
  auto dir = std::filesystem::path(testing::TempDir()) /
             (prefix + testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace jpegtest
