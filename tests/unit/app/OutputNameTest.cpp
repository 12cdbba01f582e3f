#include "app/OutputName.h"

#include <gtest/gtest.h>

using pipsnip::detail::OutputFileName;

TEST(OutputName, BesideTheSourceWithPrefixAndJpg) {
  const char* prefix = "ルビナ ～ ";
  struct Case {
    const char* source;  // as the program holds it: the arguments joined, each followed by a blank
    const char* output;
  };
  const Case cases[] = {
      {"/pics/cat.jpg ", "/pics/ルビナ ～ cat.jpg"},
      {"/pics/Photo.BMP ", "/pics/ルビナ ～ Photo.jpg"},
      {"/pics/a.b.jpeg ", "/pics/ルビナ ～ a.b.jpg"},
      {"/cat.jpg ", "/ルビナ ～ cat.jpg"},
      {"/pics/holiday ", "/pics/ルビナ ～ holiday .jpg"},          // no extension: the blank stays
      {"/a.jpg /b.jpg ", "/a.jpg /ルビナ ～ b.jpg"},                // two dropped files
      {"cat.jpg ", "ルビナ ～ cat.jpg"},                            // relative to the current folder
      {"/pics/ルビナ ～ cat.jpg ", "/pics/ルビナ ～ ルビナ ～ cat.jpg"},  // dropped again: prefixed again
      {"/写真.d/表 ソ.JPEG ", "/写真.d/ルビナ ～ 表 ソ.jpg"},
      {"/my pics/x.y/z.Jpg ", "/my pics/x.y/ルビナ ～ z.jpg"},
  };
  for (const Case& c : cases) {
    const std::string out = OutputFileName(c.source, prefix);
    EXPECT_EQ(out, c.output) << c.source;
    EXPECT_NE(out + " ", c.source) << "the output must never be the source";
  }
}
