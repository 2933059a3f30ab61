#include "platform/pc/mouse.h"

#include <algorithm>
#include <cstdint>

#include "platform/pc/display.h"
#include "platform/pc/machine.h"
#include "platform/pc/machine_state.h"
#include "platform/pc/memory.h"
#include "platform/pc/mouse_input.h"
#include "platform/pc/power_on.h"

namespace talmor::pc {

namespace {

constexpr int kPixelsPerCell = 8;

MouseState& Driver() {
  return Machine().mouse;
}

std::uint16_t TextSegment() {
  return IsMonochrome(Config().adapter) ? kMonoTextSegment : kColourTextSegment;
}

// The pointer's cell; a position past the screen's edge (ranges may reach 640 x 200) is shown
// on the last column or line.
FarPtr CellUnderPointer() {
  MouseState& driver = Driver();
  const int column = std::clamp(driver.x / kPixelsPerCell, 0, kScreenColumns - 1);
  const int row = std::clamp(driver.y / kPixelsPerCell, 0, kScreenRows - 1);
  return {TextSegment(), static_cast<std::uint16_t>((row * kScreenColumns + column) * 2)};
}

void DrawPointer() {
  MouseState& driver = Driver();
  if (driver.drawn || driver.counter != 0) return;
  const FarPtr cell = CellUnderPointer();
  const FarPtr attribute{cell.segment, static_cast<std::uint16_t>(cell.offset + 1)};
  driver.drawn_cell = cell;
  driver.saved_character = PeekByte(cell);
  driver.saved_attribute = PeekByte(attribute);
  PokeByte(attribute, (driver.saved_attribute & 0x77) ^ 0x77);
  driver.drawn = true;
}

// Puts back the cell as it was when the pointer was drawn: whatever the program wrote there
// since is lost, as with the real driver.
void ErasePointer() {
  MouseState& driver = Driver();
  if (!driver.drawn) return;
  const FarPtr cell = driver.drawn_cell;
  PokeByte(cell, driver.saved_character);
  PokeByte({cell.segment, static_cast<std::uint16_t>(cell.offset + 1)}, driver.saved_attribute);
  driver.drawn = false;
}

void MovePointerTo(int x, int y) {
  MouseState& driver = Driver();
  x = std::clamp(x, driver.x_range.min, driver.x_range.max);
  y = std::clamp(y, driver.y_range.min, driver.y_range.max);
  if (x == driver.x && y == driver.y) return;
  ErasePointer();
  driver.x = x;
  driver.y = y;
  DrawPointer();
}

// Registers hold the driver's values as signed 16-bit numbers.
int Signed(std::uint16_t value) {
  return static_cast<std::int16_t>(value);
}

MouseRange OrderedRange(std::uint16_t first, std::uint16_t second) {
  const int a = Signed(first);
  const int b = Signed(second);
  return {std::min(a, b), std::max(a, b)};
}

// Function 0: the pointer hidden, centred, its ranges the whole virtual screen.
void ResetDriver() {
  ErasePointer();
  const MouseState power_on;
  MouseState& driver = Driver();
  driver.x = power_on.x;
  driver.y = power_on.y;
  driver.x_range = power_on.x_range;
  driver.y_range = power_on.y_range;
  driver.counter = power_on.counter;
}

// The program waits for the mouse to change when it keeps reading it unchanged: many reads in a
// row, and the front end waits for input. A loop that paces itself with timed waits between two
// reads of an unchanged mouse (until a button is released) is offered an input turn at each
// read instead, without being held: a terminal has delivered its input during the wait, but a
// script gives its events only at input turns, and would otherwise wait for that many pauses.
void ReadPosition(Registers& r) {
  MouseState& driver = Driver();
  const bool unchanged = driver.x == driver.read_x && driver.y == driver.read_y &&
                         driver.buttons == driver.read_buttons;
  const bool paused_between = unchanged && TimedWaitCount() != driver.waits_at_read &&
                              ServiceCallCount() == driver.services_at_read;
  driver.unchanged_reads = unchanged ? driver.unchanged_reads + 1 : 0;
  // The front end may deliver a new position or buttons here.
  if (driver.unchanged_reads >= kUnchangedMouseReadsBeforeIdle) {
    driver.unchanged_reads = 0;
    IdleForInput();
  } else if (paused_between) {
    OfferInputTurn();
  }
  driver.read_x = driver.x;
  driver.read_y = driver.y;
  driver.read_buttons = driver.buttons;
  driver.waits_at_read = TimedWaitCount();
  driver.services_at_read = ServiceCallCount();
  r.bx = driver.buttons;
  r.cx = static_cast<std::uint16_t>(driver.x);
  r.dx = static_cast<std::uint16_t>(driver.y);
}

}  // namespace

void PowerOnMouse(const MachineConfig& config) {
  MouseState& driver = Driver();
  driver.present = config.mouse_present;
  driver.button_count = config.mouse_buttons >= 3 ? 3 : 2;
  driver.button_mask = driver.button_count == 3 ? (kMouseLeft | kMouseRight | kMouseMiddle)
                                                : (kMouseLeft | kMouseRight);
}

void MouseInterrupt(Registers& r) {
  MouseState& driver = Driver();
  if (!driver.present) {
    if (r.ax == 0x0000) r.ax = 0;  // reset: no driver answered
    // A program spinning on an absent driver must not hang the machine either.
    if (r.ax == 0x0003 && ++driver.unchanged_reads >= kUnchangedMouseReadsBeforeIdle) {
      driver.unchanged_reads = 0;
      IdleForInput();
    }
    return;
  }
  switch (r.ax) {
    case 0x0000:
      ResetDriver();
      r.ax = 0xFFFF;
      r.bx = static_cast<std::uint16_t>(driver.button_count);
      break;
    case 0x0001:
      if (driver.counter < 0) ++driver.counter;
      DrawPointer();
      break;
    case 0x0002:
      ErasePointer();
      --driver.counter;
      break;
    case 0x0003:
      ReadPosition(r);
      break;
    case 0x0004:
      MovePointerTo(Signed(r.cx), Signed(r.dx));
      break;
    case 0x0007:
      driver.x_range = OrderedRange(r.cx, r.dx);
      MovePointerTo(driver.x, driver.y);
      break;
    case 0x0008:
      driver.y_range = OrderedRange(r.cx, r.dx);
      MovePointerTo(driver.x, driver.y);
      break;
    default:
      break;
  }
}

void NoteKeyPoll() {
  Driver().unchanged_reads = 0;
}

void SetMouseInput(int x_pixels, int y_pixels, std::uint16_t buttons) {
  MouseState& driver = Driver();
  if (!driver.present) return;
  driver.buttons = buttons & driver.button_mask;
  MovePointerTo(x_pixels, y_pixels);
}

}  // namespace talmor::pc
