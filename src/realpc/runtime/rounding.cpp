#include "rounding.h"

#include <bit>
#include <cstdint>

namespace dos_runtime {

double Trunc(double x) {
  auto bits = std::bit_cast<std::uint64_t>(x);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  if (exponent >= 52) return x;  // already whole, or infinite, or NaN
  if (exponent < 0) return std::bit_cast<double>(bits & (std::uint64_t{1} << 63));  // +-0
  bits &= ~((std::uint64_t{1} << (52 - exponent)) - 1);
  return std::bit_cast<double>(bits);
}

// Whole numbers below 2^52 step by one exactly, so adding or taking away 1 gives the neighbour.
double Floor(double x) {
  const double t = Trunc(x);
  return x < t ? t - 1.0 : t;
}

double Ceil(double x) {
  const double t = Trunc(x);
  return x > t ? t + 1.0 : t;
}

double Fabs(double x) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) & ~(std::uint64_t{1} << 63));
}

}  // namespace dos_runtime
