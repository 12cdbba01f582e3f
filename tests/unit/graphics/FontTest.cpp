/*
 * Tests TFont's defaults, the conversion between point size and pixel height, OnChange
 * notifications and Assign, then FontResolver matching through FontLibrary. The FontResolver tests
 * cover Japanese face names mapped to the IPA Gothic faces, fallback for unknown names,
 * synthesised bold, glyphs found in other faces, and the caching of resolved fonts and glyphs.
 * TFont::Resolved links the two halves: its result gives the face and rendered glyph for a code
 * point through CacheFor and GlyphFor.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Exceptions.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/text/FontLibrary.h"
#include "platform/graphics/text/TextLayout.h"

using pipsnip::detail::FaceRequest;
using pipsnip::detail::FontLibrary;

namespace {

// Sets the font's OnChange to a handler that counts its calls, so a test can see how many
// notifications a sequence of setters caused.
struct ChangeCounter {
  int count = 0;
  explicit ChangeCounter(TFont& font) {
    font.OnChange = TNotifyEvent([this](TObject*) { ++count; });
  }
};

}  // namespace

TEST(Font, NewFontHasTheClassicDefaults) {
  TFont font;
  EXPECT_EQ(font.Name(), "Tahoma");
  EXPECT_EQ(font.Size(), 8);
  // 8 points at 96 pixels per inch is 8 * 96 / 72 = 10.67, rounded to 11; the negative sign marks
  // a character height.
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(font.Color(), clWindowText);
  EXPECT_TRUE(font.Style().Empty());
  EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
  EXPECT_EQ(font.Pitch(), fpDefault);
}

TEST(Font, SizeAndHeightConvertAtNinetySixPixelsPerInch) {
  struct Case {
    int size;
    int height;
  };
  // E.g. size 20 gives 20 * 96 / 72 = 26.67, rounded to -27, and size 10 gives 13.33, rounded to
  // -13; each must convert back to the same size.
  for (Case c : {Case{8, -11}, Case{9, -12}, Case{10, -13}, Case{12, -16}, Case{20, -27}}) {
    TFont font;
    font.SetSize(c.size);
    EXPECT_EQ(font.Height(), c.height) << c.size;
    EXPECT_EQ(font.Size(), c.size) << c.size;
  }
  TFont cell;
  cell.SetHeight(16);  // a positive height is a cell height: the size reads negative
  // A cell height of 16 is 16 * 72 / 96 = 12 points, reported as -12.
  EXPECT_EQ(cell.Size(), -12);
}

TEST(Font, OnChangeFiresOncePerRealChange) {
  TFont font;
  ChangeCounter changes(font);
  font.SetSize(20);
  EXPECT_EQ(changes.count, 1);
  // Setting the same size again, or the height -27 that size 20 already gave, must not notify.
  font.SetSize(20);
  font.SetHeight(-27);
  EXPECT_EQ(changes.count, 1);

  font.SetName("DejaVu Sans");
  font.SetStyle({fsBold});
  font.SetColor(clGreen);
  font.SetCharset(SHIFTJIS_CHARSET);
  font.SetPitch(fpFixed);
  // Each of the five setters changes one field, taking the count from 1 to 6.
  EXPECT_EQ(changes.count, 6);
  font.SetStyle({fsBold});
  font.SetColor(clGreen);
  EXPECT_EQ(changes.count, 6);
}

TEST(Font, AssignCopiesEverythingWithOneNotification) {
  TFont source;
  source.SetName("ＭＳ Ｐゴシック");
  source.SetHeight(-12);
  source.SetStyle({fsBold, fsUnderline});
  source.SetColor(clRed);
  source.SetCharset(SHIFTJIS_CHARSET);
  source.SetPitch(fpVariable);

  TFont font;
  ChangeCounter changes(font);
  font.Assign(&source);
  // Assign changes six fields but notifies only once.
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(font.Name(), source.Name());
  EXPECT_EQ(font.Height(), -12);
  // Styles compare as sets, so their order does not matter.
  EXPECT_EQ(font.Style(), (TFontStyles{fsUnderline, fsBold}));
  EXPECT_EQ(font.Color(), clRed);
  EXPECT_EQ(font.Charset(), SHIFTJIS_CHARSET);
  EXPECT_EQ(font.Pitch(), fpVariable);

  font.Assign(&source);
  // Assigning identical values again sends no notification.
  EXPECT_EQ(changes.count, 1);

  TPersistent other;
  // A source that is not a font, or null, makes Assign throw EConvertError.
  EXPECT_THROW(font.Assign(&other), EConvertError);
  EXPECT_THROW(font.Assign(nullptr), EConvertError);
}

TEST(FontResolver, JapaneseFaceNamesMapToTheIpaGothicFaces) {
  const auto& resolver = FontLibrary::Instance().Resolver();
  struct Case {
    const char* name;
    const char* lang;
    const char* family;
  };
  // Full-width and ASCII spellings, with or without a language, must all reach the IPA faces.
  for (Case c : {Case{"ＭＳ Ｐゴシック", "ja", "IPAPGothic"}, Case{"ＭＳ Ｐゴシック", "", "IPAPGothic"},
                 Case{"MS PGothic", "ja", "IPAPGothic"}, Case{"ＭＳ ゴシック", "ja", "IPAGothic"},
                 Case{"MS Gothic", "", "IPAGothic"}}) {
    FaceRequest request{c.name, false, false, false, c.lang};
    EXPECT_EQ(resolver.Match(request).family, c.family) << c.name << " lang=" << c.lang;
  }
  // The system's fallback lists also name these faces; other names must not be drawn to them.
  for (const char* latin : {"Tahoma", "Arial", "sans-serif"}) {
    EXPECT_EQ(resolver.Match(FaceRequest{latin, false, false, false, ""}).family.find("IPA"), std::string::npos)
        << latin;
  }
}

TEST(FontResolver, MissingNamesFallBackAndBoldIsSynthesisedOnlyWhenNeeded) {
  auto unknown = FontLibrary::Instance().Resolver().Match(FaceRequest{"No Such Face 1234", false, false, false, ""});
  // An unknown name still resolves to some font file.
  EXPECT_FALSE(unknown.file.empty());

  TFont dejavu;
  dejavu.SetName("DejaVu Sans");
  dejavu.SetStyle({fsBold});
  EXPECT_FALSE(dejavu.Resolved().CacheFor(U'A').Emboldened());  // DejaVu ships a bold face
  TFont ipa;
  ipa.SetName("MS PGothic");
  ipa.SetStyle({fsBold});
  EXPECT_EQ(ipa.Resolved().FamilyName(), "IPAPGothic");
  EXPECT_TRUE(ipa.Resolved().CacheFor(U'A').Emboldened());  // IPAPGothic has none
  // Emboldening widens the strokes.
  ipa.SetStyle({});
  // Stroke width is summed from the runs of 'l' as x1 - x0, first without bold and then with it.
  EXPECT_GT(ipa.Resolved().GlyphFor(U'l').runs.size(), 0u);
  int regular = 0, bold = 0;
  for (const auto& run : ipa.Resolved().GlyphFor(U'l').runs) regular += run.x1 - run.x0;
  ipa.SetStyle({fsBold});
  for (const auto& run : ipa.Resolved().GlyphFor(U'l').runs) bold += run.x1 - run.x0;
  EXPECT_GT(bold, regular);
}

TEST(FontResolver, WindowFontDrawsJapaneseWithIpaPGothicGlyphs) {
  TFont font;
  font.SetName("ＭＳ Ｐゴシック");
  font.SetCharset(SHIFTJIS_CHARSET);
  font.SetHeight(-12);
  auto& resolved = font.Resolved();
  EXPECT_EQ(resolved.FamilyName(), "IPAPGothic");
  // A height of -12 gives a line height of exactly 12 pixels.
  EXPECT_EQ(resolved.Metrics().LineHeight(), 12);
  // Each character of the message must come from IPAPGothic and render with runs and a positive
  // advance.
  for (char32_t c : pipsnip::detail::DecodeUtf8("画像を保存しました")) {
    auto& cache = resolved.CacheFor(c);
    EXPECT_EQ(cache.Face().Family(), "IPAPGothic");
    const auto& glyph = cache.Get(c);
    EXPECT_FALSE(glyph.missing);
    EXPECT_FALSE(glyph.runs.empty());
    EXPECT_GT(glyph.advance, 0);
  }
}

TEST(FontResolver, LatinFontFindsAFaceForJapaneseCharacters) {
  TFont font;  // resolves to a Latin face without kana
  auto& resolved = font.Resolved();
  // GlyphFor must reach another face for katakana that the default Latin face lacks.
  for (char32_t c : pipsnip::detail::DecodeUtf8("ハート")) {
    const auto& glyph = resolved.GlyphFor(c);
    EXPECT_FALSE(glyph.missing);
    EXPECT_FALSE(glyph.runs.empty());
  }
}

TEST(FontResolver, FacesAndGlyphsAreCached) {
  TFont first;
  first.SetName("DejaVu Sans");
  first.SetSize(10);
  auto& resolved = first.Resolved();
  for (char c : std::string("Cached glyphs")) resolved.GlyphFor(c);
  auto& cache = resolved.CacheFor(U'C');
  std::size_t rendered = cache.RenderedCount();
  std::size_t faces = FontLibrary::Instance().OpenFaceCount();

  TFont second;
  // A font assigned the same attributes must share the same resolved object, so drawing the text
  // again renders no new glyphs and opens no new faces.
  second.Assign(&first);
  auto& again = second.Resolved();
  EXPECT_EQ(&again, &resolved);
  for (char c : std::string("Cached glyphs")) again.GlyphFor(c);
  EXPECT_EQ(cache.RenderedCount(), rendered);
  EXPECT_EQ(FontLibrary::Instance().OpenFaceCount(), faces);
}

TEST(FontResolver, PositiveHeightIsTheCellHeight) {
  for (int height : {12, 16, 20, 27}) {
    TFont font;
    font.SetName("DejaVu Sans");
    font.SetHeight(height);
    // The line height must be within one pixel of the requested cell height.
    EXPECT_NEAR(font.Resolved().Metrics().LineHeight(), height, 1) << height;
  }
}
