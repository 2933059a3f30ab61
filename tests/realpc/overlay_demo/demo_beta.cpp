/*
 * Forms the middle link of the call chains between overlays, and owns an object whose virtual
 * methods are called from outside.
 */
#include "demo.h"

namespace {

struct Square : Shape {
  explicit Square(std::uint32_t side) : side_(side) {}
  std::uint32_t Area(std::uint32_t scale) const override { return side_ * side_ * scale; }
  double Ratio() const override { return side_ / 4.0; }
  std::uint32_t side_;
};

// With side 6, Area(3) is 6 * 6 * 3 = 108 and Ratio() is 1.5.
Square g_square(6);

}  // namespace

std::uint32_t BetaChain(std::uint32_t depth, std::uint32_t x) {
  if (depth == 0) return x;
  return GammaChain(depth - 1, x ^ 0x55u) * 5 + depth;
}

const Shape& BetaSquare() {
  return g_square;
}

// The count must not be 0. For 1.5, 2.25, 4.25 and -0.5 the result is 7.5 / 4 = 1.875.
double BetaMean(const double* values, int count) {
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += values[i];
  return sum / count;
}

std::uint32_t BetaPong(std::uint32_t x) {
  return x * 2 + 1;
}

// A pointer to another overlay's function, called from this one.
std::uint32_t BetaApply(Transform transform, std::uint32_t x) {
  return transform(x) + 1;
}

std::uint32_t BetaDeep(std::uint32_t depth) {
  return depth == 0 ? 0 : AlphaDeep(depth - 1) + 1;
}
