// Damaged JPEG data: what must fail (the library would fill the picture with zeros) and what
// real cameras write that must still decode; the bound on the work of many scans.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/graphics/formats/JpegDecoder.h"
#include "tests/unit/graphics/JpegTestPictures.h"

using namespace pipsnip::detail;
using Bytes = std::vector<std::uint8_t>;

namespace {

const int kSide = 128;

Bytes Photo(bool progressive = false, int side = kSide) {
  return jpegtest::Encode(jpegtest::TexturedBgr(side, side), side, side, {2, 2, progressive, JCS_YCbCr});
}

// -1 when the whole picture decodes; the message number otherwise.
int DecodeError(const Bytes& jpeg, int side = kSide) {
  try {
    DecodeJpegArea(jpeg.data(), jpeg.size(), Rect(0, 0, side, side), [](int, const std::uint8_t*) {});
  } catch (const EJPEG& e) {
    return e.MessageNumber();
  }
  return -1;
}

Bytes WholeDecode(const Bytes& jpeg) {
  Bytes pixels;
  DecodeJpegArea(jpeg.data(), jpeg.size(), Rect(0, 0, kSide, kSide),
                 [&](int, const std::uint8_t* bgr) { pixels.insert(pixels.end(), bgr, bgr + kSide * 3); });
  return pixels;
}

// Where the marker segment `marker` starts, or where the first scan's entropy data start
// for 0xDA's end (after its header).
std::size_t FindMarker(const Bytes& jpeg, int marker) {
  for (std::size_t at = 2; at + 1 < jpeg.size(); ++at)
    if (jpeg[at] == 0xFF && jpeg[at + 1] == marker) return at;
  ADD_FAILURE() << "no marker " << marker;
  return 0;
}

std::size_t EntropyStart(const Bytes& jpeg) {
  const std::size_t sos = FindMarker(jpeg, 0xDA);
  return sos + 2 + (jpeg[sos + 2] << 8 | jpeg[sos + 3]);
}

// The end of the entropy data that start at `from`: the next marker other than a stuffed
// zero or a restart marker.
std::size_t EntropyEnd(const Bytes& jpeg, std::size_t from) {
  for (std::size_t at = from; at + 1 < jpeg.size(); ++at)
    if (jpeg[at] == 0xFF && jpeg[at + 1] != 0 && (jpeg[at + 1] < 0xD0 || jpeg[at + 1] > 0xD7)) return at;
  return jpeg.size();
}

Bytes Insert(Bytes jpeg, std::size_t at, const Bytes& what) {
  jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(at), what.begin(), what.end());
  return jpeg;
}

// The entropy data cut at `fraction` of their length, then an end-of-image marker.
Bytes CutWithEnd(double fraction) {
  Bytes jpeg = Photo();
  const std::size_t start = EntropyStart(jpeg), end = EntropyEnd(jpeg, start);
  jpeg.resize(start + static_cast<std::size_t>(static_cast<double>(end - start) * fraction));
  if (jpeg.back() == 0xFF) jpeg.pop_back();
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  return jpeg;
}

// `count` random bytes laid over the middle of the entropy data.
Bytes Garbage(std::size_t count) {
  Bytes jpeg = Photo();
  const std::size_t start = EntropyStart(jpeg), middle = (start + EntropyEnd(jpeg, start)) / 2;
  std::uint32_t seed = 12345;
  for (std::size_t i = 0; i < count; ++i) {
    seed = seed * 1103515245 + 12345;
    jpeg[middle + i] = static_cast<std::uint8_t>(seed >> 16);
  }
  return jpeg;
}

}  // namespace

TEST(JpegDamage, DataReplacedByZerosIsAnError) {
  const Bytes photo = Photo();
  const std::size_t start = EntropyStart(photo), middle = (start + EntropyEnd(photo, start)) / 2;
  struct Case {
    const char* name;
    Bytes jpeg;
    int expected;  // 0: any error
  };
  const Case cases[] = {
      {"cut at a quarter, end marker appended", CutWithEnd(0.25), JWRN_HIT_MARKER},
      {"cut at a half, end marker appended", CutWithEnd(0.5), JWRN_HIT_MARKER},
      {"cut at nine tenths, end marker appended", CutWithEnd(0.9), JWRN_HIT_MARKER},
      {"stray end marker in the middle", Insert(photo, middle, {0xFF, 0xD9}), JWRN_HIT_MARKER},
      {"cut in the middle", Bytes(photo.begin(), photo.begin() + static_cast<std::ptrdiff_t>(middle)), JWRN_JPEG_EOF},
      {"garbage in the middle", Garbage(2048), 0},
  };
  for (const auto& c : cases) {
    const int error = DecodeError(c.jpeg);
    if (c.expected != 0) {
      EXPECT_EQ(error, c.expected) << c.name;
    } else {
      EXPECT_NE(error, -1) << c.name;
    }
  }
}

TEST(JpegDamage, HarmlessOddsOfRealFilesStillDecode) {
  const Bytes photo = Photo();
  const Bytes expected = WholeDecode(photo);
  Bytes newJfif = photo;  // JFIF 2.01: the library warns of an unknown revision
  const std::size_t app0 = FindMarker(newJfif, 0xE0);
  newJfif[app0 + 9] = 2;
  struct Case {
    const char* name;
    Bytes jpeg;
  };
  const Case cases[] = {
      {"stray bytes before a marker", Insert(photo, FindMarker(photo, 0xDA), {0x12, 0x34, 0x56})},
      {"unknown application marker", Insert(photo, FindMarker(photo, 0xDB), {0xFF, 0xE9, 0x00, 0x05, 'a', 'b', 'c'})},
      {"unknown JFIF revision", newJfif},
      {"bytes after the end marker", Insert(photo, photo.size(), Bytes(4096, 0x55))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeError(c.jpeg), -1) << c.name;
    if (DecodeError(c.jpeg) == -1) {
      EXPECT_EQ(WholeDecode(c.jpeg), expected) << c.name;
    }
  }
}

TEST(JpegDamage, ManyScansEndInAnErrorInsteadOfEndlessWork) {
  // The first scan of a progressive file (the DC of every component) written again and again:
  // each copy decodes, and each walks every block of the picture.
  auto repeatFirstScan = [](Bytes jpeg, int copies) {
    const std::size_t sos = FindMarker(jpeg, 0xDA), end = EntropyEnd(jpeg, EntropyStart(jpeg));
    const Bytes scan(jpeg.begin() + static_cast<std::ptrdiff_t>(sos), jpeg.begin() + static_cast<std::ptrdiff_t>(end));
    for (int i = 0; i < copies; ++i) jpeg = Insert(std::move(jpeg), end, scan);
    return jpeg;
  };
  // A small picture: the number of scans is what stops it.
  EXPECT_EQ(DecodeError(repeatFirstScan(Photo(true, 16), MaxJpegScans), 16), JERR_BAD_PROGRESSION);
  EXPECT_EQ(DecodeError(repeatFirstScan(Photo(true, 16), 20), 16), -1);
  // A larger one: files of many scans that encoders write (21, 74) decode, as the work they
  // cost stays within the budget however many passes over the blocks they make.
  const int side = 512;
  EXPECT_EQ(DecodeError(Photo(true, side), side), -1);
  EXPECT_EQ(DecodeError(repeatFirstScan(Photo(true, side), 21), side), -1);
  EXPECT_EQ(DecodeError(repeatFirstScan(Photo(true, side), 74), side), -1);
}
