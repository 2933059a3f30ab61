// The helpers GCC calls for what the 386 does not do in one instruction: 64-bit division and
// remainder. The 32-bit libgcc ones are 32-bit code; these are compiled for real mode.
#include <cstdint>

#include "divide64.h"

using dos_runtime::DivideSigned64;
using dos_runtime::DivideUnsigned64;

extern "C" {

std::uint64_t __udivdi3(std::uint64_t n, std::uint64_t d) {
  std::uint64_t r;
  return DivideUnsigned64(n, d, r);
}

std::uint64_t __umoddi3(std::uint64_t n, std::uint64_t d) {
  std::uint64_t r;
  DivideUnsigned64(n, d, r);
  return r;
}

std::uint64_t __udivmoddi4(std::uint64_t n, std::uint64_t d, std::uint64_t* remainder) {
  std::uint64_t r;
  const std::uint64_t q = DivideUnsigned64(n, d, r);
  if (remainder != nullptr) *remainder = r;
  return q;
}

std::int64_t __divdi3(std::int64_t n, std::int64_t d) {
  std::int64_t r;
  return DivideSigned64(n, d, r);
}

std::int64_t __moddi3(std::int64_t n, std::int64_t d) {
  std::int64_t r;
  DivideSigned64(n, d, r);
  return r;
}

std::int64_t __divmoddi4(std::int64_t n, std::int64_t d, std::int64_t* remainder) {
  std::int64_t r;
  const std::int64_t q = DivideSigned64(n, d, r);
  if (remainder != nullptr) *remainder = r;
  return q;
}

}  // extern "C"
