#include "platform/graphics/formats/JpegDecoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/base/Exceptions.h"
#include "platform/graphics/formats/DecodeBudget.h"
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

// A block walked by a scan that carries almost no data costs about what decoding one row of
// its samples does: eight bytes of the decode budget.
constexpr long long kBytesPerBlockWalked = 8;

// The first EXIF segment and the ICC profile's chunks, kept by the marker processor below as
// the header is read; every other APP1 and APP2 segment is skipped unread. The bytes live in
// the library's image pool, freed with the decompress object.
struct MetadataStore {
  static constexpr int kMostIccChunks = 255;  // a chunk's number is one byte
  const JOCTET* exif;
  unsigned exifLength;
  const JOCTET* icc[kMostIccChunks + 1];  // by chunk number, 1 on
  unsigned iccLength[kMostIccChunks + 1];
  int iccChunks;  // as the chunks state; -1 when they disagree
};

constexpr unsigned kExifTagLength = 6;   // "Exif\0\0"
constexpr unsigned kIccTagLength = 14;   // "ICC_PROFILE\0", chunk number, chunk count

// Reads one byte of the segment, or fails the call (the sources in use never suspend).
bool NextByte(j_decompress_ptr info, unsigned& value) {
  jpeg_source_mgr* source = info->src;
  if (source->bytes_in_buffer == 0 && !source->fill_input_buffer(info)) return false;
  --source->bytes_in_buffer;
  value = *source->next_input_byte++;
  return true;
}

bool ReadBytes(j_decompress_ptr info, JOCTET* into, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    unsigned value = 0;
    if (!NextByte(info, value)) return false;
    into[i] = static_cast<JOCTET>(value);
  }
  return true;
}

// APP1 and APP2: linear in the segments however many there are. The library's own saving
// keeps every segment in a list it walks to the end for each new one.
boolean KeepMetadata(j_decompress_ptr info) {
  auto* store = static_cast<MetadataStore*>(info->client_data);
  unsigned high = 0, low = 0;
  if (!NextByte(info, high) || !NextByte(info, low)) return FALSE;
  const unsigned length = high << 8 | low;
  if (length < 2) ERREXIT(info, JERR_BAD_LENGTH);
  unsigned left = length - 2;
  JOCTET tag[kIccTagLength] = {};
  const bool app1 = info->unread_marker == JPEG_APP0 + 1;
  const unsigned tagLength = app1 ? kExifTagLength : kIccTagLength;
  if (left >= tagLength && (app1 ? store->exif == nullptr : store->iccChunks >= 0)) {
    if (!ReadBytes(info, tag, tagLength)) return FALSE;
    left -= tagLength;
    const JOCTET** keep = nullptr;
    unsigned* keptLength = nullptr;
    if (app1 && std::memcmp(tag, "Exif\0\0", kExifTagLength) == 0) {
      keep = &store->exif;
      keptLength = &store->exifLength;
    } else if (!app1 && std::memcmp(tag, "ICC_PROFILE", 12) == 0) {
      const int number = tag[12], count = tag[13];
      if (number == 0 || number > count || (store->iccChunks != 0 && store->iccChunks != count) ||
          store->icc[number] != nullptr) {
        store->iccChunks = -1;
      } else {
        store->iccChunks = count;
        keep = &store->icc[number];
        keptLength = &store->iccLength[number];
      }
    }
    if (keep != nullptr) {
      // The EXIF segment whole, its tag included, as the orientation reader takes it.
      const unsigned offset = app1 ? kExifTagLength : 0;
      auto* bytes = static_cast<JOCTET*>(
          info->mem->alloc_large(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, left + offset + 1));
      std::memcpy(bytes, tag, offset);
      if (!ReadBytes(info, bytes + offset, left)) return FALSE;
      *keep = bytes;
      *keptLength = left + offset;
      return TRUE;
    }
  }
  if (left > 0) info->src->skip_input_data(info, static_cast<long>(left));
  return TRUE;
}

// The ICC profile's chunks joined in their order; empty when one is missing or they disagree.
std::vector<std::uint8_t> JoinIccChunks(const MetadataStore& store) {
  std::vector<std::uint8_t> profile;
  if (store.iccChunks <= 0) return profile;
  for (int i = 1; i <= store.iccChunks; ++i) {
    if (store.icc[i] == nullptr) return {};
    profile.insert(profile.end(), store.icc[i], store.icc[i] + store.iccLength[i]);
  }
  return profile;
}

