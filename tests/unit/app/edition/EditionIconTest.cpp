// One edition's program carries its own icon: the application starts with the edition's
// icon file, and the main window shows it. Built once per edition (PIPSNIP_TEST_EDITION).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/Stream.h"
#include "platform/graphics/Icon.h"
#include "platform/ui/WindowManager.h"
#include "tests/unit/app/ProgramFixture.h"

using namespace apptest;

// The bytes of the edition's icon.ico are read, and the program is started on a small JPEG without
// running it. The application's icon must save back to exactly those bytes. The main window's
// headless native window must show the same icon, decoded from the file and compared pixel by
// pixel.
TEST_F(ProgramTest, ApplicationAndMainWindowCarryTheEditionsIcon) {
  // PIPSNIP_TEST_EDITION is a string literal, joined to its neighbours at compile time.
  std::ifstream in(std::string(PIPSNIP_SOURCE_DIR) + "/editions/" PIPSNIP_TEST_EDITION "/icon.ico", std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A missing or unreadable icon file reads as no bytes and stops the test here.
  ASSERT_FALSE(file.empty());

  WritePicture(Path("cat.jpg"), 64, 48);
  Start({Path("cat.jpg").string()});
  TMemoryStream held;
  Application->Icon()->SaveToStream(held);
  EXPECT_EQ(held.Bytes(), file);

  // The form's handle is turned into the native id under which the headless desktop keeps its
  // window.
  const THeadlessWindow* window = Desktop().Window(Application->WindowManager().NativeId(MainForm1->Handle()));
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->Icon, nullptr);
  TIcon expected;
  expected.LoadFromMemory(file.data(), file.size());
  const TIcon& shown = *window->Icon;
  ASSERT_EQ(shown.Width(), expected.Width());
  ASSERT_EQ(shown.Height(), expected.Height());
  // Each pixel must agree in transparency and in colour; the first mismatch stops the test with
  // its coordinates.
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x) {
      ASSERT_EQ(shown.IsTransparentAt(x, y), expected.IsTransparentAt(x, y)) << x << "," << y;
      ASSERT_EQ(shown.Image().GetPixel(x, y), expected.Image().GetPixel(x, y)) << x << "," << y;
    }
}
