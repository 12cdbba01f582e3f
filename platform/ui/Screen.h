#pragma once
// TScreen: the desktop's size as the backend reports it.
#include "platform/ui/Component.h"

class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}
  int Width() const;
  int Height() const;
};

extern TScreen* Screen;
