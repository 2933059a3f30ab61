/*
 * Places the toolkit's work buffers in expanded memory when a manager answers and has enough free
 * pages, and otherwise on the heap. StartWorkBuffers runs the whole sequence: detect, count pages,
 * find the frame, allocate, map. A failure at any step leads to the heap with EmsInUse false.
 * EmsHandle and EmsFrameSegment carry the result to the later mapping calls, and ReleaseEms hands
 * the pages back.
 */
#include "memory/expanded_memory.h"

#include <cstring>
#include <string>

#include "base/run_state.h"
#include "memory/heap_blocks.h"
#include "platform/pc/machine.h"
#include "platform/pc/registers.h"
#include "screen/toolkit_state.h"

namespace talmor {

namespace {

constexpr std::uint8_t kEmsManager = 0x67;
constexpr std::uint8_t kDos = 0x21;
constexpr std::uint16_t kDeviceNameOffset = 10;
constexpr char kDeviceName[] = "EMMXXXX0";
constexpr std::uint32_t kPageBytes = 16384;

// Set once StartWorkBuffers holds pages: before that, EmsInUse only says they are wanted and
// there is nothing to release.
bool g_pages_held = false;
TALMOR_RESET_EACH_RUN(g_pages_held);

// Loads the registers the manager's functions share and returns them all, since some calls answer
// in BX or DX; AH holds the status.
pc::Registers CallManager(std::uint8_t function, std::uint16_t bx = 0, std::uint16_t dx = 0,
                          std::uint8_t al = 0) {
  pc::Registers r;
  r.set_ah(function);
  r.set_al(al);
  r.bx = bx;
  r.dx = dx;
  pc::Interrupt(kEmsManager, r);
  return r;
}

// The segment of the interrupt 67h vector is that of the manager's driver, whose header holds the
// device name at offset 10. The vector's own offset is not needed.
bool DeviceNameMatches() {
  pc::Registers r;
  r.ax = 0x3500 | kEmsManager;  // get interrupt vector
  pc::Interrupt(kDos, r);
  char name[8];
  pc::CopyFromMemory(name, pc::FarPtr{r.es, kDeviceNameOffset}, sizeof name);
  return std::memcmp(name, kDeviceName, sizeof name) == 0;
}

void PlaceBuffersOnHeap() {
  EmsInUse = false;
  List6Table = AllocateOrHalt(kListTableBytes, "List6Table");
  List7Table = AllocateOrHalt(kListTableBytes, "List7Table");
  ScreenSaveBuffer = AllocateOrHalt(kScreenSaveBytes, "ScreenSaveBuffer");
}

// Steps that must all succeed for the buffers to go into expanded memory.
bool PlaceBuffersInExpandedMemory(std::uint16_t need) {
  std::uint16_t total = 0;
  std::uint16_t free = 0;
  if (EmsPageCounts(total, free) != 0) return false;
  // With 10 pages free, a request for 23 drops to 23 - 16 = 7 and succeeds; with 5 free, 7 is
  // still too many and the heap is used.
  if (need > free && LargeEmsRequest) {
    need = static_cast<std::uint16_t>(need - 16);
    LargeEmsRequest = false;
  }
  if (need > free) return false;
  pc::FarPtr frame;
  // Called also for its side effect: it sets EmsFrameSegment, from which the buffer pointers below
  // are built.
  if (EmsPagePointer(0, frame) != 0) return false;
  if (EmsAllocate(need, EmsHandle) != 0) return false;
  for (std::uint16_t page = 0; page < 4; ++page) {
    if (EmsMapPage(EmsHandle, page, static_cast<std::uint8_t>(page)) != 0) {
      EmsFree(EmsHandle);  // pages the toolkit will not use go back to the manager
      return false;
    }
  }
  g_pages_held = true;
  // Each list table fits its half of the 64 KB frame: List6Table ends at 32008, below 32768, and
  // List7Table at 32768 + 32008 = 64776, below 65536.
  List6Table = pc::FarPtr{EmsFrameSegment, 0};
  List7Table = pc::FarPtr{EmsFrameSegment, kList7TableFrameOffset};
  ScreenSaveBuffer = pc::FarPtr{EmsFrameSegment, kScreenSaveFrameOffset};
  return true;
}

}  // namespace

bool EmsDetect() {
  if (!EmsInUse) return false;
  // The name is tested first, so interrupt 67h is not called unless a manager is behind it.
  if (!DeviceNameMatches() || CallManager(0x40).ah() != 0) {
    EmsInUse = false;
    return false;
  }
  return true;
}

std::uint8_t EmsPageFrame(std::uint16_t& segment) {
  const pc::Registers r = CallManager(0x41);
  segment = r.bx;
  return r.ah();
}

std::uint8_t EmsPageCounts(std::uint16_t& total, std::uint16_t& free) {
  const pc::Registers r = CallManager(0x42);
  free = r.bx;
  total = r.dx;
  return r.ah();
}

std::uint8_t EmsAllocate(std::uint16_t pages, std::uint16_t& handle) {
  const pc::Registers r = CallManager(0x43, pages);
  handle = r.dx;
  return r.ah();
}

std::uint8_t EmsMapPage(std::uint16_t handle, std::uint16_t logical_page,
                        std::uint8_t physical_page) {
  return CallManager(0x44, logical_page, handle, physical_page).ah();
}

std::uint8_t EmsFree(std::uint16_t handle) {
  return CallManager(0x45, 0, handle).ah();
}

std::uint8_t EmsPagePointer(std::uint16_t physical_page, pc::FarPtr& p) {
  const std::uint8_t status = EmsPageFrame(EmsFrameSegment);
  // Page 2 gives offset 32768. Only pages 0 to 3 fit, as 4 * 16384 would wrap to 0 in 16 bits.
  p = pc::FarPtr{EmsFrameSegment, static_cast<std::uint16_t>(physical_page * kPageBytes)};
  return status;
}

std::uint8_t EmsMapFirst(std::uint16_t logical_page) {
  return EmsMapPage(EmsHandle, logical_page, 0);
}

void StartWorkBuffers() {
  // EmsInUse goes in as a wish and comes out as a finding; PlaceBuffersOnHeap clears it if a later
  // step fails.
  EmsInUse = EmsDetect();
  const std::uint16_t need = LargeEmsRequest ? kLargeEmsPages : kSmallEmsPages;
  if (!EmsInUse || !PlaceBuffersInExpandedMemory(need)) PlaceBuffersOnHeap();
  Menu = AllocateOrHalt(kMenuBlockBytes, "Menu");
}

void ReleaseEms() {
  if (!EmsInUse || !g_pages_held) return;
  std::uint8_t status = 0;
  for (int attempt = 0; attempt < kEmsReleaseAttempts; ++attempt) {
    status = EmsFree(EmsHandle);
    if (status == 0) {
      // EmsInUse stays true, so this flag is what makes a second call do nothing.
      g_pages_held = false;
      return;
    }
  }
  pc::WriteStandardOutput("\r\n" + "erreur EMS n°"_t.Bytes() + std::to_string(status) + "\r\n");
  pc::Halt(1);
}

}  // namespace talmor
