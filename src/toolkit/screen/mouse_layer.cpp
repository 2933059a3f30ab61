/*
 * Talks to the mouse driver by interrupt: a function number and up to two arguments go into fresh
 * registers, and the caller picks its answer from those that come back. Except for the two resets,
 * the calls depend on MousePresent, so it has to be set from MouseDetect before they have any
 * effect.
 */
#include "screen/mouse_layer.h"

#include <utility>

#include "platform/pc/registers.h"

namespace talmor {

namespace {

constexpr std::uint8_t kMouseDriver = 0x33;

pc::Registers CallDriver(std::uint16_t function, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  pc::Registers r;
  r.ax = function;
  r.cx = cx;
  r.dx = dx;
  pc::Interrupt(kMouseDriver, r);
  return r;
}

}  // namespace

void MouseReset() {
  CallDriver(0);
}

bool MouseDetect() {
  return CallDriver(0).ax != 0;
}

void ShowPointer() {
  if (MousePresent) CallDriver(1);
}

void HidePointer() {
  if (MousePresent) CallDriver(2);
}

std::uint16_t PointerX() {
  return MousePresent ? CallDriver(3).cx : 0;
}

std::uint16_t PointerY() {
  return MousePresent ? CallDriver(3).dx : 0;
}

std::uint8_t MouseButtons() {
  return MousePresent ? CallDriver(3).bl() : 0;
}

void WaitMouseRelease() {
  // Reads of an unchanged state soon idle inside the platform until the next input.
  while (MouseButtons() != 0) {
  }
}

void MovePointer(std::uint16_t x, std::uint16_t y) {
  if (MousePresent) CallDriver(4, x, y);
}

void LimitPointerX(std::uint16_t min, std::uint16_t max) {
  if (MousePresent) CallDriver(7, min, max);
}

void LimitPointerY(std::uint16_t min, std::uint16_t max) {
  if (MousePresent) CallDriver(8, min, max);
}

bool PointerInBox(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2) {
  const std::uint16_t x = PointerX();
  const std::uint16_t y = PointerY();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Cell (3, 2) is passed as 16, 8, 24, 16: x = 23 hits, while x = 24 belongs to the next cell.
  return x1 <= x && x < x2 && y1 <= y && y < y2;
}

}  // namespace talmor
