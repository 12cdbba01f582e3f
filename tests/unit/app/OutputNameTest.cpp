/*
 * Tests how the saved picture's name is built. OutputFileName puts the prefix before the base name
 * in the source's folder and gives it the extension .jpg; FirstFreeName appends a number in
 * brackets when the name is taken.
 */
#include "app/OutputName.h"

#include <gtest/gtest.h>

#include <set>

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
    // The source carries a trailing blank, so one is added before comparing.
    EXPECT_NE(out + " ", c.source) << "the output must never be the source";
  }
}

TEST(OutputName, FirstFreeNameNumbersAsAFileManagerNumbersACopy) {
  using pipsnip::detail::FirstFreeName;
  const std::set<std::string> taken = {"/p/ルビナ ～ x.jpg", "/p/ルビナ ～ x (2).jpg", "/p/ルビナ ～ y.jpg",
                                       "/p.d/ルビナ ～ z .jpg"};
  const auto isTaken = [&](const std::string& name) { return taken.count(name) != 0; };
  EXPECT_EQ(FirstFreeName("/p/ルビナ ～ w.jpg", isTaken), "/p/ルビナ ～ w.jpg");
  // Both x.jpg and x (2).jpg are taken, so the count goes on to 3.
  EXPECT_EQ(FirstFreeName("/p/ルビナ ～ x.jpg", isTaken), "/p/ルビナ ～ x (3).jpg");
  EXPECT_EQ(FirstFreeName("/p/ルビナ ～ y.jpg", isTaken), "/p/ルビナ ～ y (2).jpg");
  // The base name ends in a blank, so the number follows two blanks; the dot in the folder /p.d is
  // not taken for an extension.
  EXPECT_EQ(FirstFreeName("/p.d/ルビナ ～ z .jpg", isTaken), "/p.d/ルビナ ～ z  (2).jpg");
}
