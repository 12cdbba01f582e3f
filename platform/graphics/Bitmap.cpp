/*
 * Keeps a bitmap's pixels as rows of FStride bytes, padded to four, in one of five depths.
 * ColorToIndex, SetIndex and GetIndex convert between colours and stored values. A bitmap loaded
 * from a stream holds a TPendingRead instead of pixels. Realize turns it into real pixels before
 * any change. TransparentColor and Draw at natural size read only the parts they need, and
 * PendingBits lets const readers see the whole picture without leaving the pending state. Resize
 * and Reformat build a fresh store and copy the pixels in from a temporary bitmap holding the old
 * state; each change ends in Changed.
 */
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/base/Stream.h"
#include "platform/graphics/Blit.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Palette.h"
#include "platform/graphics/PictureSource.h"

using pipsnip::detail::DefaultPalette;
using pipsnip::detail::NearestIndex;

// The canvas a bitmap owns: its context always targets the bitmap, and every drawing
// counts as a change of the bitmap.
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* bitmap) : FBitmap(bitmap) {
    // Every drawing on the canvas is forwarded to the bitmap as a change.
    OnChange = TNotifyEvent([this](TObject*) { FBitmap->CanvasChanged(); });
  }

 protected:
  void CreateHandle() override {
    // Each new handle's context is aimed at this bitmap before it is handed out.
    OwnContext().SetTarget(FBitmap);
    SetHandle(&OwnContext());
  }

 private:
  TBitmap* FBitmap;
};

namespace {
const TResourceString kOutOfMemory{N_("ビットマップが大きすぎます")};

std::size_t CheckedBytes(int width, int height, int bits) {
  std::size_t stride = TBitmap::StrideOf(width, bits);
  // Dividing the limit by the height, instead of multiplying stride by height, keeps the size test
  // from overflowing.
  if (height > 0 && stride > TBitmap::MaxPixelBytes / static_cast<std::size_t>(height)) {
    throw EOutOfResources(kOutOfMemory);
  }
  return stride * static_cast<std::size_t>(height);
}

void CheckRow(int y, int height) {
  if (y < 0 || y >= height) throw EInvalidGraphic(Translate("スキャンラインの番号が範囲外です"));
}
}  // namespace

// A file read whole on first need into a bitmap of its own, so that const readers never
// change the bitmap they read; Take hands the pixels over to it.
class TBitmap::TPendingRead {
 public:
  explicit TPendingRead(std::unique_ptr<pipsnip::detail::BmpFile> file) : FFile(std::move(file)) {}

  // The file's pixels of area in a bitmap of their own, in the owner's format and palette.
  std::unique_ptr<TBitmap> Read(const TBitmap& owner, const TRect& area) const {
    auto out = std::make_unique<TBitmap>(area.Width(), area.Height(), owner.FPixelFormat);
    // The owner's palette is copied, so the part's indexes mean the same colours.
    out->FPalette = owner.FPalette;
    FFile->ReadArea(area, *out);
    return out;
  }

  // The whole picture in the owner's layout. A read that failed fails the same way again.
  const pipsnip::detail::TPixelStore& Pixels(const TBitmap& owner) {
    // The stored exception is rethrown, so a damaged file is not read again.
    if (FFailure) std::rethrow_exception(FFailure);
    if (!FRead) {
      try {
        // Only the pixel store is kept from the temporary bitmap.
        FPixels = std::move(Read(owner, Rect(0, 0, owner.FWidth, owner.FHeight))->FBits);
        FRead = true;
      } catch (...) {
        FFailure = std::current_exception();
        throw;
      }
    }
    return FPixels;
  }

  pipsnip::detail::TPixelStore Take(const TBitmap& owner) {
    Pixels(owner);
    // After this FPixels is emptied. Realize drops this TPendingRead right away, so Pixels is not
    // asked again.
    return std::move(FPixels);
  }

 private:
  std::unique_ptr<pipsnip::detail::BmpFile> FFile;
  pipsnip::detail::TPixelStore FPixels;
  bool FRead = false;
  std::exception_ptr FFailure;
};

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height, TPixelFormat format) {
  SetPixelFormat(format);
  // The depth is set before the size, so the store is laid out once in the requested format.
  SetSize(width, height);
}

