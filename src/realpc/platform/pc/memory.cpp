// Far memory, the interrupt vectors and the heap of the real PC.
//
// The heap is one DOS memory block (int 21h function 48h), taken at its first use: the largest
// block DOS has, less a reserve left to DOS for the command interpreter that program execution
// starts (dos_exec.h). Inside it the blocks are kept as on the emulated PC: first fit, sizes
// rounded up to 8 bytes, releases merged with their free neighbours, so "total free" and
// "largest free block" are true figures. The free list lives in the data segment.
#include "platform/pc/memory.h"

#include <algorithm>
#include <array>

#include "platform/pc/real_mode.h"

namespace talmor::pc {

namespace real {

namespace {

// The most a piece of a copy moves: a normalised offset (below 16) plus this stays in the segment.
constexpr std::size_t kPieceBytes = 0x8000;

FarPtr Normalised(std::uint16_t segment, std::uint16_t offset) {
  return FarPtr{static_cast<std::uint16_t>(segment + (offset >> 4)),
                static_cast<std::uint16_t>(offset & 15)};
}

}  // namespace

void CopyIn(void* destination, std::uint16_t segment, std::uint16_t offset, std::size_t count) {
  auto* to = static_cast<std::uint8_t*>(destination);
  FarPtr at = Normalised(segment, offset);
  while (count > 0) {
    std::uint32_t piece = static_cast<std::uint32_t>(std::min(count, kPieceBytes));
    std::uint32_t from = at.offset;
    void* near = to;
    asm volatile(
        "pushw %%ds\n\t"
        "movw %w3, %%ds\n\t"
        "rep movsb\n\t"
        "popw %%ds"
        : "+S"(from), "+D"(near), "+c"(piece)
        : "r"(at.segment)
        : "memory");
    to += std::min(count, kPieceBytes);
    count -= std::min(count, kPieceBytes);
    at = Normalised(static_cast<std::uint16_t>(at.segment + kPieceBytes / 16), at.offset);
  }
}

void CopyOut(std::uint16_t segment, std::uint16_t offset, const void* source, std::size_t count) {
  const auto* from = static_cast<const std::uint8_t*>(source);
  FarPtr at = Normalised(segment, offset);
  while (count > 0) {
    std::uint32_t piece = static_cast<std::uint32_t>(std::min(count, kPieceBytes));
    std::uint32_t to = at.offset;
    const void* near = from;
    asm volatile(
        "pushw %%es\n\t"
        "movw %w3, %%es\n\t"
        "rep movsb\n\t"
        "popw %%es"
        : "+S"(near), "+D"(to), "+c"(piece)
        : "r"(at.segment)
        : "memory");
    from += std::min(count, kPieceBytes);
    count -= std::min(count, kPieceBytes);
    at = Normalised(static_cast<std::uint16_t>(at.segment + kPieceBytes / 16), at.offset);
  }
}

}  // namespace real

namespace {

// A word at offset FFFFh goes on into the next paragraph, as the address space does: such a
// pointer is normalised first (an access past the segment's end faults on a real processor).
FarPtr NormalisedFarPtr(FarPtr p) {
  return FarPtr{static_cast<std::uint16_t>(p.segment + (p.offset >> 4)),
                static_cast<std::uint16_t>(p.offset & 15)};
}

}  // namespace

std::uint8_t PeekByte(FarPtr p) {
  return real::FarReadByte(p.segment, p.offset);
}

void PokeByte(FarPtr p, std::uint8_t value) {
  real::FarWriteByte(p.segment, p.offset, value);
}

std::uint16_t PeekWord(FarPtr p) {
  if (p.offset == 0xFFFF) p = NormalisedFarPtr(p);
  return real::FarReadWord(p.segment, p.offset);
}

void PokeWord(FarPtr p, std::uint16_t value) {
  if (p.offset == 0xFFFF) p = NormalisedFarPtr(p);
  real::FarWriteWord(p.segment, p.offset, value);
}

void CopyToMemory(FarPtr destination, const void* source, std::size_t count) {
  real::CopyOut(destination.segment, destination.offset, source, count);
}

void CopyFromMemory(void* destination, FarPtr source, std::size_t count) {
  real::CopyIn(destination, source.segment, source.offset, count);
}

FarPtr GetVector(std::uint8_t number) {
  Registers r;
  r.set_ah(0x35);
  r.set_al(number);
  real::RawInterrupt(0x21, r);
  return FarPtr{r.es, r.bx};
}

void SetVector(std::uint8_t number, FarPtr handler) {
  Registers r;
  r.set_ah(0x25);
  r.set_al(number);
  r.ds = handler.segment;
  r.dx = handler.offset;
  real::RawInterrupt(0x21, r);
}

namespace {

constexpr std::uint32_t kHeapGranule = 8;
// Paragraphs left to DOS: enough for the command interpreter and a small program it runs.
constexpr std::uint16_t kExecReserveParagraphs = 0x1000;  // 64 KB
// Free blocks the list can hold; a release that would need more changes nothing.
constexpr int kMaxFreeBlocks = 128;

struct FreeBlock {
  std::uint32_t start;  // linear address
  std::uint32_t size;
};

struct Heap {
  bool placed = false;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::array<FreeBlock, kMaxFreeBlocks> free{};  // by address
  int count = 0;
};
Heap g_heap;

std::uint32_t RoundUp(std::uint32_t bytes) {
  return (bytes + (kHeapGranule - 1)) & ~(kHeapGranule - 1);
}

FarPtr ToFarPtr(std::uint32_t linear) {
  return FarPtr{static_cast<std::uint16_t>(linear >> 4), static_cast<std::uint16_t>(linear & 15)};
}

void Remove(int index) {
  for (int i = index; i + 1 < g_heap.count; ++i) g_heap.free[i] = g_heap.free[i + 1];
  --g_heap.count;
}

bool Insert(int index, FreeBlock block) {
  if (g_heap.count == kMaxFreeBlocks) return false;
  for (int i = g_heap.count; i > index; --i) g_heap.free[i] = g_heap.free[i - 1];
  g_heap.free[index] = block;
  ++g_heap.count;
  return true;
}

// Takes the DOS block the heap lives in, once.
Heap& TheHeap() {
  if (g_heap.placed) return g_heap;
  g_heap.placed = true;
  Registers ask;
  ask.set_ah(0x48);
  ask.bx = 0xFFFF;  // more than there is: DOS answers with the largest block in BX
  real::Dos(ask);
  if (ask.bx <= kExecReserveParagraphs) return g_heap;
  Registers take;
  take.set_ah(0x48);
  take.bx = static_cast<std::uint16_t>(ask.bx - kExecReserveParagraphs);
  if (real::Dos(take) != 0) return g_heap;
  g_heap.start = static_cast<std::uint32_t>(take.ax) << 4;
  g_heap.end = g_heap.start + (static_cast<std::uint32_t>(take.bx) << 4);
  g_heap.free[0] = FreeBlock{g_heap.start, g_heap.end - g_heap.start};
  g_heap.count = 1;
  return g_heap;
}

}  // namespace

FarPtr HeapAllocate(std::uint32_t bytes) {
  Heap& heap = TheHeap();
  if (bytes == 0 || bytes > heap.end - heap.start) return {};
  const std::uint32_t size = RoundUp(bytes);
  for (int i = 0; i < heap.count; ++i) {
    FreeBlock& block = heap.free[i];
    if (block.size < size) continue;
    const std::uint32_t start = block.start;
    block.start += size;
    block.size -= size;
    if (block.size == 0) Remove(i);
    return ToFarPtr(start);
  }
  return {};
}

bool HeapRelease(FarPtr block, std::uint32_t bytes) {
  Heap& heap = TheHeap();
  if (block.IsNull() || bytes == 0) return false;
  const std::uint32_t start = Linear(block);
  if (start < heap.start || start >= heap.end) return false;
  if ((start - heap.start) % kHeapGranule != 0 || bytes > heap.end - start) return false;
  const std::uint32_t size = RoundUp(bytes);

  // The first free block after the released one; it and the one before must not overlap it.
  int next = 0;
  while (next < heap.count && heap.free[next].start < start) ++next;
  if (next < heap.count && heap.free[next].start < start + size) return false;
  const int prev = next - 1;
  if (prev >= 0 && heap.free[prev].start + heap.free[prev].size > start) return false;

  const bool joins_prev = prev >= 0 && heap.free[prev].start + heap.free[prev].size == start;
  const bool joins_next = next < heap.count && heap.free[next].start == start + size;
  if (joins_prev && joins_next) {
    heap.free[prev].size += size + heap.free[next].size;
    Remove(next);
  } else if (joins_prev) {
    heap.free[prev].size += size;
  } else if (joins_next) {
    heap.free[next].start = start;
    heap.free[next].size += size;
  } else {
    return Insert(next, FreeBlock{start, size});
  }
  return true;
}

std::uint32_t HeapTotalFree() {
  const Heap& heap = TheHeap();
  std::uint32_t total = 0;
  for (int i = 0; i < heap.count; ++i) total += heap.free[i].size;
  return total;
}

std::uint32_t HeapLargestFree() {
  const Heap& heap = TheHeap();
  std::uint32_t largest = 0;
  for (int i = 0; i < heap.count; ++i) largest = std::max(largest, heap.free[i].size);
  return largest;
}

}  // namespace talmor::pc
