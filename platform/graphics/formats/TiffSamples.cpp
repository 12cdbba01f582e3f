/*
 * Decodes TIFF pictures whose grey or RGB samples are of a depth the RGBA reader refuses.
 * TakesTiffSamples picks those pictures, and ReadTiffSamples then reads an area of one. LayoutOf
 * turns the tags into a TSampleLayout and checks it against libtiff's own block size. Each strip
 * or tile that overlaps the area is decoded whole into one reused buffer, and Scaled brings its
 * samples to 8 bits in a buffer of the area's channels. A second pass makes 24-bit pixels,
 * inverting white-is-zero grey and blending alpha onto white, while every failure goes through
 * TTiffFailures::Fail, which does not return.
 */
#include "platform/graphics/formats/TiffSamples.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/formats/DecodeBudget.h"

namespace pipsnip::detail {
namespace {

// TIFFGetField writes through a pointer of the tag's own type, so T must match it: std::uint16_t
// for the 16-bit tags read here, std::uint32_t for rows per strip.
template <class T>
T TiffFieldOr(TIFF* tiff, std::uint32_t tag, T otherwise) {
  T value = otherwise;
  return TIFFGetField(tiff, tag, &value) ? value : otherwise;
}

// How the samples lie in the strips or tiles, as far as reading them needs.
struct TSampleLayout {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  unsigned Bits = 0;
  bool Float = false;
  unsigned SamplesPerPixel = 1;
  bool Planes = false;  // each sample in strips or tiles of its own
  bool Tiled = false;
  // A tile, or a strip: the picture's width by its rows per strip.
  std::uint32_t BlockWidth = 0;
  std::uint32_t BlockHeight = 0;
  std::uint64_t RowBytes = 0;  // one row of a block, padded to a whole byte as TIFF stores it
  unsigned Colours = 1;        // 1: grey, 3: RGB
  int Alpha = -1;              // the sample that holds alpha, or none
  bool Premultiplied = false;
  bool WhiteIsZero = false;

  // Output channels per pixel: the colours plus one for alpha, so 2 for grey with alpha and 4 for
  // RGB with alpha; other extra samples are never read.
  unsigned Channels() const { return Colours + (Alpha >= 0 ? 1 : 0); }
  unsigned SampleOf(unsigned channel) const {
    return channel < Colours ? channel : static_cast<unsigned>(Alpha);
  }
  std::uint64_t BlockBytes() const { return RowBytes * BlockHeight; }
};

bool UsesPredictor(std::uint16_t compression) {
  return compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE ||
         compression == COMPRESSION_DEFLATE || compression == COMPRESSION_LZMA || compression == COMPRESSION_ZSTD;
}

// Missing width or height stay 0; a zero block size, or a block size other than libtiff's, ends in
// Fail, so a returned layout has nonzero blocks that match the decoded buffer.
TSampleLayout LayoutOf(TIFF* tiff, const TTiffFailures& failures) {
  TSampleLayout layout;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.Width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.Height);
  layout.Bits = TiffFieldOr<std::uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE, 1);
  layout.Float = TiffFieldOr<std::uint16_t>(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT) == SAMPLEFORMAT_IEEEFP;
  layout.SamplesPerPixel = TiffFieldOr<std::uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  layout.Planes = TiffFieldOr<std::uint16_t>(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == PLANARCONFIG_SEPARATE;
  const std::uint16_t photometric = TiffFieldOr<std::uint16_t>(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  layout.Colours = photometric == PHOTOMETRIC_RGB ? 3 : 1;
  layout.WhiteIsZero = photometric == PHOTOMETRIC_MINISWHITE;
  std::uint16_t extras = 0;
  std::uint16_t* kinds = nullptr;
  // Only the first extra sample is looked at, and only when there are more samples than colours;
  // alpha is then the sample right after the colours.
  if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extras, &kinds) && extras > 0 && kinds != nullptr &&
      layout.SamplesPerPixel > layout.Colours &&
      (kinds[0] == EXTRASAMPLE_ASSOCALPHA || kinds[0] == EXTRASAMPLE_UNASSALPHA)) {
    layout.Alpha = static_cast<int>(layout.Colours);
    layout.Premultiplied = kinds[0] == EXTRASAMPLE_ASSOCALPHA;
  }
  layout.Tiled = TIFFIsTiled(tiff) != 0;
  if (layout.Tiled) {
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &layout.BlockWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &layout.BlockHeight);
  } else {
    layout.BlockWidth = layout.Width;
    // A rows-per-strip larger than the picture is capped at its height, so one strip holds at most
    // the whole picture.
    layout.BlockHeight = std::min(TiffFieldOr<std::uint32_t>(tiff, TIFFTAG_ROWSPERSTRIP, layout.Height), layout.Height);
  }
  if (layout.BlockWidth == 0 || layout.BlockHeight == 0) failures.Fail("no strip or tile size");
  const unsigned samplesInBlock = layout.Planes ? 1 : layout.SamplesPerPixel;
  // E.g. 12-bit RGB packed together, block width 5: 5 × 3 × 12 = 180 bits, rounded up to 23 bytes;
  // with separate planes 60 bits, so 8 bytes.
  layout.RowBytes = (std::uint64_t{layout.BlockWidth} * samplesInBlock * layout.Bits + 7) / 8;
  // libtiff decodes a block of the size it computes itself: they must agree.
  const tmsize_t libtiffBytes = layout.Tiled ? TIFFTileSize(tiff) : TIFFStripSize(tiff);
  if (libtiffBytes <= 0 || static_cast<std::uint64_t>(libtiffBytes) != layout.BlockBytes()) {
    failures.Fail("unexpected strip or tile size");
  }
  return layout;
}

