#include "platform/graphics/formats/JpegDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graphics/formats/ExifOrientation.h"
#include "platform/graphics/formats/JpegError.h"
#include "platform/graphics/PictureSource.h"

namespace pipsnip::detail {
namespace {

// Counts the blocks the scans walk and stops a file that asks for too much work. Called by
// the library between rows of input, so it may only call the library (ERREXIT) and hold no
// object with a destructor.
struct ScanBudget {
  jpeg_progress_mgr pub;
  int scan;
  long long walked;
  long long allowed;
};

long long BlocksOf(const jpeg_component_info& component) {
  return static_cast<long long>(component.width_in_blocks) * component.height_in_blocks;
}

void WatchScans(j_common_ptr common) {
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  auto* budget = reinterpret_cast<ScanBudget*>(common->progress);
  if (info->input_scan_number == budget->scan) return;
  budget->scan = info->input_scan_number;
  if (budget->allowed == 0) {
    long long all = 0;
    for (int i = 0; i < info->num_components; ++i) all += BlocksOf(info->comp_info[i]);
    // Small pictures keep room for the scans of any sane encoder.
    budget->allowed = MaxJpegPasses * (all > 4096 ? all : 4096);
  }
  for (int i = 0; i < info->comps_in_scan; ++i) budget->walked += BlocksOf(*info->cur_comp_info[i]);
  if (budget->scan > MaxJpegScans || budget->walked > budget->allowed) ERREXIT(common, JERR_BAD_PROGRESSION);
}

// A decompress object over a memory buffer or a picture source (read through a stdio stream
// of its own), destroyed on every path.
class Decompressor {
 public:
  // With keepMetadata, the EXIF and ICC segments are kept for reading after the header.
  Decompressor(const std::uint8_t* data, std::size_t size, bool keepMetadata = false) {
    Open([&] { jpeg_mem_src(&info_, data, static_cast<unsigned long>(size)); }, keepMetadata);
  }
  explicit Decompressor(const TPictureSource& source, bool keepMetadata = false) : file_(source.OpenFile()) {
    std::FILE* file = file_.get();
    Open([&] { jpeg_stdio_src(&info_, file); }, keepMetadata);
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
  template <class SetSource>
  void Open(SetSource&& setSource, bool keepMetadata) {
    info_.err = InitJpegErrorManager(errors_);
    budget_.pub.progress_monitor = WatchScans;
    try {
      Call([&] {
        jpeg_create_decompress(&info_);
        info_.mem->max_memory_to_use = JpegMemoryLimit;
        info_.progress = &budget_.pub;
        setSource();
        if (keepMetadata) {
          jpeg_save_markers(&info_, JPEG_APP0 + 1, 0xFFFF);
          jpeg_save_markers(&info_, JPEG_APP0 + 2, 0xFFFF);
        }
        jpeg_read_header(&info_, TRUE);
      });
    } catch (...) {
      jpeg_destroy_decompress(&info_);
      throw;
    }
  }

  TPictureSource::TFile file_;  // outlives the decompress object that reads it
  JpegErrorManager errors_{};
  ScanBudget budget_{};
  jpeg_decompress_struct info_{};
};

bool IsFourChannel(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

// What the decoded pixels are before any conversion. Adobe's encoders store CMYK inverted.
TColorSource PixelsOf(const jpeg_decompress_struct& info) {
  if (IsFourChannel(info.jpeg_color_space)) {
    return info.saw_Adobe_marker ? TColorSource::InvertedCmyk : TColorSource::Cmyk;
  }
  return info.jpeg_color_space == JCS_GRAYSCALE ? TColorSource::Gray : TColorSource::Bgr;
}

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

JpegHeader HeaderOf(Decompressor& jpeg) {
  auto& info = jpeg.Info();
  JpegHeader header;
  header.Width = static_cast<int>(info.image_width);
  header.Height = static_cast<int>(info.image_height);
  header.Components = info.num_components;
  header.Progressive = info.progressive_mode != 0;
  header.Pixels = PixelsOf(info);
  // The first APP1 that holds EXIF data; others (XMP) are skipped.
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6 &&
        std::memcmp(marker->data, "Exif\0\0", 6) == 0) {
      header.Orientation = ReadExifOrientation(marker->data, marker->data_length);
      break;
    }
  }
  JOCTET* icc = nullptr;
  unsigned int iccLength = 0;
  boolean found = FALSE;
  jpeg.Call([&] { found = jpeg_read_icc_profile(&info, &icc, &iccLength); });
  if (found && icc != nullptr) header.IccProfile.assign(icc, icc + iccLength);
  std::free(icc);
  return header;
}

TRect DecodeArea(Decompressor& jpeg, const TRect& area, const JpegRowSink& sink,
                 const TColorConversion* conversion) {
  auto& info = jpeg.Info();
  const int width = static_cast<int>(info.image_width);
  const int height = static_cast<int>(info.image_height);
  const TRect clipped = IntersectRect(area, Rect(0, 0, width, height));
  if (clipped.IsEmpty()) return clipped;

  const bool fourChannel = IsFourChannel(info.jpeg_color_space);
  info.out_color_space = fourChannel ? JCS_CMYK : JCS_EXT_BGR;
  if (conversion != nullptr && conversion->Source() != PixelsOf(info)) conversion = nullptr;
  if (conversion != nullptr && conversion->Source() == TColorSource::Gray) info.out_color_space = JCS_GRAYSCALE;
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
  const bool converting = fourChannel || conversion != nullptr;
  std::vector<std::uint8_t> converted(converting ? static_cast<std::size_t>(clipped.Width()) * 3 : 0);
  JSAMPROW rows[1] = {line.data()};
  const bool inverted = info.saw_Adobe_marker != 0;
  for (int y = top; y < clipped.Bottom; ++y) {
    jpeg.Call([&] { jpeg_read_scanlines(&info, rows, 1); });
    if (y < clipped.Top) continue;
    const std::uint8_t* first = line.data() + static_cast<std::size_t>(skipColumns) * channels;
    if (conversion != nullptr) {
      conversion->Convert(first, converted.data(), static_cast<std::size_t>(clipped.Width()));
      first = converted.data();
    } else if (fourChannel) {
      CmykToBgr(first, converted.data(), clipped.Width(), inverted);
      first = converted.data();
    }
    sink(y - clipped.Top, first);
  }
  return clipped;
}

}  // namespace

JpegHeader ReadJpegHeader(const TPictureSource& source) {
  Decompressor jpeg(source, true);
  return HeaderOf(jpeg);
}

JpegHeader ReadJpegHeader(const std::uint8_t* data, std::size_t size) {
  Decompressor jpeg(data, size, true);
  return HeaderOf(jpeg);
}

TRect DecodeJpegArea(const TPictureSource& source, const TRect& area, const JpegRowSink& sink,
                     const TColorConversion* conversion) {
  Decompressor jpeg(source);
  return DecodeArea(jpeg, area, sink, conversion);
}

TRect DecodeJpegArea(const std::uint8_t* data, std::size_t size, const TRect& area,
                     const JpegRowSink& sink, const TColorConversion* conversion) {
  Decompressor jpeg(data, size);
  return DecodeArea(jpeg, area, sink, conversion);
}

}  // namespace pipsnip::detail
