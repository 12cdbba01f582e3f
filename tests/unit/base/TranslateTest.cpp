// Texts in the user's language: the catalogues built beside the tests are found from the
// program's folder, each locale gives its catalogue's texts, and the C locale, a locale without
// a catalogue and LANGUAGE follow gettext's rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/base/Exceptions.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/StringFunctions.h"
#include "tests/unit/ScopedLanguage.h"

namespace fs = std::filesystem;

namespace {

struct TLanguageCase {
  const char* Locale;
  const char* Language;
  const char* Created;  // the file-creation error for "/a/b.jpg"
};

TEST(Translate, EachLocaleGivesItsCataloguesTexts) {
  const TLanguageCase cases[] = {
      {"ja_JP.UTF-8", nullptr, "ファイル /a/b.jpg を作成できません"},
      {"en_US.UTF-8", nullptr, "Cannot create the file /a/b.jpg"},
      {"C.UTF-8", nullptr, "ファイル /a/b.jpg を作成できません"},
      {"C", nullptr, "ファイル /a/b.jpg を作成できません"},
      // LANGUAGE comes before the locale, but not in the C locale.
      {"ja_JP.UTF-8", "en", "Cannot create the file /a/b.jpg"},
      {"C.UTF-8", "en", "Cannot create the file /a/b.jpg"},
      {"C", "en", "ファイル /a/b.jpg を作成できません"},
      {"en_US.UTF-8", "de:ja", "ファイル /a/b.jpg を作成できません"},
  };
  for (const TLanguageCase& c : cases) {
    TScopedLanguage language(c.Locale, c.Language);
    EXPECT_EQ(EFCreateError::ForFile("/a/b.jpg").Message(), c.Created)
        << c.Locale << " LANGUAGE=" << (c.Language ? c.Language : "");
  }
}

TEST(Translate, ResourceStringsReadInTheLanguageAtEachUse) {
  std::string japanese, english;
  {
    TScopedLanguage language("C.UTF-8");
    japanese = SInvalidBitmap;
  }
  {
    TScopedLanguage language("en_US.UTF-8");
    english = SInvalidBitmap;
    EXPECT_EQ(Format(SAssignError, {"TBitmap", "TFont"}), "Cannot assign a TBitmap to a TFont");
    EXPECT_STREQ(SInvalidBitmap.Original(), "ビットマップイメージが不正です");
    // Texts the catalogue does not hold, and the empty text, are given back as they are.
    EXPECT_STREQ(Translate("カタログにない文"), "カタログにない文");
    EXPECT_STREQ(Translate(""), "");
  }
  EXPECT_EQ(japanese, "ビットマップイメージが不正です");
  EXPECT_EQ(english, "The bitmap image is not valid");
}

TEST(Translate, CataloguesBesideTheProgramsFolderComeFirst) {
  const fs::path root = fs::temp_directory_path() / ("pipsnip-locale-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "bin");
  // Without catalogues beside it: the install prefix's folder.
  const std::string installed = pipsnip::detail::CatalogueFolder((root / "bin" / "pipsnip-heart").string());
  EXPECT_NE(installed, (root / "share/locale").string());
  EXPECT_TRUE(installed.ends_with("/share/locale")) << installed;
  fs::create_directories(root / "share/locale/en/LC_MESSAGES");
  std::ofstream(root / "share/locale/en/LC_MESSAGES/pipsnip.mo") << "catalogue";
  EXPECT_EQ(pipsnip::detail::CatalogueFolder((root / "bin" / "pipsnip-heart").string()),
            (root / "share/locale").string());
  fs::remove_all(root);
  // The tests' own: the build tree's, beside their folder.
  EXPECT_EQ(pipsnip::detail::CatalogueFolder(PIPSNIP_BINARY_DIR "/tests/test_base"),
            PIPSNIP_BINARY_DIR "/share/locale");
}

}  // namespace
