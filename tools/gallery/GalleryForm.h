#pragma once
// The gallery window: shine buttons of every frame type, shine effect, disabled effect and
// layout, a group shared with a toolkit speed button, and a shaped panel with shaped buttons
// of each style.
#include <string>

#include "platform/ui/Form.h"

class TShineSpeedButton;
class TTimer;

class TGalleryForm : public TForm {
 public:
  explicit TGalleryForm(TComponent* AOwner);

  // The button whose hover look the end-to-end check looks at.
  TShineSpeedButton* HoverProbe() const { return FHoverProbe; }

 private:
  TShineSpeedButton* Shine(int x, int y, int w, int h, const std::string& caption);
  void AnnounceReady(TObject* Sender);

  TShineSpeedButton* FHoverProbe = nullptr;
  TTimer* FReadyTimer = nullptr;
};
