/*
 * Checks the accepted-format table against three things that must agree with it: the extension
 * test the program applies to paths, the refusal text shown for other files, and the MIME types
 * the packaging file declares as subclasses of the picture type.
 */
#include "app/AcceptedFormats.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/ProgramTexts.h"

namespace {

// Keeps the table's order, so that the refusal-text test compares the order as well as the names.
std::vector<std::string> Extensions() {
  std::vector<std::string> list;
  for (const TAcceptedFormat& format : kAcceptedFormats) list.emplace_back(format.Extension);
  return list;
}

}  // namespace

TEST(AcceptedFormats, TheProgramTakesEachInAnyCaseAndNothingElse) {
  for (const std::string& ext : Extensions()) {
    std::string upper = ext;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Each extension is given with the one trailing blank the program's paths carry; ".jpg"
    // without that blank, or with two blanks, must be refused, as the list below shows.
    EXPECT_TRUE(IsAcceptedExtension(ext + " ")) << ext;
    EXPECT_TRUE(IsAcceptedExtension(upper + " ")) << upper;
  }
  // As the program holds paths, the extension ends in the one blank after the last argument.
  for (const char* ext : {".txt ", ".jp ", ".jpgx ", ".jpg  ", ".jpg", " ", "", ".svg ", ".ico "}) {
    EXPECT_FALSE(IsAcceptedExtension(ext)) << '"' << ext << '"';
  }
}

TEST(AcceptedFormats, TheRefusalTextListsThemAll) {
  // The text names the extensions in the list's order, each once.
  const std::string text = SNotAPicture;
  std::vector<std::string> named;
  const std::regex extension(R"(\.[a-z]+)");
  // The pattern takes a dot and lower-case letters, so an upper-case or digit-bearing extension in
  // the text would not be picked up.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), extension); it != std::sregex_iterator(); ++it) {
    named.push_back(it->str());
  }
  EXPECT_EQ(named, Extensions());
}

TEST(AcceptedFormats, TheMimePackageMakesEachTypeAPictureToStamp) {
  std::ifstream file(PIPSNIP_SOURCE_DIR "/packaging/pipsnip.xml");
  ASSERT_TRUE(file) << "packaging/pipsnip.xml";
  const std::string xml((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::set<std::string> declared;
  // Counts a type only when its first child is the sub-class-of element naming the picture type; a
  // set drops duplicates, so the comparison is of which types appear, not how often.
  const std::regex subtype(R"re(<mime-type type="([^"]+)">\s*<sub-class-of type="image/x-pipsnip-picture"/>)re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), subtype); it != std::sregex_iterator(); ++it) {
    declared.insert((*it)[1].str());
  }
  std::set<std::string> accepted;
  for (const TAcceptedFormat& format : kAcceptedFormats) accepted.insert(format.MimeType);
  EXPECT_EQ(declared, accepted);
}