TBitmap::TBitmap(int width, int height, TPixelFormat format, TColor fill) {
  SetPixelFormat(format);
  Resize(width, height, fill);
}

TBitmap::~TBitmap() = default;

int TBitmap::BitsOf(TPixelFormat format) {
  switch (format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf24bit: return 24;
    case pf32bit: return 32;
    case pfDevice: break;
  }
  // pfDevice has no stored depth; SetPixelFormat turns it into pf32bit first.
  throw EInvalidGraphic();
}

std::size_t TBitmap::StrideOf(int width, int bits) {
  if (width <= 0) return 0;
  // Rows are rounded up to whole 32-bit words: width 3 at 24 bits is (72+31)/32*4 = 12 bytes, and
  // width 10 at 1 bit is 4 bytes.
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
}

int TBitmap::BitsPerPixel() const { return BitsOf(FPixelFormat); }

void TBitmap::SetSize(int width, int height) { Resize(width, height, clWhite); }

void TBitmap::Resize(int width, int height, TColor fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // An unchanged size does nothing, even when the fill differs.
  if (width == FWidth && height == FHeight) return;
  if (width == 0 || height == 0) {
    // Emptying drops the pending file unread. Any other size first makes the pixels real, so the
    // kept part can be copied.
    FPending.reset();
  } else {
    Realize();
  }
  // A zero in either dimension leaves a 0×0 bitmap.
  if (width == 0 || height == 0) width = height = 0;
  int bits = BitsPerPixel();
  std::size_t bytes = CheckedBytes(width, height, bits);
  std::size_t stride = StrideOf(width, bits);
  // Every byte is written below: the first row (padding included), then each row as its copy.
  pipsnip::detail::TPixelStore fresh(bytes);
  TBitmap old;
  std::swap(old.FBits, FBits);
  std::swap(old.FWidth, FWidth);
  std::swap(old.FHeight, FHeight);
  std::swap(old.FStride, FStride);
  old.FPixelFormat = FPixelFormat;
  old.FPalette = FPalette;
  FBits = std::move(fresh);
  FWidth = width;
  FHeight = height;
  FStride = stride;
  if (height > 0) {
    // One row of the fill, copied to every row, then the old pixels over it.
    const std::uint32_t value = ColorToIndex(fill);
    // Zeroing the row first also sets its padding bytes, which every row then copies.
    std::memset(ScanLine(0), 0, stride);
    if (bits >= 8) {
      // Whole-byte pixels: the first one set, then the row doubled from it.
      SetIndex(0, 0, value);
      const std::size_t used = static_cast<std::size_t>(width) * static_cast<std::size_t>(bits / 8);
      std::uint8_t* row = ScanLine(0);
      // Each pass copies what is already filled, doubling it. At 24 bits and width 5 (15 bytes)
      // the filled part grows 3, 6, 12, 15.
      for (std::size_t done = static_cast<std::size_t>(bits / 8); done < used;) {
        const std::size_t n = std::min(done, used - done);
        std::memcpy(row + done, row, n);
        done += n;
      }
    } else {
      // Several pixels a byte: the whole bytes at once, the pixels of a last part byte alone.
      const int perByte = 8 / bits;
      std::uint8_t pattern = 0;
      for (int i = 0; i < perByte; ++i)
        pattern = static_cast<std::uint8_t>(pattern << bits | (value & ((1u << bits) - 1)));
      const int wholeBytes = width / perByte;
      std::memset(ScanLine(0), pattern, static_cast<std::size_t>(wholeBytes));
      // At 1 bit and width 10 the memset covers pixels 0–7, and pixels 8 and 9 are set singly.
      for (int x = wholeBytes * perByte; x < width; ++x) SetIndex(x, 0, value);
    }
    for (int y = 1; y < height; ++y) std::memcpy(ScanLine(y), ScanLine(0), stride);
  }
  int keepW = std::min(width, old.FWidth), keepH = std::min(height, old.FHeight);
  // Whole bytes of kept pixels in size_t: a row's bits do not fit an int on wide bitmaps.
  const auto bitsPerPixel = static_cast<std::size_t>(bits);
  const std::size_t wholeBytes = static_cast<std::size_t>(keepW) * bitsPerPixel / 8;
  // Pixels from firstPartial on share a byte with fill pixels and are copied one by one. At 4 bits
  // and keepW 5: wholeBytes = 20/8 = 2, firstPartial = 4, so pixel 4 goes through
  // GetIndex/SetIndex.
  const int firstPartial = static_cast<int>(wholeBytes * 8 / bitsPerPixel);
  for (int y = 0; y < keepH; ++y) {
    std::memcpy(ScanLine(y), old.ScanLine(y), wholeBytes);
    for (int x = firstPartial; x < keepW; ++x) SetIndex(x, y, old.GetIndex(x, y));
  }
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == pfDevice) format = pf32bit;
  if (format == FPixelFormat) return;
  Realize();
  int bits = BitsOf(format);
  std::vector<TColor> palette;
  if (bits <= 8) {
    // An indexed source keeps its table when every index in use fits the new depth;
    // otherwise the standard table.
    if (!FPalette.empty() && MaxIndexInUse() < (std::uint32_t{1} << bits)) {
      palette = FPalette;
      palette.resize(std::size_t{1} << bits, clBlack);
    } else {
      palette = DefaultPalette(bits);
    }
  }
  Reformat(format, std::move(palette));
}

