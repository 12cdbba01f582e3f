#pragma once
#include <memory>
#include <string_view>

namespace pipsnip::maskdraw {

// The suits are drawn on a 600 x 600 square; every shape answers for any point of the plane.
inline constexpr double kMaskSide = 600.0;

class SuitShape {
public:
  virtual ~SuitShape() = default;
  virtual bool Contains(double x, double y) const = 0;
};

// "heart", "clover" or "spade"; throws std::invalid_argument for any other name.
std::unique_ptr<SuitShape> MakeSuitShape(std::string_view suit);

} // namespace pipsnip::maskdraw
