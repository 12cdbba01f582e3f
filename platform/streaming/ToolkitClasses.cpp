// Registers the toolkit's classes with the published properties that window definitions use.
#include <cstdint>

#include "platform/base/Stream.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Picture.h"
#include "platform/streaming/ClassRegistry.h"

namespace pipsnip::detail {
namespace {

const TEnumInfo kFontStyleInfo{"TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
const TEnumInfo kFontPitchInfo{"TFontPitch", {"fpDefault", "fpVariable", "fpFixed"}};
const TIdentMap kCharsetIdents{{
    {"ANSI_CHARSET", ANSI_CHARSET},
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"SYMBOL_CHARSET", SYMBOL_CHARSET},
    {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
    {"HANGEUL_CHARSET", HANGEUL_CHARSET},
    {"JOHAB_CHARSET", 130},
    {"GB2312_CHARSET", GB2312_CHARSET},
    {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
    {"GREEK_CHARSET", 161},
    {"TURKISH_CHARSET", 162},
    {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178},
    {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},
    {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", OEM_CHARSET},
}};

std::uint64_t StyleBits(TFontStyles styles) {
  std::uint64_t bits = 0;
  for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if (styles.Contains(s)) bits |= std::uint64_t{1} << s;
  return bits;
}

TFontStyles StylesOf(std::uint64_t bits) {
  TFontStyles styles;
  for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if ((bits >> s & 1) != 0) styles << s;
  return styles;
}

void RegisterGraphics(TClassRegistry& registry) {
  // Charset, colour, height, name and style have no default: a font is written whole.
  registry.Register<TFont>("TFont")
      .Integer("Charset", [](const TFont& f) { return f.Charset(); },
               [](TFont& f, int v) { f.SetCharset(static_cast<TFontCharset>(v)); }, AlwaysStored)
      .Range(0, 255)
      .Idents(kCharsetIdents)
      .Color("Color", [](const TFont& f) { return f.Color(); }, [](TFont& f, TColor v) { f.SetColor(v); }, AlwaysStored)
      .Integer("Height", [](const TFont& f) { return f.Height(); }, [](TFont& f, int v) { f.SetHeight(v); },
               AlwaysStored)
      .String("Name", [](const TFont& f) { return f.Name(); }, [](TFont& f, const std::string& v) { f.SetName(v); },
              AlwaysStored)
      .Enumeration("Pitch", kFontPitchInfo, [](const TFont& f) { return f.Pitch(); },
                   [](TFont& f, TFontPitch v) { f.SetPitch(v); }, fpDefault)
      .Set("Style", kFontStyleInfo, [](const TFont& f) { return StyleBits(f.Style()); },
           [](TFont& f, std::uint64_t v) { f.SetStyle(StylesOf(v)); }, AlwaysStored);

  // Picture.Data: the graphic's class and its own stream, through TPicture's form-data format.
  registry.Register<TPicture>("TPicture")
      .Binary("Data",
              [](const TPicture& p) -> std::optional<TBinaryData> {
                TGraphic* graphic = p.Graphic();
                if (graphic == nullptr) return std::nullopt;
                TMemoryStream stream;
                graphic->SaveToStream(stream);
                const auto& bytes = stream.Bytes();
                return TBinaryData{graphic->ClassName(), std::string(bytes.begin(), bytes.end())};
              },
              [](TPicture& p, const TBinaryData& data) {
                if (data.ClassName.size() > 255) throw EReadError("graphic class name too long");
                TMemoryStream stream;
                const auto length = static_cast<std::uint8_t>(data.ClassName.size());
                stream.WriteBuffer(&length, 1);
                stream.WriteBuffer(data.ClassName.data(), data.ClassName.size());
                stream.WriteBuffer(data.Bytes.data(), data.Bytes.size());
                stream.SetPosition(0);
                p.ReadData(stream);
              });
}

}  // namespace

void RegisterToolkitClasses(TClassRegistry& registry) {
  registry.Register<TComponent>("TComponent")
      .Integer("Tag", [](const TComponent& c) { return c.Tag(); }, [](TComponent& c, std::intptr_t v) { c.SetTag(v); }, 0)
      .Range(INT32_MIN, INT32_MAX);
  RegisterGraphics(registry);
}

}  // namespace pipsnip::detail