std::uint32_t TBitmap::MaxIndexInUse() const {
  std::uint32_t most = 0;
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < FWidth; ++x) most = std::max(most, GetIndex(x, y));
  return most;
}

void TBitmap::Reformat(TPixelFormat format, std::vector<TColor> palette) {
  Realize();
  TBitmap old;
  std::swap(old.FBits, FBits);
  std::swap(old.FPalette, FPalette);
  old.FWidth = FWidth;
  old.FHeight = FHeight;
  old.FStride = FStride;
  old.FPixelFormat = FPixelFormat;
  int bits = BitsOf(format);
  FBits = pipsnip::detail::TPixelStore(CheckedBytes(FWidth, FHeight, bits));
  // Indexed pixels are stored by setting bits.
  if (!FBits.empty()) std::memset(FBits.data(), 0, FBits.size());
  FStride = StrideOf(FWidth, bits);
  FPixelFormat = format;
  FPalette = std::move(palette);
  // lastColor 0 starts paired with its own index, so runs of one colour skip the nearest-colour
  // search.
  TColor lastColor = 0;
  std::uint32_t lastIndex = ColorToIndex(0);
  for (int y = 0; y < FHeight; ++y) {
    for (int x = 0; x < FWidth; ++x) {
      TColor c = old.GetPixel(x, y);
      if (c != lastColor) {
        lastColor = c;
        lastIndex = ColorToIndex(c);
      }
      SetIndex(x, y, lastIndex);
    }
  }
  Changed();
}

void TBitmap::SetHandleType(TBitmapHandleType type) {
  if (type == FHandleType) return;
  FHandleType = type;
  Changed();
}

bool TBitmap::Monochrome() const {
  // Only a 1-bit table of exactly black then white counts.
  return FPixelFormat == pf1bit && FPalette.size() == 2 && FPalette[0] == clBlack &&
         FPalette[1] == clWhite;
}

void TBitmap::SetMonochrome(bool value) {
  if (value == Monochrome()) return;
  if (value) {
    // Reformat is called directly: SetPixelFormat could keep another two-entry table, or return at
    // once on a 1-bit bitmap.
    Reformat(pf1bit, DefaultPalette(1));
  } else {
    SetPixelFormat(pf32bit);
  }
}

void TBitmap::SetPalette(std::vector<TColor> palette) {
  // Direct-colour bitmaps ignore palettes.
  if (FPixelFormat == pf24bit || FPixelFormat == pf32bit) return;
  for (TColor& c : palette) c = ColorToRGB(c);
  // The table is padded or cut to 2^bits entries. The pixels keep their indexes, so they show the
  // new colours.
  palette.resize(std::size_t{1} << BitsPerPixel(), clBlack);
  FPalette = std::move(palette);
  Changed();
}

std::uint8_t* TBitmap::CheckedScanLine(int y) {
  // A writable row needs real pixels, not a pending file.
  Realize();
  CheckRow(y, FHeight);
  return FBits.data() + static_cast<std::size_t>(y) * FStride;
}

