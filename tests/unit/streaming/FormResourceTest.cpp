#include "platform/streaming/FormResource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/streaming/FormParser.h"
#include "platform/streaming/FormText.h"
#include "tests/unit/streaming/TestComponents.h"

namespace {

constexpr std::string_view kText = "object Image1: TTestImage\n  Picture.Data = binary TBitmap { }\nend\n";

// A fuchsia 3x2 BMP, kept for the whole run as a compiled-in definition's bytes are.
std::vector<std::uint8_t>& StaticBmp() {
  static std::vector<std::uint8_t> bytes = [] {
    TBitmap bmp(3, 2, pf24bit);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) bmp.SetPixel(x, y, clFuchsia);
    TMemoryStream stream;
    bmp.SaveToStream(stream);
    return stream.Bytes();
  }();
  return bytes;
}

std::string_view BmpView() { return {reinterpret_cast<const char*>(StaticBmp().data()), StaticBmp().size()}; }

void CompileIn() {
  static const std::string_view binaries[] = {BmpView()};
  static const TFormResource resource("TTestImage", kText, binaries);
}

class FormResource : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestComponents();
    CompileIn();
  }
};

// The tree of a compiled-in definition writes and compares as the same definition read from
// text, whose block holds its bytes.
TEST_F(FormResource, TreeWritesAndComparesAsOneReadFromText) {
  auto compiled = FindFormResource("TTestImage");
  ASSERT_TRUE(compiled);
  TFormNode parsed = ParseFormText(kText);
  parsed.Properties.at(0).Value.Bytes = std::string(BmpView());
  ASSERT_EQ(compiled->Properties.size(), 1u);
  EXPECT_EQ(compiled->Properties[0].Value, parsed.Properties[0].Value);
  EXPECT_EQ(FormTreeToText(*compiled), FormTreeToText(parsed));
}

// The picture read from it keeps reading the program's bytes where they are: its pixels are
// read on first need, so bytes cleared after the read show (black) rather than a copy's
// fuchsia.
TEST_F(FormResource, PictureReadsTheCompiledInBytesInPlace) {
  TTestImage image(nullptr);
  ReadComponentRes(&image);
  auto* bmp = dynamic_cast<TBitmap*>(image.Picture.Graphic());
  ASSERT_NE(bmp, nullptr);
  ASSERT_EQ(bmp->Width(), 3);
  const std::vector<std::uint8_t> kept = StaticBmp();
  std::fill(StaticBmp().begin() + 54, StaticBmp().end(), std::uint8_t{0});  // all but the header
  const TColor seen = bmp->GetPixel(1, 1);
  std::copy(kept.begin(), kept.end(), StaticBmp().begin());
  EXPECT_EQ(seen, clBlack);
}

}  // namespace
