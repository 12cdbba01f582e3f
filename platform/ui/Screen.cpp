/*
 * Reads the screen size from the application's backend; both sides are 0 while no Application
 * exists.
 */
#include "platform/ui/Screen.h"

#include "platform/ui/Application.h"

TScreen* Screen = nullptr;

int TScreen::Width() const { return Application != nullptr ? Application->Backend().ScreenSize().cx : 0; }
int TScreen::Height() const { return Application != nullptr ? Application->Backend().ScreenSize().cy : 0; }
