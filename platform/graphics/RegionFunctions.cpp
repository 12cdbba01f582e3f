#include "platform/graphics/RegionFunctions.h"

HRGN CreateRectRgn(int, int, int, int) { return new TRegion; }
bool SetRectRgn(HRGN, int, int, int, int) { return false; }
int CombineRgn(HRGN, HRGN, HRGN, int) { return RGN_ERROR; }
int OffsetRgn(HRGN, int, int) { return RGN_ERROR; }
int GetRgnBox(HRGN, TRect*) { return RGN_ERROR; }
bool PtInRegion(HRGN, int, int) { return false; }
bool EqualRgn(HRGN, HRGN) { return false; }
bool DeleteObject(HRGN rgn) { delete rgn; return rgn != nullptr; }
int RegionKind(const TRegion&) { return NULLREGION; }
