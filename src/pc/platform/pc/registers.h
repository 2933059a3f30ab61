// The processor registers as the BIOS, DOS, the mouse driver and the EMS manager see them, and
// the interrupt call that reaches those services.
#pragma once

#include <cstdint>

namespace talmor::pc {

struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  std::uint16_t si = 0, di = 0, bp = 0;
  std::uint16_t ds = 0, es = 0;
  std::uint16_t flags = 0;  // bit 0: carry, bit 6: zero

  static constexpr std::uint16_t kCarry = 1;
  static constexpr std::uint16_t kZero = 0x40;

  std::uint8_t al() const { return ax & 0xFF; }
  std::uint8_t ah() const { return ax >> 8; }
  std::uint8_t bl() const { return bx & 0xFF; }
  std::uint8_t bh() const { return bx >> 8; }
  std::uint8_t cl() const { return cx & 0xFF; }
  std::uint8_t ch() const { return cx >> 8; }
  std::uint8_t dl() const { return dx & 0xFF; }
  std::uint8_t dh() const { return dx >> 8; }
  void set_al(std::uint8_t v) { ax = (ax & 0xFF00) | v; }
  void set_ah(std::uint8_t v) { ax = static_cast<std::uint16_t>((ax & 0x00FF) | (v << 8)); }
  void set_bl(std::uint8_t v) { bx = (bx & 0xFF00) | v; }
  void set_bh(std::uint8_t v) { bx = static_cast<std::uint16_t>((bx & 0x00FF) | (v << 8)); }
  void set_cl(std::uint8_t v) { cx = (cx & 0xFF00) | v; }
  void set_ch(std::uint8_t v) { cx = static_cast<std::uint16_t>((cx & 0x00FF) | (v << 8)); }
  void set_dl(std::uint8_t v) { dx = (dx & 0xFF00) | v; }
  void set_dh(std::uint8_t v) { dx = static_cast<std::uint16_t>((dx & 0x00FF) | (v << 8)); }
  bool carry() const { return (flags & kCarry) != 0; }
  void set_carry(bool on) { flags = on ? (flags | kCarry) : (flags & ~kCarry); }
  bool zero() const { return (flags & kZero) != 0; }
  void set_zero(bool on) { flags = on ? (flags | kZero) : (flags & ~kZero); }
};

// Calls a software interrupt: 10h video BIOS, 16h keyboard BIOS, 21h DOS, 2Fh multiplex, 33h
// mouse driver, 67h EMS manager. Other vectors return the registers unchanged.
void Interrupt(std::uint8_t vector, Registers& registers);

}  // namespace talmor::pc
