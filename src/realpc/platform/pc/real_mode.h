// What the real PC's platform files share: the far memory accesses through the fs register, the
// I/O ports, the program's own segments, and the interrupt call the DOS services go through.
//
// The program runs in the small model: code in one segment, data and stack in another, with
// DS = SS = ES in all compiled code (the compiler's string instructions rely on ES). Near
// pointers are offsets in that data segment; far memory is reached only through the fs register,
// which the compiler never uses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pc/registers.h"

namespace talmor::pc::real {

inline std::uint16_t DataSegment() {
  std::uint16_t segment;
  asm volatile("movw %%ds, %w0" : "=r"(segment));
  return segment;
}

// A near pointer as an offset in the data segment.
inline std::uint16_t NearOffset(const void* p) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p));
}

inline std::uint8_t FarReadByte(std::uint16_t segment, std::uint16_t offset) {
  std::uint8_t value;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
               : "=q"(value)
               : "r"(segment), "r"(static_cast<std::uint32_t>(offset))
               : "memory");
  return value;
}

inline void FarWriteByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%1)"
               :
               : "r"(segment), "r"(static_cast<std::uint32_t>(offset)), "q"(value)
               : "memory");
}

inline std::uint16_t FarReadWord(std::uint16_t segment, std::uint16_t offset) {
  std::uint16_t value;
  asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %w0"
               : "=r"(value)
               : "r"(segment), "r"(static_cast<std::uint32_t>(offset))
               : "memory");
  return value;
}

inline void FarWriteWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  asm volatile("movw %w0, %%fs\n\tmovw %w2, %%fs:(%1)"
               :
               : "r"(segment), "r"(static_cast<std::uint32_t>(offset)), "r"(value)
               : "memory");
}

// Copies between the data segment and far memory. A far pointer is normalised first (offset
// below 16) and long copies go in pieces, so no offset passes the end of a segment.
void CopyIn(void* destination, std::uint16_t segment, std::uint16_t offset, std::size_t count);
void CopyOut(std::uint16_t segment, std::uint16_t offset, const void* source, std::size_t count);

inline void OutByte(std::uint16_t port, std::uint8_t value) {
  asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port));
}

inline std::uint8_t InByte(std::uint16_t port) {
  std::uint8_t value;
  asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
  return value;
}

// The software interrupt itself, with every register of `registers` loaded (DS and ES as given:
// 0 is not replaced here) and every one read back, flags included. Unlisted vectors do nothing.
void RawInterrupt(std::uint8_t vector, Registers& registers);

// A DOS call with DS and ES set to the data segment, so that DS:DX, DS:SI and ES:DI name near
// buffers. Gives the error code (AX when the carry is set), 0 otherwise.
std::uint16_t Dos(Registers& registers);

// The program segment prefix (int 21h function 62h).
std::uint16_t PspSegment();

// Ends the run: the files marked temporary are deleted, expanded memory still held is given
// back, and the run time ends the program with the exit code (int 21h 4Ch).
[[noreturn]] void EndProgram(int exit_code);

}  // namespace talmor::pc::real
