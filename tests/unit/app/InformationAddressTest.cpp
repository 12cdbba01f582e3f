#include "app/InformationAddress.h"

#include <gtest/gtest.h>

using pipsnip::detail::InformationAddress;

TEST(InformationAddress, BaseNamePercentEncodedAsUtf8) {
  const std::string site = "https://pipsnip.example.org";
  EXPECT_EQ(InformationAddress(site, "pipsnip-heart"), site + "/info.php?pf=w&sn=pipsnip-heart");
  EXPECT_EQ(InformationAddress(site + "/", "a_b.c~d"), site + "/info.php?pf=w&sn=a_b.c~d");
  // Blanks, query and fragment characters and Japanese letters cannot change the address.
  EXPECT_EQ(InformationAddress(site, "ハート 1&x=2#y/z?%"),
            site + "/info.php?pf=w&sn=%E3%83%8F%E3%83%BC%E3%83%88%201%26x%3D2%23y%2Fz%3F%25");
}
