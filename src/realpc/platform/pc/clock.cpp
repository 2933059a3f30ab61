// The clock of the real PC: DOS's date and time (int 21h 2Ah, 2Ch) and the delay, the BIOS
// wait (int 15h function 86h) or, where the BIOS lacks it, a count of timer ticks.
#include "platform/pc/clock.h"

#include "platform/pc/machine.h"
#include "platform/pc/real_mode.h"

namespace talmor::pc {

DosDate GetDate() {
  Registers r;
  r.set_ah(0x2A);
  real::RawInterrupt(0x21, r);
  return DosDate{r.cx, r.dh(), r.dl(), r.al()};
}

DosTime GetTime() {
  Registers r;
  r.set_ah(0x2C);
  real::RawInterrupt(0x21, r);
  return DosTime{r.ch(), r.cl(), r.dh(), r.dl()};
}

void DelayMs(std::uint32_t ms) {
  if (ms == 0) return;
  const std::uint32_t microseconds = ms * 1000;
  Registers r;
  r.set_ah(0x86);
  r.cx = static_cast<std::uint16_t>(microseconds >> 16);
  r.dx = static_cast<std::uint16_t>(microseconds);
  real::RawInterrupt(0x15, r);
  if (!r.carry()) return;
  IdleUntil(NowMs() + ms);
}

}  // namespace talmor::pc
