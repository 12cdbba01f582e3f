#pragma once
// The arithmetic of the entrance: which screen edge the window comes from, where it waits
// before it is shown, where the slide starts and how each tick moves it. Positions are the
// window's outer top-left corner in screen pixels; every halving rounds toward zero.
#include "platform/base/Types.h"

enum TEntrySide { esLeft = 0, esRight = 1, esTop = 2, esBottom = 3 };

namespace pipsnip::detail {

inline constexpr int kDesignedClientSide = 600;  // also the largest side of the square
inline constexpr int kProvisionalDistance = 620;  // beyond the entering edge
inline constexpr int kStartGap = 20;              // left and top starts: far edge this far out
inline constexpr int kStepPixels = 32;

// Where the first tick draws a picture of this upright size: centred on the square client
// area, whose side is the picture's shorter side, at most the designed one.
struct TSquareDraw {
  int Side;
  TRect Dest;  // in the square's coordinates
};
TSquareDraw SquareDrawOf(TSize picture);

// The edge at which a clock's minute hand points, to the nearest quarter hour.
TEntrySide EntrySideOfMinute(int minute);

// Before the first tick, for the designed 600 by 600 client area.
TPoint ProvisionalPosition(TEntrySide side, TSize screen);

// At the first tick, for the window's outer size then. The right and bottom starts lie 620
// pixels beyond the window's own size, not the screen's, so on a large screen they are inside.
TPoint StartPosition(TEntrySide side, TSize window, TSize screen);

// One tick's move toward the screen's centre line: true and pos moved by one step while pos
// has not reached the line; false (pos unchanged) once it has reached or passed it.
bool StepTowardCentre(TEntrySide side, TPoint& pos, TSize window, TSize screen);

}  // namespace pipsnip::detail
