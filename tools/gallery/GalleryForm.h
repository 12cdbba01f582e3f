#pragma once
// The gallery window: shine buttons of every frame type, shine effect, disabled effect and
// layout, a group shared with a toolkit speed button, and a shaped panel with shaped buttons
// of each style; a popup menu on the shaped panel, one action shared by two buttons, and a
// panel held by its size constraints. Clicks of the grouped buttons, the count and the menu
// choices are printed, so that the end-to-end check can follow presses, group changes,
// accelerators and the popup menu.
#include <string>
#include <vector>

#include "platform/ui/Form.h"

class TAction;
class TClearPanel;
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
  // Prints the Down state of every grouped shine button.
  void GroupClicked(TObject* Sender);
  void CountExecute(TObject* Sender);
  void MenuChosen(TObject* Sender);

  TShineSpeedButton* FHoverProbe = nullptr;
  TClearPanel* FShapedPanel = nullptr;
  TShineSpeedButton* FCounter = nullptr;
  TTimer* FReadyTimer = nullptr;
  std::vector<TShineSpeedButton*> FGrouped;
  TAction* FCount = nullptr;
  int FCounted = 0;
};
