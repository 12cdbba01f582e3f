#include "platform/graphics/formats/TiffImage.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PictureSource.h"
#include "platform/graphics/formats/DecodeBudget.h"
#include "platform/graphics/formats/TiffSamples.h"

using pipsnip::detail::RaiseDamaged;

namespace {

// Warnings after which libtiff goes on with part of the picture missing (a strip or a tile cut
// short, JPEG data replaced by grey, a fax line ended early or run past the width): the picture
// would come out damaged, so they are errors. Other warnings (unknown tags, odd but readable
// fields) are not.
bool MeansMissingData(const std::string& text) {
  if (text.find("extraneous bytes") != std::string::npos) return false;
  for (const char* sign : {"Premature", "premature", "Corrupt JPEG data", "Read error", "Not enough data",
                           "Missing data", "Bad code word", "Line length mismatch"}) {
    if (text.find(sign) != std::string::npos) return true;
  }
  return false;
}

// A libtiff handle over a source, with the first error libtiff reported (warnings that mean
// missing data included).
class TiffReader final : public pipsnip::detail::TTiffFailures {
 public:
  explicit TiffReader(const TPictureSource& source) : FSource(source) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    // No single allocation of libtiff's (a strip, a tile, a table) may exceed the decode budget:
    // a header cannot make it reserve more.
    TIFFOpenOptionsSetMaxSingleMemAlloc(
        options, static_cast<tmsize_t>(pipsnip::detail::DecoderMemoryBudget(source.Size())));
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, this);
    // "m": no mapping; libtiff reads through the procedures below.
    FTiff = TIFFClientOpenExt("picture", "rm", this, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, nullptr,
                              nullptr, options);
    TIFFOpenOptionsFree(options);
    if (FTiff == nullptr) Fail("cannot open");
  }
  ~TiffReader() {
    if (FTiff != nullptr) TIFFClose(FTiff);
  }
  TiffReader(const TiffReader&) = delete;
  TiffReader& operator=(const TiffReader&) = delete;

  bool Failed() const override { return !FError.empty(); }
  // What opening the file reported does not count against the decode that follows.
  void ForgetWarnings() { FError.clear(); }
  [[noreturn]] void Fail(const char* what) const override {
    // libtiff refused an allocation beyond the limit it was opened with.
    if (FTiff != nullptr && FError.find("byte limit") != std::string::npos) {
      std::uint32_t width = 0, height = 0;
      TIFFGetField(FTiff, TIFFTAG_IMAGEWIDTH, &width);
      TIFFGetField(FTiff, TIFFTAG_IMAGELENGTH, &height);
      pipsnip::detail::RaiseTooLarge("TIFF", width, height);
    }
    RaiseDamaged("TIFF", FError.empty() ? what : FError);
  }

  TSize Size() const {
    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(FTiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(FTiff, TIFFTAG_IMAGELENGTH, &height) ||
        width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
      Fail("no picture size");
    }
    return {static_cast<int>(width), static_cast<int>(height)};
  }

  TIFF* FTiff = nullptr;

 private:
  static int OnError(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* reader = static_cast<TiffReader*>(user);
    if (reader->FError.empty()) {
      char text[256];
      std::vsnprintf(text, sizeof text, format, args);
      reader->FError = std::string(module != nullptr ? module : "libtiff") + ": " + text;
    }
    return 1;
  }
  static int OnWarning(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* reader = static_cast<TiffReader*>(user);
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    if (reader->FError.empty() && MeansMissingData(text)) {
      reader->FError = std::string(module != nullptr ? module : "libtiff") + ": " + text;
    }
    return 1;
  }

  static tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t count) {
    auto* reader = static_cast<TiffReader*>(handle);
    if (count < 0) return -1;
    const std::size_t got = reader->FSource.ReadAt(reader->FPosition, buffer, static_cast<std::size_t>(count));
    reader->FPosition += got;
    return static_cast<tmsize_t>(got);
  }
  static tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return -1; }
  static toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    auto* reader = static_cast<TiffReader*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) base = reader->FPosition;
    if (whence == SEEK_END) base = reader->FSource.Size();
    const std::uint64_t at = base + offset;  // offsets come unsigned; a step back wraps round
    if (at > static_cast<std::uint64_t>(SIZE_MAX)) return static_cast<toff_t>(-1);
    reader->FPosition = static_cast<std::size_t>(at);
    return at;
  }
  static int CloseProc(thandle_t) { return 0; }
  static toff_t SizeProc(thandle_t handle) { return static_cast<TiffReader*>(handle)->FSource.Size(); }

  const TPictureSource& FSource;
  std::size_t FPosition = 0;
  std::string FError;
};

// libtiff's RGBA reader says "Sorry, can not handle ..." of sound pictures it does not read
// (some colour spaces, 16-bit JPEG data); anything else it finds is damage.
[[noreturn]] void Refuse(const std::string& message) {
  if (message.starts_with("Sorry")) throw EInvalidGraphic::Unsupported("TIFF", message);
  RaiseDamaged("TIFF", message);
}

}  // namespace

bool TTiffImage::IsTiff(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return false;
  return std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0 ||
         std::memcmp(data, "II+\0", 4) == 0 || std::memcmp(data, "MM\0+", 4) == 0;
}

