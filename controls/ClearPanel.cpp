/*
 * A container form of TClearControl: it uses image style, accepts child controls, hot-tracks by
 * default, has no border, and its auto size grows to enclose every child.
 */
#include "controls/ClearPanel.h"

#include <algorithm>

TClearPanel::TClearPanel(TComponent* AOwner) : TClearControl(AOwner) {
  FStyle = sbsImage;
  SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
  FOptions = {sioHotTrackImage};
  FMaxSize = {0, 0};
  FBorderStyle = bsNone;
}

void TClearPanel::DoAutoSizeArrange(int AWidth, int AHeight) {
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* child = Controls(i);
    // Each child's right and bottom edge can only enlarge the requested size, never shrink it.
    AWidth = std::max(AWidth, child->Left() + child->Width());
    AHeight = std::max(AHeight, child->Top() + child->Height());
  }
  TClearControl::DoAutoSizeArrange(AWidth, AHeight);
}
