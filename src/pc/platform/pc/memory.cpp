// The 1 MB address space, the interrupt vector table and the program's heap.
//
// The heap's free list is kept on the host side (address -> size, sorted, never two adjacent
// blocks), so a program that writes past its blocks cannot corrupt the allocator, and a release
// that does not match allocated memory is refused instead of damaging the figures.
#include "platform/pc/memory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#include "platform/pc/clock.h"
#include "platform/pc/machine_state.h"
#include "platform/pc/power_on.h"

namespace talmor::pc {

namespace {

constexpr std::uint32_t kMask = kAddressSpaceBytes - 1;
constexpr std::uint32_t kConventionalEnd = 0xA0000;  // 640 KB
constexpr std::uint32_t kHeapGranule = 8;
// The BIOS ROM's dummy interrupt handler (a lone IRET), where unused vectors point.
constexpr FarPtr kDefaultHandler{kBiosRomSegment, 0xFF53};
constexpr std::uint8_t kIret = 0xCF;

// The address space's bytes and the block tables below are hardware, kept outside the machine's
// state value (machine_state.h): booting clears and rewires them. They are static storage aligned
// on host pages, so that the host pages it spans are exactly those of the PC's memory that the
// program touches; the rest stay out of the process's memory.
alignas(4096) std::array<std::uint8_t, kAddressSpaceBytes> g_memory;

// Every access goes through a table of 16 KB blocks, so that the page frame's windows can
// show the expanded memory pages mapped there: a block's reads and writes go to the address
// space's own bytes, to a mapped page, or (a window with nothing mapped) read a block of zeros
// and write into one nobody reads.
constexpr std::uint32_t kBlockBytes = kFrameWindowBytes;
constexpr std::uint32_t kBlocks = kAddressSpaceBytes / kBlockBytes;
constexpr std::uint32_t kFirstFrameBlock =
    (static_cast<std::uint32_t>(kEmsFrameSegment) << 4) / kBlockBytes;
static_assert(kFirstFrameBlock + kFrameWindows <= kBlocks);
template <typename Byte>
constexpr std::array<Byte*, kBlocks> OwnBlocks() noexcept {
  std::array<Byte*, kBlocks> blocks{};
  for (std::size_t block = 0; block < kBlocks; ++block)
    blocks[block] = g_memory.data() + block * kBlockBytes;
  return blocks;
}
constinit std::array<const std::uint8_t*, kBlocks> g_read_blocks = OwnBlocks<const std::uint8_t>();
constinit std::array<std::uint8_t*, kBlocks> g_write_blocks = OwnBlocks<std::uint8_t>();
const std::array<std::uint8_t, kBlockBytes> kZeroBlock{};
std::array<std::uint8_t, kBlockBytes> g_lost_writes;

const std::uint8_t* ReadAt(std::uint32_t at) {
  return g_read_blocks[at / kBlockBytes] + at % kBlockBytes;
}

std::uint8_t* WriteAt(std::uint32_t at) {
  return g_write_blocks[at / kBlockBytes] + at % kBlockBytes;
}

// How many bytes from `at` (at most count) lie in its block.
std::size_t RunLength(std::uint32_t at, std::size_t count) {
  return std::min<std::size_t>(count, kBlockBytes - at % kBlockBytes);
}

HeapState& Heap() {
  return Machine().heap;
}

// The BIOS tick count, which the clock writes when it is read (and only then).
constexpr std::uint32_t kTickCountStart = (kBiosDataSegment << 4) + kTickCountOffset;
constexpr std::uint32_t kTickCountBytes = 4;

// Whether count bytes from at cover part of it: one unsigned comparison, on the path of every
// read.
constexpr bool CoversTickCount(std::uint32_t at, std::size_t count) {
  return at + count - 1 - kTickCountStart < kTickCountBytes + count - 1;
}

// Reads that cover the tick count, kept out of line so that every other read stays a plain load.
[[gnu::noinline]] std::uint8_t PeekTickCountByte(std::uint32_t at) {
  RefreshTickCount();
  return *ReadAt(at);
}

[[gnu::noinline]] std::uint16_t PeekTickCountWord(std::uint32_t at) {
  RefreshTickCount();
  return static_cast<std::uint16_t>(*ReadAt(at) | (*ReadAt((at + 1) & kMask) << 8));
}

std::uint32_t RoundUp(std::uint32_t bytes) {
  return (bytes + (kHeapGranule - 1)) & ~(kHeapGranule - 1);
}

FarPtr ToFarPtr(std::uint32_t linear) {
  return FarPtr{static_cast<std::uint16_t>(linear >> 4), static_cast<std::uint16_t>(linear & 15)};
}

}  // namespace

void PowerOnMemory(const MachineConfig& config) {
  // The array starts zeroed; clearing it only on later boots leaves the pages the program never
  // touches out of the process's memory.
  static bool first_boot = true;  // of the process: a fact about the storage, not the machine
  if (!first_boot) g_memory.fill(0);
  first_boot = false;
  g_read_blocks = OwnBlocks<const std::uint8_t>();
  g_write_blocks = OwnBlocks<std::uint8_t>();
  PokeByte(kDefaultHandler, kIret);
  for (int vector = 0; vector < 256; ++vector)
    SetVector(static_cast<std::uint8_t>(vector), kDefaultHandler);
  PokeWord({kBiosDataSegment, 0x13}, 640);  // conventional memory in KB

  const std::uint32_t start = static_cast<std::uint32_t>(kHeapSegment) << 4;
  const std::uint32_t bytes = std::min(config.heap_bytes, kConventionalEnd - start);
  HeapState& heap = Heap();
  heap.start = start;
  heap.end = start + (bytes & ~(kHeapGranule - 1));
  if (heap.end > heap.start) heap.free[heap.start] = heap.end - heap.start;
}

void SetFrameWindow(int window, std::uint8_t* bytes) {
  if (window < 0 || window >= kFrameWindows) return;
  const std::uint32_t block = kFirstFrameBlock + static_cast<std::uint32_t>(window);
  g_read_blocks[block] = bytes ? bytes : kZeroBlock.data();
  g_write_blocks[block] = bytes ? bytes : g_lost_writes.data();
}

std::uint8_t* MemoryBase() {
  return g_memory.data();
}

std::uint8_t PeekByte(FarPtr p) {
  const std::uint32_t at = Linear(p);
  if (CoversTickCount(at, 1)) [[unlikely]] {
    return PeekTickCountByte(at);
  }
  return *ReadAt(at);
}

void PokeByte(FarPtr p, std::uint8_t value) {
  *WriteAt(Linear(p)) = value;
}

std::uint16_t PeekWord(FarPtr p) {
  const std::uint32_t at = Linear(p);
  if (CoversTickCount(at, 2)) [[unlikely]] {
    return PeekTickCountWord(at);
  }
  return static_cast<std::uint16_t>(*ReadAt(at) | (*ReadAt((at + 1) & kMask) << 8));
}

void PokeWord(FarPtr p, std::uint16_t value) {
  const std::uint32_t at = Linear(p);
  *WriteAt(at) = static_cast<std::uint8_t>(value);
  *WriteAt((at + 1) & kMask) = static_cast<std::uint8_t>(value >> 8);
}

void CopyToMemory(FarPtr destination, const void* source, std::size_t count) {
  const auto* from = static_cast<const std::uint8_t*>(source);
  std::uint32_t at = Linear(destination);
  while (count > 0) {
    const std::size_t run = RunLength(at, count);
    std::memcpy(WriteAt(at), from, run);
    from += run;
    count -= run;
    at = static_cast<std::uint32_t>((at + run) & kMask);
  }
}

void CopyFromMemory(void* destination, FarPtr source, std::size_t count) {
  auto* to = static_cast<std::uint8_t*>(destination);
  std::uint32_t at = Linear(source);
  if (count > 0 && CoversTickCount(at, count)) RefreshTickCount();
  while (count > 0) {
    const std::size_t run = RunLength(at, count);
    std::memcpy(to, ReadAt(at), run);
    to += run;
    count -= run;
    at = static_cast<std::uint32_t>((at + run) & kMask);
  }
}

FarPtr GetVector(std::uint8_t number) {
  const auto entry = static_cast<std::uint16_t>(number * 4);
  return FarPtr{PeekWord({0, static_cast<std::uint16_t>(entry + 2)}), PeekWord({0, entry})};
}

void SetVector(std::uint8_t number, FarPtr handler) {
  const auto entry = static_cast<std::uint16_t>(number * 4);
  PokeWord({0, entry}, handler.offset);
  PokeWord({0, static_cast<std::uint16_t>(entry + 2)}, handler.segment);
}

FarPtr HeapAllocate(std::uint32_t bytes) {
  HeapState& heap = Heap();
  if (bytes == 0 || bytes > heap.end - heap.start) return {};
  const std::uint32_t size = RoundUp(bytes);
  for (auto it = heap.free.begin(); it != heap.free.end(); ++it) {
    if (it->second < size) continue;
    const std::uint32_t start = it->first;
    const std::uint32_t rest = it->second - size;
    heap.free.erase(it);
    if (rest > 0) heap.free[start + size] = rest;
    return ToFarPtr(start);
  }
  return {};
}

bool HeapRelease(FarPtr block, std::uint32_t bytes) {
  HeapState& heap = Heap();
  if (block.IsNull() || bytes == 0) return false;
  const std::uint32_t start = Linear(block);
  if (start < heap.start || start >= heap.end) return false;
  if ((start - heap.start) % kHeapGranule != 0 || bytes > heap.end - start) return false;
  std::uint32_t size = RoundUp(bytes);

  // The block must not overlap free memory.
  auto next = heap.free.lower_bound(start);
  if (next != heap.free.end() && next->first < start + size) return false;
  auto prev = next == heap.free.begin() ? heap.free.end() : std::prev(next);
  if (prev != heap.free.end() && prev->first + prev->second > start) return false;

  std::uint32_t merged_start = start;
  if (next != heap.free.end() && next->first == start + size) {
    size += next->second;
    heap.free.erase(next);
  }
  if (prev != heap.free.end() && prev->first + prev->second == start) {
    merged_start = prev->first;
    size += prev->second;
  }
  heap.free[merged_start] = size;
  return true;
}

std::uint32_t HeapTotalFree() {
  const HeapState& heap = Heap();
  std::uint32_t total = 0;
  for (const auto& [start, size] : heap.free) total += size;
  return total;
}

std::uint32_t HeapLargestFree() {
  const HeapState& heap = Heap();
  std::uint32_t largest = 0;
  for (const auto& [start, size] : heap.free) largest = std::max(largest, size);
  return largest;
}

}  // namespace talmor::pc
