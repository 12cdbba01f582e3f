/*
 * Position arithmetic for the entrance with no window calls of its own: callers pass the sizes and
 * apply the points returned.
 */
#include "app/Entrance.h"

#include <algorithm>

namespace pipsnip::detail {

TSquareDraw SquareDrawOf(TSize picture) {
  // An 800 by 450 picture gives side 450; one of 1000 by 900 gives 600.
  const int side = std::min({picture.cx, picture.cy, kDesignedClientSide});
  // Negative when the picture is wider than the square: for 800 by 450, left is -175 and top 0, so
  // the overflow is cut evenly.
  const int left = (side - picture.cx) / 2;
  const int top = (side - picture.cy) / 2;
  return {side, Rect(left, top, left + picture.cx, top + picture.cy)};
}

TEntrySide EntrySideOfMinute(int minute) {
  if (minute <= 7) return esTop;
  if (minute <= 22) return esRight;
  if (minute <= 37) return esBottom;
  if (minute <= 52) return esLeft;
  // Minutes 53 to 59 round on to the next hour's top.
  return esTop;
}

TPoint ProvisionalPosition(TEntrySide side, TSize screen) {
  // For a 1920 pixel wide screen this is 660.
  const int middleLeft = (screen.cx - kDesignedClientSide) / 2;
  const int middleTop = (screen.cy - kDesignedClientSide) / 2;
  switch (side) {
    case esLeft: return {-kProvisionalDistance, middleTop};
    case esRight: return {screen.cx + kProvisionalDistance, middleTop};
    case esTop: return {middleLeft, -kProvisionalDistance};
    case esBottom: break;
  }
  return {middleLeft, screen.cy + kProvisionalDistance};
}

TPoint StartPosition(TEntrySide side, TSize window, TSize screen) {
  const int middleLeft = (screen.cx - window.cx) / 2;
  const int middleTop = (screen.cy - window.cy) / 2;
  switch (side) {
    // The window's right edge ends 20 pixels left of the screen.
    case esLeft: return {-window.cx - kStartGap, middleTop};
    case esRight: return {window.cx + kProvisionalDistance, middleTop};
    case esTop: return {middleLeft, -window.cy - kStartGap};
    case esBottom: break;
  }
  return {middleLeft, window.cy + kProvisionalDistance};
}

bool StepTowardCentre(TEntrySide side, TPoint& pos, TSize window, TSize screen) {
  const int cx = (screen.cx - window.cx) / 2;
  const int cy = (screen.cy - window.cy) / 2;
  switch (side) {
    case esLeft:
      // A step can pass the centre line by up to 31 pixels before this stops it.
      if (pos.X >= cx) return false;
      pos.X += kStepPixels;
      return true;
    case esRight:
      if (pos.X <= cx) return false;
      pos.X -= kStepPixels;
      return true;
    case esTop:
      if (pos.Y >= cy) return false;
      pos.Y += kStepPixels;
      return true;
    case esBottom: break;
  }
  if (pos.Y <= cy) return false;
  pos.Y -= kStepPixels;
  return true;
}

}  // namespace pipsnip::detail
