// The software interrupts of the PC and the services that answer them.
#include "platform/pc/clock.h"
#include "platform/pc/dos_kernel.h"
#include "platform/pc/ems.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse.h"
#include "platform/pc/multiplex.h"
#include "platform/pc/registers.h"
#include "platform/pc/video.h"

namespace talmor::pc {

namespace {

// The readings a loop that only waits keeps making: the date and time, the mouse's position and
// buttons. Any other call shows the program is doing something.
bool IsWaitingReading(std::uint8_t vector, const Registers& r) {
  if (vector == 0x21) return r.ah() == 0x2A || r.ah() == 0x2C;
  if (vector == 0x33) return r.ax == 0x0003;
  return false;
}

}  // namespace

void Interrupt(std::uint8_t vector, Registers& registers) {
  if (!IsWaitingReading(vector, registers)) NoteServiceCall();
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
