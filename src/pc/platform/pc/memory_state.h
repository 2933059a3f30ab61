// The heap's part of the machine's state (memory.cpp). The address space's bytes and its block
// tables are not in it: see memory.cpp.
#pragma once

#include <cstdint>
#include <map>

namespace talmor::pc {

struct HeapState {
  std::uint32_t start = 0;  // linear addresses; empty until booting places it
  std::uint32_t end = 0;
  std::map<std::uint32_t, std::uint32_t> free;  // linear start -> bytes
};

}  // namespace talmor::pc
