/*
 * Tests ReadExifOrientation against TIFF blocks built in memory. Tiff lays out a header, one
 * directory and its entries in either byte order. WithExifHeader puts the JPEG "Exif" marker in
 * front, and Read returns the orientation as a number. The cases check that values 1 to 8 are
 * found among other tags, that every malformed, truncated or out-of-range block reads as 1
 * (upright), and that a second directory is never consulted.
 */
#include "platform/graphics/formats/ExifOrientation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One directory entry as written to the block; for type 3 (SHORT) only the low 16 bits of value
// are written, followed by two zero bytes.
struct Entry {
  std::uint16_t tag, type;
  std::uint32_t count, value;
};

// A TIFF block: header, then the first directory at `directory` (zero-padded up to it),
// its entries and a zero next-directory offset. A SHORT's value sits in the field's first
// two bytes, as writers put it.
std::vector<std::uint8_t> Tiff(bool big, std::vector<Entry> entries, std::uint32_t directory = 8,
                               int countOverride = -1) {
  std::vector<std::uint8_t> b;
  // u16 appends the most significant byte first when big and the least significant byte first
  // otherwise; u32 builds on u16 in the same order.
  auto u16 = [&](std::uint32_t v) {
    if (big) b.insert(b.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
    else b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
  };
  auto u32 = [&](std::uint32_t v) {
    if (big) u16(v >> 16), u16(v & 0xFFFF);
    else u16(v & 0xFFFF), u16(v >> 16);
  };
  b.insert(b.end(), big ? std::initializer_list<std::uint8_t>{'M', 'M', 0, 42}
                        : std::initializer_list<std::uint8_t>{'I', 'I', 42, 0});
  u32(directory);
  // Zero bytes fill the space between the eight-byte header and the directory, e.g. 12 bytes when
  // directory is 20.
  b.resize(directory, 0);
  // countOverride lets a test claim more entries than actually follow, as the 0xFFFF case does.
  u16(countOverride >= 0 ? static_cast<std::uint32_t>(countOverride) : static_cast<std::uint32_t>(entries.size()));
  for (const Entry& e : entries) {
    u16(e.tag), u16(e.type), u32(e.count);
    if (e.type == 3) u16(e.value), u16(0);
    else u32(e.value);
  }
  // The zero next-directory offset ends the chain; ReadsOnlyTheFirstDirectory overwrites its first
  // byte to link a second directory.
  u32(0);
  return b;
}

int Read(const std::vector<std::uint8_t>& block) { return ReadExifOrientation(block.data(), block.size()).ExifValue(); }

std::vector<std::uint8_t> WithExifHeader(std::vector<std::uint8_t> tiff) {
  tiff.insert(tiff.begin(), {'E', 'x', 'i', 'f', 0, 0});
  return tiff;
}

const Entry Make{0x010F, 2, 4, 0};  // a tag before the orientation, as cameras write

}  // namespace

TEST(ExifOrientationTest, FindsTheTagInEitherByteOrderWithOrWithoutTheJpegHeader) {
  for (bool big : {false, true}) {
    for (int value = 1; value <= 8; ++value) {
      SCOPED_TRACE(std::to_string(big) + " " + std::to_string(value));
      // Putting the directory at 20 makes the reader follow the header's offset instead of
      // assuming 8, and the type 5 entry after the orientation means the wanted tag is not the
      // last one.
      auto tiff = Tiff(big, {Make, {0x0112, 3, 1, static_cast<std::uint32_t>(value)}, {0x011A, 5, 1, 200}}, 20);
      EXPECT_EQ(Read(tiff), value);
      EXPECT_EQ(Read(WithExifHeader(tiff)), value);
    }
  }
}

TEST(ExifOrientationTest, MalformedOrMissingDataReadsAsUpright) {
  const Entry six{0x0112, 3, 1, 6};
  auto good = Tiff(true, {Make, six});
  ASSERT_EQ(Read(good), 6);
  auto truncatedEntry = good;
  // 8 header bytes + 2 count bytes + 12 for the Make entry + 11 of the orientation entry's 12
  // bytes = 33.
  truncatedEntry.resize(8 + 2 + 12 + 11);  // the orientation entry lacks its last byte
  auto badMagic = good;
  // In big-endian order byte 3 is the low byte of the 42 magic number, so it now reads 43.
  badMagic[3] = 43;
  auto mixedOrder = good;
  // The mark becomes "MI", which matches neither byte order.
  mixedOrder[1] = 'I';
  const struct {
    const char* name;
    std::vector<std::uint8_t> block;
  } cases[] = {
      {"empty", {}},
      {"header only", {'I', 'I', 42, 0, 8, 0, 0}},
      {"no orientation", Tiff(false, {Make})},
      {"value 0", Tiff(false, {{0x0112, 3, 1, 0}})},
      {"value 9", Tiff(false, {{0x0112, 3, 1, 9}})},
      {"not a SHORT", Tiff(false, {{0x0112, 4, 1, 6}})},
      {"two values", Tiff(false, {{0x0112, 3, 2, 6}})},
      {"directory past the end", [] {
         auto b = Tiff(false, {{0x0112, 3, 1, 6}});
         // Byte 4 is the low byte of the little-endian directory offset; 240 lies past the end of
         // the block.
         b[4] = 0xF0;
         return b;
       }()},
      {"directory inside the header", [] {
         auto b = Tiff(false, {{0x0112, 3, 1, 6}});
         // An offset of 2 points into the eight-byte header.
         b[4] = 2;
         return b;
       }()},
      {"directory at the last byte", [] {
         auto b = Tiff(false, {{0x0112, 3, 1, 6}});
         // At the last byte there is no room even for the two-byte entry count.
         b[4] = static_cast<std::uint8_t>(b.size() - 1);
         return b;
       }()},
      {"entry count beyond the block", Tiff(false, {Make}, 8, 0xFFFF)},
      {"last entry cut short", truncatedEntry},
      {"bad magic", badMagic},
      {"mixed byte-order mark", mixedOrder},
      {"Exif header with nothing after it", {'E', 'x', 'i', 'f', 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadExifOrientation(c.block.data(), c.block.size()).ExifValue(), 1);
  }
  // A null pointer with size 0 must also read as upright.
  EXPECT_TRUE(ReadExifOrientation(nullptr, 0).IsUpright());
}

// The second directory describes the thumbnail: its orientation is not the picture's.
TEST(ExifOrientationTest, ReadsOnlyTheFirstDirectory) {
  auto b = Tiff(false, {Make});
  // The second directory will start at the current end of the block, and its offset is written
  // into the low byte of the zero next-directory field.
  const std::uint32_t next = static_cast<std::uint32_t>(b.size());
  b[b.size() - 4] = static_cast<std::uint8_t>(next);
  auto second = Tiff(false, {{0x0112, 3, 1, 6}});
  // Skipping the second block's 8-byte header appends only its directory, which holds orientation
  // 6 that must not be read.
  b.insert(b.end(), second.begin() + 8, second.end());
  EXPECT_EQ(Read(b), 1);
}
