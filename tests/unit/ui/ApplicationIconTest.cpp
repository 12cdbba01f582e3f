// The application's icon on every top-level window: set when a window is made, replaced on
// all of them when it changes, removed when it is emptied.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/graphics/Icon.h"
#include "platform/ui/Form.h"

namespace {

void LoadEditionIcon(TIcon& icon, const std::string& suit) {
  std::ifstream in(std::string(PIPSNIP_SOURCE_DIR) + "/editions/" + suit + "/icon.ico", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  icon.LoadFromMemory(bytes.data(), bytes.size());
}

class ApplicationIconTest : public UiTest {
 protected:
  const THeadlessWindow& NativeOf(TForm* form) {
    form->Show();
    const THeadlessWindow* w = Desktop().Window(Application->WindowManager().NativeId(form->Handle()));
    EXPECT_NE(w, nullptr);
    return *w;
  }
};

TEST_F(ApplicationIconTest, ReachesEveryTopLevelWindowAndFollowsChanges) {
  EXPECT_TRUE(Application->Icon()->Empty()) << "this program has no compiled-in icon";
  auto* before = new TForm(Application);
  EXPECT_EQ(NativeOf(before).Icon, nullptr);

  LoadEditionIcon(*Application->Icon(), "heart");
  auto* after = new TForm(Application);
  for (TForm* form : {before, after}) {
    const auto& icon = NativeOf(form).Icon;
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Width(), 32);
    EXPECT_TRUE(icon->IsTransparentAt(0, 0));
    EXPECT_FALSE(icon->IsTransparentAt(16, 16));
  }

  TIcon clover;
  LoadEditionIcon(clover, "clover");
  Application->SetIcon(&clover);
  for (TForm* form : {before, after})
    EXPECT_EQ(NativeOf(form).Icon->Image().GetPixel(9, 3), static_cast<TColor>(0x353535));

  Application->SetIcon(nullptr);
  for (TForm* form : {before, after}) EXPECT_EQ(NativeOf(form).Icon, nullptr);
}

}  // namespace
