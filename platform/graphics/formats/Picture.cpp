/*
 * Keeps a registry of graphic classes, built once on first use, that maps class names to
 * factories, lower-case file extensions to class names, and class names to content tests in
 * registration order. GraphicFromFile goes from a file's extension to a class, checks the file's
 * first bytes against that class's test, and falls back to the first test that matches; a new
 * graphic of the chosen class then loads the file. TPicture owns one graphic at a time, and every
 * change goes through Replace, which hooks the graphic's OnChange to the picture's and fires it.
 * WriteData and ReadData store a length-prefixed class name followed by the graphic's stream.
 */
#include "platform/graphics/formats/Picture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/PictureSource.h"
#include "platform/graphics/formats/GifImage.h"
#include "platform/graphics/formats/HeifImage.h"
#include "platform/graphics/formats/JPEGImage.h"
#include "platform/graphics/formats/PngImage.h"
#include "platform/graphics/formats/TiffImage.h"
#include "platform/graphics/formats/WebPImage.h"

namespace {

// Each message carries one %s, which the code below replaces with the extension, class name or
// file name.
constexpr TResourceString SUnknownExtension{N_("画像ファイルの拡張子 (.%s) は読み込めません")};
constexpr TResourceString SUnknownClass{N_("画像の種類 %s は扱えません")};
constexpr TResourceString SUnknownContent{N_("%s は読み込める形式の画像ではありません")};

// How many first bytes of a file the content tests see.
constexpr std::size_t kSignatureBytes = 64;

// Every class put into classByExtension or tests is put into byClass at the same time, so a class
// found in either map always has a factory.
struct GraphicFormats {
  std::map<std::string, TPicture::TGraphicFactory> byClass;
  std::map<std::string, std::string> classByExtension;  // lower-case extension
  // The order decides the fallback: the first matching test wins when the extension's own class
  // does not know the content.
  std::vector<std::pair<std::string, TPicture::TContentTest>> tests;  // in the order of registration
};

bool StartsWith(const std::uint8_t* data, std::size_t size, const char* text, std::size_t length) {
  return size >= length && std::memcmp(data, text, length) == 0;
}

// The cast to unsigned char keeps bytes above 127 out of std::tolower's undefined negative range.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The registry is built by the lambda on the first call only; RegisterFileFormat then changes this
// same object.
GraphicFormats& Formats() {
  static GraphicFormats formats = [] {
    GraphicFormats f;
    f.byClass["TBitmap"] = [] { return std::make_unique<TBitmap>(); };
    f.byClass["TJPEGImage"] = [] { return std::make_unique<TJPEGImage>(); };
    f.classByExtension = {{"bmp", "TBitmap"}, {"jpg", "TJPEGImage"}, {"jpeg", "TJPEGImage"}};
    f.tests.emplace_back("TBitmap", [](const std::uint8_t* data, std::size_t size) {
      return StartsWith(data, size, "BM", 2);
    });
    f.tests.emplace_back("TJPEGImage", [](const std::uint8_t* data, std::size_t size) {
      return StartsWith(data, size, "\xFF\xD8\xFF", 3);
    });
    // Unlike RegisterFileFormat, add neither lowercases extensions nor removes an earlier test;
    // the built-in lists are already lower case and each class appears once.
    auto add = [&f](const char* className, const char* extensions, TPicture::TGraphicFactory factory,
                    TPicture::TContentTest test) {
      f.byClass[className] = std::move(factory);
      std::istringstream list(extensions);
      for (std::string extension; list >> extension;) f.classByExtension[extension] = className;
      f.tests.emplace_back(className, std::move(test));
    };
    add("TPngImage", "png", [] { return std::make_unique<TPngImage>(); }, TPngImage::IsPng);
    add("TWebPImage", "webp", [] { return std::make_unique<TWebPImage>(); }, TWebPImage::IsWebP);
    add("THeifImage", "heic heif avif", [] { return std::make_unique<THeifImage>(); }, THeifImage::IsHeif);
    add("TGifImage", "gif", [] { return std::make_unique<TGifImage>(); }, TGifImage::IsGif);
    add("TTiffImage", "tif tiff", [] { return std::make_unique<TTiffImage>(); }, TTiffImage::IsTiff);
    return f;
  }();
  return formats;
}

// The extension without its dot: the text after the last '.' of the file-name part.
std::string ExtensionOf(const std::string& fileName) {
  // For example, "a.tar.gz" gives "gz" and "shot." gives an empty extension, while "/dir.v2/shot"
  // gives none, because the dot lies before the last slash.
  auto dot = fileName.rfind('.');
  auto slash = fileName.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return fileName.substr(dot + 1);
}

// A new graphic of a registered class; raises EInvalidGraphic for others.
std::unique_ptr<TGraphic> NewGraphic(const std::string& className) {
  auto graphic = TPicture::CreateGraphic(className);
  if (!graphic) {
    std::string text = SUnknownClass;
    text.replace(text.find("%s"), 2, className);
    throw EInvalidGraphic(text);
  }
  return graphic;
}

// A copy of graphic, of its own class.
std::unique_ptr<TGraphic> CopyOf(const TGraphic& graphic) {
  // The copy is made by class name, so copying a graphic of an unregistered class raises
  // EInvalidGraphic here.
  auto copy = NewGraphic(graphic.ClassName());
  copy->Assign(&graphic);
  return copy;
}

// A bitmap file whose pixels carry alpha is shown laid on white, as a transparent picture of
// any other format is; the bitmap itself keeps the file's colours for those who read its pixels.
std::unique_ptr<TGraphic> OntoWhiteIfTransparent(const std::string& fileName, std::unique_ptr<TGraphic> graphic) {
  // The file is opened a second time, after the graphic has loaded it, just to read the bitmap
  // header.
  TFileStream stream(fileName, fmOpenRead);
  const pipsnip::detail::BmpFile file(TPictureSource::FromStream(stream));
  // Without declared alpha, the graphic loaded from the file is returned unchanged.
  if (!file.DeclaresAlpha()) return graphic;
  auto bitmap = std::make_unique<TBitmap>(file.Width(), file.Height(), file.Format());
  file.ReadArea(Rect(0, 0, file.Width(), file.Height()), *bitmap, true);
  return bitmap;
}

}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// Registering a class again replaces its factory and moves its test to the end of the fallback
// order. Its earlier extensions stay mapped to it, and any listed extension held by another class
// moves to this one.
void TPicture::RegisterFileFormat(const std::string& className, const std::string& extensions,
                                  TGraphicFactory factory, TContentTest recognises) {
  auto& formats = Formats();
  formats.byClass[className] = std::move(factory);
  std::istringstream list(extensions);
  for (std::string extension; list >> extension;) formats.classByExtension[Lower(extension)] = className;
  std::erase_if(formats.tests, [&](const auto& test) { return test.first == className; });
  // A class registered without a test has none, so GraphicFromFile takes it for its extensions
  // whatever their content.
  if (recognises) formats.tests.emplace_back(className, std::move(recognises));
}

