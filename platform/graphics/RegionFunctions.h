#pragma once
// Region handles in the classic system style, for code written against them. A handle only
// borrows its region; ownership always travels as std::unique_ptr (CreateRectRgn gives it,
// DeleteObject and SetWindowRgn take it).
#include <memory>

#include "platform/base/Types.h"
#include "platform/graphics/Region.h"

using HRGN = TRegion*;

// Region kinds returned by CombineRgn, OffsetRgn and GetRgnBox.
inline constexpr int RGN_ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

// CombineRgn modes.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

// Swapped corners are put in order; an empty rectangle gives an empty region.
std::unique_ptr<TRegion> CreateRectRgn(int left, int top, int right, int bottom);
bool SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
// dst may be src1 or src2. src2 is not used for RGN_COPY. Null handles or an unknown
// mode give RGN_ERROR and leave dst unchanged.
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode);
int OffsetRgn(HRGN rgn, int dx, int dy);
int GetRgnBox(HRGN rgn, TRect* box);
bool PtInRegion(HRGN rgn, int x, int y);
bool EqualRgn(HRGN a, HRGN b);
// False for no region.
bool DeleteObject(std::unique_ptr<TRegion> rgn);
// NULLREGION, SIMPLEREGION or COMPLEXREGION for a region.
int RegionKind(const TRegion& region);
