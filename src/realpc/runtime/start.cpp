// The start-up after crt0: memory block, heap, constructors, main, exit.
#include <cstddef>
#include <cstdint>

#include "dos_runtime.h"
#include "near_heap.h"

// The linker script's symbols (addresses in the data segment).
extern "C" {
extern char __bss_end[];
extern char __stack_top[];
extern char __stack_size[];  // an absolute symbol: its address is the size
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
}

// The program's main, whatever its declared parameters: the start-up passes none.
extern "C" int DosProgramMain() __asm__("main");
extern "C" [[noreturn]] void DosStart(std::uint16_t psp_segment);
// The overlay manager's way to call a function from resident code, when it is linked: each
// constructor's overlay is loaded once for it, not again for the way back.
extern "C" [[gnu::weak]] void __ovl_call_outermost(void (*function)());

namespace dos_runtime {

namespace {

std::uint16_t g_psp_segment;

// A pattern at the lowest bytes of the stack: Exit reports a stack that grew into the heap.
constexpr std::uint32_t kStackGuard = 0x5AA5C33Cu;
constexpr int kStackGuardWords = 4;

std::uint32_t* StackGuard() {
  return reinterpret_cast<std::uint32_t*>(__stack_top -
                                          reinterpret_cast<std::size_t>(__stack_size));
}

std::uint16_t ReadSegment(int which) {
  std::uint16_t value;
  if (which == 0) {
    asm volatile("movw %%cs, %0" : "=r"(value));
  } else {
    asm volatile("movw %%ds, %0" : "=r"(value));
  }
  return value;
}

// Keeps from the PSP to the end of the data segment and gives the rest back to DOS, so the far
// heap (int 21h AH=48h) and child programs (AH=4Bh) find free memory.
void ShrinkMemoryBlock() {
  const std::uint32_t data_bytes = reinterpret_cast<std::uintptr_t>(__stack_top);
  const std::uint16_t paragraphs =
      static_cast<std::uint16_t>(DataSegment() - g_psp_segment + (data_bytes + 15) / 16);
  std::uint16_t ax = 0x4A00;
  std::uint16_t bx = paragraphs;
  asm volatile(
      "pushw %%es\n\t"
      "movw %2, %%es\n\t"
      "int $0x21\n\t"
      "popw %%es"
      : "+a"(ax), "+b"(bx)
      : "r"(g_psp_segment)
      : "cc", "memory");
}

}  // namespace

std::uint16_t PspSegment() {
  return g_psp_segment;
}
std::uint16_t CodeSegment() {
  return ReadSegment(0);
}
std::uint16_t DataSegment() {
  return ReadSegment(1);
}

void WriteHandle(std::uint16_t handle, const char* bytes, std::size_t count) {
  std::uint16_t ax = 0x4000;
  asm volatile("int $0x21"
               : "+a"(ax)
               : "b"(handle), "c"(static_cast<std::uint16_t>(count)),
                 "d"(static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(bytes)))
               : "cc", "memory");
}

void WriteText(const char* text) {
  std::size_t n = 0;
  while (text[n] != '\0') ++n;
  WriteHandle(1, text, n);
}

namespace {

// Whether a handle is a file rather than a device (int 21h AX=4400h: bit 7 of DX marks a device).
bool IsFile(std::uint16_t handle) {
  std::uint16_t ax = 0x4400;
  std::uint16_t dx = 0;
  std::uint8_t failed;
  asm volatile("int $0x21\n\tsetc %2" : "+a"(ax), "=d"(dx), "=r"(failed) : "b"(handle) : "cc");
  return failed == 0 && (dx & 0x80) == 0;
}

// The message and CR LF go to the screen, and also into the output file when there is one,
// where a log of the run shows it.
void Report(const char* message) {
  std::size_t n = 0;
  while (message[n] != '\0') ++n;
  WriteHandle(2, message, n);
  WriteHandle(2, "\r\n", 2);
  if (IsFile(1)) {
    WriteHandle(1, message, n);
    WriteHandle(1, "\r\n", 2);
  }
}

[[noreturn]] void Terminate(int code) {
  const auto ax = static_cast<std::uint16_t>(0x4C00 | (code & 0xFF));
  asm volatile("int $0x21" : : "a"(ax) : "memory");
  __builtin_unreachable();
}

}  // namespace

void Exit(int code) {
  const std::uint32_t* guard = StackGuard();
  for (int i = 0; i < kStackGuardWords; ++i) {
    if (guard[i] != kStackGuard) {
      Report("stack overflow");
      Terminate(255);
    }
  }
  Terminate(code);
}

void Fail(const char* message) {
  Report(message);
  Exit(255);
}

}  // namespace dos_runtime

extern "C" void DosStart(std::uint16_t psp_segment) {
  using namespace dos_runtime;
  g_psp_segment = psp_segment;
  ShrinkMemoryBlock();
  std::uint32_t* guard = StackGuard();
  for (int i = 0; i < kStackGuardWords; ++i) guard[i] = kStackGuard;
  StartHeap(__bss_end, reinterpret_cast<char*>(guard));
  if (DosBeforeConstructors) DosBeforeConstructors();
  for (auto* constructor = __init_array_start; constructor != __init_array_end; ++constructor) {
    if (__ovl_call_outermost) {
      __ovl_call_outermost(*constructor);
    } else {
      (*constructor)();
    }
  }
  Exit(DosProgramMain());
}
