/*
 * Answers expanded memory calls from the manager's record in the machine's state: the handles with
 * their host memory, the free page count and what each physical page of the frame shows.
 * PowerOnEms sets the counts and faults, empties the frame and installs the device header and
 * vector; without configured pages it leaves the manager absent and EmsInterrupt does nothing.
 * After that, Allocate creates a handle, Map points a frame window straight into that handle's
 * memory, and Release undoes both. A configured fault is returned before the call changes any
 * pages.
 */
#include "platform/pc/ems.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include <sys/mman.h>

#include "platform/pc/machine_state.h"
#include "platform/pc/memory.h"
#include "platform/pc/power_on.h"

namespace talmor::pc {

namespace {

constexpr std::uint16_t kFirstHandle = 1;  // handle 0 belongs to the system
constexpr std::uint16_t kLastHandle = 254;
constexpr char kDeviceName[] = "EMMXXXX0";

// The count must be above 0, since mmap refuses an empty length. The deleter carries the size
// because munmap needs it: 3 pages give 49152 bytes.
std::optional<EmsHandlePages> MapZeroPages(int count) {
  const std::size_t size = std::size_t(count) * kEmsPageBytes;
  void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) return std::nullopt;
  return EmsHandlePages{count, {static_cast<std::uint8_t*>(pages), UnmapEmsPages{size}}};
}

EmsState& Manager() {
  return Machine().ems;
}

// The handle must exist, as Map checks first: indexing the map with an unknown one would add an
// empty entry.
std::uint8_t* LogicalPage(const EmsMapping& m) {
  return Manager().handles[m.handle].bytes.get() + std::size_t{m.logical_page} * kEmsPageBytes;
}

// Makes the physical page a window onto the mapped logical page, or onto nothing.
void Show(int physical, const std::optional<EmsMapping>& mapping) {
  Manager().frame[physical] = mapping;
  SetFrameWindow(physical, mapping ? LogicalPage(*mapping) : nullptr);
}

int PageCount(std::uint16_t handle) {
  return Manager().handles[handle].count;
}

void WriteDeviceHeader() {
  const std::uint16_t segment = kEmsDriverSegment;
  PokeWord({segment, 0x0000}, 0xFFFF);  // no next driver
  PokeWord({segment, 0x0002}, 0xFFFF);
  PokeWord({segment, 0x0004}, 0xC000);  // character device with IOCTL
  // Both driver entry points lead to the IRET at kEmsHandlerOffset.
  PokeWord({segment, 0x0006}, kEmsHandlerOffset);
  PokeWord({segment, 0x0008}, kEmsHandlerOffset);
  // Eight characters without the closing null fill 0Ah to 11h, ending just before the handler at
  // 12h.
  CopyToMemory({segment, kEmsDeviceNameOffset}, kDeviceName, 8);
  PokeByte({segment, kEmsHandlerOffset}, 0xCF);  // IRET
}

std::uint8_t Allocate(Registers& r) {
  EmsState& manager = Manager();
  if (manager.faults.allocate != 0) return manager.faults.allocate;
  const int pages = r.bx;
  if (pages == 0) return kEmsZeroPages;
  if (pages > manager.free_pages || pages > manager.total_pages) return kEmsNotEnoughPages;
  // The lowest unused number is taken, so released ones come back: with 1 and 3 in use, the next
  // handle is 2.
  std::uint16_t handle = kFirstHandle;
  while (handle <= kLastHandle && manager.handles.contains(handle)) ++handle;
  if (handle > kLastHandle) return kEmsNoMoreHandles;
  // Mapped before the record changes, so a refusal by the host leaves handles and free pages as
  // they were.
  std::optional<EmsHandlePages> memory = MapZeroPages(pages);
  if (!memory) return kEmsSoftwareFault;  // the host is out of memory
  manager.handles.emplace(handle, std::move(*memory));
  manager.free_pages -= pages;
  r.dx = handle;
  return kEmsOk;
}

std::uint8_t Map(const Registers& r) {
  EmsState& manager = Manager();
  if (manager.faults.map != 0) return manager.faults.map;
  const int physical = r.al();
  if (physical >= kEmsPhysicalPages) return kEmsInvalidPhysicalPage;
  const std::uint16_t handle = r.dx;
  if (!manager.handles.contains(handle)) return kEmsInvalidHandle;
  const std::uint16_t logical = r.bx;
  // Tested before the page count, which would reject FFFFh as out of range. Unmapping still needs
  // a valid handle.
  if (logical == kEmsUnmapPage) {
    Show(physical, std::nullopt);
    return kEmsOk;
  }
  if (logical >= PageCount(handle)) return kEmsInvalidLogicalPage;
  Show(physical, EmsMapping{handle, logical});
  return kEmsOk;
}

// A positive release_failures limits how many releases fail: with 2 and no release code, the first
// two give 80h and the third goes through. With a release code alone, every release fails.
std::uint8_t ReleaseFault() {
  EmsState& manager = Manager();
  const EmsFaults& f = manager.faults;
  if (f.release == 0 && f.release_failures <= 0) return kEmsOk;
  if (f.release_failures > 0 && manager.failed_releases >= f.release_failures) return kEmsOk;
  ++manager.failed_releases;
  return f.release != 0 ? f.release : kEmsSoftwareFault;
}

std::uint8_t Release(const Registers& r) {
  EmsState& manager = Manager();
  if (const std::uint8_t fault = ReleaseFault(); fault != kEmsOk) return fault;
  const std::uint16_t handle = r.dx;
  if (!manager.handles.contains(handle)) return kEmsInvalidHandle;
  // Physical pages showing the released pages show nothing from now on.
  for (int physical = 0; physical < kEmsPhysicalPages; ++physical) {
    const auto& m = manager.frame[physical];
    if (m && m->handle == handle) Show(physical, std::nullopt);
  }
  // The count is read before erase drops the entry. Erasing also unmaps the memory, so the windows
  // onto it must be gone by now.
  manager.free_pages += PageCount(handle);
  manager.handles.erase(handle);
  return kEmsOk;
}

}  // namespace

void PowerOnEms(const MachineConfig& config) {
  EmsState& manager = Manager();
  manager.present = config.ems_pages > 0;
  if (!manager.present) return;  // the vector keeps pointing to the BIOS's IRET
  manager.total_pages = config.ems_pages;
  // A negative setting means all pages are free; others are held within the total, so 100 free of
  // 64 becomes 64.
  manager.free_pages = config.ems_free_pages < 0
                           ? config.ems_pages
                           : std::clamp(config.ems_free_pages, 0, config.ems_pages);
  manager.faults = config.ems_faults;
  for (int physical = 0; physical < kEmsPhysicalPages; ++physical) Show(physical, std::nullopt);
  WriteDeviceHeader();
  SetVector(0x67, {kEmsDriverSegment, kEmsHandlerOffset});
}

void EmsInterrupt(Registers& r) {
  EmsState& manager = Manager();
  if (!manager.present) return;
  const EmsFaults& f = manager.faults;
  std::uint8_t status = kEmsOk;
  switch (r.ah()) {
    case 0x40:
      status = f.status;
      break;
    case 0x41:
      status = f.frame;
      if (status == kEmsOk) r.bx = kEmsFrameSegment;
      break;
    case 0x42:
      status = f.counts;
      if (status == kEmsOk) {
        r.bx = static_cast<std::uint16_t>(manager.free_pages);
        r.dx = static_cast<std::uint16_t>(manager.total_pages);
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
  // AH goes in last because the switch reads the function number from it.
  r.set_ah(status);
}

}  // namespace talmor::pc