// The sample at `index` of a decoded row, scaled to 0..255. Samples of 32 bits come in the
// machine's byte order (libtiff swaps them); other depths are packed from the high bit on.
std::uint8_t Scaled(const std::uint8_t* row, std::uint64_t index, const TSampleLayout& layout) {
  // 32-bit integers round to nearest: 0xFFFFFFFF gives exactly 255, since the added half divisor
  // stays below one whole. Floats are clamped to 0..1 first.
  if (layout.Bits == 32) {
    if (layout.Float) {
      float value = 0;
      std::memcpy(&value, row + index * 4, 4);
      if (!(value > 0.0F)) return 0;  // NaN is black
      if (value >= 1.0F) return 255;
      return static_cast<std::uint8_t>(value * 255.0F + 0.5F);
    }
    std::uint32_t value = 0;
    std::memcpy(&value, row + index * 4, 4);
    return static_cast<std::uint8_t>((std::uint64_t{value} * 255 + 0x7FFFFFFFU) / 0xFFFFFFFFU);
  }
  // Gathers the bytes that cover the sample's bits, high byte first, then shifts its bits down and
  // masks them; depths under 32 need at most five bytes, so the value fits. E.g. 12 bits at index
  // 1: bit 12, shift 4, two bytes, shifted right by 0, masked with 0xFFF.
  const std::uint64_t bit = index * layout.Bits;
  const unsigned shift = static_cast<unsigned>(bit % 8);
  const unsigned bytes = (shift + layout.Bits + 7) / 8;
  std::uint64_t gathered = 0;
  for (unsigned i = 0; i < bytes; ++i) gathered = (gathered << 8) | row[bit / 8 + i];
  const std::uint64_t max = (std::uint64_t{1} << layout.Bits) - 1;
  const std::uint64_t value = (gathered >> (bytes * 8 - shift - layout.Bits)) & max;
  // Rounds to nearest: at 12 bits, 4095 gives (4095 × 255 + 2047) / 4095 = 255, and 2048 gives
  // 128.
  return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
}

}  // namespace

// Accepts only grey or RGB pictures that are not JPEG-compressed and have enough samples for their
// colours. Of those it takes only 32-bit floats, 32-bit integers, or unsigned depths below 32
// other than 1, 2, 4, 8, 16 and 24.
bool TakesTiffSamples(TIFF* tiff) {
  std::uint16_t photometric = 0;
  if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) ||
      (photometric != PHOTOMETRIC_MINISBLACK && photometric != PHOTOMETRIC_MINISWHITE && photometric != PHOTOMETRIC_RGB)) {
    return false;
  }
  const auto compression = TiffFieldOr<std::uint16_t>(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  // libtiff's JPEG codec takes 8-bit samples only; the RGBA reader reports the kind.
  if (compression == COMPRESSION_JPEG || compression == COMPRESSION_OJPEG) return false;
  const auto samples = TiffFieldOr<std::uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  if (samples < (photometric == PHOTOMETRIC_RGB ? 3 : 1)) return false;
  const auto bits = TiffFieldOr<std::uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE, 1);
  const auto format = TiffFieldOr<std::uint16_t>(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
  // The predictor is a codec's tag: asked of the codecs that have it only. libtiff undoes it
  // for whole bytes only.
  const std::uint16_t predictor =
      UsesPredictor(compression) ? TiffFieldOr<std::uint16_t>(tiff, TIFFTAG_PREDICTOR, PREDICTOR_NONE) : PREDICTOR_NONE;
  // A predictor is allowed with 32-bit samples only, integer or float; any other depth with a
  // predictor is refused.
  if (predictor != PREDICTOR_NONE && bits != 32) return false;
  if (format == SAMPLEFORMAT_IEEEFP) return bits == 32;
  if (format != SAMPLEFORMAT_UINT) return false;
  // 1, 2, 4, 8 and 16 bits are the RGBA reader's; 24 bits would come swapped.
  return bits == 32 || (bits > 0 && bits < 32 && bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 &&
                        bits != 24);
}