std::unique_ptr<TGraphic> TPicture::CreateGraphic(const std::string& className) {
  auto& formats = Formats();
  auto it = formats.byClass.find(className);
  // The factory runs on every call, so each caller gets a new graphic of its own.
  return it == formats.byClass.end() ? nullptr : it->second();
}

void TPicture::Replace(std::unique_ptr<TGraphic> graphic) {
  FGraphic = std::move(graphic);
  // The hook captures this picture; it stays valid because the picture owns the graphic and
  // destroys it first.
  if (FGraphic) FGraphic->OnChange = TNotifyEvent([this](TObject* sender) { Changed(sender); });
  // OnChange fires even when the picture becomes empty.
  Changed(this);
}

void TPicture::SetGraphic(const TGraphic* graphic) {
  // Passing the picture's own graphic does nothing, so no copy is made and OnChange does not fire.
  if (graphic == FGraphic.get()) return;
  Replace(graphic ? CopyOf(*graphic) : nullptr);
}

TBitmap* TPicture::Bitmap() {
  // The dynamic_cast fails for an empty picture as well as for any other class, so either one gets
  // a new empty bitmap and the old graphic is destroyed.
  if (!dynamic_cast<TBitmap*>(FGraphic.get())) Replace(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::SetBitmap(const TBitmap* bitmap) { SetGraphic(bitmap); }

int TPicture::Width() const { return FGraphic ? FGraphic->Width() : 0; }
int TPicture::Height() const { return FGraphic ? FGraphic->Height() : 0; }

// GraphicFromFile runs in full before Replace, so an exception leaves the current graphic in
// place.
void TPicture::LoadFromFile(const std::string& fileName) { Replace(GraphicFromFile(fileName)); }

void TPicture::TakeGraphic(std::unique_ptr<TGraphic> graphic) { Replace(std::move(graphic)); }

std::unique_ptr<TGraphic> TPicture::GraphicFromFile(const std::string& fileName) {
  const std::string extension = ExtensionOf(fileName);
  auto& formats = Formats();
  auto it = formats.classByExtension.find(Lower(extension));
  if (it == formats.classByExtension.end()) {
    std::string text = SUnknownExtension;
    text.replace(text.find("%s"), 2, extension);
    throw EInvalidGraphic(text);
  }
  // Only a regular file holds a picture: the first bytes are not looked for in a FIFO, a
  // device or a folder.
  struct stat info {};
  // When stat itself fails, this check is skipped and opening the file below is left to report the
  // problem.
  if (::stat(fileName.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) throw EFOpenError::ForFile(fileName);
  std::uint8_t head[kSignatureBytes];
  std::size_t size = 0;
  {
    TFileStream file(fileName, fmOpenRead);
    // A file shorter than kSignatureBytes gives a smaller size, and each test is handed that size.
    size = file.Read(head, sizeof head);
  }
  // The extension's own class when it knows the content, or has no test to know it by;
  // else the first class that knows the content.
  std::string className;
  auto own = std::find_if(formats.tests.begin(), formats.tests.end(),
                          [&](const auto& test) { return test.first == it->second; });
  // For example, a JPEG named .bmp fails the TBitmap test, so the loop below goes through the
  // tests in order and picks TJPEGImage by its FF D8 FF start.
  if (own == formats.tests.end() || own->second(head, size)) {
    className = it->second;
  } else {
    for (const auto& [name, recognises] : formats.tests) {
      if (recognises(head, size)) {
        className = name;
        break;
      }
    }
  }
  // The name is still empty only when no registered test knew the first bytes.
  if (className.empty()) {
    std::string text = SUnknownContent;
    text.replace(text.find("%s"), 2, fileName);
    throw EUnknownPictureContent(text);
  }
  // This is never null, because the chosen name came from classByExtension or tests, and both are
  // filled only together with byClass.
  auto graphic = CreateGraphic(className);
  graphic->LoadFromFile(fileName);
  // Only files loaded as TBitmap are checked for alpha.
  if (className == "TBitmap") graphic = OntoWhiteIfTransparent(fileName, std::move(graphic));
  return graphic;
}

void TPicture::SaveToFile(const std::string& fileName) {
  if (FGraphic) FGraphic->SaveToFile(fileName);
}

void TPicture::Assign(const TPersistent* source) {
  if (source == nullptr) {
    SetGraphic(nullptr);
  } else if (const auto* picture = dynamic_cast<const TPicture*>(source)) {
    // Assigning the picture to itself is skipped; SetGraphic would also skip it, since the graphic
    // is its own.
    if (picture != this) SetGraphic(picture->Graphic());
  } else if (const auto* graphic = dynamic_cast<const TGraphic*>(source)) {
    SetGraphic(graphic);
  } else {
    TPersistent::Assign(source);
  }
}

void TPicture::ReadData(TStream& stream) {
  std::uint8_t length = 0;
  // One byte holds the length, so a name can run to at most 255 bytes, and a zero length means no
  // graphic.
  stream.ReadBuffer(&length, 1);
  std::string className(length, '\0');
  stream.ReadBuffer(className.data(), length);
  ReadGraphic(className, stream);
}

void TPicture::ReadGraphic(const std::string& className, TStream& stream) {
  if (className.empty()) {
    Replace(nullptr);
    return;
  }
  auto graphic = NewGraphic(className);
  // The graphic loads from the stream before Replace, so a failed read leaves the picture as it
  // was.
  graphic->LoadFromStream(stream);
  Replace(std::move(graphic));
}

void TPicture::WriteData(TStream& stream) const {
  // An empty picture writes a single zero length byte and nothing after it, which ReadGraphic
  // reads back as no graphic.
  const std::string className = FGraphic ? FGraphic->ClassName() : std::string();
  const auto length = static_cast<std::uint8_t>(className.size());
  stream.WriteBuffer(&length, 1);
  stream.WriteBuffer(className.data(), length);
  if (FGraphic) FGraphic->SaveToStream(stream);
}

// The picture itself is always the sender passed on, whichever object reported the change.
void TPicture::Changed(TObject*) { OnChange(this); }