const std::uint8_t* TBitmap::CheckedScanLine(int y) const {
  const std::uint8_t* bits = Bits();
  CheckRow(y, FHeight);
  return bits + static_cast<std::size_t>(y) * FStride;
}

const std::uint8_t* TBitmap::PendingBits() const { return FPending->Pixels(*this).data(); }

void TBitmap::SetPixel(int x, int y, TColor color) { SetIndex(x, y, ColorToIndex(color)); }

std::uint32_t TBitmap::GetIndex(int x, int y) const {
  // GetIndex does no bounds checks; x and y must lie inside the bitmap.
  const std::uint8_t* row = Bits() + static_cast<std::size_t>(y) * FStride;
  switch (FPixelFormat) {
    case pf1bit: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case pf4bit: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    case pf8bit: return row[x];
    case pf24bit: {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
      // A TColor $00BBGGRR is stored as bytes BB, GG, RR; red $0000FF gives 00 00 FF.
      return p[0] << 16 | p[1] << 8 | p[2];
    }
    default: {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
      return p[0] << 16 | p[1] << 8 | p[2];
    }
  }
}

// Stored values of 24 and 32-bit pixels are TColors ($00BBGGRR); indexed ones are indexes.
void TBitmap::SetIndex(int x, int y, std::uint32_t value) {
  // Realizing first keeps writes from landing in the empty store of a pending bitmap.
  Realize();
  std::uint8_t* row = FBits.data() + static_cast<std::size_t>(y) * FStride;
  switch (FPixelFormat) {
    case pf1bit: {
      std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
      row[x >> 3] = static_cast<std::uint8_t>((value & 1) ? row[x >> 3] | bit : row[x >> 3] & ~bit);
      break;
    }
    case pf4bit: {
      std::uint8_t& b = row[x >> 1];
      b = static_cast<std::uint8_t>((x & 1) ? (b & 0xF0) | (value & 0x0F) : (b & 0x0F) | (value & 0x0F) << 4);
      break;
    }
    case pf8bit: row[x] = static_cast<std::uint8_t>(value); break;
    case pf24bit: {
      std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
      p[0] = static_cast<std::uint8_t>(value >> 16);
      p[1] = static_cast<std::uint8_t>(value >> 8);
      p[2] = static_cast<std::uint8_t>(value);
      break;
    }
    default: {
      std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
      p[0] = static_cast<std::uint8_t>(value >> 16);
      p[1] = static_cast<std::uint8_t>(value >> 8);
      p[2] = static_cast<std::uint8_t>(value);
      // The fourth byte of a 32-bit pixel is always written as 0.
      p[3] = 0;
      break;
    }
  }
}

std::uint32_t TBitmap::ColorToIndex(TColor color) const {
  color = ColorToRGB(color);
  // Direct-colour formats store the RGB colour itself; indexed ones store the nearest palette
  // entry.
  if (FPixelFormat == pf24bit || FPixelFormat == pf32bit) return color;
  return NearestIndex(FPalette, color);
}

TColor TBitmap::TransparentColor() const {
  // Outside tmFixed the bottom-left pixel decides, and a pending file reads only that one pixel.
  if (FTransparentMode == tmFixed) return FTransparentColor;
  if (Empty()) return clNone;
  if (FPending) {
    // The bottom-left pixel alone.
    return FPending->Read(*this, Rect(0, FHeight - 1, 1, FHeight))->GetPixel(0, 0);
  }
  return GetPixel(0, FHeight - 1);
}

void TBitmap::SetTransparentColor(TColor color) {
  FTransparentColor = color;
  // Setting a colour also switches the mode to tmFixed.
  FTransparentMode = tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
  if (mode == FTransparentMode) return;
  FTransparentMode = mode;
  Changed();
}

TCanvas* TBitmap::Canvas() {
  Realize();
  // The canvas is made once, on first use, after the pixels are made real.
  if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(this);
  return FCanvas.get();
}

