#include "divide64.h"

namespace dos_runtime {

namespace {

// (high:low) / d where high < d, so the quotient fits in 32 bits.
std::uint32_t Divide64By32(std::uint32_t high, std::uint32_t low, std::uint32_t d,
                           std::uint32_t& remainder) {
  std::uint32_t quotient;
  asm("divl %[d]" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), [d] "rm"(d) : "cc");
  return quotient;
}

}  // namespace

std::uint64_t DivideUnsigned64(std::uint64_t n, std::uint64_t d, std::uint64_t& remainder) {
  const auto d_high = static_cast<std::uint32_t>(d >> 32);
  const auto n_high = static_cast<std::uint32_t>(n >> 32);
  if (d_high == 0) {
    // Long division by a 32-bit divisor: two steps of 64 / 32 bits.
    const auto d_low = static_cast<std::uint32_t>(d);
    if (d_low == 0) {
      remainder = 0;
      std::uint32_t ignored;
      return Divide64By32(0, 1, d_low, ignored);  // the divide error, as 32-bit division gives
    }
    const std::uint32_t q_high = n_high / d_low;
    std::uint32_t r = n_high % d_low;
    const std::uint32_t q_low = Divide64By32(r, static_cast<std::uint32_t>(n), d_low, r);
    remainder = r;
    return (static_cast<std::uint64_t>(q_high) << 32) | q_low;
  }
  if (n < d) {
    remainder = n;
    return 0;
  }
  // A divisor of 33 bits or more leaves a quotient of at most 32 bits: shift and subtract, one
  // quotient bit per step, from the divisor aligned with the top bit of n.
  const int shift = __builtin_clz(d_high) - __builtin_clz(n_high);
  d <<= shift;
  std::uint32_t quotient = 0;
  for (int i = 0; i <= shift; ++i) {
    quotient <<= 1;
    if (n >= d) {
      n -= d;
      quotient |= 1;
    }
    d >>= 1;
  }
  remainder = n;
  return quotient;
}

std::int64_t DivideSigned64(std::int64_t n, std::int64_t d, std::int64_t& remainder) {
  // Magnitudes in unsigned arithmetic, where the most negative value has one too.
  const std::uint64_t n_magnitude =
      n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  const std::uint64_t d_magnitude =
      d < 0 ? 0 - static_cast<std::uint64_t>(d) : static_cast<std::uint64_t>(d);
  std::uint64_t r;
  std::uint64_t q = DivideUnsigned64(n_magnitude, d_magnitude, r);
  if ((n < 0) != (d < 0)) q = 0 - q;
  if (n < 0) r = 0 - r;
  remainder = static_cast<std::int64_t>(r);
  return static_cast<std::int64_t>(q);
}

}  // namespace dos_runtime
