/*
 * Checks the file-name splitters, which work from the end of the name. It also checks FileExists
 * against a temporary folder holding a plain file, a file with a full-width name, a folder named
 * like a file, a live link and a dangling link.
 */
#include "platform/base/FileNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/FileSystem.h"

TEST(FileNames, SplitFromTheEnd) {
  struct Case {
    const char* name;
    const char* path;
    const char* file;
    const char* ext;
    const char* asJpg;  // ChangeFileExt(name, ".jpg")
  };
  // The path ends at the last slash and the extension starts at the last ASCII dot in the file
  // part, so folder dots and the full-width dot are ignored. A leading dot is an extension too.
  // ChangeFileExt replaces the whole extension, so the trailing blank in "a b.jpg " goes with it.
  const Case cases[] = {
      {"/home/u/pics/a b.jpg ", "/home/u/pics/", "a b.jpg ", ".jpg ", "/home/u/pics/a b.jpg"},
      {"/p/photo.2024.01.BMP", "/p/", "photo.2024.01.BMP", ".BMP", "/p/photo.2024.01.jpg"},
      {"/p/noext", "/p/", "noext", "", "/p/noext.jpg"},
      {"/p.d/noext", "/p.d/", "noext", "", "/p.d/noext.jpg"},
      {"/p/trailing.", "/p/", "trailing.", ".", "/p/trailing.jpg"},
      {"/p/.hidden", "/p/", ".hidden", ".hidden", "/p/.jpg"},
      {"/p/dir/", "/p/dir/", "", "", "/p/dir/.jpg"},
      {"plain.jpeg", "", "plain.jpeg", ".jpeg", "plain.jpg"},
      {"", "", "", "", ".jpg"},
      {"/写真/ハート．画像.ＪＰＧ", "/写真/", "ハート．画像.ＪＰＧ", ".ＪＰＧ", "/写真/ハート．画像.jpg"},
      {"/表/ソ", "/表/", "ソ", "", "/表/ソ.jpg"},
      {"a\\b.c", "", "a\\b.c", ".c", "a\\b.jpg"},  // a backslash is an ordinary character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
    EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
    EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    EXPECT_EQ(ChangeFileExt(c.name, ".jpg"), c.asJpg) << c.name;
  }
  // The program's base name: no folder, no extension.
  EXPECT_EQ(ChangeFileExt(ExtractFileName("/opt/Pipsnip heart/pipsnip-heart.bin"), ""),
            "pipsnip-heart");
  EXPECT_EQ(ChangeFileExt("/opt/pipsnip", ""), "/opt/pipsnip");
}

TEST(FileExists, AnswersForFilesWithoutTrailingBlanks) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testing::TempDir()) / "pipsnip_file_exists";
  // The folder is removed first, so leftovers from an earlier run cannot change the answers.
  fs::remove_all(dir);
  fs::create_directories(dir / "x.jpg");
  std::ofstream(dir / "a b.jpg") << "x";
  std::ofstream(dir / "ハート　ＡＢＣ.bmp") << "x";
  fs::create_symlink(dir / "a b.jpg", dir / "link.jpg");
  fs::create_symlink(dir / "gone.jpg", dir / "dangling.jpg");
  const std::string d = dir.string() + "/";

  struct Case {
    std::string name;
    bool exists;
  };
  // Only trailing spaces are dropped. A folder, a dangling link, a bare folder path and a name
  // with an embedded NUL all answer false.
  const Case cases[] = {
      {d + "a b.jpg", true},
      {d + "a b.jpg ", true},
      {d + "a b.jpg   ", true},
      {d + "a b.jpg\t", false},  // only blanks are dropped
      {d + "a", false},          // the first of several arguments
      {d + "ハート　ＡＢＣ.bmp ", true},
      {d + "x.jpg", false},      // a folder
      {d + "x.jpg ", false},
      {d + "link.jpg", true},
      {d + "dangling.jpg", false},
      {d + "missing.jpg", false},
      {d, false},
      {"", false},
      {"   ", false},
      {d + "a b.jpg" + std::string(1, '\0') + "x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileExists(c.name), c.exists) << c.name;
  fs::remove_all(dir);
}
