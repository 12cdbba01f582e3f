#include "platform/graphics/Region.h"

TRegion::TRegion(const TRect& rect) { SetRect(rect); }
bool TRegion::Contains(int, int) const { return false; }
void TRegion::Clear() { FRects.clear(); FExtents = {}; }
void TRegion::SetRect(const TRect& rect) {
  Clear();
  if (!rect.IsEmpty()) { FRects.push_back(rect); FExtents = rect; }
}
void TRegion::Union(const TRegion&) {}
void TRegion::Intersect(const TRegion&) {}
void TRegion::Subtract(const TRegion&) {}
void TRegion::Xor(const TRegion&) {}
void TRegion::Offset(int, int) {}
void TRegion::SelfCheck() const {}
void TRegion::ComputeExtents() {}
void TRegionBuilder::AddRun(int, int, int) {}
TRegion TRegionBuilder::Finish() { return {}; }
void TRegionBuilder::CloseRow() {}
