#include "platform/graphics/PictureSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/Stream.h"
#include "platform/graphics/Bitmap.h"

namespace {

// A bitmap read from a view stream over lasting bytes keeps reading them where they are; over
// lent ones it keeps a copy. Its pixels are read only when first asked for, so bytes cleared
// between the load and that read show which: black from the bytes in place, fuchsia from a copy.
TEST(PictureSource, LastingBytesAreReadInPlaceAndLentOnesCopied) {
  TBitmap made(3, 2, pf24bit);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) made.SetPixel(x, y, clFuchsia);
  TMemoryStream saved;
  saved.WriteBuffer("ab", 2);  // a picture that starts after other data, as in form data
  made.SaveToStream(saved);

  struct {
    TByteLife life;
    TColor seen;
  } cases[] = {{TByteLife::Lent, clFuchsia}, {TByteLife::Lasting, clBlack}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.life));
    std::vector<std::uint8_t> bytes = saved.Bytes();
    TByteViewStream stream(bytes.data(), bytes.size(), c.life);
    stream.Seek(2, soBeginning);
    TBitmap read;
    read.LoadFromStream(stream);
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(bytes.size()));
    ASSERT_EQ(read.Width(), 3);
    // Clears the whole BMP but its 54 header bytes, whose fields the load has taken.
    std::fill(bytes.begin() + 2 + 54, bytes.end(), std::uint8_t{0});
    EXPECT_EQ(read.GetPixel(0, 0), c.seen);
    EXPECT_EQ(read.GetPixel(2, 1), c.seen);
  }
}

}  // namespace
