// 64-bit division from 32-bit divide instructions, for the compiler's helpers (libgcc_calls.cpp).
// Plain C++ with no 64-bit division of its own, so the host build tests the same code.
#pragma once

#include <cstdint>

namespace dos_runtime {

// n / d with the remainder in `remainder`; d must not be 0 (the divide instruction traps).
std::uint64_t DivideUnsigned64(std::uint64_t n, std::uint64_t d, std::uint64_t& remainder);
// Signed, truncating toward zero; the remainder takes the sign of n (as C++ / and %).
std::int64_t DivideSigned64(std::int64_t n, std::int64_t d, std::int64_t& remainder);

}  // namespace dos_runtime
