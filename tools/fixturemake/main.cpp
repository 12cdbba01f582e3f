// Makes the end-to-end fixtures for orientation and colour profiles from a JPEG scene:
//   pipsnip_fixturemake profile <p3|adobe|srgb|srgb-table|gray|cmyk|cmyk-small> <out.icc>
//   pipsnip_fixturemake tag <in.jpg> <out.jpg> <orientation 1-8 or -> [profile.icc]
//       (the same picture data with an EXIF APP1 and the profile in APP2 segments)
//   pipsnip_fixturemake rgb <in.jpg> <out.jpg> <profile.icc>        (the scene in that space,
//       with bands of saturated colours, the profile embedded)
//   pipsnip_fixturemake cmyk <in.jpg> <out.jpg> <profile.icc>       (Adobe CMYK, profile embedded)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <lcms2.h>

#include "tools/fixturemake/Profiles.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read ") + path);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const char* path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error(std::string("cannot write ") + path);
}

void ThrowOnError(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  info->err->format_message(info, text);
  throw std::runtime_error(text);
}

struct Picture {
  int width = 0, height = 0;
  Bytes rgb;
};

Picture Decode(const Bytes& jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  errors.error_exit = ThrowOnError;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  Picture p{static_cast<int>(info.output_width), static_cast<int>(info.output_height), {}};
  p.rgb.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &p.rgb[static_cast<std::size_t>(info.output_scanline) * static_cast<std::size_t>(p.width) * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return p;
}

// Encodes `components` bytes a pixel (RGB or CMYK) at quality 95 with the profile embedded.
Bytes Encode(const Bytes& pixels, int width, int height, int components, const Bytes& profile) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  errors.error_exit = ThrowOnError;
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 4 ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  jpeg_write_icc_profile(&info, profile.data(), static_cast<unsigned int>(profile.size()));
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&pixels[info.next_scanline * stride]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  Bytes data(out, out + size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return data;
}

// The scene's sRGB pixels converted into the profile's space (`format` is its lcms layout).
Bytes FromSrgb(const Picture& scene, const Bytes& profileBytes, cmsUInt32Number format, int components) {
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE target = cmsOpenProfileFromMem(profileBytes.data(), static_cast<cmsUInt32Number>(profileBytes.size()));
  if (!target) throw std::runtime_error("unreadable profile");
  cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_8, target, format, INTENT_PERCEPTUAL, 0);
  if (!t) throw std::runtime_error("no transform into the profile");
  const std::size_t count = static_cast<std::size_t>(scene.width) * static_cast<std::size_t>(scene.height);
  Bytes out(count * static_cast<std::size_t>(components));
  cmsDoTransform(t, scene.rgb.data(), out.data(), static_cast<cmsUInt32Number>(count));
  cmsDeleteTransform(t);
  cmsCloseProfile(target);
  cmsCloseProfile(srgb);
  return out;
}

// Bands across the middle of the picture, 40 pixels high each: the space's full red, green and
// blue (beyond sRGB), then three strong colours that sRGB can show but that differ plainly
// from the same numbers taken as sRGB.
void PaintPrimaries(Bytes& rgb, int width, int height) {
  const std::uint8_t colours[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {200, 80, 40}, {100, 170, 110}, {80, 100, 200}};
  const int top = height / 2 - 120;
  for (int band = 0; band < 6; ++band)
    for (int y = top + band * 40; y < top + band * 40 + 40; ++y)
      for (int x = width / 4; x < width * 3 / 4; ++x)
        std::memcpy(&rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3],
                    colours[band], 3);
}

// The JPEG with its APP1 and APP2 segments dropped and, after SOI, an EXIF APP1 holding the
// orientation (0: none) and the profile (empty: none) in APP2 segments of 60000 bytes at most.
Bytes Tagged(const Bytes& jpeg, int orientation, const Bytes& profile) {
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) throw std::runtime_error("not a JPEG");
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  if (orientation > 0) {
    const Bytes exif = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                        0x12, 0x01, 3, 0, 1, 0, 0, 0, static_cast<std::uint8_t>(orientation), 0, 0, 0, 0, 0, 0, 0};
    out.insert(out.end(), exif.begin(), exif.end());
  }
  const std::size_t chunk = 60000;
  const std::size_t chunks = (profile.size() + chunk - 1) / chunk;
  for (std::size_t i = 0; i < chunks; ++i) {
    const std::size_t size = std::min(chunk, profile.size() - i * chunk);
    const std::size_t length = size + 2 + 14;
    const Bytes head = {0xFF, 0xE2, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length),
                        'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0,
                        static_cast<std::uint8_t>(i + 1), static_cast<std::uint8_t>(chunks)};
    out.insert(out.end(), head.begin(), head.end());
    const auto from = profile.begin() + static_cast<std::ptrdiff_t>(i * chunk);
    out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(size));
  }
  std::size_t at = 2;
  // Copy the segments before the first scan, leaving out APP1 and APP2.
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) {
    const std::size_t length = static_cast<std::size_t>(jpeg[at + 2] << 8 | jpeg[at + 3]) + 2;
    if (jpeg[at + 1] != 0xE1 && jpeg[at + 1] != 0xE2) {
      out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at),
                 jpeg.begin() + static_cast<std::ptrdiff_t>(std::min(at + length, jpeg.size())));
    }
    at += length;
  }
  if (at < jpeg.size()) out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.end());
  return out;
}

int Run(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "profile" && argc == 4) {
    const std::string name = argv[2];
    Bytes profile = name == "p3"      ? fixtures::DisplayP3Profile()
                    : name == "adobe" ? fixtures::AdobeRgbProfile()
                    : name == "srgb"  ? fixtures::SrgbProfile()
                    : name == "srgb-table" ? fixtures::TabulatedSrgbProfile()
                    : name == "gray"  ? fixtures::GrayGammaProfile(2.2)
                    : name == "gray-linear" ? fixtures::GrayGammaProfile(1.0)
                    : name == "cmyk"  ? fixtures::CmykProfile()
                    : name == "cmyk-small" ? fixtures::CmykProfile(3)
                                      : throw std::runtime_error("unknown profile " + name);
    WriteFile(argv[3], profile);
  } else if (command == "tag" && (argc == 5 || argc == 6)) {
    WriteFile(argv[3], Tagged(ReadFile(argv[2]), std::atoi(argv[4]), argc == 6 ? ReadFile(argv[5]) : Bytes{}));
  } else if (command == "rgb" && argc == 5) {
    const Picture scene = Decode(ReadFile(argv[2]));
    const Bytes profile = ReadFile(argv[4]);
    Bytes rgb = FromSrgb(scene, profile, TYPE_RGB_8, 3);
    PaintPrimaries(rgb, scene.width, scene.height);
    WriteFile(argv[3], Encode(rgb, scene.width, scene.height, 3, profile));
  } else if (command == "cmyk" && argc == 5) {
    const Picture scene = Decode(ReadFile(argv[2]));
    const Bytes profile = ReadFile(argv[4]);
    // libjpeg writes the Adobe marker for CMYK, so the inks go in inverted, as Adobe stores them.
    Bytes cmyk = FromSrgb(scene, profile, TYPE_CMYK_8_REV, 4);
    WriteFile(argv[3], Encode(cmyk, scene.width, scene.height, 4, profile));
  } else {
    std::fprintf(stderr, "usage: see the top of tools/fixturemake/main.cpp\n");
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pipsnip_fixturemake: %s\n", e.what());
    return 1;
  }
}
