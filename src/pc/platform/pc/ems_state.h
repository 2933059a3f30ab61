// The expanded memory manager's part of the machine's state (ems.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include <sys/mman.h>

#include "platform/pc/machine_config.h"
#include "platform/pc/memory.h"

namespace talmor::pc {

// A handle's pages, kFrameWindowBytes bytes apiece, back to back. They are taken from the host
// as an anonymous mapping, which reads as zeros and takes memory only where it is written: a
// program usually allocates more pages than it fills, and the rest cost nothing.
struct UnmapEmsPages {
  std::size_t bytes = 0;
  void operator()(std::uint8_t* pages) const { munmap(pages, bytes); }
};
struct EmsHandlePages {
  int count = 0;
  std::unique_ptr<std::uint8_t[], UnmapEmsPages> bytes;
};

struct EmsMapping {
  std::uint16_t handle = 0;
  std::uint16_t logical_page = 0;
};

// No manager until booting installs one.
struct EmsState {
  bool present = false;
  int total_pages = 0;
  int free_pages = 0;
  EmsFaults faults;
  int failed_releases = 0;
  std::map<std::uint16_t, EmsHandlePages> handles;
  std::array<std::optional<EmsMapping>, kFrameWindows> frame;
};

}  // namespace talmor::pc
