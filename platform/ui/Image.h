#pragma once
// TImage: a windowless control showing a picture. The picture is drawn at its own size at
// the top-left corner, centred with Center, or scaled to the whole control with Stretch (by
// the nearest source pixel). Any change of the picture, drawing on its bitmap included,
// repaints the image; AutoSize makes the image take the picture's size whenever the picture
// changes. Transparent is handed to the picture's graphic.
#include <memory>

#include "platform/graphics/formats/Picture.h"
#include "platform/ui/GraphicControl.h"

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;

  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(const TPicture* Value) { FPicture->Assign(Value); }
  // The canvas of the picture's bitmap. Without a picture, a white bitmap of the image's
  // size is made first and becomes the picture; a picture of another kind raises
  // EInvalidOperation.
  TCanvas* Canvas();

  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  // Where the picture lands in client coordinates.
  TRect DestRect() const;
  // Whether a paint puts a pixel of the picture on every pixel of area (client coordinates):
  // an opaque bitmap landing over all of it.
  bool PaintsAllOf(const TRect& area) const;

 protected:
  void Paint() override;

 private:
  void PictureChanged(TObject* Sender);

  std::unique_ptr<TPicture> FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FAutoSize = false;
  bool FTransparent = false;
  bool FDrawing = false;  // our own paint may touch the graphic; that asks for no repaint
};
