/*
 * Sets up the shaped control as a push button with disabled and hot faces, bevel and shadow, and a
 * bold green caption font of size 20.
 */
#include "controls/ClearButton.h"

#include "platform/graphics/Font.h"

TClearButton::TClearButton(TComponent* AOwner) : TClearControl(AOwner) {
  FStyle = sbsPushBtn;
  FOptions = {sioDisableImage, sioHotTrackImage, sioTransAtDesigning, sioBorderAndShadow};
  SetParentFont(false);
  BeginUpdate();
  // The three font changes sit inside one update, so the faces are built once at EndUpdate. The
  // catch releases the update count if a setter throws.
  try {
    Font()->SetSize(20);
    Font()->SetColor(clGreen);
    Font()->SetStyle({fsBold});
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}
