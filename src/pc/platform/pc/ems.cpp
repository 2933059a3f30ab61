#include "platform/pc/ems.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include <sys/mman.h>

#include "platform/pc/memory.h"
#include "platform/pc/services.h"

namespace talmor::pc {

namespace {

constexpr std::uint16_t kFirstHandle = 1;  // handle 0 belongs to the system
constexpr std::uint16_t kLastHandle = 254;
constexpr char kDeviceName[] = "EMMXXXX0";

// A handle's pages, kEmsPageBytes bytes apiece, back to back. They are taken from the host as
// an anonymous mapping, which reads as zeros and takes memory only where it is written: a
// program usually allocates more pages than it fills, and the rest cost nothing.
struct Unmap {
  std::size_t bytes = 0;
  void operator()(std::uint8_t* pages) const { munmap(pages, bytes); }
};
struct HandlePages {
  int count = 0;
  std::unique_ptr<std::uint8_t[], Unmap> bytes;
};

std::optional<HandlePages> MapZeroPages(int count) {
  const std::size_t size = std::size_t(count) * kEmsPageBytes;
  void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) return std::nullopt;
  return HandlePages{count, {static_cast<std::uint8_t*>(pages), Unmap{size}}};
}

struct Mapping {
  std::uint16_t handle = 0;
  std::uint16_t logical_page = 0;
};

struct Manager {
  bool present = false;
  int total_pages = 0;
  int free_pages = 0;
  EmsFaults faults;
  int failed_releases = 0;
  std::map<std::uint16_t, HandlePages> handles;
  std::array<std::optional<Mapping>, kEmsPhysicalPages> frame;
};

Manager g_manager;

std::uint8_t* LogicalPage(const Mapping& m) {
  return g_manager.handles[m.handle].bytes.get() + std::size_t{m.logical_page} * kEmsPageBytes;
}

// Makes the physical page a window onto the mapped logical page, or onto nothing.
void Show(int physical, const std::optional<Mapping>& mapping) {
  g_manager.frame[physical] = mapping;
  SetFrameWindow(physical, mapping ? LogicalPage(*mapping) : nullptr);
}

int PageCount(std::uint16_t handle) {
  return g_manager.handles[handle].count;
}

void WriteDeviceHeader() {
  const std::uint16_t segment = kEmsDriverSegment;
  PokeWord({segment, 0x0000}, 0xFFFF);  // no next driver
  PokeWord({segment, 0x0002}, 0xFFFF);
  PokeWord({segment, 0x0004}, 0xC000);  // character device with IOCTL
  PokeWord({segment, 0x0006}, kEmsHandlerOffset);
  PokeWord({segment, 0x0008}, kEmsHandlerOffset);
  CopyToMemory({segment, kEmsDeviceNameOffset}, kDeviceName, 8);
  PokeByte({segment, kEmsHandlerOffset}, 0xCF);  // IRET
}

std::uint8_t Allocate(Registers& r) {
  if (g_manager.faults.allocate != 0) return g_manager.faults.allocate;
  const int pages = r.bx;
  if (pages == 0) return kEmsZeroPages;
  if (pages > g_manager.free_pages || pages > g_manager.total_pages) return kEmsNotEnoughPages;
  std::uint16_t handle = kFirstHandle;
  while (handle <= kLastHandle && g_manager.handles.contains(handle)) ++handle;
  if (handle > kLastHandle) return kEmsNoMoreHandles;
  std::optional<HandlePages> memory = MapZeroPages(pages);
  if (!memory) return kEmsSoftwareFault;  // the host is out of memory
  g_manager.handles.emplace(handle, std::move(*memory));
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
  if (logical == kEmsUnmapPage) {
    Show(physical, std::nullopt);
    return kEmsOk;
  }
  if (logical >= PageCount(handle)) return kEmsInvalidLogicalPage;
  Show(physical, Mapping{handle, logical});
  return kEmsOk;
}

std::uint8_t ReleaseFault() {
  const EmsFaults& f = g_manager.faults;
  if (f.release == 0 && f.release_failures <= 0) return kEmsOk;
  if (f.release_failures > 0 && g_manager.failed_releases >= f.release_failures) return kEmsOk;
  ++g_manager.failed_releases;
  return f.release != 0 ? f.release : kEmsSoftwareFault;
}

std::uint8_t Release(const Registers& r) {
  if (const std::uint8_t fault = ReleaseFault(); fault != kEmsOk) return fault;
  const std::uint16_t handle = r.dx;
  if (!g_manager.handles.contains(handle)) return kEmsInvalidHandle;
  // Physical pages showing the released pages show nothing from now on.
  for (int physical = 0; physical < kEmsPhysicalPages; ++physical) {
    const auto& m = g_manager.frame[physical];
    if (m && m->handle == handle) Show(physical, std::nullopt);
  }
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
  g_manager.free_pages = config.ems_free_pages < 0
                             ? config.ems_pages
                             : std::clamp(config.ems_free_pages, 0, config.ems_pages);
  g_manager.faults = config.ems_faults;
  for (int physical = 0; physical < kEmsPhysicalPages; ++physical) Show(physical, std::nullopt);
  WriteDeviceHeader();
  SetVector(0x67, {kEmsDriverSegment, kEmsHandlerOffset});
}

void EmsInterrupt(Registers& r) {
  if (!g_manager.present) return;
  const EmsFaults& f = g_manager.faults;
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
  r.set_ah(status);
}

}  // namespace talmor::pc
