#include "platform/pc/mouse.h"

#include <algorithm>
#include <cstdint>

#include "platform/pc/display.h"
#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/mouse_input.h"
#include "platform/pc/services.h"

namespace talmor::pc {

namespace {

constexpr int kVirtualWidth = 640;
constexpr int kVirtualHeight = 200;
constexpr int kPixelsPerCell = 8;

struct Range {
  int min = 0;
  int max = 0;
};

struct Driver {
  bool present = false;
  int button_count = 2;
  std::uint16_t button_mask = kMouseLeft | kMouseRight;

  int x = kVirtualWidth / 2;
  int y = kVirtualHeight / 2;
  std::uint16_t buttons = 0;  // as last delivered by the front end, masked
  Range x_range{0, kVirtualWidth - 1};
  Range y_range{0, kVirtualHeight - 1};
  int counter = -1;  // visible at 0

  // The cell the pointer is drawn on, and what was there before.
  bool drawn = false;
  FarPtr drawn_cell;
  std::uint8_t saved_character = 0;
  std::uint8_t saved_attribute = 0;

  // What the last function 3 returned, how many reads in a row returned the same, and the
  // machine's counts of timed waits and of other services at that read.
  int read_x = -1, read_y = -1;
  std::uint16_t read_buttons = 0;
  int unchanged_reads = 0;
  std::uint64_t waits_at_read = 0;
  std::uint64_t services_at_read = 0;
};

Driver g_driver;

std::uint16_t TextSegment() {
  return IsMonochrome(Config().adapter) ? kMonoTextSegment : kColourTextSegment;
}

// The pointer's cell; a position past the screen's edge (ranges may reach 640 x 200) is shown
// on the last column or line.
FarPtr CellUnderPointer() {
  const int column = std::clamp(g_driver.x / kPixelsPerCell, 0, kScreenColumns - 1);
  const int row = std::clamp(g_driver.y / kPixelsPerCell, 0, kScreenRows - 1);
  return {TextSegment(), static_cast<std::uint16_t>((row * kScreenColumns + column) * 2)};
}

void DrawPointer() {
  if (g_driver.drawn || g_driver.counter != 0) return;
  const FarPtr cell = CellUnderPointer();
  const FarPtr attribute{cell.segment, static_cast<std::uint16_t>(cell.offset + 1)};
  g_driver.drawn_cell = cell;
  g_driver.saved_character = PeekByte(cell);
  g_driver.saved_attribute = PeekByte(attribute);
  PokeByte(attribute, (g_driver.saved_attribute & 0x77) ^ 0x77);
  g_driver.drawn = true;
}

// Puts back the cell as it was when the pointer was drawn: whatever the program wrote there
// since is lost, as with the real driver.
void ErasePointer() {
  if (!g_driver.drawn) return;
  const FarPtr cell = g_driver.drawn_cell;
  PokeByte(cell, g_driver.saved_character);
  PokeByte({cell.segment, static_cast<std::uint16_t>(cell.offset + 1)}, g_driver.saved_attribute);
  g_driver.drawn = false;
}

void MovePointerTo(int x, int y) {
  x = std::clamp(x, g_driver.x_range.min, g_driver.x_range.max);
  y = std::clamp(y, g_driver.y_range.min, g_driver.y_range.max);
  if (x == g_driver.x && y == g_driver.y) return;
  ErasePointer();
  g_driver.x = x;
  g_driver.y = y;
  DrawPointer();
}

// Registers hold the driver's values as signed 16-bit numbers.
int Signed(std::uint16_t value) {
  return static_cast<std::int16_t>(value);
}

Range OrderedRange(std::uint16_t first, std::uint16_t second) {
  const int a = Signed(first);
  const int b = Signed(second);
  return {std::min(a, b), std::max(a, b)};
}

void ResetDriverState() {
  ErasePointer();
  g_driver.x = kVirtualWidth / 2;
  g_driver.y = kVirtualHeight / 2;
  g_driver.x_range = {0, kVirtualWidth - 1};
  g_driver.y_range = {0, kVirtualHeight - 1};
  g_driver.counter = -1;
}

// The program waits for the mouse to change when it keeps reading it unchanged: many reads in a
// row, and the front end waits for input. A loop that paces itself with timed waits between two
// reads of an unchanged mouse (until a button is released) is offered an input turn at each
// read instead, without being held: a terminal has delivered its input during the wait, but a
// script gives its events only at input turns, and would otherwise wait for that many pauses.
void ReadPosition(Registers& r) {
  const bool unchanged = g_driver.x == g_driver.read_x && g_driver.y == g_driver.read_y &&
                         g_driver.buttons == g_driver.read_buttons;
  const bool paused_between = unchanged && TimedWaitCount() != g_driver.waits_at_read &&
                              ServiceCallCount() == g_driver.services_at_read;
  g_driver.unchanged_reads = unchanged ? g_driver.unchanged_reads + 1 : 0;
  // The front end may deliver a new position or buttons here.
  if (g_driver.unchanged_reads >= kUnchangedMouseReadsBeforeIdle) {
    g_driver.unchanged_reads = 0;
    IdleForInput();
  } else if (paused_between) {
    OfferInputTurn();
  }
  g_driver.read_x = g_driver.x;
  g_driver.read_y = g_driver.y;
  g_driver.read_buttons = g_driver.buttons;
  g_driver.waits_at_read = TimedWaitCount();
  g_driver.services_at_read = ServiceCallCount();
  r.bx = g_driver.buttons;
  r.cx = static_cast<std::uint16_t>(g_driver.x);
  r.dx = static_cast<std::uint16_t>(g_driver.y);
}

}  // namespace

void ResetMouse(const MachineConfig& config) {
  g_driver = Driver{};
  g_driver.present = config.mouse_present;
  g_driver.button_count = config.mouse_buttons >= 3 ? 3 : 2;
  g_driver.button_mask = g_driver.button_count == 3 ? (kMouseLeft | kMouseRight | kMouseMiddle)
                                                    : (kMouseLeft | kMouseRight);
}

void MouseInterrupt(Registers& r) {
  if (!g_driver.present) {
    if (r.ax == 0x0000) r.ax = 0;  // reset: no driver answered
    // A program spinning on an absent driver must not hang the machine either.
    if (r.ax == 0x0003 && ++g_driver.unchanged_reads >= kUnchangedMouseReadsBeforeIdle) {
      g_driver.unchanged_reads = 0;
      IdleForInput();
    }
    return;
  }
  switch (r.ax) {
    case 0x0000:
      ResetDriverState();
      r.ax = 0xFFFF;
      r.bx = static_cast<std::uint16_t>(g_driver.button_count);
      break;
    case 0x0001:
      if (g_driver.counter < 0) ++g_driver.counter;
      DrawPointer();
      break;
    case 0x0002:
      ErasePointer();
      --g_driver.counter;
      break;
    case 0x0003:
      ReadPosition(r);
      break;
    case 0x0004:
      MovePointerTo(Signed(r.cx), Signed(r.dx));
      break;
    case 0x0007:
      g_driver.x_range = OrderedRange(r.cx, r.dx);
      MovePointerTo(g_driver.x, g_driver.y);
      break;
    case 0x0008:
      g_driver.y_range = OrderedRange(r.cx, r.dx);
      MovePointerTo(g_driver.x, g_driver.y);
      break;
    default:
      break;
  }
}

void NoteKeyPoll() {
  g_driver.unchanged_reads = 0;
}

void SetMouseInput(int x_pixels, int y_pixels, std::uint16_t buttons) {
  if (!g_driver.present) return;
  g_driver.buttons = buttons & g_driver.button_mask;
  MovePointerTo(x_pixels, y_pixels);
}

}  // namespace talmor::pc
