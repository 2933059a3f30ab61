/*
 * Gives the demo its output and its measurements on DOS, through int 21h, BIOS data and the
 * overlay manager.
 */
#include "demo.h"
#include "overlay_manager.h"

void Print(const char* text) {
  std::uint32_t count = 0;
  while (text[count] != 0) ++count;
  // AH=40h writes CX bytes to the handle in BX; 1 is standard output.
  std::uint32_t ax = 0x4000, bx = 1, cx = count, dx = reinterpret_cast<std::uintptr_t>(text);
  asm volatile("int $0x21" : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx) : : "memory", "cc");
}

// The BIOS tick count at 0040:006C.
std::uint32_t TimerTicks() {
  std::uint32_t ticks;
  asm volatile("movw $0x40, %%ax\n\tmovw %%ax, %%fs\n\tmovl %%fs:0x6C, %0" : "=r"(ticks) : : "ax");
  return ticks;
}

std::uint32_t OverlayLoadsSoFar() {
  return talmor::realpc::OverlayLoads();
}
