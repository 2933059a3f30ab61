// The interrupt call of the real PC: a real `int` instruction for each vector the toolkit uses.
//
// Registers::ds and ::es left at 0 mean the program's data segment, so a call that names a near
// buffer needs no segment (no service the toolkit calls takes a buffer at segment 0). Two
// things are watched on the way: a keyboard status that finds no key is the program's idle point
// (the key script may stuff a key there, key_script.h) and is then asked again, and the expanded
// memory handles the program allocates are noted, so an end of the run that skips their release
// still gives them back (DOS does not).
#include "platform/pc/registers.h"

#include "platform/pc/ems_handles.h"
#include "platform/pc/key_script.h"
#include "platform/pc/machine.h"
#include "platform/pc/real_mode.h"

namespace talmor::pc {

namespace real {

// The registers in and out of the interrupt, addressed by name from the assembly below.
[[gnu::used]] Registers g_in asm("talmor_realpc_registers_in");
[[gnu::used]] Registers g_out asm("talmor_realpc_registers_out");

namespace {

static_assert(sizeof(Registers) == 20, "the assembly below knows the layout");

// Loads every register from g_in, calls the interrupt, and stores every register into g_out.
// DS comes back as SS (the small model's data segment) before anything is stored; EBP is kept
// on the stack, as the compiler's frame pointer may live there.
template <std::uint8_t kVector>
void CallVector() {
  asm volatile(
      "pushl %%ebp\n\t"
      "pushw %%ds\n\t"
      "pushw %%es\n\t"
      "movw talmor_realpc_registers_in+16, %%es\n\t"
      "movw talmor_realpc_registers_in+2, %%bx\n\t"
      "movw talmor_realpc_registers_in+4, %%cx\n\t"
      "movw talmor_realpc_registers_in+6, %%dx\n\t"
      "movw talmor_realpc_registers_in+8, %%si\n\t"
      "movw talmor_realpc_registers_in+10, %%di\n\t"
      "movw talmor_realpc_registers_in+12, %%bp\n\t"
      "pushw talmor_realpc_registers_in+14\n\t"
      "movw talmor_realpc_registers_in, %%ax\n\t"
      "popw %%ds\n\t"
      "int %0\n\t"
      "pushfw\n\t"
      "pushw %%ds\n\t"
      "pushw %%ss\n\t"
      "popw %%ds\n\t"
      "popw talmor_realpc_registers_out+14\n\t"
      "popw talmor_realpc_registers_out+18\n\t"
      "movw %%ax, talmor_realpc_registers_out\n\t"
      "movw %%bx, talmor_realpc_registers_out+2\n\t"
      "movw %%cx, talmor_realpc_registers_out+4\n\t"
      "movw %%dx, talmor_realpc_registers_out+6\n\t"
      "movw %%si, talmor_realpc_registers_out+8\n\t"
      "movw %%di, talmor_realpc_registers_out+10\n\t"
      "movw %%bp, talmor_realpc_registers_out+12\n\t"
      "movw %%es, talmor_realpc_registers_out+16\n\t"
      "popw %%es\n\t"
      "popw %%ds\n\t"
      "popl %%ebp\n\t"
      "cld"
      :
      : "i"(kVector)
      : "eax", "ebx", "ecx", "edx", "esi", "edi", "memory", "cc");
}

}  // namespace

void RawInterrupt(std::uint8_t vector, Registers& registers) {
  g_in = registers;
  switch (vector) {
    case 0x10:
      CallVector<0x10>();
      break;
    case 0x11:
      CallVector<0x11>();
      break;
    case 0x15:
      CallVector<0x15>();
      break;
    case 0x16:
      CallVector<0x16>();
      break;
    case 0x1A:
      CallVector<0x1A>();
      break;
    case 0x21:
      CallVector<0x21>();
      break;
    case 0x2F:
      CallVector<0x2F>();
      break;
    case 0x33:
      CallVector<0x33>();
      break;
    case 0x67:
      CallVector<0x67>();
      break;
    default:
      return;
  }
  registers = g_out;
}

std::uint16_t Dos(Registers& registers) {
  registers.ds = registers.es = DataSegment();
  RawInterrupt(0x21, registers);
  return registers.carry() ? registers.ax : 0;
}

std::uint16_t PspSegment() {
  Registers r;
  r.set_ah(0x62);
  RawInterrupt(0x21, r);
  return r.bx;
}

}  // namespace real

namespace {

bool IsKeyStatus(std::uint8_t function) {
  return function == 0x01 || function == 0x11;
}

bool IsKeyRead(std::uint8_t function) {
  return function == 0x00 || function == 0x10;
}

}  // namespace

void Interrupt(std::uint8_t vector, Registers& registers) {
  if (registers.ds == 0) registers.ds = real::DataSegment();
  if (registers.es == 0) registers.es = real::DataSegment();
  const Registers asked = registers;

  // A read that would wait for a key gives the key script its turn first.
  if (vector == 0x16 && IsKeyRead(asked.ah())) {
    Registers status;
    status.set_ah(static_cast<std::uint8_t>(asked.ah() + 1));
    for (;;) {
      real::RawInterrupt(0x16, status);
      if (!status.zero()) break;
      IdleForInput();
      status = Registers{};
      status.set_ah(static_cast<std::uint8_t>(asked.ah() + 1));
    }
  }

  real::RawInterrupt(vector, registers);

  // As on the emulated PC, a status that finds nothing gives the idle point its turn and then
  // looks again, so a key the script stores there is seen by this very call.
  if (vector == 0x16 && IsKeyStatus(asked.ah()) && registers.zero()) {
    IdleForInput();
    registers = asked;
    real::RawInterrupt(vector, registers);
  }
  if (vector == 0x67) NoteEmsCall(asked, registers);
}

}  // namespace talmor::pc
