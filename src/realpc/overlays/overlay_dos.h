// The few DOS services the overlay manager needs, called directly: it runs before the C++
// start-up and must not depend on anything above the run time.
#pragma once

#include <cstdint>

namespace talmor::realpc::overlay_dos {

// int 21h with AX, BX, CX and DX; the registers come back changed. True when carry is clear.
inline bool Int21(std::uint32_t& ax, std::uint32_t& bx, std::uint32_t& cx, std::uint32_t& dx) {
  bool carry;
  asm volatile("int $0x21" : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "=@ccc"(carry) : : "memory");
  return !carry;
}

// Opens a file for reading (3Dh); the handle, or -1.
inline int OpenForReading(const char* path) {
  std::uint32_t ax = 0x3D00, bx = 0, cx = 0, dx = reinterpret_cast<std::uintptr_t>(path);
  return Int21(ax, bx, cx, dx) ? static_cast<int>(ax & 0xFFFF) : -1;
}

// Moves to an offset from the start of the file (42h).
inline bool Seek(int handle, std::uint32_t offset) {
  std::uint32_t ax = 0x4200, bx = static_cast<std::uint32_t>(handle), cx = offset >> 16,
                dx = offset & 0xFFFF;
  return Int21(ax, bx, cx, dx);
}

// Reads into the data segment (3Fh); the count read, or -1.
inline int Read(int handle, void* buffer, std::uint16_t count) {
  std::uint32_t ax = 0x3F00, bx = static_cast<std::uint32_t>(handle), cx = count,
                dx = reinterpret_cast<std::uintptr_t>(buffer);
  return Int21(ax, bx, cx, dx) ? static_cast<int>(ax & 0xFFFF) : -1;
}

// Reads into the code segment at a near code address: DS is the code segment for the call.
inline int ReadIntoCode(int handle, std::uint16_t code_address, std::uint16_t count) {
  std::uint32_t ax = 0x3F00, bx = static_cast<std::uint32_t>(handle), cx = count, dx = code_address;
  bool carry;
  asm volatile(
      "pushw %%ds\n\t"
      "pushw %%cs\n\t"
      "popw %%ds\n\t"
      "int $0x21\n\t"
      "popw %%ds"
      : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "=@ccc"(carry)
      :
      : "memory");
  return carry ? -1 : static_cast<int>(ax & 0xFFFF);
}

inline void WriteToStandardOutput(const char* text, std::uint16_t count) {
  std::uint32_t ax = 0x4000, bx = 1, cx = count, dx = reinterpret_cast<std::uintptr_t>(text);
  Int21(ax, bx, cx, dx);
}

[[noreturn]] inline void Exit(std::uint8_t code) {
  asm volatile("int $0x21" : : "a"(0x4C00u | code));
  __builtin_unreachable();
}

// A byte of far memory, through fs.
inline std::uint8_t PeekFar(std::uint16_t segment, std::uint16_t offset) {
  std::uint8_t value;
  const std::uint32_t at = offset;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(value) : "r"(segment), "r"(at));
  return value;
}

}  // namespace talmor::realpc::overlay_dos
