#pragma once
// The abstract picture: something with a size that can be loaded, saved and drawn on a
// canvas. TCanvas::Draw and StretchDraw call the protected Draw.
#include <string>

#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/base/Types.h"

class TCanvas;
class TStream;

class TGraphic : public TPersistent {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const { return Width() <= 0 || Height() <= 0; }

  virtual bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool value);
  bool Modified() const { return FModified; }
  void SetModified(bool value);

  // Both go through a TFileStream (fmOpenRead, fmCreate); the stream is closed in every case.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName);
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) = 0;

  TNotifyEvent OnChange;

 protected:
  friend class TCanvas;
  // Paints the picture into dest (in the canvas's coordinates), scaled to fit it.
  virtual void Draw(TCanvas& canvas, const TRect& dest) = 0;
  // Marks the picture modified and fires OnChange.
  virtual void Changed();

  bool FTransparent = false;
  bool FModified = false;
};
