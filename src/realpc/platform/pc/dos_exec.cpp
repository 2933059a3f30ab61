// Program execution over DOS (4B00h: load and run) and the child's exit code (4Dh). The program
// is whatever file DOS finds by the name, the command interpreter included; the tail goes to it
// as DOS passes a command tail (a length byte, the text, a carriage return).
#include "platform/pc/dos_exec.h"

#include "platform/pc/asciiz.h"

namespace talmor::pc {

namespace {

// The parameter block of 4B00h: the environment (0: a copy of the program's), the command tail,
// and the two file control blocks (the program's own, at 5Ch and 6Ch of its prefix).
struct [[gnu::packed]] ExecBlock {
  std::uint16_t environment = 0;
  std::uint16_t tail_offset = 0;
  std::uint16_t tail_segment = 0;
  std::uint16_t fcb1_offset = 0x5C;
  std::uint16_t fcb1_segment = 0;
  std::uint16_t fcb2_offset = 0x6C;
  std::uint16_t fcb2_segment = 0;
};

}  // namespace

DosError DosExecute(const ShortText& program, const ShortText& tail) {
  const ShortText text = tail.Sub(1, 126);
  std::uint8_t command_tail[128] = {};
  command_tail[0] = static_cast<std::uint8_t>(text.Length());
  for (int i = 0; i < text.Length(); ++i) command_tail[1 + i] = text.AtIndex(i);
  command_tail[1 + text.Length()] = 13;

  const std::uint16_t psp = real::PspSegment();
  ExecBlock block;
  block.tail_offset = real::NearOffset(command_tail);
  block.tail_segment = real::DataSegment();
  block.fcb1_segment = block.fcb2_segment = psp;

  const real::AsciiZ name(program);
  Registers r;
  r.ax = 0x4B00;
  r.dx = name.Offset();
  r.bx = real::NearOffset(&block);
  return real::Dos(r);
}

std::uint16_t DosChildExitCode() {
  Registers r;
  r.set_ah(0x4D);
  real::Dos(r);
  return r.ax;
}

}  // namespace talmor::pc