void ReadTiffSamples(TIFF* tiff, const TTiffFailures& failures, const TRect& area, std::uint64_t fileSize,
                     TBitmap& pixels) {
  const TSampleLayout layout = LayoutOf(tiff, failures);
  const auto left = static_cast<std::uint32_t>(area.Left), top = static_cast<std::uint32_t>(area.Top);
  const auto right = static_cast<std::uint32_t>(area.Right), bottom = static_cast<std::uint32_t>(area.Bottom);
  const auto width = static_cast<std::uint32_t>(area.Width());
  const auto height = static_cast<std::uint32_t>(area.Height());
  const unsigned channels = layout.Channels();
  // The blocks that hold the area, each decoded whole, once per sample for separate planes.
  const std::uint64_t across = (right - 1) / layout.BlockWidth - left / layout.BlockWidth + 1;
  const std::uint64_t down = (bottom - 1) / layout.BlockHeight - top / layout.BlockHeight + 1;
  const std::uint64_t decoded = across * down * (layout.Planes ? channels : 1) * layout.BlockBytes();
  const std::uint64_t memory = DecoderMemoryBudget(fileSize);
  // Memory is one block buffer plus the area's 8-bit samples; the work is every byte decoded, with
  // blocks counted once per plane.
  CheckBudget(layout.BlockBytes() + std::uint64_t{width} * height * channels, memory, "TIFF", layout.Width,
              layout.Height);
  CheckBudget(decoded, DecodeWorkBudget(fileSize), "TIFF", layout.Width, layout.Height);

  // The area's samples at 8 bits, channel by channel for each pixel.
  std::vector<std::uint8_t> samples(std::size_t{width} * height * channels);
  std::vector<std::uint8_t> block(static_cast<std::size_t>(layout.BlockBytes()));
  // Starts at the block boundary at or above top: with 64-row strips and top 300, y0 begins at
  // 256.
  for (std::uint32_t y0 = top - top % layout.BlockHeight; y0 < bottom; y0 += layout.BlockHeight) {
    const std::uint32_t firstRow = std::max(y0, top);
    const std::uint32_t endRow = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{y0} + layout.BlockHeight, bottom));
    for (std::uint32_t x0 = left - left % layout.BlockWidth; x0 < right; x0 += layout.BlockWidth) {
      const std::uint32_t firstColumn = std::max(x0, left);
      const std::uint32_t endColumn =
          static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{x0} + layout.BlockWidth, right));
      for (unsigned plane = 0; plane < (layout.Planes ? channels : 1); ++plane) {
        // With separate planes each channel has a plane of its own, and the alpha plane is read by
        // its own sample number; packed blocks hold every sample at plane 0.
        const auto sample = static_cast<std::uint16_t>(layout.Planes ? layout.SampleOf(plane) : 0);
        const tmsize_t got =
            layout.Tiled
                ? TIFFReadEncodedTile(tiff, TIFFComputeTile(tiff, x0, y0, 0, sample), block.data(),
                                      static_cast<tmsize_t>(block.size()))
                : TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, y0, sample), block.data(),
                                       static_cast<tmsize_t>(block.size()));
        // Failed() catches errors that libtiff reported through the owner even when a size came
        // back.
        if (got < 0 || failures.Failed()) failures.Fail("cannot decode");
        // The last strip may decode fewer rows than BlockHeight, so only the rows from y0 to
        // endRow must be there. A 100-row picture in 64-row strips needs 36 rows of its second
        // strip.
        if (static_cast<std::uint64_t>(got) < (endRow - y0) * layout.RowBytes) failures.Fail("strip or tile cut short");
        for (std::uint32_t y = firstRow; y < endRow; ++y) {
          const std::uint8_t* row = block.data() + (y - y0) * layout.RowBytes;
          std::uint8_t* out = samples.data() + (std::size_t{y - top} * width + (firstColumn - left)) * channels;
          for (std::uint32_t x = firstColumn; x < endColumn; ++x, out += channels) {
            const std::uint64_t column = x - x0;
            if (layout.Planes) {
              out[plane] = Scaled(row, column, layout);
              continue;
            }
            for (unsigned c = 0; c < channels; ++c) {
              // For packed samples, the pixel's first sample is column × SamplesPerPixel, and the
              // channel's sample follows within it.
              out[c] = Scaled(row, column * layout.SamplesPerPixel + layout.SampleOf(c), layout);
            }
          }
        }
      }
    }
  }

  const std::uint8_t* in = samples.data();
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint8_t* out = pixels.ScanLine(static_cast<int>(y));
    for (std::uint32_t x = 0; x < width; ++x, in += channels, out += 3) {
      unsigned colour[3];
      for (unsigned c = 0; c < 3; ++c) {
        // Grey fills all three colours; white-is-zero is inverted before blending, so 0 becomes
        // 255.
        colour[c] = in[layout.Colours == 3 ? c : 0];
        if (layout.WhiteIsZero) colour[c] = 255 - colour[c];
      }
      if (layout.Alpha >= 0) {
        const unsigned alpha = in[layout.Colours];
        for (unsigned& value : colour) {
          // On white: the rest is added to premultiplied samples, blended into the others.
          value = layout.Premultiplied ? std::min(value + 255 - alpha, 255U)
                                       : (value * alpha + 255U * (255U - alpha) + 127U) / 255U;
        }
      }
      // Written in reverse, so each pixel is stored as blue, green, red.
      out[0] = static_cast<std::uint8_t>(colour[2]);
      out[1] = static_cast<std::uint8_t>(colour[1]);
      out[2] = static_cast<std::uint8_t>(colour[0]);
    }
  }
}

}  // namespace pipsnip::detail