void TBitmap::Assign(const TPersistent* source) {
  if (source == this) return;
  if (source == nullptr) {
    FreeImage();
    return;
  }
  if (const auto* other = dynamic_cast<const TBitmap*>(source)) {
    // A pending source reads its file whole into its own TPendingRead and stays pending. A failed
    // read throws before any field here changes.
    FBits = other->FPending ? other->FPending->Pixels(*other) : other->FBits;
    FPending.reset();
    FWidth = other->FWidth;
    FHeight = other->FHeight;
    FStride = other->FStride;
    FPixelFormat = other->FPixelFormat;
    FPalette = other->FPalette;
    FHandleType = other->FHandleType;
    FTransparent = other->FTransparent;
    FTransparentMode = other->FTransparentMode;
    FTransparentColor = other->FTransparentColor;
    Changed();
    return;
  }
  if (auto* graphic = dynamic_cast<const TGraphic*>(source)) {
    // Any other graphic is drawn at 0,0 onto a white bitmap of its size.
    FreeImage();
    SetSize(graphic->Width(), graphic->Height());
    Canvas()->Draw(0, 0, const_cast<TGraphic*>(graphic));
    return;
  }
  TGraphic::Assign(source);
}

void TBitmap::LoadFromStream(TStream& stream) {
  // A file stays open and its rows are read as they are needed.
  auto file = std::make_unique<pipsnip::detail::BmpFile>(TPictureSource::FromStream(stream));
  std::vector<TColor> palette = file->Palette();
  const int bits = BitsOf(file->Format());
  // Padding the table to 2^bits entries gives every possible index a colour.
  if (bits <= 8) palette.resize(std::size_t{1} << bits, clBlack);
  // The store stays empty; the pixels come later through FPending.
  FBits = pipsnip::detail::TPixelStore();
  FWidth = file->Width();
  FHeight = file->Height();
  FPixelFormat = file->Format();
  FStride = StrideOf(FWidth, bits);
  FPalette = std::move(palette);
  FPending = std::make_unique<TPendingRead>(std::move(file));
  Changed();
}

void TBitmap::Realize() {
  if (!FPending) return;
  // FPending is cleared before the read, so after success or failure this bitmap is no longer
  // pending; the TPendingRead dies when the function ends.
  const auto pending = std::move(FPending);
  try {
    FBits = pending->Take(*this);
  } catch (...) {
    // A picture that cannot be read whole leaves an empty bitmap.
    FBits = pipsnip::detail::TPixelStore();
    FWidth = FHeight = 0;
    FStride = 0;
    throw;
  }
}

void TBitmap::SaveToStream(TStream& stream) {
  std::vector<std::uint8_t> bytes = pipsnip::detail::WriteBmp(*this);
  stream.WriteBuffer(bytes.data(), bytes.size());
}

void TBitmap::Draw(TCanvas& canvas, const TRect& dest) {
  if (Empty()) return;
  std::optional<TColor> key;
  if (Transparent()) key = ColorToRGB(TransparentColor());
  HDC dc = canvas.Handle();
  // At natural size a pending bitmap reads only the visible part. With dest (100,50)-(300,250) and
  // clip (0,0)-(200,200) the overlap is (100,50)-(200,200), which is area (0,0)-(100,150) in the
  // bitmap.
  if (FPending && dest.Width() == FWidth && dest.Height() == FHeight) {
    // At its natural size only what the target shows is read from the file.
    if (dc->Target() == nullptr) return;
    TRect area = IntersectRect(dest, canvas.ClipRect());
    if (area.IsEmpty()) return;
    area = Rect(area.Left - dest.Left, area.Top - dest.Top, area.Right - dest.Left, area.Bottom - dest.Top);
    const std::unique_ptr<TBitmap> part = FPending->Read(*this, area);
    // The source rectangle spans the whole picture in the part's coordinates, so the mapping stays
    // one to one and the part lands in its own place.
    pipsnip::detail::StretchBitmap(*dc, dest, *part,
                                   Rect(-area.Left, -area.Top, FWidth - area.Left, FHeight - area.Top),
                                   canvas.CopyMode(), key);
    return;
  }
  // Any other size makes the whole picture real and stretches all of it.
  Realize();
  pipsnip::detail::StretchBitmap(*canvas.Handle(), dest, *this, Rect(0, 0, FWidth, FHeight),
                                 canvas.CopyMode(), key);
}
