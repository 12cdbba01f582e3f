#pragma once
// What a backend shows for a popup menu: entries in order, at a screen point. The answer is
// the index of the chosen entry, or -1 when the menu was dismissed.
#include <string>
#include <vector>

#include "platform/base/Types.h"

struct TPopupMenuEntry {
  std::string Caption;  // with its '&' accelerator; "-" is a separator line
  bool Enabled = true;  // a disabled entry is shown greyed and cannot be chosen
  bool Checked = false;
};

struct TPopupMenuRequest {
  TPoint ScreenPos;  // the menu's top-left corner
  std::vector<TPopupMenuEntry> Entries;
};
