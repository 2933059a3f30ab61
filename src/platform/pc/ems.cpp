/*
 * Provides expanded memory by keeping each handle's pages in host memory and copying them in and
 * out of a page frame in the PC's address space. Allocate creates a handle, Map shows one of its
 * pages in the frame, and Release frees it. While a page is mapped the program changes only the
 * frame's bytes, so Map writes them back before it reuses a frame page. ResetEms builds this state
 * and must run before EmsInterrupt can answer; configured faults can replace a function's normal
 * result.
 */
#include "platform/pc/ems.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "platform/pc/memory.h"
#include "platform/pc/services.h"

namespace talmor::pc {

namespace {

constexpr std::uint16_t kFirstHandle = 1;  // handle 0 belongs to the system
constexpr std::uint16_t kLastHandle = 254;
constexpr char kDeviceName[] = "EMMXXXX0";

struct Mapping {
  std::uint16_t handle = 0;
  std::uint16_t logical_page = 0;
};

struct Manager {
  bool present = false;
  int total_pages = 0;
  // Tracked separately, because the configuration may start with fewer pages free than the total.
  int free_pages = 0;
  EmsFaults faults;
  int failed_releases = 0;
  // Each handle's pages, kEmsPageBytes bytes apiece, back to back.
  std::map<std::uint16_t, std::vector<std::uint8_t>> handles;
  // An empty entry means that nothing is mapped at that physical page.
  std::array<std::optional<Mapping>, kEmsPhysicalPages> frame;
};

Manager g_manager;

FarPtr PhysicalPage(int page) {
  return {kEmsFrameSegment, static_cast<std::uint16_t>(page * kEmsPageBytes)};
}

// The map's [] would create an empty entry for an unknown handle, so the handle must exist. Map
// checks it first, and Release clears a handle's mappings before erasing it.
std::uint8_t* LogicalPage(const Mapping& m) {
  return g_manager.handles[m.handle].data() + std::size_t{m.logical_page} * kEmsPageBytes;
}

// The frame's bytes are the live copy of a mapped page: write them back to it.
void SavePhysicalPage(int page) {
  if (g_manager.frame[page]) {
    CopyFromMemory(LogicalPage(*g_manager.frame[page]), PhysicalPage(page), kEmsPageBytes);
  }
}

int PageCount(std::uint16_t handle) {
  return static_cast<int>(g_manager.handles[handle].size() / kEmsPageBytes);
}

void WriteDeviceHeader() {
  const std::uint16_t segment = kEmsDriverSegment;
  PokeWord({segment, 0x0000}, 0xFFFF);  // no next driver
  PokeWord({segment, 0x0002}, 0xFFFF);
  PokeWord({segment, 0x0004}, 0xC000);  // character device with IOCTL
  // The driver's strategy and interrupt entries both lead to the single IRET written below.
  PokeWord({segment, 0x0006}, kEmsHandlerOffset);
  PokeWord({segment, 0x0008}, kEmsHandlerOffset);
  // Eight characters without the terminating zero. Programs commonly detect the manager by looking
  // for this name in the segment of vector 67h, so ResetEms points the vector into this same
  // segment.
  CopyToMemory({segment, kEmsDeviceNameOffset}, kDeviceName, 8);
  PokeByte({segment, kEmsHandlerOffset}, 0xCF);  // IRET
}

std::uint8_t Allocate(Registers& r) {
  if (g_manager.faults.allocate != 0) return g_manager.faults.allocate;
  const int pages = r.bx;
  if (pages == 0) return kEmsZeroPages;
  if (pages > g_manager.free_pages || pages > g_manager.total_pages) return kEmsNotEnoughPages;
  // Takes the lowest free number, so a released handle is given out again.
  std::uint16_t handle = kFirstHandle;
  while (handle <= kLastHandle && g_manager.handles.contains(handle)) ++handle;
  if (handle > kLastHandle) return kEmsNoMoreHandles;
  g_manager.handles[handle].assign(std::size_t(pages) * kEmsPageBytes, 0);
  g_manager.free_pages -= pages;
  r.dx = handle;
  return kEmsOk;
}

std::uint8_t Map(const Registers& r) {
  if (g_manager.faults.map != 0) return g_manager.faults.map;
  const int physical = r.al();
  if (physical >= kEmsPhysicalPages) return kEmsInvalidPhysicalPage;
  const std::uint16_t handle = r.dx;
  if (!g_manager.handles.contains(handle)) return kEmsInvalidHandle;
  const std::uint16_t logical = r.bx;
  // Tested before the range check because it is a marker, not a page number. The handle must still
  // be valid.
  if (logical == kEmsUnmapPage) {
    SavePhysicalPage(physical);
    g_manager.frame[physical].reset();
    return kEmsOk;
  }
  if (logical >= PageCount(handle)) return kEmsInvalidLogicalPage;

  // Saves the outgoing page before its bytes are overwritten. If the wanted page is already mapped
  // here, this also stops the copy below from bringing back old contents.
  SavePhysicalPage(physical);
  const Mapping wanted{handle, logical};
  // The page may already be seen through another physical page, whose bytes are then newer.
  for (int other = 0; other < kEmsPhysicalPages; ++other) {
    const auto& m = g_manager.frame[other];
    if (other != physical && m && m->handle == handle && m->logical_page == logical) {
      SavePhysicalPage(other);
    }
  }
  CopyToMemory(PhysicalPage(physical), LogicalPage(wanted), kEmsPageBytes);
  g_manager.frame[physical] = wanted;
  return kEmsOk;
}

std::uint8_t ReleaseFault() {
  const EmsFaults& f = g_manager.faults;
  // A positive release_failures limits how many releases fail: with 2 and no release code, the
  // first two return kEmsSoftwareFault and the third goes through. A release code without a limit
  // fails every time.
  if (f.release == 0 && f.release_failures <= 0) return kEmsOk;
  if (f.release_failures > 0 && g_manager.failed_releases >= f.release_failures) return kEmsOk;
  ++g_manager.failed_releases;
  return f.release != 0 ? f.release : kEmsSoftwareFault;
}

std::uint8_t Release(const Registers& r) {
  if (const std::uint8_t fault = ReleaseFault(); fault != kEmsOk) return fault;
  const std::uint16_t handle = r.dx;
  if (!g_manager.handles.contains(handle)) return kEmsInvalidHandle;
  // Mappings go before the handle does; one left behind would make a later save write through a
  // handle that no longer exists.
  for (auto& m : g_manager.frame) {
    if (m && m->handle == handle) m.reset();  // the frame keeps its bytes, owned by no page
  }
  // The pages are counted before the erase, which discards their size.
  g_manager.free_pages += PageCount(handle);
  g_manager.handles.erase(handle);
  return kEmsOk;
}

}  // namespace

void ResetEms(const MachineConfig& config) {
  g_manager = Manager{};
  g_manager.present = config.ems_pages > 0;
  if (!g_manager.present) return;  // the vector keeps pointing to the BIOS's IRET
  g_manager.total_pages = config.ems_pages;
  // A negative setting means all pages are free; a larger one is cut, so 120 free of 100 becomes
  // 100.
  g_manager.free_pages = config.ems_free_pages < 0
                             ? config.ems_pages
                             : std::clamp(config.ems_free_pages, 0, config.ems_pages);
  g_manager.faults = config.ems_faults;
  WriteDeviceHeader();
  SetVector(0x67, {kEmsDriverSegment, kEmsHandlerOffset});
}

void EmsInterrupt(Registers& r) {
  // Without a manager even AH stays as the caller set it, so no status is reported.
  if (!g_manager.present) return;
  const EmsFaults& f = g_manager.faults;
  std::uint8_t status = kEmsOk;
  switch (r.ah()) {
    case 0x40:
      status = f.status;
      break;
    case 0x41:
      status = f.frame;
      // BX changes only on success, so a failing call leaves the caller's value in place.
      if (status == kEmsOk) r.bx = kEmsFrameSegment;
      break;
    case 0x42:
      status = f.counts;
      if (status == kEmsOk) {
        r.bx = static_cast<std::uint16_t>(g_manager.free_pages);
        r.dx = static_cast<std::uint16_t>(g_manager.total_pages);
      }
      break;
    case 0x43:
      status = Allocate(r);
      break;
    case 0x44:
      status = Map(r);
      break;
    case 0x45:
      status = Release(r);
      break;
    case 0x46:
      r.set_al(0x40);  // version 4.0
      break;
    default:
      status = kEmsUnknownFunction;
      break;
  }
  // Set last, after the switch has read the function number from AH. AL is untouched, so the
  // version from 46h survives.
  r.set_ah(status);
}

}  // namespace talmor::pc
