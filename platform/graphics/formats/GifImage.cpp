#include "platform/graphics/formats/GifImage.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PictureSource.h"
#include "platform/graphics/formats/DecodeBudget.h"

using pipsnip::detail::CheckBudget;
using pipsnip::detail::DecodeWorkBudget;
using pipsnip::detail::RaiseDamaged;

namespace {

// The file as giflib reads it. Once the pixels are read, a file that ends without the
// terminator of the pixel data gets one: giflib reads it after the frame's last pixel (and takes
// the frame as whole, as other readers do), while inside the pixel data it is damage to giflib.
struct TGifInput {
  std::FILE* File = nullptr;
  bool EndTheData = false;
};

int ReadFromFile(GifFileType* gif, GifByteType* buffer, int count) {
  auto* input = static_cast<TGifInput*>(gif->UserData);
  const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(count), input->File);
  if (got < static_cast<std::size_t>(count) && input->EndTheData) {
    input->EndTheData = false;
    buffer[got] = 0;
    return static_cast<int>(got) + 1;
  }
  return static_cast<int>(got);
}

// giflib's text for an error code; not every failure sets one.
std::string GifText(int code) {
  const char* text = GifErrorString(code);
  return text != nullptr ? text : "damaged data";
}

struct CloseGif {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// A giflib reader positioned at the first frame's pixels.
class GifReader {
 public:
  explicit GifReader(const TPictureSource& source) : FFile(source.OpenFile()) {
    FInput.File = FFile.get();
    int error = 0;
    FHandle.reset(DGifOpen(&FInput, ReadFromFile, &error));
    if (!FHandle) RaiseDamaged("GIF", GifText(error));
    FGif = FHandle.get();
    for (;;) {
      GifRecordType type = UNDEFINED_RECORD_TYPE;
      Check(DGifGetRecordType(FGif, &type));
      if (type == TERMINATE_RECORD_TYPE) RaiseDamaged("GIF", "no frame");
      if (type == IMAGE_DESC_RECORD_TYPE) break;
      if (type != EXTENSION_RECORD_TYPE) continue;
      int code = 0;
      GifByteType* block = nullptr;
      Check(DGifGetExtension(FGif, &code, &block));
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        GraphicsControlBlock control{};
        Check(DGifExtensionToGCB(block[0], block + 1, &control));
        FTransparent = control.TransparentColor;
      }
      while (block != nullptr) Check(DGifGetExtensionNext(FGif, &block));
    }
    Check(DGifGetImageDesc(FGif));
    const GifImageDesc& frame = FGif->Image;
    if (frame.Width <= 0 || frame.Height <= 0) RaiseDamaged("GIF", "empty frame");
    // A screen of no size takes the first frame's.
    FWidth = FGif->SWidth > 0 ? FGif->SWidth : frame.Left + frame.Width;
    FHeight = FGif->SHeight > 0 ? FGif->SHeight : frame.Top + frame.Height;
  }

  void Check(int result) const {
    if (result == GIF_ERROR) RaiseDamaged("GIF", GifText(FGif->Error));
  }
  // From the frame's pixels on, a missing terminator of the pixel data is supplied.
  void EndTheData() { FInput.EndTheData = true; }

  GifFileType* FGif = nullptr;
  int FTransparent = NO_TRANSPARENT_COLOR;
  int FWidth = 0;
  int FHeight = 0;

 private:
  TPictureSource::TFile FFile;  // outlives the handle that reads it
  TGifInput FInput;
  std::unique_ptr<GifFileType, CloseGif> FHandle;
};

}  // namespace

bool TGifImage::IsGif(const std::uint8_t* data, std::size_t size) {
  return size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

TSourceHeader TGifImage::ReadHeader(const TPictureSource& source) {
  GifReader reader(source);
  TSourceHeader header;
  header.Width = reader.FWidth;
  header.Height = reader.FHeight;
  return header;
}

void TGifImage::DecodeArea(const TPictureSource& source, const TRect& area, TBitmap& pixels) {
  GifReader reader(source);
  const GifImageDesc& frame = reader.FGif->Image;
  // Interlaced, the last pass reaches back to the top rows: the whole frame is decoded.
  const auto rowsRead =
      static_cast<std::uint64_t>(frame.Interlace ? frame.Height : std::clamp(area.Bottom - frame.Top, 0, frame.Height));
  CheckBudget(static_cast<std::uint64_t>(frame.Width) * rowsRead, DecodeWorkBudget(source.Size()), "GIF",
              static_cast<std::uint64_t>(frame.Width), static_cast<std::uint64_t>(frame.Height));
  const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : reader.FGif->SColorMap;
  // Without a colour table, readers show the indices as grey levels.
  GifColorType grey[256];
  ColorMapObject greyMap{256, 8, false, grey};
  if (map == nullptr) {
    for (int i = 0; i < 256; ++i) grey[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>(i), static_cast<GifByteType>(i)};
    map = &greyMap;
  }
  for (int y = 0; y < area.Height(); ++y) std::memset(pixels.ScanLine(y), 0xFF, static_cast<std::size_t>(area.Width()) * 3);
  reader.EndTheData();

  // The frame's columns that the area shows.
  const int first = std::max(area.Left, frame.Left);
  const int last = std::min(area.Right, frame.Left + frame.Width);
  std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
  auto takeRow = [&](int frameRow) {
    reader.Check(DGifGetLine(reader.FGif, line.data(), frame.Width));
    const int y = frame.Top + frameRow;
    if (y < area.Top || y >= area.Bottom) return;
    std::uint8_t* out = pixels.ScanLine(y - area.Top);
    for (int x = first; x < last; ++x) {
      const int index = line[static_cast<std::size_t>(x - frame.Left)];
      if (index == reader.FTransparent) continue;
      std::uint8_t* pixel = out + (x - area.Left) * 3;
      // An index beyond the colour table has no colour (ImageMagick refuses it too).
      if (index >= map->ColorCount) RaiseDamaged("GIF", "colour index beyond the colour table");
      const GifColorType& colour = map->Colors[index];
      pixel[0] = colour.Blue, pixel[1] = colour.Green, pixel[2] = colour.Red;
    }
  };
  if (frame.Interlace) {
    // Four passes over the rows; the last one still reaches the top rows.
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int row = kStart[pass]; row < frame.Height; row += kStep[pass]) takeRow(row);
    }
  } else {
    const int rows = std::min(frame.Height, area.Bottom - frame.Top);
    for (int row = 0; row < rows; ++row) takeRow(row);
  }
}
