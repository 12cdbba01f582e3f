#pragma once
// TPicture: holds one graphic of any registered class. LoadFromFile picks the class from the
// file's extension; form data store the graphic's class name, then its stream (ReadData,
// WriteData).
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "platform/base/Object.h"

class TBitmap;
class TGraphic;
class TStream;

class TPicture : public TPersistent {
 public:
  using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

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

  // "bmp" gives a TBitmap, "jpg" and "jpeg" a TJPEGImage (any case); other extensions raise
  // EInvalidGraphic. The graphic is replaced, and OnChange fires, only when loading
  // succeeded; on failure the picture stays as it was and the exception passes on.
  void LoadFromFile(const std::string& fileName);
  // Saves the graphic in its own format; nothing when there is none.
  void SaveToFile(const std::string& fileName);
  // A TPicture or a TGraphic; null empties the picture.
  void Assign(const TPersistent* source) override;

  // Form data: a length byte and the graphic's class name (empty for no graphic), then the
  // graphic's stream to the end.
  void ReadData(TStream& stream);
  void WriteData(TStream& stream) const;

  // Makes a graphic class known by its class name, with the file extensions (without dot)
  // that load as it. TBitmap and TJPEGImage are registered from the start.
  static void RegisterFileFormat(const std::string& className, const std::string& extensions,
                                 TGraphicFactory factory);
  // A new graphic of a registered class; null for an unknown name.
  static std::unique_ptr<TGraphic> CreateGraphic(const std::string& className);

  TNotifyEvent OnChange;

 protected:
  virtual void Changed(TObject* sender);

 private:
  void Replace(std::unique_ptr<TGraphic> graphic);

  std::unique_ptr<TGraphic> FGraphic;
};