long long BlocksOf(const jpeg_component_info& component) {
  return static_cast<long long>(component.width_in_blocks) * component.height_in_blocks;
}

void WatchScans(j_common_ptr common) {
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  auto* budget = reinterpret_cast<ScanBudget*>(common->progress);
  if (info->input_scan_number == budget->scan) return;
  budget->scan = info->input_scan_number;
  for (int i = 0; i < info->comps_in_scan; ++i) budget->walked += BlocksOf(*info->cur_comp_info[i]);
  if (budget->scan > MaxJpegScans || budget->walked > budget->allowed) ERREXIT(common, JERR_BAD_PROGRESSION);
}

// A decompress object over a memory buffer or a picture source (read through a stdio stream
// of its own), destroyed on every path.
class Decompressor {
 public:
  // With keepMetadata, the EXIF and ICC segments are kept for reading after the header.
  Decompressor(const std::uint8_t* data, std::size_t size, bool keepMetadata = false) {
    Open([&] { jpeg_mem_src(&info_, data, static_cast<unsigned long>(size)); }, size, keepMetadata);
  }
  explicit Decompressor(const TPictureSource& source, bool keepMetadata = false) : file_(source.OpenFile()) {
    std::FILE* file = file_.get();
    Open([&] { jpeg_stdio_src(&info_, file); }, source.Size(), keepMetadata);
  }
  ~Decompressor() { jpeg_destroy_decompress(&info_); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  template <class Step>
  void Call(Step&& step) {
    JpegCall(errors_, static_cast<Step&&>(step));
  }
  jpeg_decompress_struct& Info() { return info_; }
  const MetadataStore& Metadata() const { return *metadata_; }

 private:
  template <class SetSource>
  void Open(SetSource&& setSource, std::size_t fileSize, bool keepMetadata) {
    info_.err = InitJpegErrorManager(errors_);
    budget_.pub.progress_monitor = WatchScans;
    budget_.allowed = static_cast<long long>(DecodeWorkBudget(fileSize) / kBytesPerBlockWalked);
    const long memory = static_cast<long>(std::min<std::uint64_t>(DecoderMemoryBudget(fileSize), JpegMemoryLimit));
    if (keepMetadata) {
      metadata_ = std::make_unique<MetadataStore>();
      info_.client_data = metadata_.get();
    }
    try {
      Call([&] {
        jpeg_create_decompress(&info_);
        info_.mem->max_memory_to_use = memory;
        info_.progress = &budget_.pub;
        setSource();
        if (keepMetadata) {
          jpeg_set_marker_processor(&info_, JPEG_APP0 + 1, KeepMetadata);
          jpeg_set_marker_processor(&info_, JPEG_APP0 + 2, KeepMetadata);
        }
        jpeg_read_header(&info_, TRUE);
      });
    } catch (...) {
      jpeg_destroy_decompress(&info_);
      throw;
    }
  }

  TPictureSource::TFile file_;  // outlives the decompress object that reads it
  std::unique_ptr<MetadataStore> metadata_;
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
void CmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int count, bool inverted, int step) {
  for (int i = 0; i < count; ++i, cmyk += 4, bgr += step) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    bgr[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
    bgr[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    bgr[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    if (step == 4) bgr[3] = 0;
  }
}

// Three bytes a pixel to four, the fourth 0.
void WidenBgr(const std::uint8_t* bgr, std::uint8_t* bgr0, int count) {
  for (int i = 0; i < count; ++i, bgr += 3, bgr0 += 4) {
    bgr0[0] = bgr[0], bgr0[1] = bgr[1], bgr0[2] = bgr[2], bgr0[3] = 0;
  }
}

// The library writes 0xFF as the fourth byte of its four-byte rows.
void ClearFourthBytes(std::uint8_t* bgrx, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi32(0x00FFFFFF);
  for (; i + 4 <= count; i += 4, bgrx += 16) {
    auto* at = reinterpret_cast<__m128i*>(bgrx);
    _mm_storeu_si128(at, _mm_and_si128(_mm_loadu_si128(at), low));
  }
#endif
  constexpr std::uint32_t keep = std::endian::native == std::endian::little ? 0x00FFFFFFu : 0xFFFFFF00u;
  for (; i < count; ++i, bgrx += 4) {
    std::uint32_t v;
    std::memcpy(&v, bgrx, 4);
    v &= keep;
    std::memcpy(bgrx, &v, 4);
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
  const MetadataStore& metadata = jpeg.Metadata();
  if (metadata.exif != nullptr) header.Orientation = ReadExifOrientation(metadata.exif, metadata.exifLength);
  header.IccProfile = JoinIccChunks(metadata);
  return header;
}

TRect DecodeArea(Decompressor& jpeg, const TRect& area, const JpegRowSink& sink,
                 const TColorConversion* conversion, TJpegRows rows) {
  auto& info = jpeg.Info();
  const int width = static_cast<int>(info.image_width);
  const int height = static_cast<int>(info.image_height);
  const TRect clipped = IntersectRect(area, Rect(0, 0, width, height));
  if (clipped.IsEmpty()) return clipped;

  const bool fourChannel = IsFourChannel(info.jpeg_color_space);
  if (conversion != nullptr && conversion->Source() != PixelsOf(info)) conversion = nullptr;
  const bool fourBytes = rows == TJpegRows::Bgr0;
  const bool converting = fourChannel || conversion != nullptr;
  info.out_color_space = fourChannel ? JCS_CMYK : fourBytes && !converting ? JCS_EXT_BGRX : JCS_EXT_BGR;
  if (conversion != nullptr && conversion->Source() == TColorSource::Gray) info.out_color_space = JCS_GRAYSCALE;
  // Fancy upsampling stays on: it gives the same pixels as a full decode, and skipping rows
  // with it off returns wrong rows when the skip does not end on a row group.
  info.do_fancy_upsampling = TRUE;
  try {
    jpeg.Call([&] { jpeg_start_decompress(&info); });
  } catch (const EJPEG& error) {
    // The library ran out of the memory the decode budget gives it (a progressive picture keeps
    // all its coefficients).
    if (error.MessageNumber() == JERR_NO_BACKING_STORE || error.MessageNumber() == JERR_OUT_OF_MEMORY) {
      RaiseTooLarge("JPEG", info.image_width, info.image_height);
    }
    throw;
  }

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
  const int count = clipped.Width();
  std::vector<std::uint8_t> line(static_cast<std::size_t>(cropWidth) * channels);
  // CMYK is converted straight to the layout asked for; a profile's conversion gives three bytes.
  const int convertedStep = fourChannel && conversion == nullptr && fourBytes ? 4 : 3;
  std::vector<std::uint8_t> converted(converting ? static_cast<std::size_t>(count) * convertedStep : 0);
  std::vector<std::uint8_t> widened(conversion != nullptr && fourBytes ? static_cast<std::size_t>(count) * 4 : 0);
  JSAMPROW lines[1] = {line.data()};
  const bool inverted = info.saw_Adobe_marker != 0;
  for (int y = top; y < clipped.Bottom; ++y) {
    jpeg.Call([&] { jpeg_read_scanlines(&info, lines, 1); });
    if (y < clipped.Top) continue;
    std::uint8_t* first = line.data() + static_cast<std::size_t>(skipColumns) * channels;
    if (conversion != nullptr) {
      conversion->Convert(first, converted.data(), static_cast<std::size_t>(count));
      first = converted.data();
      if (fourBytes) {
        WidenBgr(first, widened.data(), count);
        first = widened.data();
      }
    } else if (fourChannel) {
      CmykToBgr(first, converted.data(), count, inverted, convertedStep);
      first = converted.data();
    } else if (fourBytes) {
      ClearFourthBytes(first, count);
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
                     const TColorConversion* conversion, TJpegRows rows) {
  Decompressor jpeg(source);
  return DecodeArea(jpeg, area, sink, conversion, rows);
}

TRect DecodeJpegArea(const std::uint8_t* data, std::size_t size, const TRect& area,
                     const JpegRowSink& sink, const TColorConversion* conversion, TJpegRows rows) {
  Decompressor jpeg(data, size);
  return DecodeArea(jpeg, area, sink, conversion, rows);
}

}  // namespace pipsnip::detail