TSourceHeader TTiffImage::ReadHeader(const TPictureSource& source) {
  TiffReader reader(source);
  const TSize size = reader.Size();
  TSourceHeader header;
  header.Width = size.cx;
  header.Height = size.cy;
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  if (TIFFGetField(reader.FTiff, TIFFTAG_ORIENTATION, &orientation)) {
    header.Orientation = TOrientation::FromExif(orientation);
  }
  // libtiff gives grey (0 for black) as equal red, green and blue.
  std::uint16_t photometric = 0;
  if (TIFFGetField(reader.FTiff, TIFFTAG_PHOTOMETRIC, &photometric) && photometric == PHOTOMETRIC_MINISBLACK) {
    header.Pixels = TColorSource::GrayAsBgr;
  }
  std::uint32_t profileSize = 0;
  void* profile = nullptr;
  if (TIFFGetField(reader.FTiff, TIFFTAG_ICCPROFILE, &profileSize, &profile) && profile != nullptr) {
    const auto* bytes = static_cast<const std::uint8_t*>(profile);
    header.IccProfile.assign(bytes, bytes + profileSize);
  }
  return header;
}

void TTiffImage::DecodeArea(const TPictureSource& source, const TRect& area, TBitmap& pixels) {
  std::vector<std::uint8_t> tileBuffer;  // outlives the reader that reads into it
  TiffReader reader(source);
  const TSize size = reader.Size();
  // libtiff rounds its own buffer for raw tiles up to whole kilobytes, then refuses uncompressed
  // tiles whose size differs from it: such tiles are read through a buffer of their exact size.
  std::uint16_t compression = COMPRESSION_NONE;
  TIFFGetField(reader.FTiff, TIFFTAG_COMPRESSION, &compression);
  if (TIFFIsTiled(reader.FTiff) && compression == COMPRESSION_NONE) {
    const tmsize_t tile = TIFFTileSize(reader.FTiff);
    if (tile <= 0) reader.Fail("no tile size");
    pipsnip::detail::CheckBudget(static_cast<std::uint64_t>(tile), pipsnip::detail::DecoderMemoryBudget(source.Size()),
                                 "TIFF", static_cast<std::uint64_t>(size.cx), static_cast<std::uint64_t>(size.cy));
    tileBuffer.resize(static_cast<std::size_t>(tile));
    TIFFReadBufferSetup(reader.FTiff, tileBuffer.data(), tile);
  }
  if (area.Right > size.cx || area.Bottom > size.cy) RaiseDamaged("TIFF", "size changed");
  if (pipsnip::detail::TakesTiffSamples(reader.FTiff)) {
    reader.ForgetWarnings();
    pipsnip::detail::ReadTiffSamples(reader.FTiff, reader, area, source.Size(), pixels);
    return;
  }
  char message[1024] = "";
  if (!TIFFRGBAImageOK(reader.FTiff, message)) Refuse(message);
  TIFFRGBAImage image{};
  // Stopping on the first error: damaged strips or tiles are an error, never left grey.
  if (!TIFFRGBAImageBegin(&image, reader.FTiff, 1, message)) Refuse(message);
  // Ended on every way out: a refusal of the area below would leak libtiff's tables.
  struct TEnd {
    TIFFRGBAImage& Image;
    ~TEnd() { TIFFRGBAImageEnd(&Image); }
  } end{image};
  // The rows as stored, from the area's top-left corner on; only the strips or tiles
  // that hold them are read.
  image.req_orientation = image.orientation;
  image.row_offset = area.Top;
  // libtiff steps to the first column by whole bytes per sample: right for 8-bit samples only.
  // Other depths are read from column 0 and the area's columns picked out.
  const int firstColumn = image.bitspersample == 8 ? area.Left : 0;
  image.col_offset = firstColumn;
  const auto skip = static_cast<std::uint32_t>(area.Left - firstColumn);
  const auto rasterWidth = static_cast<std::uint32_t>(area.Right - firstColumn);
  const auto width = static_cast<std::uint32_t>(area.Width());
  const auto height = static_cast<std::uint32_t>(area.Height());
  pipsnip::detail::CheckBudget(std::uint64_t{rasterWidth} * height * 4,
                               pipsnip::detail::DecoderMemoryBudget(source.Size()), "TIFF",
                               static_cast<std::uint64_t>(size.cx), static_cast<std::uint64_t>(size.cy));
  std::vector<std::uint32_t> raster(static_cast<std::size_t>(rasterWidth) * height);
  reader.ForgetWarnings();
  const int done = TIFFRGBAImageGet(&image, raster.data(), rasterWidth, height);
  if (!done || reader.Failed()) reader.Fail("cannot decode");
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint32_t* in = raster.data() + static_cast<std::size_t>(y) * rasterWidth + skip;
    std::uint8_t* out = pixels.ScanLine(static_cast<int>(y));
    for (std::uint32_t x = 0; x < width; ++x, ++in, out += 3) {
      // libtiff's pixels are premultiplied by their alpha: on white the rest is added.
      const std::uint32_t rest = 255 - TIFFGetA(*in);
      out[0] = static_cast<std::uint8_t>(std::min<std::uint32_t>(TIFFGetB(*in) + rest, 255));
      out[1] = static_cast<std::uint8_t>(std::min<std::uint32_t>(TIFFGetG(*in) + rest, 255));
      out[2] = static_cast<std::uint8_t>(std::min<std::uint32_t>(TIFFGetR(*in) + rest, 255));
    }
  }
}
