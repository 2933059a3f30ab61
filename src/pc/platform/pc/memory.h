// The real-mode address space: 1 MB reached through (segment, offset) far pointers, the
// interrupt vector table at 0000:0000, and the program's heap, a first-fit allocator over
// conventional memory whose figures ("total free", "largest free block") are true.
#pragma once

#include <cstddef>
#include <cstdint>

namespace talmor::pc {

inline constexpr std::uint32_t kAddressSpaceBytes = 0x100000;

// Where things live in the address space.
inline constexpr std::uint16_t kBiosDataSegment = 0x0040;    // BIOS data area
inline constexpr std::uint16_t kDosDataSegment = 0x0070;     // DOS kernel data, up to 0FFFh
inline constexpr std::uint16_t kHeapSegment = 0x1000;        // the program's heap starts here
inline constexpr std::uint16_t kMonoTextSegment = 0xB000;    // text screen, monochrome adapter
inline constexpr std::uint16_t kColourTextSegment = 0xB800;  // text screen, colour adapter
inline constexpr std::uint16_t kEmsDriverSegment = 0xC800;   // EMS manager's device header
inline constexpr std::uint16_t kEmsFrameSegment = 0xE000;    // EMS page frame (4 x 16 KB)
inline constexpr std::uint16_t kBiosRomSegment = 0xF000;     // default vectors point here

struct FarPtr {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  constexpr bool IsNull() const { return segment == 0 && offset == 0; }
  friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

// The 20-bit address of a far pointer (wrapping at 1 MB, as with the A20 line off).
constexpr std::uint32_t Linear(FarPtr p) {
  return ((static_cast<std::uint32_t>(p.segment) << 4) + p.offset) & (kAddressSpaceBytes - 1);
}

// The EMS page frame at kEmsFrameSegment: four windows of 16 KB, each showing the bytes of
// the expanded memory page the manager maps there. Booting makes them plain memory, as on a PC
// without a manager; the manager then points each one at a page, or at nothing (null: the
// window reads 00 bytes and writes to it are lost). The bytes stay owned by the manager.
inline constexpr std::uint32_t kFrameWindowBytes = 16384;
inline constexpr int kFrameWindows = 4;
void SetFrameWindow(int window, std::uint8_t* bytes);

// Direct access to the address space (kAddressSpaceBytes bytes), except the page frame, which
// is reached only through the functions below. A read through PeekByte, PeekWord or
// CopyFromMemory that covers the BIOS tick count (0040:006C) reads the clock first (see clock.h).
std::uint8_t* MemoryBase();
std::uint8_t PeekByte(FarPtr p);
void PokeByte(FarPtr p, std::uint8_t value);
std::uint16_t PeekWord(FarPtr p);
void PokeWord(FarPtr p, std::uint16_t value);
// Copies between host buffers and the address space (each byte's address wraps at 1 MB).
void CopyToMemory(FarPtr destination, const void* source, std::size_t count);
void CopyFromMemory(void* destination, FarPtr source, std::size_t count);

// Interrupt vector table.
FarPtr GetVector(std::uint8_t number);
void SetVector(std::uint8_t number, FarPtr handler);

// The heap. Blocks are rounded up to 8 bytes; a request of 0 bytes, or one no free block can
// hold, gives the null pointer. The lowest free block that fits is used. Release takes the size
// that was allocated and merges the block with free neighbours; a release that is not inside
// allocated heap memory (null, outside the heap, overlapping free memory) changes nothing and
// gives false.
FarPtr HeapAllocate(std::uint32_t bytes);
bool HeapRelease(FarPtr block, std::uint32_t bytes);
std::uint32_t HeapTotalFree();
std::uint32_t HeapLargestFree();

}  // namespace talmor::pc
