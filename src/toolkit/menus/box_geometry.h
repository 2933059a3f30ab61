// Layout of a prepared box, computed without drawing: frame, each line's row and column, the
// button positions, and the mouse rectangle of every line and button.
//
// Per axis, a coordinate < 1 centres the box, a coordinate > 100 positions it relative to the
// remembered DialogRect (200 + d / 200 - d: d cells in from that side), and anything else is
// taken literally. Centring rounds .5 to the even column or row. A box that would pass column
// 80 or line 24 is shifted back so that it ends there, even if its text then spills over.
#pragma once

#include <array>
#include <cstdint>

#include "base/short_text.h"
#include "menus/box_preparation.h"
#include "menus/box_style.h"

namespace talmor {

// A rectangle of cells, edges included.
struct BoxRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend constexpr bool operator==(const BoxRect&, const BoxRect&) = default;
};

// A mouse area in the driver's pixels, right and bottom edges excluded (PointerInBox).
struct MouseArea {
  std::uint16_t x1 = 0;
  std::uint16_t y1 = 0;
  std::uint16_t x2 = 0;
  std::uint16_t y2 = 0;
  friend constexpr bool operator==(const MouseArea&, const MouseArea&) = default;
};

// The cells of a text of width columns from (column, row); empty for width 0.
MouseArea CellsArea(int column, int row, int width);

struct BoxButtonPlace {
  ShortText label;
  int column = 0;
  MouseArea area;
};

struct BoxLayout {
  BoxRect frame;         // X, Y, X2, Y2
  int middle = 0;        // M
  int button_lines = 0;  // B: the button line, and a blank line above it when there are lines
  int first_row = 0;     // R1
  std::array<int, kBoxEntries> row{};
  std::array<int, kBoxEntries> column{};
  std::array<MouseArea, kBoxEntries> line_area{};  // empty for a hidden line
  int button_count = 0;
  int button_row = 0;  // RB
  std::array<BoxButtonPlace, kMaxButtons> buttons{};
};

// align: 0 centred lines, 1 at the box's left + 2, 2 as a block centred on the longest line.
// dialogRect is the remembered rectangle: read for a coordinate above 100, replaced when the box
// is remembered (the caller has then set such a coordinate to 0).
BoxLayout ComputeBoxLayout(const PreparedBox& box, int align, int left, int top,
                           BoxRect& dialog_rect);

}  // namespace talmor
