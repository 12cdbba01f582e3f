#pragma once
// TPicture: holds one graphic of any registered class. LoadFromFile accepts a file by its
// extension and picks the class from its content; form data store the graphic's class name,
// then its stream (ReadData, WriteData).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Object.h"

class TBitmap;
class TGraphic;
class TStream;

// A file with a registered extension whose content is no registered format.
class EUnknownPictureContent : public EInvalidGraphic {
 public:
  using EInvalidGraphic::EInvalidGraphic;
};

class TPicture : public TPersistent {
 public:
  using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;
  // Tells from the first bytes of a file (up to 64) whether they are of a graphic class.
  using TContentTest = std::function<bool(const std::uint8_t* data, std::size_t size)>;

  TPicture();
  ~TPicture() override;

  TGraphic* Graphic() const { return FGraphic.get(); }
  // Holds a copy of the graphic (of the same class); null empties the picture.
  void SetGraphic(const TGraphic* graphic);
  // The picture's bitmap; when the graphic is missing or not a bitmap, it is replaced by a
  // new empty TBitmap.
  TBitmap* Bitmap();
  void SetBitmap(const TBitmap* bitmap);
  int Width() const;
  int Height() const;

  // The file's extension must be a registered one (any case), else EInvalidGraphic. The
  // class is the extension's own when its content test knows the file's first bytes (or it
  // was registered without a test), else the first class whose test knows them, so that a
  // JPEG named .bmp loads as a JPEG; a file that no test knows raises
  // EUnknownPictureContent, naming it. The graphic is replaced, and
  // OnChange fires, only when loading succeeded; on failure the picture stays as it was and
  // the exception passes on.
  void LoadFromFile(const std::string& fileName);
  // The graphic LoadFromFile would take, made without touching any picture, so another thread
  // may make it (while no format is being registered); raises as LoadFromFile does.
  static std::unique_ptr<TGraphic> GraphicFromFile(const std::string& fileName);
  // Holds graphic itself, as LoadFromFile holds what it made; null empties the picture.
  void TakeGraphic(std::unique_ptr<TGraphic> graphic);
  // Saves the graphic in its own format; nothing when there is none.
  void SaveToFile(const std::string& fileName);
  // A TPicture or a TGraphic; null empties the picture.
  void Assign(const TPersistent* source) override;

  // Form data: a length byte and the graphic's class name (empty for no graphic), then the
  // graphic's stream to the end.
  void ReadData(TStream& stream);
  // ReadData once the class name is known: the graphic's own stream follows.
  void ReadGraphic(const std::string& className, TStream& stream);
  void WriteData(TStream& stream) const;

  // Makes a graphic class known by its class name, with the file extensions (without dot)
  // that are accepted for it and the test that knows its content. TBitmap (bmp),
  // TJPEGImage (jpg jpeg), TPngImage (png), TWebPImage (webp), THeifImage (heic heif avif),
  // TGifImage (gif) and TTiffImage (tif tiff) are registered from the start.
  static void RegisterFileFormat(const std::string& className, const std::string& extensions,
                                 TGraphicFactory factory, TContentTest recognises = {});
  // A new graphic of a registered class; null for an unknown name.
  static std::unique_ptr<TGraphic> CreateGraphic(const std::string& className);

  TNotifyEvent OnChange;

 protected:
  virtual void Changed(TObject* sender);

 private:
  void Replace(std::unique_ptr<TGraphic> graphic);

  std::unique_ptr<TGraphic> FGraphic;
};
