// The software interrupts of the PC and the services that answer them.
#include "platform/pc/clock.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/registers.h"
#include "platform/pc/video.h"

namespace talmor::pc {

// Defined by the DOS kernel, the mouse driver, the expanded memory manager and the multiplex
// services. Until those services exist, the weak stand-ins below answer: DOS with its clock
// functions only, the others by leaving the registers unchanged (no driver installed).
void DosInterrupt(Registers& registers);
void MouseInterrupt(Registers& registers);
void EmsInterrupt(Registers& registers);
void MultiplexInterrupt(Registers& registers);

__attribute__((weak)) void DosInterrupt(Registers& registers) {
  DosClockFunction(registers);
}
__attribute__((weak)) void MouseInterrupt(Registers&) {}
__attribute__((weak)) void EmsInterrupt(Registers&) {}
__attribute__((weak)) void MultiplexInterrupt(Registers&) {}

void Interrupt(std::uint8_t vector, Registers& registers) {
  switch (vector) {
    case 0x10:
      VideoInterrupt(registers);
      break;
    case 0x16:
      KeyboardInterrupt(registers);
      break;
    case 0x21:
      DosInterrupt(registers);
      break;
    case 0x2F:
      MultiplexInterrupt(registers);
      break;
    case 0x33:
      MouseInterrupt(registers);
      break;
    case 0x67:
      EmsInterrupt(registers);
      break;
    default:
      break;
  }
}

}  // namespace talmor::pc
