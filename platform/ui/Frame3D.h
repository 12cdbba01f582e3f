#pragma once
// Bevels as the standard controls draw them: Width rings of one-pixel lines, the top and left
// edges in TopColor, the bottom and right edges in BottomColor. Rect shrinks by Width on
// every side, so that the caller can fill what is left inside.
#include "platform/base/Types.h"
#include "platform/graphics/Color.h"

class TCanvas;

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);
